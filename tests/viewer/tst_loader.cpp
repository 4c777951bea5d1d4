#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/messagebox.h"
#include "tests/support/testbytes.h"
#include "tests/support/testfiles.h"
#include "viewer/lmGlobal.h"

using namespace lum;
using namespace lum::test;

namespace {

const QString kTooSmall = QStringLiteral("Es wird eine minimale Bildschirmauflösung von 800 x 600 Pixel vorausgesetzt!");
const QString kNotFound = QStringLiteral(
    "Die Konfigurationsdatei \"Lumerando.dat\" wurde nicht gefunden! Bitte verwenden Sie den Lumerando Creator, um eine funktionsfähige Konfigurationsdatei zu erstellen.");
const QString kReadError = QStringLiteral("Beim Lesen der Konfigurationsdatei \"Lumerando.dat\" ist ein Fehler aufgetreten!");

const QByteArray kFullFile = QByteArray(
    "; comment\r\n"
    "[General]\r\nLabel=Unsere Reise\r\nIcon=\\Info\\App.ico\r\n\r\n"
    "[Homepage]\r\nShow=Yes\r\nName=Familie M\xfcller\r\nAddress=www.example.org\r\n\r\n"
    "[E-Mail]\r\nShow=yes\r\nName=Post\r\nAddress=post@example.org\r\nSubject=Gr\xfc\xdf" "e & mehr\r\n\r\n"
    "[Information]\r\nShow=yes\r\nImage=Info\\Logo.jpg\r\nSplashscreen=YES\r\nSplashscreenTime=12\r\n"
    "Textfile=Info\\Text.txt\r\n\r\n"
    "[Images1]\r\nPath=Bilder\r\nAlias=Bilder\r\nMask=*.*\r\n");

} // namespace

class TestLoader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void screenCheck_data();
    void screenCheck();
    void refusedFiles_data();
    void refusedFiles();
    void fileContents_data();
    void fileContents();
    void everyValue();
    void viewerFolderAndFileName_data();
    void viewerFolderAndFileName();
    void startSound_data();
    void startSound();
    void screenFactor_data();
    void screenFactor();
    void programIcon_data();
    void programIcon();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_disc;
    QStringList m_boxes;

    QString dat() const { return m_disc + "/Lumerando.dat"; }
    bool load(ViewerConfig &config, QSize screen = {1024, 768}, double ppi = 96)
    {
        return loadViewerConfig(config, m_disc, screen, ppi);
    }
};

void TestLoader::init()
{
    m_dir = new QTemporaryDir(QDir::tempPath() + "/ld-XXXXXX");
    QVERIFY(m_dir->isValid());
    m_disc = m_dir->filePath("disc");
    QVERIFY(QDir().mkpath(m_disc));
    // No start sound unless a test makes one.
    qputenv("LUMERANDO_SYSTEM_FOLDER", QFile::encodeName(m_dir->filePath("sys")));
    m_boxes.clear();
    setMessageHandler([this](const MessageRequest &r) {
        // Every failure of the start is the viewer's error box.
        const bool errorBox = r.caption == QStringLiteral("Lumerando - Fehler") && r.icon == MsgIcon::Error
            && r.buttons == MsgButtons::Ok;
        m_boxes << (errorBox ? r.text : QStringLiteral("wrong box: ") + r.caption);
        return MsgResult::Ok;
    });
}

void TestLoader::cleanup()
{
    setMessageHandler({});
    qunsetenv("LUMERANDO_SYSTEM_FOLDER");
    delete m_dir;
    m_dir = nullptr;
}

void TestLoader::screenCheck_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("starts");
    QTest::newRow("800 x 600 starts") << QSize(800, 600) << true;
    QTest::newRow("799 x 600 is too narrow") << QSize(799, 600) << false;
    QTest::newRow("800 x 599 is too low") << QSize(800, 599) << false;
    QTest::newRow("1920 x 1080 starts") << QSize(1920, 1080) << true;
    QTest::newRow("no screen at all") << QSize() << false;
}

void TestLoader::screenCheck()
{
    QFETCH(QSize, screen);
    QFETCH(bool, starts);
    QVERIFY(writeFile(dat(), kFullFile));

    ViewerConfig config;
    QCOMPARE(load(config, screen), starts);
    QCOMPARE(m_boxes, starts ? QStringList() : QStringList{kTooSmall});

    // The screen is checked first: a missing file then goes unmentioned.
    if (!starts) {
        QVERIFY(QFile::remove(dat()));
        m_boxes.clear();
        QVERIFY(!load(config, screen));
        QCOMPARE(m_boxes, QStringList{kTooSmall});
    }
}

void TestLoader::refusedFiles_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("text");
    QTest::newRow("no Lumerando.dat") << "none" << kNotFound;
    QTest::newRow("Lumerando.dat is a folder") << "folder" << kNotFound;
    QTest::newRow("100 MB file") << "huge" << kReadError;
    QTest::newRow("unreadable file") << "unreadable" << kReadError;
}

void TestLoader::refusedFiles()
{
    QFETCH(QString, setup);
    if (setup == "folder") {
        QVERIFY(QDir().mkpath(dat()));
    } else if (setup == "huge") {
        QFile f(dat());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(kFullFile) == kFullFile.size());
        QVERIFY(f.resize(100 * 1024 * 1024));
    } else if (setup == "unreadable") {
        QVERIFY(writeFile(dat(), kFullFile));
        QVERIFY(QFile::setPermissions(dat(), {}));
        QVERIFY(letOthersEnter(m_disc, m_dir->path()));
    }

    ViewerConfig config;
    if (setup == "unreadable")  // root reads every file: this check runs as an ordinary user
        QVERIFY(asOrdinaryUser([&] { QVERIFY(!load(config)); }));
    else
        QVERIFY(!load(config));
    QTEST(m_boxes.value(0), "text");
    QCOMPARE(m_boxes.size(), 1);
}

void TestLoader::fileContents_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("seconds");

    QByteArray noise;
    QRandomGenerator random(1234);
    for (int i = 0; i < 65536; ++i) {
        const char c = char(random.bounded(256));
        noise.append(c == '[' || c == '=' ? char(0x80) : c);
    }
    QTest::newRow("random bytes give the defaults") << noise << QString() << 3;
    QTest::newRow("empty file gives the defaults") << QByteArray() << QString() << 3;
    QTest::newRow("NUL ends the value")
        << QByteArray("[General]\r\nLabel=Ab") + '\0' + QByteArray("cd\r\n[Information]\r\nSplashscreenTime=7\r\n")
        << "Ab" << 7;
    QTest::newRow("NULs throughout") << QByteArray(4096, '\0') << QString() << 3;
    QTest::newRow("very long line") << "[General]\nLabel=" + QByteArray(2 * 1024 * 1024, 'a') + "\n"
                                    << QString(2 * 1024 * 1024, 'a') << 3;
    const QString utf16 = QStringLiteral("[General]\nLabel=ä€");
    QTest::newRow("UTF-16 file") << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()),
                                                                       utf16.size() * 2)
                                 << QStringLiteral("ä€") << 3;
}

void TestLoader::fileContents()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, label);
    QVERIFY(writeFile(dat(), file));

    ViewerConfig config;
    QVERIFY(load(config));
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(config.Label.size(), label.size());
    QCOMPARE(config.Label, label);
    QCOMPARE(config.Title, label.isEmpty() ? QStringLiteral("Lumerando") : label);
    QTEST(config.splashscreenSeconds(), "seconds");
    QVERIFY(!config.HomepageShow && !config.EMailShow && !config.InformationShow && !config.Splashscreen);
}

void TestLoader::everyValue()
{
    QVERIFY(writeFile(dat(), kFullFile));
    ViewerConfig config;
    config.Textfile = "left over";
    QVERIFY(load(config));
    QVERIFY(m_boxes.isEmpty());

    QCOMPARE(config.Label, QStringLiteral("Unsere Reise"));
    QCOMPARE(config.Title, QStringLiteral("Unsere Reise"));
    QCOMPARE(config.Icon, QStringLiteral("\\Info\\App.ico"));
    QVERIFY(config.HomepageShow);
    QCOMPARE(config.HomepageName, QStringLiteral("Familie Müller"));
    QCOMPARE(config.HomepageAddress, QStringLiteral("www.example.org"));
    QVERIFY(config.EMailShow);
    QCOMPARE(config.EMailName, QStringLiteral("Post"));
    QCOMPARE(config.EMailAddress, QStringLiteral("post@example.org"));
    QCOMPARE(config.EMailSubject, QStringLiteral("Grüße & mehr"));
    QVERIFY(config.InformationShow);
    QCOMPARE(config.InformationImage, QStringLiteral("Info\\Logo.jpg"));
    QVERIFY(config.Splashscreen);
    QCOMPARE(config.splashscreenSeconds(), 12);
    QCOMPARE(config.Textfile, QStringLiteral("Info\\Text.txt"));
    QCOMPARE(config.TitleBarActive, QColor(80, 80, 80));
    QCOMPARE(config.TitleBarInactive, QColor(128, 128, 128));

    // Paths from the file become native below the viewer folder, found in any case.
    QVERIFY(QDir().mkpath(m_disc + "/info"));
    QCOMPARE(viewerFile(config, config.Icon), m_disc + "/info/App.ico");
    QCOMPARE(viewerFile(config, config.Textfile), m_disc + "/info/Text.txt");
}

void TestLoader::viewerFolderAndFileName_data()
{
    QTest::addColumn<QString>("folderSuffix");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("folder without separator") << "" << "Lumerando.dat";
    QTest::newRow("folder with separator") << "/" << "Lumerando.dat";
    QTest::newRow("name in capitals, as on a plain disc") << "" << "LUMERANDO.DAT";
    QTest::newRow("name in small letters") << "/" << "lumerando.dat";
}

void TestLoader::viewerFolderAndFileName()
{
    QFETCH(QString, folderSuffix);
    QFETCH(QString, fileName);
    QVERIFY(writeFile(m_disc + '/' + fileName, kFullFile));

    ViewerConfig config;
    QVERIFY(loadViewerConfig(config, m_disc + folderSuffix, {800, 600}, 96));
    QCOMPARE(config.ViewerFolder, m_disc + '/');
    QCOMPARE(config.Label, QStringLiteral("Unsere Reise"));
}

void TestLoader::startSound_data()
{
    QTest::addColumn<int>("folderLength");  // of the system folder, 0 for the fixture's own
    QTest::addColumn<QString>("sound");     // file made below it, empty for none
    QTest::addColumn<bool>("trailingSlash");
    QTest::addColumn<bool>("found");

    QTest::newRow("sound present") << 0 << "media/start.wav" << false << true;
    QTest::newRow("no sound silences only the clicks") << 0 << "" << false << false;
    QTest::newRow("sound file in another case") << 0 << "Media/Start.WAV" << false << true;
    QTest::newRow("folder of 29 characters fits") << 29 << "media/start.wav" << false << true;
    QTest::newRow("separator is not counted") << 29 << "media/start.wav" << true << true;
    QTest::newRow("folder of 30 characters does not fit") << 30 << "media/start.wav" << false << false;
}

void TestLoader::startSound()
{
    QFETCH(int, folderLength);
    QFETCH(QString, sound);
    QFETCH(bool, trailingSlash);

    QString folder = m_dir->filePath("sys");
    if (folderLength > 0) {
        folder = m_dir->path() + '/';
        QVERIFY(folder.size() < folderLength);
        folder += QString(folderLength - folder.size(), 'w');
    }
    QCOMPARE(folderLength == 0 || folder.size() == folderLength, true);
    QVERIFY(QDir().mkpath(folder));
    if (!sound.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(folder + '/' + sound).path()));
        QVERIFY(writeFile(folder + '/' + sound, waveFile()));
    }
    qputenv("LUMERANDO_SYSTEM_FOLDER", QFile::encodeName(trailingSlash ? folder + '/' : folder));
    QVERIFY(writeFile(dat(), kFullFile));

    ViewerConfig config;
    QVERIFY(load(config));
    QVERIFY(m_boxes.isEmpty());
    QFETCH(bool, found);
    QCOMPARE(config.StartSound, found ? folder + '/' + sound : QString());

    // Asynchronous, and harmless without an audio device; a second sound cuts the first.
    playStartSound(config);
    playStartSound(config);
}

void TestLoader::screenFactor_data()
{
    QTest::addColumn<double>("ppi");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("gapOf7");
    QTest::newRow("96 ppi") << 96.0 << 1.0 << 7;
    QTest::newRow("120 ppi truncates 8.75") << 120.0 << 1.25 << 8;
    QTest::newRow("144 ppi truncates 10.5") << 144.0 << 1.5 << 10;
    QTest::newRow("72 ppi truncates 5.25") << 72.0 << 0.75 << 5;
}

void TestLoader::screenFactor()
{
    QFETCH(double, ppi);
    QVERIFY(writeFile(dat(), kFullFile));
    ViewerConfig config;
    QVERIFY(load(config, {1024, 768}, ppi));
    QTEST(config.ScreenFactor, "factor");
    QTEST(scaledGap(config, 7), "gapOf7");
}

void TestLoader::programIcon_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no icon keeps the old one") << "" << false;
    QTest::newRow("icon file with leading backslash") << "\\Info\\App.ico" << true;
    QTest::newRow("icon file in another case") << "info\\app.ICO" << true;
    QTest::newRow("missing icon file keeps the old one") << "Info\\Fehlt.ico" << false;
    QTest::newRow("broken icon file keeps the old one") << "Info\\Kaputt.ico" << false;
    // A disc's icon is no reason to wait or to fill the memory.
    QTest::newRow("FIFO keeps the old one") << "Info\\Fifo.ico" << false;
    QTest::newRow("link to /dev/zero keeps the old one") << "Info\\Null.ico" << false;
    QTest::newRow("picture far larger than any icon keeps the old one") << "Info\\Riesig.png" << false;
    QTest::newRow("file beyond the bound keeps the old one") << "Info\\Gross.ico" << false;
    QTest::newRow("large icon within the bounds") << "Info\\Gross.png" << true;
}

void TestLoader::programIcon()
{
    QFETCH(QString, icon);
    QFETCH(bool, replaced);
    QVERIFY(QDir().mkpath(m_disc + "/Info"));
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(m_disc + "/Info/App.ico", "ICO"));
    QVERIFY(writeFile(m_disc + "/Info/Kaputt.ico", QByteArray(300, '\x01')));
    QVERIFY(makeSpecialFile(m_disc + "/Info/Fifo.ico", SpecialFile::Fifo));
    QVERIFY(makeSpecialFile(m_disc + "/Info/Null.ico", SpecialFile::DeviceLink));
    QVERIFY(writeLargePng(m_disc + "/Info/Riesig.png", 4 * kMaxIconSide, 4 * kMaxIconSide));
    QVERIFY(QFile::copy(m_disc + "/Info/App.ico", m_disc + "/Info/Gross.ico"));
    QFile big(m_disc + "/Info/Gross.ico");
    QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(kMaxIconFileBytes + 1));
    big.close();
    QImage large(kMaxIconSide, kMaxIconSide, QImage::Format_ARGB32);
    large.fill(Qt::darkGreen);
    QVERIFY(large.save(m_disc + "/Info/Gross.png"));

    ViewerConfig config;
    config.ViewerFolder = m_disc + '/';
    config.Icon = icon;
    QPixmap old(16, 16);
    old.fill(Qt::red);
    const QIcon current(old);

    const QIcon result = lum::programIcon(config, current);
    QVERIFY(!result.isNull());
    QCOMPARE(result.cacheKey() != current.cacheKey(), replaced);
    if (replaced)
        QCOMPARE(result.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::darkGreen));
}

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
