/*
 * Checks how a project folder becomes a disc image: two table-driven tests pin the image path and
 * the volume label, and a third builds a whole disc and starts it. The third works in a temporary
 * folder, and its order matters: creator folder first, then the viewer copy, the autostart files,
 * the image, the extraction and the start. It needs osirrox and a system that runs shell scripts.
 */
#include <sys/stat.h>

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/disclayout.h"
#include "creator/autorun.h"
#include "creator/discimage.h"
#include "creator/viewercopy.h"
#include "platform/isoimage.h"
#include "tests/support/testfiles.h"

using namespace lum;

class tst_DiscImage : public QObject {
    Q_OBJECT
private slots:
    void imagePath_data();
    void imagePath();
    void volumeLabel_data();
    void volumeLabel();
    void finishedProjectStartsFromTheImage();
};

void tst_DiscImage::imagePath_data()
{
    QTest::addColumn<QString>("projectFolder");
    QTest::addColumn<QString>("image");
    QTest::newRow("trailing slash") << "/home/anna/Projects/Urlaub 2023/" << "/home/anna/Projects/Urlaub 2023.iso";
    QTest::newRow("without") << "/home/anna/Projects/Urlaub" << "/home/anna/Projects/Urlaub.iso";
    // Only the closing slash goes before ".iso" is added, so "Feier 1.5./" gives "Feier 1.5..iso".
    // Treating the last dot as the start of a suffix would cut the name.
    QTest::newRow("dots in the name") << "/p/Projects/Feier 1.5./" << "/p/Projects/Feier 1.5..iso";
}

void tst_DiscImage::imagePath()
{
    QFETCH(QString, projectFolder);
    QFETCH(QString, image);
    QCOMPARE(discImagePath(projectFolder), image);
}

void tst_DiscImage::volumeLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("volume");
    QTest::newRow("label") << "Sommer am See" << "Sommer am See";
    QTest::newRow("no label: project name") << "" << "Urlaub";
    QTest::newRow("blank label: project name") << "   " << "Urlaub";
}

void tst_DiscImage::volumeLabel()
{
    QFETCH(QString, label);
    QFETCH(QString, volume);
    QCOMPARE(discVolumeLabel(label, QStringLiteral("Urlaub")), volume);
}

void tst_DiscImage::finishedProjectStartsFromTheImage()
{
    // Finishing puts the viewer and the autostart files in; the image keeps what Linux needs
    // to start them: the run bits, the runtime's links.
    if (QStandardPaths::findExecutable(QStringLiteral("osirrox")).isEmpty())
        QFAIL("osirrox (package xorriso) is needed");
    QTemporaryDir dir;
    const QString creator = dir.filePath(QStringLiteral("creator"));
    const QString project = creator + QStringLiteral("/Projects/Urlaub/");
    QVERIFY(test::writeFile(creator + "/Lumerando", "#!/bin/sh\necho started\n"));
    // The script at the end runs this program, so the run bit set here has to survive the copy,
    // the image and the extraction.
    QVERIFY(::chmod(QFile::encodeName(creator + "/Lumerando").constData(), 0755) == 0);
    const QString runtime = creator + QLatin1Char('/') + viewerRuntimeFolderName();
    QVERIFY(test::writeFile(runtime + "/lib/libQt6Core.so.6.4.2", "core"));
    // The target is relative, so the link still resolves once the tree lies in another folder.
    QVERIFY(QFile::link(QStringLiteral("libQt6Core.so.6.4.2"), runtime + "/lib/libQt6Core.so.6"));
    QVERIFY(test::writeFile(project + "Lumerando.dat", "[General]\r\n"));
    QVERIFY(test::writeFile(project + "Bilder/Strand.jpg", "jpeg"));
    QCOMPARE(ViewerCopy(creator, project).run(), ViewerCopy::Result::Copied);
    QVERIFY(writeAutorunFiles(project, QString()));

    IsoImageWriter writer;
    writer.setVolumeLabel(discVolumeLabel(QString(), QStringLiteral("Urlaub")));
    // The image lands beside the project folder, as Projects/Urlaub.iso, so it is not part of what
    // it packs.
    QCOMPARE(writer.write(project, discImagePath(project)), IsoImageWriter::Result::Written);

    const QString out = dir.filePath(QStringLiteral("cd"));
    QProcess p;
    // With both channels merged, the failure text below also holds what osirrox writes to its
    // error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("osirrox"), {QStringLiteral("-indev"), creator + QStringLiteral("/Projects/Urlaub.iso"),
                                        QStringLiteral("-extract"), QStringLiteral("/"), out});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAll().constData());
    // The sort is by character code: "-" comes before ".", and the lower-case "autorun.sh" comes
    // last. Hidden entries are listed too, so a stray one fails the test.
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"Autorun.inf", "Bilder", "Lumerando", viewerRuntimeFolderName(), "Lumerando.dat", "autorun.sh"}));
    // symLinkTarget gives an absolute path, so the relative link shows up resolved against the
    // extracted folder.
    QCOMPARE(QFileInfo(out + "/" + viewerRuntimeFolderName() + "/lib/libQt6Core.so.6").symLinkTarget(),
             out + "/" + viewerRuntimeFolderName() + "/lib/libQt6Core.so.6.4.2");

    // Started as a desktop starts it from the inserted disc.
    QProcess run;
    run.setWorkingDirectory(out);
    run.start(out + QStringLiteral("/autorun.sh"));
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.readAllStandardOutput(), QByteArray("started\n"));
}

QTEST_GUILESS_MAIN(tst_DiscImage)
#include "tst_discimage.moc"
