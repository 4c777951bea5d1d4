/*
 * Tests how project settings are saved to and loaded from Lumerando.dat, a text file with sections
 * and CRLF line ends. One part saves settings, loads them and saves again, comparing values and
 * bytes; another loads handwritten files to pin down defaults and lenient reading. The rest covers
 * groups that are switched off and failures that must leave the settings or the earlier file
 * alone. Each case works in a temporary folder of its own, and fullProject() supplies the
 * filled-in settings that most of them start from.
 */
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "creator/projectmodel.h"
#include "tests/support/testfiles.h"

using namespace lum;

// Lets QTest columns and QFETCH carry the settings by value. The macro has to stand outside any
// namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(lum::ProjectSettings)

namespace {

// Settings with every group switched on. Umlauts test the file's encoding, and the tests below
// change single fields of a copy.
ProjectSettings fullProject()
{
    ProjectSettings s;
    s.label = QStringLiteral("Urlaub in Österreich");
    s.icon = QStringLiteral("[Projekt]\\Info\\App.ico");
    s.showInformation = true;
    s.textFile = QStringLiteral("[Projekt]\\Info\\Text.txt");
    s.imageFile = QStringLiteral("[Projekt]\\Info\\Logo.jpg");
    s.imageAsStartLogo = true;
    s.startLogoSeconds = QStringLiteral("12");
    s.showHomepage = true;
    s.homepageName = QStringLiteral("Familie Müller");
    s.homepageAddress = QStringLiteral("http://www.example.org/");
    s.showEMail = true;
    s.emailName = QStringLiteral("Familie Müller");
    s.emailAddress = QStringLiteral("post@example.org");
    // The semicolon and the equals sign also have a meaning in the file's syntax, so this text
    // shows that a value is not cut short at either.
    s.emailSubject = QStringLiteral("Grüße & Fragen; = 2");
    // One series has a list of patterns and one the display text for all files, which the file
    // stores as *.* (see loading_data).
    s.imageSeries = {{QStringLiteral("[Projekt]\\Bilder\\Sommer"), QStringLiteral("Sommer"), QStringLiteral("*.jpg;*.jpeg")},
                     {QStringLiteral("[Projekt]\\Bilder\\Winter"), QStringLiteral("Winter"), QStringLiteral("Alle Dateien")}};
    s.otherSeries = {{QStringLiteral("[Projekt]\\Videos"), QStringLiteral("Filme"), QStringLiteral("*.avi;*.mpg")}};
    return s;
}

} // namespace

class tst_ProjectModel : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void loading_data();
    void loading();
    void switchedOffGroupsKeepNothing();
    void failures();
};

void tst_ProjectModel::roundTrip_data()
{
    QTest::addColumn<ProjectSettings>("settings");
    QTest::newRow("new project") << ProjectSettings();
    QTest::newRow("everything set") << fullProject();
    // With the start logo off, the seconds are set to 3, the value loading falls back to. The row
    // thus does not depend on a different time surviving the trip.
    ProjectSettings noLogo = fullProject();
    noLogo.imageAsStartLogo = false;
    noLogo.startLogoSeconds = QStringLiteral("3");
    QTest::newRow("picture without start logo") << noLogo;
    // Without an image there can be no start logo, so the two fields and the time are changed
    // together.
    ProjectSettings textOnly = fullProject();
    textOnly.imageFile.clear();
    textOnly.imageAsStartLogo = false;
    textOnly.startLogoSeconds = QStringLiteral("3");
    QTest::newRow("information with text only") << textOnly;
}

// What the creator writes, it reads back as it was, and writes again byte for byte.
void tst_ProjectModel::roundTrip()
{
    QFETCH(ProjectSettings, settings);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumerando.dat"));
    QVERIFY(saveProjectSettings(path, settings));
    // Must be read before the second save, which overwrites the same file.
    const QByteArray first = test::readFile(path);
    QVERIFY(first.startsWith("; Automatically generated with Lumerando Creator for Lumerando, Version 1.4\r\n"));

    ProjectSettings loaded;
    // Put there before loading so that a label left standing from earlier would show in the
    // comparison, above all for the new project.
    loaded.label = QStringLiteral("vorher");
    QCOMPARE(loadProjectSettings(path, loaded), ProjectLoad::Loaded);
    QCOMPARE(loaded, settings);
    QVERIFY(saveProjectSettings(path, loaded));
    QCOMPARE(test::readFile(path), first);
}

void tst_ProjectModel::loading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("images");  // "name|folder|filter"
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<bool>("homepage");
    QTest::addColumn<QString>("icon");

    // Series are read by rising number until one is missing: with no Images3, Images4 is never
    // reached. The path A becomes [Projekt]\A, and \B\C becomes [Projekt]\B\C without a doubled
    // backslash.
    const QByteArray series = test::crlf("[Images1]\nPath=A\nAlias=Eins\nMask=*.*\n"
                                   "[Images2]\nPath=\\B\\C\nAlias=Zwei\nMask=*.jpg;*.png\n"
                                   "[Images4]\nPath=D\nAlias=Vier\nMask=*.*\n");
    const QStringList two{"Eins|[Projekt]\\A|Alle Dateien", "Zwei|[Projekt]\\B\\C|*.jpg;*.png"};
    QTest::newRow("numbers 1, 2 and 4 give two series") << series << two << "3" << false << "";
    // A series that is dropped does not end the numbering: Images2 is still read after Images1 was
    // left out.
    QTest::newRow("empty mask drops the series")
        << test::crlf("[Images1]\nPath=A\nAlias=Eins\nMask=\n[Images2]\nPath=B\nAlias=Zwei\nMask=*.bmp\n")
        << QStringList{"Zwei|[Projekt]\\B|*.bmp"} << "3" << false << "";
    QTest::newRow("empty alias drops the series")
        << test::crlf("[Images1]\nPath=A\nAlias=\nMask=*.*\n") << QStringList{} << "3" << false << "";
    // A time outside 1 to 99 is replaced by 3 and not moved to the nearest limit, as this row and
    // the next show.
    QTest::newRow("time 0 loads as 3") << test::crlf("[Information]\nShow=yes\nSplashscreenTime=0\n") << QStringList{} << "3" << false << "";
    QTest::newRow("time 150 loads as 3") << test::crlf("[Information]\nSplashscreenTime=150\n") << QStringList{} << "3" << false << "";
    QTest::newRow("missing time loads as 3") << test::crlf("[Information]\nShow=yes\n") << QStringList{} << "3" << false << "";
    // The time is read as a number and turned back into text, so 07 loses its zero.
    QTest::newRow("leading zero") << test::crlf("[Information]\nSplashscreenTime=07\n") << QStringList{} << "7" << false << "";
    QTest::newRow("YES in capitals shows the homepage") << test::crlf("[Homepage]\nShow=YES\n") << QStringList{} << "3" << true << "";
    // Anything but yes in some letter case counts as no; the word is not translated.
    QTest::newRow("ja is no") << test::crlf("[Homepage]\nShow=ja\n") << QStringList{} << "3" << false << "";
    QTest::newRow("icon gets the project prefix")
        << test::crlf("[General]\nIcon=Info\\App.ico\n") << QStringList{} << "3" << false << "[Projekt]\\Info\\App.ico";
    // An empty file is still a successful load, unlike a missing file, which gives
    // ProjectLoad::Missing.
    QTest::newRow("empty file gives the defaults") << QByteArray() << QStringList{} << "3" << false << "";
}

void tst_ProjectModel::loading()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumerando.dat"));
    QVERIFY(test::writeFile(path, file));
    ProjectSettings s;
    QCOMPARE(loadProjectSettings(path, s), ProjectLoad::Loaded);
    // Each series is joined into one text as the images column has it, so a failure prints
    // readable strings and a wrong count shows as well.
    QStringList images;
    for (const SeriesEntry &e : s.imageSeries)
        images << e.name + QLatin1Char('|') + e.folder + QLatin1Char('|') + e.mask;
    // QTEST fetches the expected value from the named column of the current row.
    QTEST(images, "images");
    QTEST(s.startLogoSeconds, "seconds");
    QTEST(s.showHomepage, "homepage");
    QTEST(s.icon, "icon");
}

void tst_ProjectModel::switchedOffGroupsKeepNothing()
{
    ProjectSettings s = fullProject();
    // Only the switches are turned off; the names, addresses and files below them remain set, so
    // saving has to leave them out by itself.
    s.showHomepage = false;
    s.showEMail = false;
    s.showInformation = false;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumerando.dat"));
    QVERIFY(saveProjectSettings(path, s));
    const QByteArray bytes = test::readFile(path);
    // The sections stay in the file with Show=no as their single line. The match runs up to
    // [Images1], so any further key in between would break it.
    QVERIFY(bytes.contains("[Homepage]\r\nShow=no\r\n\r\n[E-Mail]\r\nShow=no\r\n\r\n[Information]\r\nShow=no\r\n\r\n[Images1]"));
    // Looks for traces of the addresses, the image file and the start logo's time anywhere in the
    // file.
    QVERIFY(!bytes.contains("Example") && !bytes.contains("example") && !bytes.contains("Logo") && !bytes.contains("Splash"));

    // Loads into fresh settings, so the empty fields come from the file's content and the
    // defaults, not from s.
    ProjectSettings back;
    QCOMPARE(loadProjectSettings(path, back), ProjectLoad::Loaded);
    QVERIFY(back.homepageName.isEmpty() && back.homepageAddress.isEmpty() && back.emailSubject.isEmpty());
    QVERIFY(back.imageFile.isEmpty() && back.textFile.isEmpty() && !back.imageAsStartLogo);
}

void tst_ProjectModel::failures()
{
    QTemporaryDir dir;
    ProjectSettings s = fullProject();
    // Nothing has been written to this folder yet. The settings are filled beforehand so that the
    // next line can tell if a failed load cleared any of them.
    QCOMPARE(loadProjectSettings(dir.filePath(QStringLiteral("Lumerando.dat")), s), ProjectLoad::Missing);
    QCOMPARE(s, fullProject());  // untouched

    // A text the file's code page cannot hold: nothing is written, the earlier file stays.
    const QString path = dir.filePath(QStringLiteral("Lumerando.dat"));
    // The content need not be a valid project; it only has to be recognisable afterwards.
    QVERIFY(test::writeFile(path, "alt"));
    // The umlauts of fullProject() can be saved, these Polish letters cannot, and saving must
    // report that instead of replacing them.
    s.label = QStringLiteral("Łódź");
    QVERIFY(!saveProjectSettings(path, s));
    QCOMPARE(test::readFile(path), QByteArray("alt"));
    // Saving does not create a missing parent folder; it fails. The settings here are the ones
    // that save well elsewhere, so the folder is the only cause.
    QVERIFY(!saveProjectSettings(dir.filePath(QStringLiteral("fehlt/Lumerando.dat")), fullProject()));
}

QTEST_GUILESS_MAIN(tst_ProjectModel)
#include "tst_projectmodel.moc"
