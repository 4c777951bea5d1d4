/*
 * Checks the two files that let a finished disc start by itself: Autorun.inf for Windows and the
 * shell script autorun.sh. autorunInfBytes builds the content of the first from an icon path and
 * yields nothing when that path cannot be written; writeAutorunFiles puts both files into a folder
 * and removeAutorunFiles takes them out again. The tests compare bytes, folder listings and
 * permissions, and one really runs the script, with a small shell script in the viewer's place.
 */
#include <optional>

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "creator/autorun.h"
#include "tests/support/testfiles.h"

using namespace lum;

// Lets a test data column carry an optional. It has to stand outside any namespace, because the
// macro specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// Hidden and system files are listed too, so that no leftover goes unseen. Sorting by name puts
// capitals first, hence Autorun.inf, Lumerando.dat, autorun.sh in the expected list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_Autorun : public QObject {
    Q_OBJECT
private slots:
    void infBytes_data();
    void infBytes();
    void writtenAndRemovedTogether();
    void scriptStartsTheViewerBesideIt();
    void otherSpellingsGo();
    void failures();
};

void tst_Autorun::infBytes_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<std::optional<QByteArray>>("bytes");
    const QByteArray head = "[autorun]\r\nopen=Lumerando\r\nicon=";
    QTest::newRow("no icon: the program") << "" << std::optional<QByteArray>(head + "Lumerando\r\n\r\n");
    QTest::newRow("project notation") << "[Projekt]\\Info\\App.ico" << std::optional<QByteArray>(head + "Info\\App.ico\r\n\r\n");
    QTest::newRow("relative as stored") << "Info\\App.ico" << std::optional<QByteArray>(head + "Info\\App.ico\r\n\r\n");
    QTest::newRow("native separators") << "Info/Symbole/App.ico" << std::optional<QByteArray>(head + "Info\\Symbole\\App.ico\r\n\r\n");
    // The literal is split after \xdf because the following e is a hex digit and would be read as
    // part of the escape.
    QTest::newRow("Windows-1252") << "Bilder\\Grüße.ico" << std::optional<QByteArray>(head + "Bilder\\Gr\xfc\xdf" "e.ico\r\n\r\n");
    // An empty optional stands for refusal: U+0141 has no Windows-1252 byte, and no substitute
    // character is written.
    QTest::newRow("no Windows-1252 form") << "Bilder\\\u0141\u00f3d\u017a.ico" << std::optional<QByteArray>();
    QTest::newRow("line break would add a key") << "a.ico\r\nopen=x" << std::optional<QByteArray>();
}

void tst_Autorun::infBytes()
{
    QFETCH(QString, icon);
    QFETCH(std::optional<QByteArray>, bytes);
    QCOMPARE(autorunInfBytes(icon), bytes);
}

void tst_Autorun::writtenAndRemovedTogether()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    QVERIFY(test::writeFile(project + "/Lumerando.dat", "x"));
    QVERIFY(test::writeFile(project + "/Autorun.inf", "from an earlier finishing"));

    QString error;
    QVERIFY2(writeAutorunFiles(project, QStringLiteral("[Projekt]\\App.ico"), &error), qPrintable(error));
    QCOMPARE(entries(project), (QStringList{"Autorun.inf", "Lumerando.dat", "autorun.sh"}));
    // The call was given [Projekt]\App.ico, the comparison uses App.ico: both name the same file
    // in the project and must give the same bytes.
    QCOMPARE(test::readFile(project + "/Autorun.inf"), *autorunInfBytes(QStringLiteral("App.ico")));
    QCOMPARE(test::readFile(project + "/autorun.sh"), linuxAutostartBytes());
    const auto perms = QFile::permissions(project + "/autorun.sh");
    QVERIFY(perms & QFile::ExeOwner && perms & QFile::ExeGroup && perms & QFile::ExeOther);
    QVERIFY(!(QFile::permissions(project + "/Autorun.inf") & QFile::ExeOwner));

    // Finishing again without the box: both go, the rest stays; once more finds nothing to do.
    QVERIFY2(removeAutorunFiles(project, &error), qPrintable(error));
    QCOMPARE(entries(project), QStringList{"Lumerando.dat"});
    QVERIFY(removeAutorunFiles(project, &error));
}

void tst_Autorun::scriptStartsTheViewerBesideIt()
{
    // Started by a desktop or by hand from anywhere, with a path holding blanks.
    QTemporaryDir dir;
    const QString disc = dir.filePath(QStringLiteral("Meine CD"));
    QVERIFY(QDir().mkpath(disc));
    QVERIFY(writeAutorunFiles(disc, QString()));
    // Takes the viewer's place and records its working directory, the number of its arguments and
    // the first of them.
    QVERIFY(test::writeFile(disc + "/Lumerando", "#!/bin/sh\npwd > \"$TMPDIR/started\"\necho \"$#:$1\" >> \"$TMPDIR/started\"\n"));
    QVERIFY(QFile::setPermissions(disc + "/Lumerando", QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    p.setProcessEnvironment(env);
    // Starting at the root shows that the script changes to its own folder by itself.
    p.setWorkingDirectory(QDir::rootPath());
    p.start(disc + "/autorun.sh", {QStringLiteral("eins zwei")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(test::readFile(dir.filePath(QStringLiteral("started"))), (QFileInfo(disc).canonicalFilePath() + "\n1:eins zwei\n").toUtf8());
}

void tst_Autorun::otherSpellingsGo()
{
    // Windows sees one name on the disc whatever the case; a stray spelling must not stay.
    QTemporaryDir dir;
    const QString project = dir.path();
    QVERIFY(test::writeFile(project + "/AUTORUN.INF", "old"));
    // On a case-sensitive file system this is a second file beside AUTORUN.INF; elsewhere it
    // overwrites the first, and the expected listing is the same.
    QVERIFY(test::writeFile(project + "/autorun.inf", "old"));
    QVERIFY(test::writeFile(project + "/Autorun.SH", "old"));
    QVERIFY(writeAutorunFiles(project, QString()));
    QCOMPARE(entries(project), (QStringList{"Autorun.inf", "autorun.sh"}));

    QVERIFY(test::writeFile(project + "/AUTORUN.INF", "old"));
    QVERIFY(removeAutorunFiles(project));
    QVERIFY(entries(project).isEmpty());
}

void tst_Autorun::failures()
{
    QTemporaryDir dir;
    QString error;
    // The folder is not created on demand, and the message names the file that could not be
    // written.
    QVERIFY(!writeAutorunFiles(dir.filePath(QStringLiteral("fehlt")), QString(), &error));
    QVERIFY(error.contains(QLatin1String("Autorun.inf")));

    // An icon path that cannot be written leaves an earlier file alone.
    QVERIFY(test::writeFile(dir.filePath(QStringLiteral("Autorun.inf")), "earlier"));
    QVERIFY(!writeAutorunFiles(dir.path(), QStringLiteral("\u0141.ico"), &error));
    QCOMPARE(test::readFile(dir.filePath(QStringLiteral("Autorun.inf"))), QByteArray("earlier"));

    // A folder of that name is the user's own, not a file to delete.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Autorun.inf"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("autorun.inf")));
    // Leaving the folder in place counts as success, not as an error.
    QVERIFY(removeAutorunFiles(dir.path(), &error));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("autorun.inf"))).isDir());
}

QTEST_GUILESS_MAIN(tst_Autorun)
#include "tst_autorun.moc"
