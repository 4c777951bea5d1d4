/*
 * Runs ViewerCopy on real folders and compares the whole project tree with what it should hold.
 * init() builds a viewer of version "2" in a creator folder and, below it, a project with the
 * user's files; tests with an earlier copy first bring in version "1" from a second folder. tree()
 * turns a folder into sorted text lines, and viewerTree() with withUserFiles() gives the lines
 * expected after a complete copy. A copy must succeed as a whole or leave the earlier state
 * untouched, with no work folder left behind.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "common/disclayout.h"
#include "creator/viewercopy.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// Every entry below root, hidden ones too, as "path: bytes" for files, "path -> target" for
// links and "path/" for folders, sorted; run bits marked with "*".
QStringList tree(const QString &root)
{
    QStringList out;
    // Hidden and System bring in dot files, dead links and pipes, so leftovers of a copy cannot go
    // unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // root has to come without a closing slash, as one character more than its length is cut
        // off.
        const QString name = path.mid(root.size() + 1);
        // Links come first because isDir() follows them and would report a link to a folder as a
        // folder.
        if (info.isSymLink()) {
            // symLinkTarget() gives an absolute path; cutting off the link's own folder brings
            // back libQt6Core.so.6. This works for targets beside the link.
            out << name + QStringLiteral(" -> ") + info.symLinkTarget().mid(info.absolutePath().size() + 1);
        } else if (info.isDir()) {
            out << name + QLatin1Char('/');
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out << name + (info.permissions() & QFile::ExeOther ? QStringLiteral("*") : QString()) + QStringLiteral(": ")
                       + QString::fromLatin1(f.readAll());
        }
    }
    out.sort();
    return out;
}

// A viewer as it lies beside the creator, its program text and one library's text given.
void makeViewer(const QString &folder, const QByteArray &version)
{
    QVERIFY(test::writeFile(folder + "/Lumerando", "program " + version));
    // The run bit for others, part of 0755, is what tree() shows as a star.
    QVERIFY(::chmod(QFile::encodeName(folder + "/Lumerando").constData(), 0755) == 0);
    const QString runtime = folder + QLatin1Char('/') + viewerRuntimeFolderName();
    QVERIFY(test::writeFile(runtime + "/lib/libQt6Core.so.6", "core " + version));
    QVERIFY(test::writeFile(runtime + "/plugins/platforms/libqxcb.so", "xcb " + version));
    QVERIFY(QFile::link(QStringLiteral("libQt6Core.so.6"), runtime + "/lib/libQt6Core.so"));
    // Unrelated things beside the creator stay out of projects.
    QVERIFY(test::writeFile(folder + "/LumerandoCreator", "creator"));
    // In init() the project lies below this folder, so a copy of everything beside the creator
    // would take the project into itself.
    QVERIFY(QDir(folder).mkpath(QStringLiteral("Projects")));
}

QStringList viewerTree(const QByteArray &version)
{
    const QString rt = viewerRuntimeFolderName();
    return QStringList{
        QStringLiteral("Lumerando*: program ") + QString::fromLatin1(version),
        rt + QLatin1Char('/'),
        rt + QStringLiteral("/lib/"),
        rt + QStringLiteral("/lib/libQt6Core.so -> libQt6Core.so.6"),
        rt + QStringLiteral("/lib/libQt6Core.so.6: core ") + QString::fromLatin1(version),
        rt + QStringLiteral("/plugins/"),
        rt + QStringLiteral("/plugins/platforms/"),
        rt + QStringLiteral("/plugins/platforms/libqxcb.so: xcb ") + QString::fromLatin1(version),
    };
}

QStringList withUserFiles(QStringList list)
{
    list << QStringLiteral("Bilder/") << QStringLiteral("Bilder/a.jpg: bild") << QStringLiteral("Lumerando.dat: dat");
    list.sort();
    return list;
}

} // namespace

class tst_ViewerCopy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstCopy();
    void secondCopyReplacesTheWholeEarlierOne();
    void cancelKeepsTheEarlierCopy_data();
    void cancelKeepsTheEarlierCopy();
    void failedCopyKeepsTheEarlierCopy();
    void refusals_data();
    void refusals();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_creator;
    QString m_project;
};

void tst_ViewerCopy::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_creator = m_dir->filePath(QStringLiteral("creator"));
    m_project = m_dir->filePath(QStringLiteral("creator/Projects/Urlaub"));
    makeViewer(m_creator, "2");
    QVERIFY(test::writeFile(m_project + "/Lumerando.dat", "dat"));
    QVERIFY(test::writeFile(m_project + "/Bilder/a.jpg", "bild"));
}

void tst_ViewerCopy::firstCopy()
{
    ViewerCopy copy(m_creator, m_project);
    // Starting at -1 lets a first report of 0 pass; after that the done value may stay but not
    // fall.
    qint64 lastDone = -1, lastTotal = -1;
    copy.setProgressHandler([&](qint64 done, qint64 total) {
        QVERIFY(done >= lastDone);
        lastDone = done;
        lastTotal = total;
    });
    QCOMPARE(copy.run(), ViewerCopy::Result::Copied);
    QCOMPARE(tree(m_project), withUserFiles(viewerTree("2")));
    // 9 + 6 + 5 = 20 bytes: the link adds nothing to the total.
    QCOMPARE(lastTotal, qint64(QStringLiteral("program 2core 2xcb 2").size()));
    QCOMPARE(lastDone, lastTotal);
}

void tst_ViewerCopy::secondCopyReplacesTheWholeEarlierOne()
{
    // The earlier copy as a disc leaves it (read-only), with a library the new runtime lacks,
    // and the work folder of a copy that was killed.
    QTemporaryDir older;
    makeViewer(older.path(), "1");
    // libalt.so.1 is absent from viewerTree("2"), so writing the new files over the old ones would
    // not be enough.
    QVERIFY(test::writeFile(older.path() + QLatin1Char('/') + viewerRuntimeFolderName() + "/lib/libalt.so.1", "old only"));
    QCOMPARE(ViewerCopy(older.path(), m_project).run(), ViewerCopy::Result::Copied);
    const QString stale = m_project + QLatin1Char('/') + ViewerCopy::workFolderPrefix() + QStringLiteral("Ab12Cd");
    // The expected tree has no such folder, so run() also has to clear away what an earlier run
    // left.
    QVERIFY(test::writeFile(stale + "/Lumerando", "half"));
    QDirIterator it(m_project + QLatin1Char('/') + viewerRuntimeFolderName(), QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // chmod() follows links and would change the target instead. Folders keep the rights to
        // read and enter in 0555, so the walk can go on, but an ordinary user cannot delete or
        // rename entries in them until write permission is back.
        if (!it.fileInfo().isSymLink())
            QVERIFY(::chmod(QFile::encodeName(path).constData(), it.fileInfo().isDir() ? 0555 : 0444) == 0);
    }

    ViewerCopy copy(m_creator, m_project);
    QCOMPARE(copy.run(), ViewerCopy::Result::Copied);
    QCOMPARE(tree(m_project), withUserFiles(viewerTree("2")));
}

void tst_ViewerCopy::cancelKeepsTheEarlierCopy_data()
{
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("while copying") << false;
    QTest::newRow("before it starts") << true;
}

void tst_ViewerCopy::cancelKeepsTheEarlierCopy()
{
    QFETCH(bool, beforeStart);
    QTemporaryDir older;
    makeViewer(older.path(), "1");
    QCOMPARE(ViewerCopy(older.path(), m_project).run(), ViewerCopy::Result::Copied);
    const QStringList earlier = tree(m_project);

    ViewerCopy copy(m_creator, m_project);
    int reports = 0;
    copy.setProgressHandler([&](qint64, qint64) {
        ++reports;
        copy.cancel();
    });
    // A cancel that comes before run() must hold; run() may not reset it.
    if (beforeStart)
        copy.cancel();
    QCOMPARE(copy.run(), ViewerCopy::Result::Cancelled);
    // At least one report proves that the copy had begun; otherwise the first row would only
    // repeat the second.
    QVERIFY(beforeStart || reports > 0);
    QCOMPARE(tree(m_project), earlier);
}

void tst_ViewerCopy::failedCopyKeepsTheEarlierCopy()
{
    QTemporaryDir older;
    makeViewer(older.path(), "1");
    QCOMPARE(ViewerCopy(older.path(), m_project).run(), ViewerCopy::Result::Copied);
    const QStringList earlier = tree(m_project);

    // Something in the runtime that cannot be copied (as a disc could not hold it either).
    const QString pipe = m_creator + QLatin1Char('/') + viewerRuntimeFolderName() + "/lib/pipe";
    // Opening a pipe for reading waits for a writer, so its type has to be found out before it is
    // opened.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0);
    ViewerCopy copy(m_creator, m_project);
    QCOMPARE(copy.run(), ViewerCopy::Result::Failed);
    QCOMPARE(copy.failure(), ViewerCopy::Failure::Transfer);
    // The path named is the one in the source, not the one in the project.
    QCOMPARE(copy.failedPath(), pipe);
    QCOMPARE(copy.transferFailure().error, TransferError::NotRegular);
    QCOMPARE(tree(m_project), earlier);
}

void tst_ViewerCopy::refusals_data()
{
    QTest::addColumn<QString>("inCreator");  // removed beside the creator
    QTest::addColumn<QString>("inProject");  // a folder ("x/") or file put into the project
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("path");
    const QString rt = viewerRuntimeFolderName();
    // The path column is relative to the temporary folder: a missing viewer is reported with its
    // place beside the creator, a blocked name with its place in the project.
    QTest::newRow("no program beside the creator") << "Lumerando" << "" << int(ViewerCopy::Failure::ViewerMissing) << "creator/Lumerando";
    QTest::newRow("no runtime beside the creator") << rt << "" << int(ViewerCopy::Failure::ViewerMissing) << "creator/" + rt;
    QTest::newRow("user's folder named like the program") << "" << "Lumerando/" << int(ViewerCopy::Failure::Blocked) << "creator/Projects/Urlaub/Lumerando";
    QTest::newRow("user's file named like the runtime") << "" << rt << int(ViewerCopy::Failure::Blocked) << "creator/Projects/Urlaub/" + rt;
}

void tst_ViewerCopy::refusals()
{
    QFETCH(QString, inCreator);
    QFETCH(QString, inProject);
    QFETCH(int, failure);
    QFETCH(QString, path);
    if (!inCreator.isEmpty()) {
        const QString target = m_creator + QLatin1Char('/') + inCreator;
        QVERIFY(QFileInfo(target).isDir() ? QDir(target).removeRecursively() : QFile::remove(target));
    }
    // A folder gets a file inside, so there is user content that a copy could destroy.
    if (inProject.endsWith(QLatin1Char('/')))
        QVERIFY(test::writeFile(m_project + QLatin1Char('/') + inProject + "Foto.jpg", "mine"));
    else if (!inProject.isEmpty())
        QVERIFY(test::writeFile(m_project + QLatin1Char('/') + inProject, "mine"));
    // Taken after the obstacle is in place, since the obstacle must survive as well.
    const QStringList before = tree(m_project);

    ViewerCopy copy(m_creator, m_project);
    QCOMPARE(copy.run(), ViewerCopy::Result::Failed);
    QCOMPARE(int(copy.failure()), failure);
    QCOMPARE(copy.failedPath(), m_dir->filePath(path));
    QCOMPARE(tree(m_project), before);
}

QTEST_GUILESS_MAIN(tst_ViewerCopy)
#include "tst_viewercopy.moc"
