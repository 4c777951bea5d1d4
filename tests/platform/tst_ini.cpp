/*
 * Pins down how IniFile reads and edits INI text held as bytes. Table rows pair input bytes with a
 * lookup or an edit; the matching slot parses them through fromBytes and compares the answer, or
 * the bytes from toBytes, with the expected ones. Further slots go to disk through
 * writeProfileString and load, put large and random input through the parser, and check
 * encodeIniLines, which turns a list of lines into bytes. Slots share constants and helpers but no
 * parsed state.
 */
#include <QtTest>

#include <QRandomGenerator>

#include <sys/stat.h>

#include "platform/ini.h"
#include "tests/support/testfiles.h"

using namespace lum;
using namespace lum::test;

namespace {

// Handed to value() as the fallback, so a test can tell "not found" from an entry that is present
// but empty.
const QString kDefault = QStringLiteral("<default>");
// Pure ASCII without a mark. Such a file gives no sign of UTF-8, so the refusal rows expect it to
// take only characters that have a Windows-1252 form.
const QByteArray kCp1252File("[A]\r\nk=1\r\n");

// Puts the mark FF FE first and then each UTF-16 unit low byte first: U+20AC becomes AC 20.
QByteArray utf16le(const QString &s)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Byte literals that hold NULs.
template <size_t N>
QByteArray raw(const char (&s)[N])
{
    // N counts the NUL that ends the literal, so one is taken off: "a\0b" has N = 4 and gives 3
    // bytes. Passing a plain pointer instead would stop at the first NUL inside.
    return QByteArray(s, qsizetype(N - 1));
}

} // namespace

class tst_Ini : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void sectionPresence_data();
    void sectionPresence();
    void keysAndSections();
    void writing_data();
    void writing();
    void refusedWrites_data();
    void refusedWrites();
    void removeKey();
    void profileStringOnDisk();
    void loadFailures();
    void hostileInput();
    void manySectionsIndexed();
    void wholeFileFromLines();
};

void tst_Ini::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, const QByteArray &bytes, const QString &section,
                  const QString &key, const QString &expected) {
        QTest::newRow(name) << bytes << section << key << expected;
    };
    const QString A = QStringLiteral("A"), k = QStringLiteral("k");

    row("CR LF line ends", "[A]\r\nx=1\r\nk=v\r\n", A, k, "v");
    row("CR line ends", "[A]\rx=1\rk=v\r", A, k, "v");
    row("LF line ends", "[A]\nx=1\nk=v\n", A, k, "v");
    row("mixed line ends and blank lines", "[A]\r\n\n\r\rk=v\n\r\n", A, k, "v");
    row("no final line end", "[A]\r\nk=v", A, k, "v");
    row("Ctrl-Z at end of file", "[A]\r\nk=v\r\n\x1a", A, k, "v");
    // Vertical tab, form feed and Ctrl-Z count as blanks on both sides of the name and of the
    // value, so this line reads as k=v.
    row("blanks trimmed incl VT FF Ctrl-Z", "[A]\r\n \t\x0b\x0ck\x1a = \t v \x0c\x1a\r\n", A, k, "v");
    row("no-break space not trimmed", "[A]\r\nk=\xa0v\xa0\r\n", A, k, QStringLiteral("\u00a0v\u00a0"));
    row("header text after bracket ignored", "[General] ; x\r\nk=v\r\n", "General", k, "v");
    // The last bracket on the line closes the header, so "a]b" is the name and " x" is dropped.
    row("header name ends at last bracket", "[a]b] x\r\nk=v\r\n", "a]b", k, "v");
    row("header name trimmed", "  [ \tA \x0b]\r\nk=v\r\n", A, k, "v");
    // "[B" has no closing bracket and so starts no section; k=v after it still belongs to A.
    row("bracket line without close is ordinary", "[A]\r\n[B\r\nk=v\r\n", A, k, "v");
    row("bracket line without close is a key", "[A]\r\n[B=x\r\n", A, "[B", "x");
    row("split at first equals", "[A]\r\nk=a=b\r\n", A, k, "a=b");
    row("line without equals gives default", "[A]\r\nk\r\n", A, k, kDefault);
    row("comment at line start", "[A]\r\n;k=v\r\n", A, k, kDefault);
    row("comment after blanks", "[A]\r\n \t;k=v\r\n", A, k, kDefault);
    row("hash is ordinary", "[A]\r\n#k=v\r\n", A, "#k", "v");
    row("semicolon later belongs to value", "[A]\r\nk=v ; c\r\n", A, k, "v ; c");
    // Trimming comes before the quotes are taken off, which is why blanks inside the quotes
    // survive.
    row("double quotes removed, inner blanks kept", "[A]\r\nk=\" v \"\r\n", A, k, " v ");
    row("single quotes removed", "[A]\r\nk='v'\r\n", A, k, "v");
    row("mismatched quotes kept", "[A]\r\nk=\"v'\r\n", A, k, "\"v'");
    row("only one pair removed", "[A]\r\nk=\"\"v\"\"\r\n", A, k, "\"v\"");
    row("lone quote kept", "[A]\r\nk=\"\r\n", A, k, "\"");
    row("empty value is not the default", "[A]\r\nk=\r\n", A, k, "");
    row("empty quoted value", "[A]\r\nk=\"\"\r\n", A, k, "");
    row("key case folded", "[A]\r\nLaBeL=x\r\n", A, "lAbEl", "x");
    row("section case folded", "[general]\r\nk=x\r\n", "GENERAL", k, "x");
    // Folding covers ASCII letters only: a key stored as byte C4 is not found under U+00E4, while
    // the next row finds it under U+00C4.
    row("umlaut case not folded", "[A]\r\n\xc4=x\r\n", A, QStringLiteral("\u00e4"), kDefault);
    row("umlaut exact", "[A]\r\n\xc4=x\r\n", A, QStringLiteral("\u00c4"), "x");
    row("first duplicate section wins", "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n", A, k, "1");
    // A lookup stays in the first section of that name. It does not go on to the second one, even
    // when the first lacks the key.
    row("second duplicate section never searched", "[A]\r\nk=1\r\n[a]\r\nj=3\r\n", A, "j", kDefault);
    row("first duplicate key wins", "[A]\r\nk=1\r\nK=2\r\n", A, k, "1");
    // The first line named k ends the search although it has no value, so k=2 is not reached and
    // the default comes back.
    row("first key without equals hides a later one", "[A]\r\nk\r\nk=2\r\n", A, k, kDefault);
    row("lines before first section never found", "k=v\r\n[A]\r\n", A, k, kDefault);
    row("key of the next section not found", "[A]\r\n[B]\r\nk=v\r\n", A, k, kDefault);
    // raw() is needed here because a plain literal would be cut at the NUL. The value stops there
    // too, so "cd" is not part of it.
    row("NUL ends value", raw("[A]\r\nk=ab\0cd\r\n"), A, k, "ab");
    row("NUL ends name", raw("[A]\r\nke\0y=v\r\n"), A, "ke", "v");
    row("NUL ends section name", raw("[Ge\0x]\r\nk=v\r\n"), "Ge", k, "v");
    row("Windows-1252 text", "[A]\r\nk=\x80 \xe4\x9f\r\n", A, k, QStringLiteral("\u20ac \u00e4\u0178"));
    // The literal is split before "e" because e is a hex digit and would otherwise be taken into
    // the \x9f escape.
    row("UTF-8 without mark", "[A]\r\nk=Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac\r\n", A, k, QStringLiteral("Gr\u00fc\u00dfe \u20ac"));
    row("UTF-8 without mark finds a non-ASCII section", "[Bilder \xc3\x84]\r\nk=v\r\n", QStringLiteral("Bilder \u00c4"), k, "v");
    // C3 A4 alone would be valid UTF-8, but the lone E4 later makes the text invalid as a whole.
    // All of it is then read as Windows-1252, so C3 A4 gives two characters instead of one.
    row("invalid UTF-8 is Windows-1252", "[A]\r\nk=\xc3\xa4 \xe4\r\n", A, k, QStringLiteral("\u00c3\u00a4 \u00e4"));
    row("truncated UTF-8 sequence is Windows-1252", "[A]\r\nk=\xc3\r\n", A, k, QStringLiteral("\u00c3"));
    row("UTF-8 mark honoured", "\xef\xbb\xbf[A]\r\nk=\xc3\xa4\r\n", A, k, QStringLiteral("\u00e4"));
    row("UTF-16 LE mark", utf16le(QStringLiteral("[\u0100]\r\nk=\u20ac\u0416\r\n")),
        QStringLiteral("\u0100"), k, QStringLiteral("\u20ac\u0416"));
    row("UTF-16 LE case folded", utf16le(QStringLiteral("[Abc]\nKEY=x")), "aBC", "key", "x");
    // The caller's section and key are trimmed just as the names in the file are.
    row("arguments trimmed", "[A]\r\nk=v\r\n", " A\t", " k ", "v");
    row("missing section", "[A]\r\nk=v\r\n", "B", k, kDefault);
    row("empty file", "", A, k, kDefault);
}

void tst_Ini::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::fromBytes(bytes).value(section, key, kDefault), expected);
}

void tst_Ini::sectionPresence_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("present");
    // value() returns the default both for a missing section and for a missing key, so a section
    // without entries can be told from an absent one only through hasSection().
    QTest::newRow("header without entries") << QByteArray("[A]\r\n[B]\r\nk=v\r\n") << "A" << true;
    QTest::newRow("header with comments only") << QByteArray("[A]\r\n;x\r\n") << "a" << true;
    QTest::newRow("header as last line without line end") << QByteArray("k=v\r\n[A]") << "A" << true;
    QTest::newRow("missing") << QByteArray("[A]\r\n") << "B" << false;
    QTest::newRow("open bracket only") << QByteArray("[A\r\nk=v\r\n") << "A" << false;
    QTest::newRow("bracket after blanks is a header") << QByteArray(" \t[A]\r\n") << "A" << true;
    QTest::newRow("commented header") << QByteArray(";[A]\r\n") << "A" << false;
}

void tst_Ini::sectionPresence()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(bool, present);
    QCOMPARE(IniFile::fromBytes(bytes).hasSection(section), present);
}

void tst_Ini::keysAndSections()
{
    // Lines without '=' are no keys and an empty section name is no section, in the lists.
    const IniFile ini = IniFile::fromBytes("x=0\r\n[One]\r\nb=1\r\n;c=2\r\nA\r\nB=3\r\nc=4\r\n\r\n"
                                           "[two]\r\n[]\r\nq=1\r\n[ ]\r\n[ONE]\r\nz=9\r\n[Empty]\r\n");
    // "[ONE]" repeats "[One]" apart from case, so the list holds the name once, in its first
    // spelling, and in file order.
    QCOMPARE(ini.sections(), QStringList({"One", "two", "Empty"}));
    // B=3 repeats b, the line A has no '=' and c=2 is a comment. z is absent because it stands in
    // the second section of that name.
    QCOMPARE(ini.keys("one"), QStringList({"b", "c"}));
    // The section with the empty name is left out of sections(), yet value() still finds its
    // entries.
    QCOMPARE(ini.value("", "q"), QString("1"));
    QCOMPARE(ini.keys("Empty"), QStringList());
    QCOMPARE(ini.keys("missing"), QStringList());
}

void tst_Ini::writing_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // A replaced line is rebuilt as name=value: indent and blanks around '=' go, and so does ";
    // x", which was part of the old value. The name keeps the file's "LaBel", not the caller's
    // "LABEL".
    QTest::newRow("replace keeps file spelling and other lines")
        << QByteArray("; c\r\n[Sec]\r\n  LaBel = old ; x\r\nother = 1 \n")
        << "sec" << "LABEL" << "new"
        << QByteArray("; c\r\n[Sec]\r\nLaBel=new\r\nother = 1 \n");
    // The last line had no line end, so its replacement gets none either.
    QTest::newRow("replace keeps that line's own line end")
        << QByteArray("[A]\nk=1\nj=2") << "A" << "j" << "3" << QByteArray("[A]\nk=1\nj=3");
    QTest::newRow("replace only first duplicate")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << "A" << "k" << "3" << QByteArray("[A]\r\nk=3\r\nk=2\r\n");
    QTest::newRow("line without equals gets the value")
        << QByteArray("[A]\r\nk\r\n") << "A" << "k" << "1" << QByteArray("[A]\r\nk=1\r\n");
    // The new line goes after the section's last entry rather than just before the next header, so
    // blank lines and comments at the section's end stay below it.
    QTest::newRow("new key after last entry, before blank and comment")
        << QByteArray("[A]\r\nk=1\r\n\r\n;c\r\n[B]\r\nx=1\r\n") << "A" << "j" << "2"
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n\r\n;c\r\n[B]\r\nx=1\r\n");
    // With no entry to follow, the new line goes directly under the header.
    QTest::newRow("new key into section without entries")
        << QByteArray("[A]\r\n\r\n[B]\r\n") << "A" << "j" << "2" << QByteArray("[A]\r\nj=2\r\n\r\n[B]\r\n");
    QTest::newRow("new key into first of duplicate sections")
        << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=2\r\n") << "A" << "j" << "2"
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n[a]\r\nk=2\r\n");
    // The old last line first has to be given a line end, or the new key would run on as part of
    // the value of k.
    QTest::newRow("new key after last line without line end")
        << QByteArray("[A]\r\nk=1") << "A" << "j" << "2" << QByteArray("[A]\r\nk=1\r\nj=2\r\n");
    QTest::newRow("new key after header without line end")
        << QByteArray("[A]") << "A" << "j" << "2" << QByteArray("[A]\r\nj=2\r\n");
    QTest::newRow("new section at end")
        << QByteArray("[A]\r\nk=1\r\n") << "B" << "j" << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n");
    QTest::newRow("new section after last line without line end")
        << QByteArray("[A]\r\nk=1") << "B" << "j" << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n");
    QTest::newRow("new key in an LF file ends with LF")
        << QByteArray("[A]\nk=1\n[B]\n") << "A" << "j" << "2" << QByteArray("[A]\nk=1\nj=2\n[B]\n");
    QTest::newRow("new section in an LF file without final line end")
        << QByteArray("[A]\nk=1") << "B" << "j" << "2" << QByteArray("[A]\nk=1\n[B]\nj=2\n");
    QTest::newRow("new section in a CR file ends with CR")
        << QByteArray("[A]\rk=1\r") << "B" << "j" << "2" << QByteArray("[A]\rk=1\r[B]\rj=2\r");
    // The new line takes LF from the file's first line, although the line just above it ends in CR
    // LF.
    QTest::newRow("mixed line ends: the first one counts")
        << QByteArray("[A]\nk=1\r\n") << "A" << "j" << "2" << QByteArray("[A]\nk=1\r\nj=2\n");
    // The comparison uses the value as read, trimmed and without quotes. The stored line already
    // gives v, so its blanks, quotes and spelling stay as they are.
    QTest::newRow("value that already reads so leaves the line alone")
        << QByteArray("[A]\r\n  K = \"v\" \r\n") << "a" << "k" << "v" << QByteArray("[A]\r\n  K = \"v\" \r\n");
    QTest::newRow("value differing in case is written")
        << QByteArray("[A]\r\nk=v\r\n") << "A" << "k" << "V" << QByteArray("[A]\r\nk=V\r\n");
    // An empty file has no line end to copy, so CR LF is used.
    QTest::newRow("new section into empty file")
        << QByteArray() << "B" << "j" << "2" << QByteArray("[B]\r\nj=2\r\n");
    QTest::newRow("keys before first section untouched")
        << QByteArray("k=0\r\n[A]\r\n") << "A" << "k" << "1" << QByteArray("k=0\r\n[A]\r\nk=1\r\n");
    // The file is plain ASCII, so new text is stored as Windows-1252: U+00E4 becomes E4 and the
    // euro sign becomes 80.
    QTest::newRow("Windows-1252 bytes written")
        << QByteArray("[A]\r\n") << QStringLiteral("\u00c4") << "k" << QStringLiteral("\u00e4\u20ac")
        << QByteArray("[A]\r\n[\xc4]\r\nk=\xe4\x80\r\n");
    // Bytes 81 and 9D have no Windows-1252 character, and the NUL hides the "z" from value(). An
    // edit elsewhere must still give these lines back byte for byte.
    QTest::newRow("garbage bytes elsewhere kept")
        << raw("\xff\x00\x81\r\n[A]\r\nk=\x9d\x00z\r\n") << "A" << "j" << "1"
        << raw("\xff\x00\x81\r\n[A]\r\nk=\x9d\x00z\r\nj=1\r\n");
    QTest::newRow("UTF-16 file stays UTF-16")
        << utf16le(QStringLiteral("[A]\r\nk=1\r\n")) << "A" << "k" << QStringLiteral("\u0416")
        << utf16le(QStringLiteral("[A]\r\nk=\u0416\r\n"));
    QTest::newRow("UTF-16 new section")
        << utf16le(QStringLiteral("[A]")) << "B" << "j" << "2"
        << utf16le(QStringLiteral("[A]\r\n[B]\r\nj=2\r\n"));
    // C3 A4 in the file is enough to have it taken for UTF-8, so U+0416 can be stored as D0 96. A
    // pure ASCII file refuses the same character.
    QTest::newRow("UTF-8 file without mark stays UTF-8 without mark")
        << QByteArray("[A]\r\nk=\xc3\xa4\r\n") << "A" << "j" << QStringLiteral("\u00fc\u0416")
        << QByteArray("[A]\r\nk=\xc3\xa4\r\nj=\xc3\xbc\xd0\x96\r\n");
    QTest::newRow("UTF-8 file stays UTF-8")
        << QByteArray("\xef\xbb\xbf[A]\r\n") << "A" << "k" << QStringLiteral("\u0416")
        << QByteArray("\xef\xbb\xbf[A]\r\nk=\xd0\x96\r\n");
}

void tst_Ini::writing()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    IniFile ini = IniFile::fromBytes(before);
    QString error;
    QVERIFY2(ini.setValue(section, key, value, &error), qPrintable(error));
    QCOMPARE(ini.toBytes(), after);
    // Reading back through the same object shows that lookups see the edit without parsing the
    // bytes again.
    QCOMPARE(ini.value(section, key, kDefault), value);
    // Writing the same again must replace, never add a second line.
    QVERIFY(ini.setValue(section, key, value));
    QCOMPARE(ini.toBytes(), after);
}

void tst_Ini::refusedWrites_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QByteArray f = kCp1252File;
    QTest::newRow("CR in value") << f << "A" << "k" << "a\rb";
    QTest::newRow("LF in value") << f << "A" << "k" << "a\nb";
    // The NUL is built from a QChar because a C string starting with one would make an empty
    // QString.
    QTest::newRow("NUL in value") << f << "A" << "k" << QString(QChar(0)) + "b";
    QTest::newRow("LF in section") << f << "A\nB" << "k" << "v";
    QTest::newRow("CR in key") << f << "A" << "k\rx" << "v";
    // Storing a substitute such as '?' would lose text without notice, so the write has to fail
    // instead.
    QTest::newRow("value without Windows-1252 form") << f << "A" << "k" << QStringLiteral("\u0100");
    QTest::newRow("key without Windows-1252 form") << f << "A" << QStringLiteral("\u0416") << "v";
    QTest::newRow("new section without Windows-1252 form") << f << QStringLiteral("\u0416") << "k" << "v";
    // Half of a surrogate pair has no UTF-8 form, so even a Unicode file cannot hold it.
    QTest::newRow("lone surrogate in UTF-8 file")
        << QByteArray("\xef\xbb\xbf[A]\r\n") << "A" << "k" << QString(QChar(0xD800));
    // Keys are trimmed first, so a single blank counts as empty.
    QTest::newRow("empty key") << f << "A" << " " << "v";
    // A line a=b=v would be read back as key a with value b=v, because lines are split at the
    // first '='.
    QTest::newRow("equals in key") << f << "A" << "a=b" << "v";
    QTest::newRow("key that reads as comment") << f << "A" << ";k" << "v";
    // A line [k]=v would be read back as the header of section k, since text after the bracket is
    // ignored.
    QTest::newRow("key that reads as header") << f << "A" << "[k]" << "v";
}

void tst_Ini::refusedWrites()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, before);
    IniFile ini = IniFile::fromBytes(before);
    QString error;
    QVERIFY(!ini.setValue(section, key, value, &error));
    QVERIFY(!error.isEmpty());
    // A refusal must leave the bytes as they were, with no half-made edit such as an added header
    // for the section.
    QCOMPARE(ini.toBytes(), before);
}

void tst_Ini::removeKey()
{
    IniFile ini = IniFile::fromBytes("[A]\r\nk=1\r\nK=2\r\n[B]\r\nk=3");
    // One call removes one line, the first match. K=2 stays and is from now on what a lookup of k
    // finds.
    QVERIFY(ini.removeKey("a", "k"));
    QCOMPARE(ini.toBytes(), QByteArray("[A]\r\nK=2\r\n[B]\r\nk=3"));
    // The removed line was the last and had no line end; the header above it keeps its own CR LF.
    QVERIFY(ini.removeKey("B", "k"));
    QCOMPARE(ini.toBytes(), QByteArray("[A]\r\nK=2\r\n[B]\r\n"));
    // False means there was nothing to remove, be it the key or, in the next check, the section.
    QVERIFY(!ini.removeKey("B", "k"));
    QVERIFY(!ini.removeKey("C", "k"));
}

void tst_Ini::profileStringOnDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("t.lab");
    QString error;
    // The path does not exist yet, so the first call must create both the file and the section.
    QVERIFY2(writeProfileString(path, "Sec", "a", "1", &error), qPrintable(error));
    QVERIFY(writeProfileString(path, "Sec", "b", QStringLiteral("\u00fc"), &error));
    // Section and key match without regard to case, so this replaces a=1 under the names spelled
    // by the first call.
    QVERIFY(writeProfileString(path, "sec", "A", "2", &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Sec]\r\na=2\r\nb=\xfc\r\n"));
    // The same QFile is opened again below, which would fail if it were still open.
    f.close();

    // Writing what is already there leaves the file itself alone (an atomic write would
    // give it a new inode); a real change replaces it.
    const auto inode = [&path] {
        // Zero stands for a failed stat, and the check below rules it out. Otherwise two failures
        // would compare as the same inode.
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    QVERIFY(before != 0);
    QVERIFY(writeProfileString(path, "SEC", "a", "2", &error));
    QCOMPARE(inode(), before);
    QVERIFY(writeProfileString(path, "Sec", "a", "3", &error));
    QVERIFY(inode() != before);
    // Puts a=2 back, because the last comparison in this test expects the same bytes as the first.
    QVERIFY(writeProfileString(path, "Sec", "a", "2", &error));

    // A path that exists but cannot be read as a file must not be replaced.
    QVERIFY(QDir(dir.path()).mkdir("folder.lab"));
    QVERIFY(!writeProfileString(dir.filePath("folder.lab"), "Sec", "a", "1", &error));
    QVERIFY(QFileInfo(dir.filePath("folder.lab")).isDir());

    // A refused value leaves the file alone.
    QVERIFY(!writeProfileString(path, "Sec", "a", "x\ny", &error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Sec]\r\na=2\r\nb=\xfc\r\n"));
}

void tst_Ini::loadFailures()
{
    QTemporaryDir dir;
    IniFile ini = IniFile::fromBytes("[A]\r\nk=1\r\n");
    QString error;
    QVERIFY(!ini.load(dir.filePath("missing.dat"), &error));
    QVERIFY(!error.isEmpty());
    // A failed load leaves the object empty; the section parsed before it must not linger as if it
    // came from the file.
    QVERIFY(!ini.hasSection("A"));
    QVERIFY(!ini.load(dir.path(), &error));
    // A disc's FIFO or device link is refused at once, not waited for or read without end.
    QVERIFY(makeSpecialFile(dir.filePath("fifo.dat"), SpecialFile::Fifo));
    QVERIFY(!ini.load(dir.filePath("fifo.dat"), &error));
    QVERIFY(makeSpecialFile(dir.filePath("zero.dat"), SpecialFile::DeviceLink));
    QVERIFY(!ini.load(dir.filePath("zero.dat"), &error));
    QVERIFY(writeFile(dir.filePath("big.dat"), QByteArray(2000, 'x')));
    // The third argument limits the size: 2000 bytes against 1000 is refused rather than cut
    // short.
    QVERIFY(!ini.load(dir.filePath("big.dat"), &error, 1000));
}

// Lookups go through an index of the section names: the first of duplicates, without
// regard to ASCII case, in every encoding, and still after an edit has moved every line.
void tst_Ini::manySectionsIndexed()
{
    QByteArray text;
    for (int n = 1; n <= 20000; ++n)
        text += "[Images" + QByteArray::number(n) + "]\r\nPath=" + QByteArray::number(n) + "\r\n";
    // "images7" repeats the name of section 7 and must not take its place in the index. C4
    // followed by "r" is no valid UTF-8, so the 8-bit text is read as Windows-1252.
    text += "[images7]\r\nPath=zweites\r\n[\xC4rger]\r\nPath=umlaut\r\n";
    QByteArray utf16("\xFF\xFE");
    // Latin-1 and Windows-1252 agree on C4, so both inputs hold the same text and must give the
    // same answers.
    for (const QChar c : QString::fromLatin1(text)) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    for (const QByteArray &bytes : {text, utf16}) {
        IniFile ini = IniFile::fromBytes(bytes);
        QCOMPARE(ini.value("Images1", "Path"), QString("1"));
        QCOMPARE(ini.value("IMAGES19999", "path"), QString("19999"));
        QCOMPARE(ini.value("Images7", "Path"), QString("7"));
        QCOMPARE(ini.value(QString::fromUtf8("\xC3\x84rger"), "Path"), QString("umlaut"));
        QVERIFY(!ini.hasSection(QString::fromUtf8("\xC3\xA4rger")));  // only ASCII letters fold
        QVERIFY(!ini.hasSection("Images20001"));
        // Adds a line near the top, so nearly all sections move down by one. The lookup of
        // Images20000 below would go wrong with positions kept from before the edit.
        QVERIFY(ini.setValue("Images3", "Alias", "drei"));
        // Makes a new section, which has to enter the index as well: it is looked up as "neu"
        // below.
        QVERIFY(ini.setValue("Neu", "k", "v"));
        QCOMPARE(ini.value("Images3", "Alias"), QString("drei"));
        QCOMPARE(ini.value("Images20000", "Path"), QString("20000"));
        QCOMPARE(ini.value("neu", "K"), QString("v"));
    }
}

void tst_Ini::hostileInput()
{
    // Random bytes, NUL runs, a line of several MB and bare CRs must neither crash nor hang,
    // and a real entry after them must still be found.
    QRandomGenerator rng(42);
    QByteArray junk(1 << 20, Qt::Uninitialized);
    for (char &c : junk)
        c = char(rng.bounded(256));
    // Starts with a line end because the inputs before it may stop in the middle of a line, and a
    // header has to begin on a line of its own.
    const QByteArray tail("\r\n[Target]\r\nkey=found\r\n");

    const QList<QByteArray> inputs = {
        junk + tail,
        QByteArray(1 << 20, '\0') + tail,
        QByteArray("[A]\r\nk=") + QByteArray(8 << 20, 'x') + tail,
        QByteArray(4 << 20, '[') + tail,
        QByteArray(4 << 20, '\r') + tail,
        QByteArray(2 << 20, '=') + tail,
    };
    // Uses other letter case than the tail, so the comparison without case is tried behind the
    // junk as well.
    for (const QByteArray &bytes : inputs) {
        const IniFile ini = IniFile::fromBytes(bytes);
        QCOMPARE(ini.value("target", "KEY"), QString("found"));
    }

    // A 100 MB file on disk: many sections, long lines and junk, the entry at the end.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.dat");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray block;
        // The block is written many times over, so its sections repeat. The first copy stands
        // ahead of the junk, and S1999 must be found there.
        for (int i = 0; i < 2000; ++i)
            block += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n;c\r\n";
        block += junk;
        // 100 << 20 is 104857600 bytes. The size is tested before each block of a little over 1
        // MiB, so the file ends up somewhat larger.
        while (f.size() < 100 << 20)
            f.write(block);
        f.write(tail);
    }
    // The inner scope has closed the file by now, so buffered data is on disk before load() reads
    // it.
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.value("S1999", "k"), QString("1999"));
    QCOMPARE(ini.value("target", "key"), QString("found"));
    QVERIFY(ini.setValue("Target", "key", "changed"));
    QCOMPARE(ini.value("target", "key"), QString("changed"));
}

void tst_Ini::wholeFileFromLines()
{
    // The lines carry no line ends; encodeIniLines adds CR LF to each, the empty and the last one
    // included.
    const std::optional<QByteArray> bytes =
        encodeIniLines({"; Kommentar", "", "[General]", QStringLiteral("Label=Gr\u00fc\u00dfe \u20ac")});
    QVERIFY(bytes.has_value());
    QCOMPARE(*bytes, QByteArray("; Kommentar\r\n\r\n[General]\r\nLabel=Gr\xfc\xdf" "e \x80\r\n"));

    // Starts at a value that is no index, so the check shows that the call has set it. Indexes
    // count from 0: the line with the LF is number 1.
    qsizetype bad = -1;
    QVERIFY(!encodeIniLines({"[A]", "k=a\nb"}, &bad).has_value());
    QCOMPARE(bad, qsizetype(1));
    QVERIFY(!encodeIniLines({"[A]", "k=1", QStringLiteral("Label=\u0100")}, &bad).has_value());
    QCOMPARE(bad, qsizetype(2));
    QVERIFY(!encodeIniLines({QStringLiteral("Name=ab") + QChar(0) + QStringLiteral("cd")}, &bad).has_value());
    QCOMPARE(bad, qsizetype(0));
}

QTEST_GUILESS_MAIN(tst_Ini)
#include "tst_ini.moc"
