#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "common/projectfile.h"
#include "platform/ini.h"
#include "tests/support/testfiles.h"

using namespace lum;
using namespace lum::test;

Q_DECLARE_METATYPE(lum::ProjectConfig)
Q_DECLARE_METATYPE(lum::ProjectFileStatus)

namespace {

// "folder|name|mask" per series, with the viewer folder written as "$F".
QStringList describe(const SeriesList &list, const QString &viewerFolder = {})
{
    QStringList out;
    for (const SeriesEntry &e : list) {
        QString line = e.folder + QLatin1Char('|') + e.name + QLatin1Char('|') + e.mask;
        if (!viewerFolder.isEmpty())
            line.replace(viewerFolder, QStringLiteral("$F"));
        out << line;
    }
    return out;
}

ProjectConfig fullProject()
{
    ProjectConfig c;
    c.Label = QStringLiteral("Urlaub in Österreich");
    c.Icon = QStringLiteral("[Projekt]\\Info\\App.ico");
    c.HomepageShow = true;
    c.HomepageName = QStringLiteral("Familie Müller");
    c.HomepageAddress = QStringLiteral("https://www.example.org/");
    c.EMailShow = true;
    c.EMailName = QStringLiteral("Familie Müller");
    c.EMailAddress = QStringLiteral("post@example.org");
    c.EMailSubject = QStringLiteral("Grüße & Fragen");
    c.InformationShow = true;
    c.InformationImage = QStringLiteral("[Projekt]\\Info\\Logo.jpg");
    c.Splashscreen = true;
    c.SplashscreenTime = QStringLiteral("5");
    c.Textfile = QStringLiteral("[Projekt]\\Info\\Text.txt");
    c.Images = {{QStringLiteral("[Projekt]\\Bilder\\Sommer"), QStringLiteral("Sommer"), QStringLiteral("*.jpg;*.jpeg")},
                {QStringLiteral("Bilder\\Winter"), QStringLiteral("Winter"), allFilesText()}};
    c.Miscellaneous = {{QStringLiteral("[Projekt]\\Videos"), QStringLiteral("Filme"), QStringLiteral("*.*")}};
    return c;
}

} // namespace

class TestProjectFile : public QObject {
    Q_OBJECT

private slots:
    void globalSettings_data();
    void globalSettings();
    void viewerSeries_data();
    void viewerSeries();
    void creatorSeries_data();
    void creatorSeries();
    void writerBytes_data();
    void writerBytes();
    void writeThenRead();
    void refusesWhatTheFileCannotHold_data();
    void refusesWhatTheFileCannotHold();
    void valuesKeptAsStored();
    void fileStatus_data();
    void fileStatus();
    void projectPrefix();
};

void TestProjectFile::globalSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("homepageShow");
    QTest::addColumn<bool>("informationShow");
    QTest::addColumn<bool>("splashscreen");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("label");

    QTest::newRow("empty file gives defaults") << QByteArray() << false << false << false << 3 << QString();
    QTest::newRow("YES in capitals is yes")
        << crlf("[Homepage]\nShow=YES\n[Information]\nShow=Yes\nSplashscreen=yEs\n") << true << true << true << 3
        << QString();
    QTest::newRow("ja is no") << crlf("[Homepage]\nShow=ja\n[Information]\nShow=ja\nSplashscreen=ja\n") << false
                              << false << false << 3 << QString();
    QTest::newRow("time 0 gives 3") << crlf("[Information]\nSplashscreenTime=0\n") << false << false << false << 3
                                    << QString();
    QTest::newRow("time 100 gives 3") << crlf("[Information]\nSplashscreenTime=100\n") << false << false << false
                                      << 3 << QString();
    QTest::newRow("time abc gives 3") << crlf("[Information]\nSplashscreenTime=abc\n") << false << false << false
                                      << 3 << QString();
    QTest::newRow("time with trailing letters gives 3")
        << crlf("[Information]\nSplashscreenTime=12x\n") << false << false << false << 3 << QString();
    QTest::newRow("time 99 stays") << crlf("[Information]\nSplashscreenTime=99\n") << false << false << false << 99
                                   << QString();
    QTest::newRow("time 1 stays") << crlf("[Information]\nSplashscreenTime=1\n") << false << false << false << 1
                                  << QString();
    QTest::newRow("Show=no file uses defaults")
        << crlf("[General]\nLabel=Fotos\nIcon=\n\n[Information]\nShow=no\n") << false << false << false << 3
        << QStringLiteral("Fotos");
    QTest::newRow("label stands as read, Windows-1252")
        << QByteArray("[General]\r\nLabel=Gr\xfc\xdf" "e = 2;3\r\n") << false << false << false << 3
        << QStringLiteral("Grüße = 2;3");
    QTest::newRow("keys of another section are not ours")
        << crlf("[Homepage]\n[Images1]\nShow=yes\n") << false << false << false << 3 << QString();
}

void TestProjectFile::globalSettings()
{
    QFETCH(QByteArray, file);
    const ProjectConfig s = projectConfigFrom(IniFile::fromBytes(file));
    QTEST(s.HomepageShow, "homepageShow");
    QTEST(s.InformationShow, "informationShow");
    QTEST(s.Splashscreen, "splashscreen");
    QTEST(s.splashscreenSeconds(), "seconds");
    QTEST(s.Label, "label");
    QVERIFY(!s.EMailShow);
}

void TestProjectFile::viewerSeries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QStringList>("others");

    QTest::newRow("gap ends the reading")
        << crlf("[Images1]\nPath=Bilder\nAlias=A\n[Images3]\nPath=Bilder\nAlias=C\n")
        << QStringList{"$F/Bilder/|A|*.*"} << QStringList();
    QTest::newRow("leading backslash names the same folder")
        << crlf("[Images1]\nPath=\\Bilder\nAlias=A\n[Images2]\nPath=Bilder\nAlias=B\n")
        << QStringList{"$F/Bilder/|A|*.*", "$F/Bilder/|B|*.*"} << QStringList();
    QTest::newRow("drive letter is below the viewer and missing")
        << crlf("[Images1]\nPath=D:\\Bilder\nAlias=A\n[Images2]\nPath=Bilder\\Sommer\nAlias=B\n")
        << QStringList{"$F/Bilder/Sommer/|B|*.*"} << QStringList();
    QTest::newRow("missing folder takes no index")
        << crlf("[Images1]\nPath=Fehlt\nAlias=A\n[Images2]\nPath=Videos\nAlias=B\n[Images3]\nPath=Bilder\nAlias=C\n")
        << QStringList{"$F/Videos/|B|*.*", "$F/Bilder/|C|*.*"} << QStringList();
    QTest::newRow("empty path skipped, reading goes on")
        << crlf("[Images1]\nPath=\nAlias=A\n[Images2]\nPath=Bilder\nAlias=B\n")
        << QStringList{"$F/Bilder/|B|*.*"} << QStringList();
    QTest::newRow("header without entries still counts as present")
        << crlf("[Images1]\n[Images2]\nPath=Bilder\nAlias=B\n") << QStringList{"$F/Bilder/|B|*.*"} << QStringList();
    QTest::newRow("empty alias lists the full folder")
        << crlf("[Images1]\nPath=Bilder\\Sommer\nAlias=\n") << QStringList{"$F/Bilder/Sommer/|$F/Bilder/Sommer|*.*"}
        << QStringList();
    QTest::newRow("mask pieces keep their blanks")
        << crlf("[Images1]\nPath=Bilder\nAlias=A\nMask=*.jpg; *.png\n") << QStringList{"$F/Bilder/|A|*.jpg; *.png"}
        << QStringList();
    QTest::newRow("folder case differs from the file")
        << crlf("[Images1]\nPath=BILDER\\sommer\nAlias=A\n") << QStringList{"$F/Bilder/Sommer/|A|*.*"}
        << QStringList();
    QTest::newRow("images and other files are separate lists")
        << crlf("[Miscellaneous1]\nPath=Videos\nAlias=Filme\nMask=*.mp4\n[Images1]\nPath=Bilder\nAlias=A\n")
        << QStringList{"$F/Bilder/|A|*.*"} << QStringList{"$F/Videos/|Filme|*.mp4"};
    QTest::newRow("section names without regard to case")
        << crlf("[images1]\nPath=Bilder\nAlias=A\n") << QStringList{"$F/Bilder/|A|*.*"} << QStringList();
    QTest::newRow("leading zero is another number")
        << crlf("[Images01]\nPath=Bilder\nAlias=A\n") << QStringList() << QStringList();
}

void TestProjectFile::viewerSeries()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("Bilder/Sommer"));
    QVERIFY(QDir(dir.path()).mkpath("Videos"));
    QVERIFY(writeFile(dir.filePath("Fehlt"), "a file, not a folder"));
    const QString viewerFolder = dir.path() + QLatin1Char('/');

    QFETCH(QStringList, images);
    QFETCH(QStringList, others);
    const ProjectConfig config = projectConfigFrom(IniFile::fromBytes(file));
    QCOMPARE(describe(lum::viewerSeries(config.Images, viewerFolder), dir.path()), images);
    QCOMPARE(describe(lum::viewerSeries(config.Miscellaneous, viewerFolder), dir.path()), others);

    // Straight from the file gives the same.
    const QString path = dir.filePath("Lumerando.dat");
    QVERIFY(writeFile(path, file));
    const ProjectFileRead read = readProjectFile(path);
    QVERIFY(read.ok());
    QCOMPARE(read.config, config);
}

void TestProjectFile::creatorSeries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("images");

    QTest::newRow("numbers 1, 2 and 4 give two")
        << crlf("[Images1]\nPath=A\nAlias=a\nMask=*.*\n[Images2]\nPath=B\nAlias=b\nMask=*.jpg\n"
                "[Images4]\nPath=D\nAlias=d\nMask=*.*\n")
        << QStringList{"A|a|*.*", "B|b|*.jpg"};
    QTest::newRow("any empty value drops the series")
        << crlf("[Images1]\nPath=A\nAlias=a\nMask=\n[Images2]\nPath=B\nAlias=\nMask=*.*\n"
                "[Images3]\nPath=\nAlias=c\nMask=*.*\n[Images4]\nPath=\\D\\E\nAlias=d\nMask=*.png\n")
        << QStringList{"D\\E|d|*.png"};
    QTest::newRow("missing folders are kept") << crlf("[Images1]\nPath=Nirgends\nAlias=n\nMask=*.*\n")
                                               << QStringList{"Nirgends|n|*.*"};
}

void TestProjectFile::creatorSeries()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, images);
    QCOMPARE(describe(lum::creatorSeries(projectConfigFrom(IniFile::fromBytes(file)).Images)), images);
}

void TestProjectFile::writerBytes_data()
{
    QTest::addColumn<ProjectConfig>("content");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray header = crlf("; Automatically generated with Lumerando Creator for Lumerando, Version 1.4\n"
                                   "; Lumerando and Lumerando Creator are made by Varenta\n"
                                   "; Do not modify this file manually!\n"
                                   "\n");

    QTest::newRow("full project")
        << fullProject()
        << header + crlf("[General]\nLabel=Urlaub in \xd6sterreich\nIcon=Info\\App.ico\n\n"
                         "[Homepage]\nShow=yes\nName=Familie M\xfcller\nAddress=https://www.example.org/\n\n"
                         "[E-Mail]\nShow=yes\nName=Familie M\xfcller\nAddress=post@example.org\n"
                         "Subject=Gr\xfc\xdf" "e & Fragen\n\n"
                         "[Information]\nShow=yes\nImage=Info\\Logo.jpg\nSplashscreen=yes\nSplashscreenTime=5\n"
                         "Textfile=Info\\Text.txt\n\n"
                         "[Images1]\nPath=Bilder\\Sommer\nAlias=Sommer\nMask=*.jpg;*.jpeg\n\n"
                         "[Images2]\nPath=Bilder\\Winter\nAlias=Winter\nMask=*.*\n\n"
                         "[Miscellaneous1]\nPath=Videos\nAlias=Filme\nMask=*.*\n\n");

    QTest::newRow("minimal project")
        << ProjectConfig()
        << header + crlf("[General]\nLabel=\nIcon=\n\n[Homepage]\nShow=no\n\n[E-Mail]\nShow=no\n\n"
                         "[Information]\nShow=no\n\n");

    // Switched-off parts keep nothing of what was typed.
    ProjectConfig off = fullProject();
    off.HomepageShow = off.EMailShow = off.InformationShow = false;
    off.Images.clear();
    QTest::newRow("switched off keeps no values")
        << off
        << header + crlf("[General]\nLabel=Urlaub in \xd6sterreich\nIcon=Info\\App.ico\n\n[Homepage]\nShow=no\n\n"
                         "[E-Mail]\nShow=no\n\n[Information]\nShow=no\n\n"
                         "[Miscellaneous1]\nPath=Videos\nAlias=Filme\nMask=*.*\n\n");

    ProjectConfig noLogo = ProjectConfig();
    noLogo.InformationShow = true;
    noLogo.InformationImage = QStringLiteral("Logo.jpg");
    noLogo.Splashscreen = false;
    noLogo.SplashscreenTime = QStringLiteral("7");
    QTest::newRow("picture without start logo")
        << noLogo
        << header + crlf("[General]\nLabel=\nIcon=\n\n[Homepage]\nShow=no\n\n[E-Mail]\nShow=no\n\n"
                         "[Information]\nShow=yes\nImage=Logo.jpg\nSplashscreen=no\n\n");

    ProjectConfig textOnly = ProjectConfig();
    textOnly.InformationShow = true;
    textOnly.Splashscreen = true;
    textOnly.Textfile = QStringLiteral("[Projekt]\\Text.txt");
    QTest::newRow("text without picture has no start logo lines")
        << textOnly
        << header + crlf("[General]\nLabel=\nIcon=\n\n[Homepage]\nShow=no\n\n[E-Mail]\nShow=no\n\n"
                         "[Information]\nShow=yes\nTextfile=Text.txt\n\n");

    ProjectConfig prefixCase = ProjectConfig();
    prefixCase.Icon = QStringLiteral("[projekt]\\a.ico");
    prefixCase.Images = {{QStringLiteral("[Projekt]\\"), QStringLiteral("Wurzel"), QString()}};
    QTest::newRow("prefix removed only in its exact case")
        << prefixCase
        << header + crlf("[General]\nLabel=\nIcon=[projekt]\\a.ico\n\n[Homepage]\nShow=no\n\n[E-Mail]\nShow=no\n\n"
                         "[Information]\nShow=no\n\n[Images1]\nPath=\nAlias=Wurzel\nMask=*.*\n\n");
}

void TestProjectFile::writerBytes()
{
    QFETCH(ProjectConfig, content);
    QFETCH(QByteArray, expected);

    QString error;
    const std::optional<QByteArray> bytes = projectFileBytes(content, &error);
    QVERIFY2(bytes, qPrintable(error));
    QCOMPARE(*bytes, expected);

    // On disk: the same bytes, replacing whatever was there.
    QTemporaryDir dir;
    const QString path = dir.filePath(configFileName());
    QVERIFY(writeFile(path, QByteArray(100000, 'x')));
    QVERIFY(writeProjectFile(path, content, &error));
    QCOMPARE(readFile(path), expected);
}

void TestProjectFile::writeThenRead()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Bilder/Sommer"));
    QVERIFY(QDir(dir.path()).mkpath("Videos"));
    const QString path = dir.filePath(configFileName());
    QVERIFY(writeProjectFile(path, fullProject()));

    const ProjectFileRead read = readProjectFile(path);
    QVERIFY(read.ok());
    const ProjectConfig &s = read.config;
    QCOMPARE(s.Label, QStringLiteral("Urlaub in Österreich"));
    QCOMPARE(s.Icon, QStringLiteral("Info\\App.ico"));
    QVERIFY(s.HomepageShow && s.EMailShow && s.InformationShow && s.Splashscreen);
    QCOMPARE(s.EMailSubject, QStringLiteral("Grüße & Fragen"));
    QCOMPARE(s.splashscreenSeconds(), 5);
    QCOMPARE(s.Textfile, QStringLiteral("Info\\Text.txt"));

    QCOMPARE(describe(lum::creatorSeries(s.Images)),
             (QStringList{"Bilder\\Sommer|Sommer|*.jpg;*.jpeg", "Bilder\\Winter|Winter|*.*"}));
    // The viewer drops the series whose folder was never made.
    QCOMPARE(describe(lum::viewerSeries(s.Images, dir.path() + '/'), dir.path()),
             QStringList{"$F/Bilder/Sommer/|Sommer|*.jpg;*.jpeg"});
    QCOMPARE(describe(lum::viewerSeries(s.Miscellaneous, dir.path() + '/'), dir.path()),
             QStringList{"$F/Videos/|Filme|*.*"});

    // What was read writes the same file again: nothing is lost or changed on the way.
    QCOMPARE(projectFileBytes(s), projectFileBytes(fullProject()));
}

void TestProjectFile::refusesWhatTheFileCannotHold_data()
{
    QTest::addColumn<ProjectConfig>("content");

    ProjectConfig c;
    c.Label = QStringLiteral("Pfeil \u2192 hier");
    QTest::newRow("label without Windows-1252 form") << c;
    c = ProjectConfig();
    c.Images = {{QStringLiteral("Bilder"), QStringLiteral("\u65e5\u672c"), QStringLiteral("*.*")}};
    QTest::newRow("alias without Windows-1252 form") << c;
    c = ProjectConfig();
    c.Miscellaneous = {{QStringLiteral("Emoji\U0001F600"), QStringLiteral("x"), QStringLiteral("*.*")}};
    QTest::newRow("path outside the basic plane") << c;
    c = ProjectConfig();
    c.EMailShow = true;
    c.EMailSubject = QStringLiteral("erste\r\n[Images1]");
    QTest::newRow("line break in subject") << c;
    c = ProjectConfig();
    c.HomepageShow = true;
    c.HomepageName = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    QTest::newRow("NUL in name") << c;
}

void TestProjectFile::refusesWhatTheFileCannotHold()
{
    QFETCH(ProjectConfig, content);

    QString error;
    QVERIFY(!projectFileBytes(content, &error));
    QVERIFY(!error.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(configFileName());
    const QByteArray before = crlf("[General]\nLabel=alt\n");
    QVERIFY(writeFile(path, before));
    error.clear();
    QVERIFY(!writeProjectFile(path, content, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{configFileName()});
}

// What the creator loads and writes back: the seconds as typed, every series section as it
// stands, so that the creator's and the viewer's rules can both be applied to one reading.
void TestProjectFile::valuesKeptAsStored()
{
    const ProjectConfig c = projectConfigFrom(IniFile::fromBytes(
        crlf("[Information]\nShow=yes\nImage=a.jpg\nSplashscreen=yes\nSplashscreenTime=07\n"
             "[Images1]\nPath=\\Bilder\nAlias=\n[Images2]\nMask=*.png\n[Miscellaneous2]\nPath=X\n")));
    QCOMPARE(c.SplashscreenTime, QStringLiteral("07"));
    QCOMPARE(c.splashscreenSeconds(), 7);
    QCOMPARE(c.Images, (SeriesList{{"\\Bilder", "", ""}, {"", "", "*.png"}}));
    QVERIFY(c.Miscellaneous.isEmpty());  // Miscellaneous1 is missing
    QVERIFY(lum::creatorSeries(c.Images).isEmpty());

    const QByteArray bytes = projectFileBytes(c).value_or(QByteArray());
    QVERIFY(bytes.contains("\r\nSplashscreenTime=07\r\n"));
    // Missing key: the default, as text and as number.
    QCOMPARE(ProjectConfig().SplashscreenTime, QStringLiteral("3"));
    QCOMPARE(projectConfigFrom(IniFile()).splashscreenSeconds(), 3);
}

void TestProjectFile::fileStatus_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<ProjectFileStatus>("status");
    QTest::newRow("file") << "file" << ProjectFileStatus::Ok;
    QTest::newRow("no file") << "none" << ProjectFileStatus::NotFound;
    QTest::newRow("a folder of that name") << "folder" << ProjectFileStatus::NotFound;
    QTest::newRow("larger than any configuration") << "huge" << ProjectFileStatus::Unreadable;
    // A disc's own: none of them may hold up the start, or fill the memory.
    QTest::newRow("FIFO without a writer") << "fifo" << ProjectFileStatus::Unreadable;
    QTest::newRow("link to /dev/zero") << "device" << ProjectFileStatus::Unreadable;
    QTest::newRow("link to a file") << "link" << ProjectFileStatus::Ok;
}

void TestProjectFile::fileStatus()
{
    QFETCH(QString, setup);
    QTemporaryDir dir;
    const QString path = dir.filePath(configFileName());
    if (setup == "file")
        QVERIFY(writeFile(path, crlf("[General]\nLabel=Da\n")));
    else if (setup == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (setup == "huge") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(17 * 1024 * 1024));
    } else if (setup == "fifo") {
        QVERIFY(makeSpecialFile(path, SpecialFile::Fifo));
    } else if (setup == "device") {
        QVERIFY(makeSpecialFile(path, SpecialFile::DeviceLink));
    } else if (setup == "link") {
        QVERIFY(writeFile(dir.filePath("echt.dat"), crlf("[General]\nLabel=Da\n")));
        QVERIFY(QFile::link(dir.filePath("echt.dat"), path));
    }
    const ProjectFileRead r = readProjectFile(path);
    QTEST(r.status, "status");
    QCOMPARE(r.error.isEmpty(), r.ok());
    QCOMPARE(r.config.Label, r.ok() ? QStringLiteral("Da") : QString());
}

void TestProjectFile::projectPrefix()
{
    QCOMPARE(addProjectPrefix("Info\\a.jpg"), QStringLiteral("[Projekt]\\Info\\a.jpg"));
    QCOMPARE(removeProjectPrefix(addProjectPrefix("Info\\a.jpg")), QStringLiteral("Info\\a.jpg"));
    QCOMPARE(addProjectPrefix(QString()), QString());
    QCOMPARE(removeProjectPrefix("[projekt]\\a.jpg"), QStringLiteral("[projekt]\\a.jpg"));
    QCOMPARE(removeProjectPrefix("Bilder\\[Projekt]\\a.jpg"), QStringLiteral("Bilder\\[Projekt]\\a.jpg"));
}

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
