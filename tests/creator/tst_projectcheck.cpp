/*
 * Tests the checks the creator makes on a project's settings: the seconds field, the internet
 * fields, which presentation controls are enabled, the ordered list of findings for a whole
 * project, and whether a file is an icon. Except for findingsInOrder, each case is a pair: Qt Test
 * calls the slot ending in _data to fill a table, then runs its partner once per row. Enum results
 * go through the tables as int, so the columns need no enum type of their own. The helpers build
 * icon files byte by byte in memory. The slots share no state, so they can run singly and in any
 * order.
 */
#include <QtTest>

#include <QTemporaryDir>
#include <QtEndian>

#include "creator/projectcheck.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// Low byte first on every host, so le16(1) is 01 00. The array must have its full size beforehand,
// because qToLittleEndian writes straight into the buffer and never makes it longer.
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Same as le16 with four bytes: le32(40) gives 28 00 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// An icon file with one picture: a bitmap header (size 40) or a PNG signature.
QByteArray icon(bool png, quint16 type = 1, qint32 claimedBytes = -1)
{
    // The PNG picture has 8 + 24 = 32 bytes, the bitmap one 4 + 36 + 64 = 104. Only the beginning
    // is real: what follows the signature or the header size is filler, so a check that decoded
    // the picture would refuse both.
    const QByteArray picture = png ? QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(24, 'p')
                                   : le32(40) + QByteArray(36 + 64, '\0');
    // The fixed header of six bytes: a zero word, the type (1 for an icon, 2 for a cursor) and the
    // number of pictures.
    QByteArray out = le16(0) + le16(type) + le16(1);
    // The directory entry begins with a picture of 16 by 16. The length 4 has to be given, since
    // without it QByteArray would end the text at the first zero byte.
    out += QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32);
    // A negative claimedBytes means the true size; any other value goes in as it is, so a row can
    // lie about the length. The picture starts at offset 22, right behind the 6 bytes of header
    // and the 16 of the single entry.
    out += le32(claimedBytes < 0 ? quint32(picture.size()) : quint32(claimedBytes)) + le32(6 + 16);
    return out + picture;
}

using Kind = ProjectFinding::Kind;

} // namespace

// The slots in a pair belong together by name alone: renaming one without the other leaves the
// test without its rows.
class tst_ProjectCheck : public QObject {
    Q_OBJECT
private slots:
    void seconds_data();
    void seconds();
    void internetFields_data();
    void internetFields();
    void presentationEnabling_data();
    void presentationEnabling();
    void findingsInOrder();
    void iconFiles_data();
    void iconFiles();
};

// A valid text has one or two ASCII digits and a value from 1 to 99 in these rows. A leading zero
// is allowed, but "0" and "00" are not, so counting digits is not enough. An empty text has its
// own problem, apart from NotSeconds.
void tst_ProjectCheck::seconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("problem");
    QTest::newRow("05 is five seconds") << "05" << int(FieldProblem::None);
    QTest::newRow("1") << "1" << int(FieldProblem::None);
    QTest::newRow("99") << "99" << int(FieldProblem::None);
    QTest::newRow("empty") << "" << int(FieldProblem::Empty);
    QTest::newRow("0") << "0" << int(FieldProblem::NotSeconds);
    QTest::newRow("00") << "00" << int(FieldProblem::NotSeconds);
    QTest::newRow("5a") << "5a" << int(FieldProblem::NotSeconds);
    // Blanks are not trimmed away before the check.
    QTest::newRow("blank before") << " 5" << int(FieldProblem::NotSeconds);
    QTest::newRow("minus") << "-5" << int(FieldProblem::NotSeconds);
    // This is the Arabic-Indic digit five. QChar::isDigit accepts it, so the row fails if the
    // check relies on that instead of comparing with 0 to 9.
    QTest::newRow("other digits") << QString::fromUtf8("\u0665") << int(FieldProblem::NotSeconds);
}

void tst_ProjectCheck::seconds()
{
    QFETCH(QString, text);
    QFETCH(int, problem);
    QCOMPARE(int(checkSecondsField(text)), problem);
}

// The check reports one field with one problem, the first it meets. The order is homepage name,
// homepage address, e-mail name, e-mail address, and a group that is not shown is passed over.
void tst_ProjectCheck::internetFields_data()
{
    QTest::addColumn<bool>("homepage");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("email");
    QTest::addColumn<QString>("emailName");
    QTest::addColumn<QString>("emailAddress");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("problem");
    // Short names for the enum values, already turned into int, keep each row on one line.
    const int none = int(InternetField::None), hpName = int(InternetField::HomepageName),
              hpAddress = int(InternetField::HomepageAddress), mailName = int(InternetField::EMailName),
              mailAddress = int(InternetField::EMailAddress);
    const int ok = int(FieldProblem::None), empty = int(FieldProblem::Empty), prefix = int(FieldProblem::NoUrlPrefix),
              noPage = int(FieldProblem::NoWebPage);
    QTest::newRow("nothing shown, nothing checked") << false << "" << "" << false << "" << "" << none << ok;
    QTest::newRow("WWW. in capitals") << true << "Seite" << "WWW.EXAMPLE.ORG" << false << "" << "" << none << ok;
    QTest::newRow("HTTP:// in capitals") << true << "Seite" << "HTTP://example.org" << false << "" << "" << none << ok;
    QTest::newRow("https") << true << "Seite" << "Https://example.org" << false << "" << "" << none << ok;
    // NoUrlPrefix is for an address that begins with none of the accepted prefixes; NoWebPage,
    // further down, is for one that has the prefix but no usable host after it.
    QTest::newRow("another scheme") << true << "Seite" << "ftp://example.org" << false << "" << "" << hpAddress << prefix;
    QTest::newRow("misspelt scheme") << true << "Seite" << "htp://example.org" << false << "" << "" << hpAddress << prefix;
    // What the viewer's homepage button would refuse to open.
    QTest::newRow("the scheme alone") << true << "Seite" << "http://" << false << "" << "" << hpAddress << noPage;
    // The third slash already begins the path, which leaves the host empty.
    QTest::newRow("no host before the path") << true << "Seite" << "https:///index.html" << false << "" << "" << hpAddress << noPage;
    QTest::newRow("blank in the host") << true << "Seite" << "http://mein server.de" << false << "" << "" << hpAddress << noPage;
    QTest::newRow("no prefix") << true << "Seite" << "example.org" << false << "" << "" << hpAddress << prefix;
    // All four fields are empty and both groups are shown, yet only the homepage name is reported.
    // The next rows fill in one field more each time to move the finding along.
    QTest::newRow("homepage name first") << true << "" << "" << true << "" << "" << hpName << empty;
    QTest::newRow("then the homepage address") << true << "Seite" << "" << true << "" << "" << hpAddress << empty;
    QTest::newRow("then the e-mail name") << true << "Seite" << "www.a.de" << true << "" << "" << mailName << empty;
    QTest::newRow("then the e-mail address") << false << "" << "" << true << "Post" << "" << mailAddress << empty;
    // The test never sets emailSubject, so it keeps its default here and must not count as a
    // problem.
    QTest::newRow("subject may stay empty") << false << "" << "" << true << "Post" << "a@b.de" << none << ok;
}

void tst_ProjectCheck::internetFields()
{
    QFETCH(bool, homepage);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, email);
    QFETCH(QString, emailName);
    QFETCH(QString, emailAddress);
    QFETCH(int, field);
    QFETCH(int, problem);
    ProjectSettings s;
    s.showHomepage = homepage;
    s.homepageName = name;
    s.homepageAddress = address;
    s.showEMail = email;
    s.emailName = emailName;
    s.emailAddress = emailAddress;
    // Field and problem are compared separately, so a failure tells whether the wrong field was
    // named or the wrong reason given.
    const InternetCheck c = checkInternetFields(s);
    QCOMPARE(int(c.field), field);
    QCOMPARE(int(c.problem), problem);
}

// The last column holds one letter for each enabled control. The letters must stand in the order
// in which presentationEnabling() collects them, as the strings are compared whole.
void tst_ProjectCheck::presentationEnabling_data()
{
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("information");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<QString>("enabled");  // i icon clear, t text, T its clear, b image, B its clear, l logo box, s seconds
    QTest::newRow("nothing") << false << false << false << false << false << "";
    QTest::newRow("icon set") << true << false << false << false << false << "i";
    QTest::newRow("information without files") << false << true << false << false << false << "tb";
    QTest::newRow("information with both files") << false << true << true << true << false << "tTbBl";
    // The box for the start logo depends on the image file, the seconds on the tick: with the tick
    // set and no image, l is missing but s is there.
    QTest::newRow("start logo needs the image file") << false << true << true << false << true << "tTbs";
    QTest::newRow("start logo on") << false << true << false << true << true << "tbBls";
    // Both files and the tick are set, so the empty result can only come from the information
    // switch.
    QTest::newRow("information off disables all of it") << false << false << true << true << true << "";
}

void tst_ProjectCheck::presentationEnabling()
{
    QFETCH(bool, icon);
    QFETCH(bool, information);
    QFETCH(bool, text);
    QFETCH(bool, image);
    QFETCH(bool, logo);
    QFETCH(QString, enabled);
    ProjectSettings s;
    s.icon = icon ? "[Projekt]\\a.ico" : "";
    s.showInformation = information;
    s.textFile = text ? "[Projekt]\\a.txt" : "";
    s.imageFile = image ? "[Projekt]\\a.jpg" : "";
    s.imageAsStartLogo = logo;
    // The namespace is needed: inside this slot the plain name would find the slot itself, which
    // takes no argument.
    const PresentationEnabling e = lum::presentationEnabling(s);
    QString got;
    // The first pair is written with its type so that the list's element type can be deduced from
    // it; the others follow it. The order here decides the order of the letters in the expected
    // strings.
    for (auto [on, c] : {std::pair{e.iconClear, 'i'}, {e.textFile, 't'}, {e.textFileClear, 'T'}, {e.imageFile, 'b'},
                         {e.imageFileClear, 'B'}, {e.startLogo, 'l'}, {e.startLogoSeconds, 's'}})
        if (on)
            got += QLatin1Char(c);
    QCOMPARE(got, enabled);
}

// Goes through a project with one fault of many kinds and compares the entire list, so a missing,
// additional or misplaced finding fails alike.
void tst_ProjectCheck::findingsInOrder()
{
    QTemporaryDir dir;
    const QString project = dir.filePath("P/");
    // kaputt.ico is there but is no icon, which must give IconInvalid and not IconMissing.
    QVERIFY(test::makeEntries(project, {"Info/text.txt", "kaputt.ico"}));
    ProjectSettings s;
    s.icon = "[Projekt]\\kaputt.ico";
    s.showInformation = true;
    s.textFile = "[Projekt]\\info\\TEXT.txt";  // found in another case, as on the disc
    s.imageFile = "[Projekt]\\Info\\fehlt.jpg";
    // The number beside each series decides its finding: 0 gives SeriesEmpty, 3 gives none, and
    // kNoSeriesFolder gives SeriesNoFolder.
    const QList<SeriesRow> images{{{"[Projekt]\\Leer", "Leer", "Alle Dateien"}, 0},
                                  {{"[Projekt]\\Voll", "Voll", "Alle Dateien"}, 3},
                                  {{"[Projekt]\\Fehlt", "Fehlt", "*.jpg"}, kNoSeriesFolder}};
    // Both rows also carry kNoSeriesFolder, but the reserved folder and the path with dots must be
    // recognised first, or they would be reported as plain missing folders.
    const QList<SeriesRow> others{{{"[Projekt]\\Lumerando-Laufzeit", "Technik", "Alle Dateien"}, kNoSeriesFolder},
                                  {{"[Projekt]\\..\\Draussen", "Draussen", "Alle Dateien"}, kNoSeriesFolder}};
    // The order is image series, other series, icon, then the information files. The text file
    // does not appear because its path is matched regardless of case. The middle value is the
    // series name and stays empty for findings about single files.
    const QList<ProjectFinding> expected{{Kind::SeriesEmpty, "Leer", "[Projekt]\\Leer"},
                                         {Kind::SeriesNoFolder, "Fehlt", "[Projekt]\\Fehlt"},
                                         {Kind::SeriesReservedFolder, "Technik", "[Projekt]\\Lumerando-Laufzeit"},
                                         {Kind::SeriesDotsFolder, "Draussen", "[Projekt]\\..\\Draussen"},
                                         {Kind::IconInvalid, "", "[Projekt]\\kaputt.ico"},
                                         {Kind::ImageFileMissing, "", "[Projekt]\\Info\\fehlt.jpg"}};
    QCOMPARE(checkProject(s, images, others, project), expected);
    QCOMPARE(expected[0].severity(), ProjectFinding::Severity::Warning);
    QCOMPARE(expected[1].severity(), ProjectFinding::Severity::Error);

    // Without own information its files are not looked at; an unset icon is fine.
    s.showInformation = false;
    s.icon.clear();
    // imageFile still points to the missing fehlt.jpg, so this would give a finding if the switch
    // were ignored. The one series passed is the one with three files.
    QCOMPARE(checkProject(s, {images[1]}, {}, project), QList<ProjectFinding>{});
    s.showInformation = true;
    s.textFile.clear();
    s.imageFile.clear();
    s.icon = "[Projekt]\\weg.ico";
    // An information file that is not set is a finding, unlike an icon that is not set. The
    // parentheses around the expected list keep the preprocessor from taking its commas as further
    // macro arguments.
    QCOMPARE(checkProject(s, {}, {}, project),
             (QList<ProjectFinding>{{Kind::IconMissing, "", "[Projekt]\\weg.ico"}, {Kind::TextFileNotSet, "", ""},
                                    {Kind::ImageFileNotSet, "", ""}}));
}

// Good files come first, then one broken in a single respect per row.
void tst_ProjectCheck::iconFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("bitmap icon") << icon(false) << true;
    QTest::newRow("PNG icon") << icon(true) << true;
    QTest::newRow("a cursor") << icon(false, 2) << false;
    // The entry claims 100000 bytes from offset 22, but the whole file has only 22 + 104 = 126.
    QTest::newRow("picture beyond the end") << icon(false, 1, 100000) << false;
    // Twelve bytes hold the header and just 6 of the entry's 16, so reading the entry without a
    // length check would run past the data.
    QTest::newRow("cut off in the directory") << icon(false).left(12) << false;
    QTest::newRow("no pictures") << (le16(0) + le16(1) + le16(0)) << false;
    QTest::newRow("a JPEG named .ico") << QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11) + QByteArray(100, 'x') << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// Every row is written under the same name with the ending .ico, so only the content can decide
// the result.
void tst_ProjectCheck::iconFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    const QString path = dir.filePath("symbol.ico");
    QVERIFY(test::writeFile(path, bytes));
    QCOMPARE(isIconFile(path), valid);
}

// Runs with a QCoreApplication, so no display is needed. The .moc file must be included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_ProjectCheck)
#include "tst_projectcheck.moc"
