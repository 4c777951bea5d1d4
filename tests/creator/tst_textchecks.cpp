/*
 * Checks the rules for short texts such as seconds, web addresses and folder names, and the
 * conversion between native paths and the [Projekt] notation. The text tests and
 * projectFolderRemoved() work on strings alone; throughSymbolicLink() and nativeFromNotation()
 * make real folders, since links and the spelling on disk matter there. The tests share no state,
 * so their order is free.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "creator/projectpaths.h"
#include "creator/textchecks.h"

using namespace lum;

class tst_TextChecks : public QObject {
    Q_OBJECT
private slots:
    void seconds_data();
    void seconds();
    void urlPrefix_data();
    void urlPrefix();
    void forbiddenCharacters();
    void dotsAndBlanks_data();
    void dotsAndBlanks();
    void projectFolderRemoved_data();
    void projectFolderRemoved();
    void throughSymbolicLink();
    void nativeFromNotation();
};

void tst_TextChecks::seconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("5") << "5" << true;
    QTest::newRow("leading zero is five seconds") << "05" << true;
    QTest::newRow("99") << "99" << true;
    QTest::newRow("empty") << "" << false;
    // Zero seconds is refused however it is written, while a leading zero before another digit is
    // fine.
    QTest::newRow("0") << "0" << false;
    QTest::newRow("00") << "00" << false;
    QTest::newRow("trailing letter") << "5a" << false;
    // QString::toInt() would read both this and "+5" as 5, so a conversion alone is not a
    // sufficient check.
    QTest::newRow("blank before digit") << " 5" << false;
    QTest::newRow("sign") << "+5" << false;
    // U+0663 is the Arabic-Indic three. QChar::isDigit() says yes to it, so the check has to be
    // limited to 0 to 9.
    QTest::newRow("digit of another script") << QString::fromUtf8("\u0663") << false;
}

void tst_TextChecks::seconds()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isSecondsText(text), valid);
}

void tst_TextChecks::urlPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("www.") << "www.example.org" << true;
    QTest::newRow("WWW. in capitals") << "WWW.EXAMPLE.ORG" << true;
    QTest::newRow("http://") << "http://example.org" << true;
    QTest::newRow("HTTP:// in capitals") << "HTTP://example.org" << true;
    QTest::newRow("https://") << "https://example.org" << true;
    QTest::newRow("misspelt scheme") << "htp://example.org" << false;
    QTest::newRow("other scheme") << "ftp://example.org" << false;
    QTest::newRow("www without dot") << "wwwexample.org" << false;
    QTest::newRow("blank before") << " www.example.org" << false;
    QTest::newRow("prefix alone is not enough for http:") << "http:example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_TextChecks::urlPrefix()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(hasUrlPrefix(text), valid);
}

void tst_TextChecks::forbiddenCharacters()
{
    for (const char c : QByteArray("/:*?\"<>|")) {
        const QString text = QStringLiteral("Bilder") + QLatin1Char(c) + QStringLiteral("2024");
        QVERIFY2(containsForbiddenCharacters(text, false), qPrintable(text));
        QVERIFY2(containsForbiddenCharacters(text, true), qPrintable(text));
    }
    // With false the backslash passes as a separator between folders; with true the text has to be
    // a single name.
    QVERIFY(!containsForbiddenCharacters(QStringLiteral("Bilder\\Sommer"), false));
    QVERIFY(containsForbiddenCharacters(QStringLiteral("Bilder\\Sommer"), true));
    // The ampersand passes even the stricter form, which is why it has a check of its own.
    QVERIFY(!containsForbiddenCharacters(QStringLiteral("Grüße & Fotos (2024) #1 ; [a]"), true));
    QVERIFY(containsAmpersand(QStringLiteral("Fotos & Filme")));
    QVERIFY(!containsAmpersand(QStringLiteral("Fotos und Filme")));
}

void tst_TextChecks::dotsAndBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("only");
    QTest::newRow("the folder itself") << "." << true;
    QTest::newRow("the parent") << ".." << true;
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("dots and blanks") << " . . " << true;
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("empty is another case") << "" << false;
    QTest::newRow("name with dots") << "Urlaub..2024" << false;
    QTest::newRow("hidden-looking name") << ".Urlaub" << false;
}

void tst_TextChecks::dotsAndBlanks()
{
    QFETCH(QString, text);
    QFETCH(bool, only);
    QCOMPARE(isOnlyDotsAndBlanks(text), only);
}

void tst_TextChecks::projectFolderRemoved_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("notation");
    const QString p = QStringLiteral("/srv/Projects/Urlaub/");
    QTest::newRow("file in a sub-folder") << p + "Info/Logo.jpg" << "Info/Logo.jpg" << "[Projekt]\\Info\\Logo.jpg";
    QTest::newRow("file in the folder") << p + "Text.txt" << "Text.txt" << "[Projekt]\\Text.txt";
    // Outside the project the path comes back unchanged and the notation is empty, which lets a
    // caller tell the two cases apart.
    QTest::newRow("outside") << "/home/a/Logo.jpg" << "/home/a/Logo.jpg" << "";
    // A bare comparison of the beginning would accept Urlaub2; the match has to end at a folder
    // boundary.
    QTest::newRow("sibling whose name begins alike")
        << "/srv/Projects/Urlaub2/Logo.jpg" << "/srv/Projects/Urlaub2/Logo.jpg" << "";
    QTest::newRow("the folder itself") << "/srv/Projects/Urlaub" << "/srv/Projects/Urlaub" << "";
    // The x/.. step is taken out before comparing, which leaves /srv/Projects/Urlaub/Info/A.ico.
    QTest::newRow("walked with a detour") << "/srv/Projects/x/../Urlaub/Info/A.ico" << "Info/A.ico"
                                          << "[Projekt]\\Info\\A.ico";
}

void tst_TextChecks::projectFolderRemoved()
{
    QFETCH(QString, path);
    QFETCH(QString, rest);
    QFETCH(QString, notation);
    const QString project = QStringLiteral("/srv/Projects/Urlaub/");
    QCOMPARE(removeProjectFolder(path, project), rest);
    QCOMPARE(projectNotation(path, project), notation);
    // Without a project folder nothing is removed, not even for the rows inside it, and the detour
    // stays in the path.
    QCOMPARE(removeProjectFolder(path, QString()), path);
}

void tst_TextChecks::throughSymbolicLink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real/Urlaub/Info")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
    QFile f(dir.filePath(QStringLiteral("real/Urlaub/Info/Logo.jpg")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString project = dir.filePath(QStringLiteral("real/Urlaub/"));
    // The file is named through link and the project through real, so the texts differ; only
    // resolving the link shows that the file is inside.
    QCOMPARE(projectNotation(dir.filePath(QStringLiteral("link/Urlaub/Info/Logo.jpg")), project),
             QStringLiteral("[Projekt]\\Info\\Logo.jpg"));
}

void tst_TextChecks::nativeFromNotation()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("info")));
    const QString project = dir.path() + QLatin1Char('/');
    // The folder on disk is spelt info, and that spelling wins over the Info asked for.
    QCOMPARE(nativeProjectPath(project, QStringLiteral("[Projekt]\\Info")), project + QStringLiteral("info"));
    // Neu.txt does not exist: the part that is found takes the spelling on disk, the rest stays as
    // written. A leading backslash also stands for the project folder.
    QCOMPARE(nativeProjectPath(project, QStringLiteral("\\Info\\Neu.txt")), project + QStringLiteral("info/Neu.txt"));
    // Nothing of this path exists, so only the separators change.
    QCOMPARE(nativeProjectPath(project, QStringLiteral("Bilder\\Sommer")), project + QStringLiteral("Bilder/Sommer"));
}

QTEST_GUILESS_MAIN(tst_TextChecks)
#include "tst_textchecks.moc"
