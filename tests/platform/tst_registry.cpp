/*
 * Checks a registry stored as a .reg text file, from parsing the bytes up to committing changes.
 * Table-driven tests cover reading, damaged input and the round trip through RegDocument. The
 * others drive RegistryKey, which takes a snapshot of the file, collects writes and deletions, and
 * puts them on disk with commit(). Results are mostly checked by opening a second key on the same
 * file or by comparing its raw bytes, so the exact output layout is part of what is tested. Each
 * test that needs files works in its own temporary folder, so the tests do not depend on each
 * other's files.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "platform/registry.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// Given without the root key. The files written below spell the same key with HKEY_CURRENT_USER in
// front, and the two must stay in step.
const QString kKey = QStringLiteral("Software\\Maker\\Programm");

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with expected bytes also fails when the file is missing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY records the error and returns from this helper only; the calling test
    // runs on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray utf16le(const QString &s)
{
    QByteArray out("\xFF\xFE", 2);
    // utf16() yields code units in the byte order of the host, which agrees with the mark above on
    // little-endian machines. The size leaves out the terminating zero.
    out.append(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
    return out;
}

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class tst_Registry : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void writtenAsRead_data();
    void writtenAsRead();
    void damagedLines_data();
    void damagedLines();
    void namesIgnoreCaseAndKeepFirstSpelling();
    void writeKeepsEverythingElse();
    void textThatNeedsMoreThanWindows1252();
    void windowsExportInUtf16StaysUtf16();
    void damagedStoreIsKeptBesideTheNewOne();
    void storeThatIsNoFileIsNeverOpened_data();
    void storeThatIsNoFileIsNeverOpened();
    void changesMadeSinceTheSnapshotSurvive();
    void failedWriteKeepsChangesPending();
    void storeFileBelowTheConfigFolder();
};

void tst_Registry::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    // RegStatus travels as int, and the test casts the actual status the same way before
    // comparing.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");  // string values, or "dword:" and the DWORD in decimal

    // Puts the file header and the opened key in front of the values, so a row needs only its
    // value lines. A row that starts with a key header of its own thereby leaves that key.
    const auto row = [](const char *tag, const QByteArray &values, const char *name, RegStatus status,
                        const QString &text) {
        QTest::newRow(tag) << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\r\n" + values)
                           << QString::fromUtf8(name) << int(status) << text;
    };
    row("string", "\"A\"=\"x y\"\r\n", "A", RegStatus::Ok, "x y");
    // Two layers of escaping: the file holds "C:\\B \"q\"", which must read as C:\B "q".
    row("escaped backslash and quote", "\"A\"=\"C:\\\\B \\\"q\\\"\"\r\n", "A", RegStatus::Ok, "C:\\B \"q\"");
    // The file holds a single backslash before the b. That is neither an escaped backslash nor an
    // escaped quote, so both characters are kept.
    row("other backslash stands for itself", "\"A\"=\"a\\b\"\r\n", "A", RegStatus::Ok, "a\\b");
    row("empty string", "\"A\"=\"\"\r\n", "A", RegStatus::Ok, "");
    row("name with quote", "\"A\\\"B\"=\"1\"\r\n", "A\"B", RegStatus::Ok, "1");
    row("dword", "\"N\"=dword:0000000a\r\n", "N", RegStatus::Ok, "dword:10");
    row("dword upper case, short", "\"N\"=DWORD:FF\r\n", "N", RegStatus::Ok, "dword:255");
    // The largest 32-bit value must come back as 4294967295, not as -1.
    row("dword all bits", "\"N\"=dword:ffffffff\r\n", "N", RegStatus::Ok, "dword:4294967295");
    row("blanks around the equals sign", "  \"N\"  =  dword:1  \r\n", "N", RegStatus::Ok, "dword:1");
    row("LF line ends", "\"A\"=\"v\"\n\"B\"=\"w\"\n", "B", RegStatus::Ok, "w");
    row("no final line end", "\"A\"=\"v\"", "A", RegStatus::Ok, "v");
    row("later line wins, as an import would", "\"A\"=\"1\"\r\n\"a\"=\"2\"\r\n", "A", RegStatus::Ok, "2");
    row("deleted by a minus", "\"A\"=\"1\"\r\n\"A\"=-\r\n", "A", RegStatus::Missing, "");
    row("default value", "@=\"d\"\r\n", "", RegStatus::Ok, "d");
    // Here "dword:" only selects readDword(). No number follows because the value is compared only
    // when the read succeeds.
    row("string read as dword is the wrong type", "\"N\"=\"10\"\r\n", "N", RegStatus::WrongType, "dword:");
    row("dword read as string is the wrong type", "\"N\"=dword:1\r\n", "N", RegStatus::WrongType, "");
    row("binary read as string is the wrong type", "\"B\"=hex:01,02\r\n", "B", RegStatus::WrongType, "");
    // The backslash at the line end joins the next line to the hex data. Reading A afterwards
    // shows that the parser found the true end of the value.
    row("hex over continued lines", "\"B\"=hex(7):41,00,\\\r\n  42,00\r\n\"A\"=\"after\"\r\n", "A",
        RegStatus::Ok, "after");
    row("missing", "\"A\"=\"1\"\r\n", "Z", RegStatus::Missing, "");
    row("value in another key", "[HKEY_CURRENT_USER\\Software\\Maker\\Anders]\r\n\"Z\"=\"1\"\r\n", "Z",
        RegStatus::Missing, "");
    row("subkey is another key", "[HKEY_CURRENT_USER\\Software\\Maker\\Programm\\Unter]\r\n\"Z\"=\"1\"\r\n", "Z",
        RegStatus::Missing, "");
    // The key is opened a second time, in lower case and after another key. Its values must join
    // those of the first section.
    row("key again further down", "[HKEY_CURRENT_USER\\X]\r\n[hkey_current_user\\software\\maker\\programm]\r\n"
        "\"Z\"=\"1\"\r\n", "Z", RegStatus::Ok, "1");
    // The deletion names the parent key, and the subkey with its value Z has to go with it.
    row("key deleted further down", "\"Z\"=\"1\"\r\n[-HKEY_CURRENT_USER\\Software\\Maker]\r\n", "Z",
        RegStatus::Missing, "");
    // E4 would start a three-byte UTF-8 sequence, but 80 is followed by the closing quote. The
    // bytes are thus not valid UTF-8 and are taken as Windows-1252.
    row("Windows-1252 text", "\"A\"=\"\xe4\x80\"\r\n", "A", RegStatus::Ok, QStringLiteral("ä€"));
    // The same text as in the row above, now as valid UTF-8 without a byte order mark. The
    // encoding has to be told from the bytes alone.
    row("UTF-8 text written on Linux", "\"A\"=\"\xc3\xa4\xe2\x82\xac\"\r\n", "A", RegStatus::Ok, QStringLiteral("ä€"));
}

void tst_Registry::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    writeAll(file, bytes);
    const RegistryKey key(kKey, file);
    if (text.startsWith(QLatin1String("dword:"))) {
        const RegDword d = key.readDword(name);
        QCOMPARE(int(d.status), status);
        if (d.ok())
            QCOMPARE(QStringLiteral("dword:%1").arg(d.value), text);
        return;
    }
    const RegString s = key.readString(name);
    QCOMPARE(int(s.status), status);
    // Also holds for failed reads: a missing value or one of the wrong type must leave the text
    // empty.
    QCOMPARE(s.value, text);
    QVERIFY(!key.damaged());
}

void tst_Registry::writtenAsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("minus after a blank in a key header (a deletion)")
        << QByteArray("REGEDIT4\r\n[\t-HKEY_CURRENT_USER\\A]\r\n\"V\"=\"1\"\r\n[HKEY_CURRENT_USER\\B]\r\n\"W\"=\"2\"\r\n");
    // If the leading backslash were dropped on writing, [\-A] would become [-A], which reads back
    // as a deletion, and the key would be lost.
    QTest::newRow("minus after a backslash in a key header")
        << QByteArray("REGEDIT4\r\n[\\-A]\r\n\"V\"=\"1\"\r\n[\\\t-B]\r\n\"W\"=\"2\"\r\n");
    // The bytes are UTF-8 for "MÃ¤rz". Written as Windows-1252 that text becomes C3 A4 in the
    // middle, which is valid UTF-8 for "ä", so it would read back as "März". The writer has to
    // choose an encoding that is not mistaken for another.
    QTest::newRow("text whose Windows-1252 bytes are UTF-8 too")
        << QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"V\"=\"M\xc3\x83\xc2\xa4rz\"\r\n");
    // The zero byte is added by count, since a QByteArray made from a literal ends at the first
    // zero.
    QTest::newRow("zero byte on a continued hex line")
        << QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"N=hex\\\r\n") + QByteArray(1, '\0')
               + QByteArray("\"=\"2\"\r\n\"V\"=\"1\"\r\n");
    // A quoted string ends with its line, so a line break needs the hexadecimal form. There it is
    // the pair 0a,00, low byte first.
    QTest::newRow("text with a line break, in its hexadecimal form")
        << QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"Daten\"=hex(1):2f,00,61,00,0a,00,62,00,00,00\r\n");
    QTest::newRow("every kind of value")
        << QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n@=\"d\"\r\n\"S\"=\"a\\\\b \\\"q\\\"\"\r\n"
                      "\"N\"=dword:ffffffff\r\n\"H\"=hex(7):41,00,00,00\r\n");
}

void tst_Registry::writtenAsRead()
{
    // Whatever is read is written so that it reads back the same.
    QFETCH(QByteArray, bytes);
    const RegDocument doc = RegDocument::parse(bytes);
    const RegDocument again = RegDocument::parse(doc.serialize());
    // Only the rewritten document must be free of damage; nothing is demanded of the input in this
    // respect.
    QVERIFY(!again.damaged());
    // Sizes are compared before the elements. QCOMPARE leaves the test on a mismatch, so the index
    // loops cannot run past the end of the second document.
    QCOMPARE(again.keys.size(), doc.keys.size());
    for (size_t k = 0; k < doc.keys.size(); ++k) {
        QCOMPARE(again.keys[k].path, doc.keys[k].path);
        QCOMPARE(again.keys[k].values.size(), doc.keys[k].values.size());
        for (size_t v = 0; v < doc.keys[k].values.size(); ++v) {
            const RegValue &a = doc.keys[k].values[v], &b = again.keys[k].values[v];
            QCOMPARE(b.name, a.name);
            QCOMPARE(int(b.type), int(a.type));
            QCOMPARE(b.text, a.text);
            QCOMPARE(b.dword, a.dword);
        }
    }
}

void tst_Registry::damagedLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("readable");  // names that still read as "ok"

    // One intact value before the damage, which must stay readable whatever follows it.
    const QByteArray head("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\r\n\"A\"=\"a\"\r\n");
    QTest::newRow("truncated in a string") << head + "\"B\"=\"b" << QStringList{"A"};
    // Damage is limited to its own line: C on the next line still counts.
    QTest::newRow("garbage line between values") << head + "\x01\x02garbage\r\n\"C\"=\"c\"\r\n" << QStringList{"A", "C"};
    QTest::newRow("NUL bytes from a lost write") << head + QByteArray(64, '\0') + "\r\n\"C\"=\"c\"\r\n"
                                                 << QStringList{"A", "C"};
    // Nine hexadecimal digits do not fit into 32 bits. The value is dropped, not cut down to eight
    // digits.
    QTest::newRow("dword with nine digits") << head + "\"N\"=dword:123456789\r\n" << QStringList{"A"};
    QTest::newRow("value without a key") << QByteArray("REGEDIT4\r\n\"A\"=\"a\"\r\n") << QStringList{};
    // C follows a header that cannot be read, so its key is unknown. It must not be added to the
    // key that was open before.
    QTest::newRow("unclosed key header") << head + "[HKEY_CURRENT_USER\\Software\r\n\"C\"=\"c\"\r\n"
                                         << QStringList{"A"};
    // The extra byte leaves half a code unit at the end. The file counts as damaged, yet the
    // complete text before it is still read.
    QTest::newRow("odd byte count in UTF-16")
        << utf16le(QStringLiteral("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\Maker\\"
                                  "Programm]\r\n\"A\"=\"a\"\r\n")) + "x"
        << QStringList{"A"};
}

void tst_Registry::damagedLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, readable);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    writeAll(file, bytes);
    const RegistryKey key(kKey, file);
    QVERIFY(key.damaged());
    for (const QString &name : readable)
        QVERIFY2(key.readString(name).ok(), qPrintable(name));
    // The count catches names that should have been dropped, such as B in the truncated string.
    QCOMPARE(key.valueNames().size(), readable.size());
}

void tst_Registry::namesIgnoreCaseAndKeepFirstSpelling()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    RegistryKey key(QStringLiteral("Software\\Maker\\Programm"), file);
    QVERIFY(!key.exists());
    key.writeDword(QStringLiteral("MDopH"), 1);
    // Changes the value that is still pending under the other spelling. One entry must result,
    // with the new number and the old name.
    key.writeDword(QStringLiteral("mdoph"), 2);
    key.writeString(QStringLiteral("Url0"), QStringLiteral("a"));
    QVERIFY(key.commit().ok);

    RegistryKey other(QStringLiteral("software\\MAKER\\programm"), file);
    QVERIFY(other.exists());
    QCOMPARE(other.readDword(QStringLiteral("MDOPH")).value, 2u);
    QCOMPARE(other.valueNames(), (QStringList{QStringLiteral("MDopH"), QStringLiteral("Url0")}));
    // Fixes the written form: CRLF line ends, a blank line after the file header and after each
    // key, DWORDs padded to eight digits, and the key in its first spelling.
    QCOMPARE(readAll(file), QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\r\n"
                                       "\"MDopH\"=dword:00000002\r\n\"Url0\"=\"a\"\r\n\r\n"));
    // Deleting and writing again in one go takes the new spelling, as the registry does.
    other.deleteValue(QStringLiteral("URL0"));
    other.writeString(QStringLiteral("URL0"), QStringLiteral("b"));
    QVERIFY(other.commit().ok);
    QCOMPARE(RegistryKey(kKey, file).valueNames(), (QStringList{QStringLiteral("MDopH"), QStringLiteral("URL0")}));
}

void tst_Registry::writeKeepsEverythingElse()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    writeAll(file, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\n\"Bin\"=hex:01,02\n"
                   "\"Multi\"=hex(7):41,00,00,00\n\"Keep\"=\"k\"\n[HKEY_CURRENT_USER\\Software\\Other]\n\"O\"=dword:5\n");
    RegistryKey key(kKey, file);
    key.writeString(QStringLiteral("New"), QStringLiteral("n"));
    QVERIFY(key.commit().ok);
    // Binary data and the foreign key survive, and the new value is placed at the end of its own
    // key, not of the file. Line ends and DWORDs are brought into the standard form, so dword:5
    // becomes dword:00000005.
    QCOMPARE(readAll(file),
             QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\r\n\"Bin\"=hex:01,02\r\n"
                        "\"Multi\"=hex(7):41,00,00,00\r\n\"Keep\"=\"k\"\r\n\"New\"=\"n\"\r\n\r\n"
                        "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"O\"=dword:00000005\r\n\r\n"));
}

void tst_Registry::textThatNeedsMoreThanWindows1252()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    RegistryKey key(kKey, file);
    // Windows-1252 has ü and €, but no Cyrillic letters, so this path forces the whole file into
    // UTF-8 with a byte order mark.
    const QString path = QStringLiteral("/home/jürgen/Фото/€");
    key.writeString(QStringLiteral("Daten"), path);
    QVERIFY(key.commit().ok);
    QVERIFY(readAll(file).startsWith("\xEF\xBB\xBFREGEDIT4\r\n"));
    QCOMPARE(RegistryKey(kKey, file).readString(QStringLiteral("Daten")).value, path);

    // With the Cyrillic text gone the file must return to Windows-1252: no mark, and ü as the
    // single byte FC.
    key.writeString(QStringLiteral("Daten"), QStringLiteral("/home/jürgen"));
    QVERIFY(key.commit().ok);
    QVERIFY(readAll(file).startsWith("REGEDIT4\r\n"));
    QVERIFY(readAll(file).contains("\"/home/j\xfcrgen\""));

    // A folder may have a line break in its name.
    const QString broken = QStringLiteral("/home/a\nb\r\n");
    key.writeString(QStringLiteral("Daten"), broken);
    QVERIFY(key.commit().ok);
    const RegistryKey back(kKey, file);
    QVERIFY(!back.damaged());
    // The text ends in CR LF as well, so trimming line ends while writing or reading would show
    // here.
    QCOMPARE(back.readString(QStringLiteral("Daten")).value, broken);
}

void tst_Registry::windowsExportInUtf16StaysUtf16()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    writeAll(file, utf16le(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                          "[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\r\n\"A\"=\"Ж\"\r\n\r\n")));
    RegistryKey key(kKey, file);
    QCOMPARE(key.readString(QStringLiteral("a")).value, QStringLiteral("Ж"));
    key.writeDword(QStringLiteral("N"), 3);
    QVERIFY(key.commit().ok);
    // The byte order mark, the header line and the encoding are those of the file as found, even
    // though the added value is plain ASCII.
    QCOMPARE(readAll(file), utf16le(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                   "[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\r\n\"A\"=\"Ж\"\r\n"
                                                   "\"N\"=dword:00000003\r\n\r\n")));
}

void tst_Registry::damagedStoreIsKeptBesideTheNewOne()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    const QByteArray damaged("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Maker\\Programm]\r\n\"A\"=\"a\"\r\n\x7f\x7f\r\n");
    writeAll(file, damaged);
    RegistryKey key(kKey, file);
    key.writeString(QStringLiteral("B"), QStringLiteral("b"));
    const RegCommitResult r = key.commit();
    QVERIFY(r.ok);
    QCOMPARE(r.damagedCopy, file + QStringLiteral(".damaged"));
    // The copy must hold the original bytes, including the line that could not be read.
    QCOMPARE(readAll(r.damagedCopy), damaged);
    const RegistryKey back(kKey, file);
    QVERIFY(!back.damaged());
    QCOMPARE(back.readString(QStringLiteral("A")).value, QStringLiteral("a"));

    // A second damage later gets a copy of its own.
    writeAll(file, damaged);
    RegistryKey again(kKey, file);
    // No change is pending here, yet the commit still sets the damaged file aside. The first name
    // is taken, so the copy gets a number.
    QCOMPARE(again.commit().damagedCopy, file + QStringLiteral(".damaged-2"));
    QCOMPARE(readAll(file + QStringLiteral(".damaged")), damaged);
}

void tst_Registry::storeThatIsNoFileIsNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("replaced");   // moved aside and written anew, else the commit fails
    QTest::newRow("FIFO (would block a reader)") << "fifo" << true;
    QTest::newRow("far too large") << "large" << true;
    QTest::newRow("folder") << "folder" << false;
}

void tst_Registry::storeThatIsNoFileIsNeverOpened()
{
    QFETCH(QString, kind);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(test::makeSpecialFile(file, test::SpecialFile::Fifo));
    } else if (kind == QLatin1String("large")) {
        // 64 * 1024 * 1024 is 67,108,864 bytes. Being sparse, the file should take up little real
        // disk space.
        QVERIFY(test::makeSpecialFile(file, test::SpecialFile::Sparse, qint64(64) * 1024 * 1024));
    } else {
        QVERIFY(QDir().mkpath(file));
    }
    RegistryKey key(kKey, file);
    // Constructing the key must return at once for a FIFO too. The store then counts as damaged
    // and the key as absent.
    QVERIFY(key.damaged());
    QVERIFY(!key.exists());
    key.writeDword(QStringLiteral("N"), 7);
    const RegCommitResult r = key.commit();
    QCOMPARE(r.ok, replaced);
    if (replaced) {
        QCOMPARE(r.damagedCopy, file + QStringLiteral(".damaged"));
        // Only existence is checked, because opening the moved FIFO for reading would block the
        // test.
        QVERIFY(QFileInfo(r.damagedCopy).exists());
        QCOMPARE(RegistryKey(kKey, file).readDword(QStringLiteral("N")).value, 7u);
    } else {
        QVERIFY(QFileInfo(file).isDir());
        // A failed commit must not discard the write, so that it can be tried again.
        QVERIFY(key.hasPendingChanges());
    }
}

void tst_Registry::changesMadeSinceTheSnapshotSurvive()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.reg"));
    RegistryKey first(kKey, file);
    // Both keys are opened before either commits, so this snapshot does not contain "Eins".
    RegistryKey second(kKey, file);
    first.writeDword(QStringLiteral("Eins"), 1);
    QVERIFY(first.commit().ok);
    second.writeDword(QStringLiteral("Zwei"), 2);
    // Deleting a name that does not exist must not make the commit fail.
    second.deleteValue(QStringLiteral("Fehlt"));
    // The commit has to apply its changes to the file as it is now. Writing out the old snapshot
    // would lose "Eins".
    QVERIFY(second.commit().ok);
    const RegistryKey back(kKey, file);
    QCOMPARE(back.readDword(QStringLiteral("Eins")).value, 1u);
    QCOMPARE(back.readDword(QStringLiteral("Zwei")).value, 2u);
    QVERIFY(second.readDword(QStringLiteral("Eins")).ok());  // the commit refreshed the snapshot
}

void tst_Registry::failedWriteKeepsChangesPending()
{
    QTemporaryDir dir;
    // A plain file where the store's folder should be: nothing can be written below it.
    const QString folder = dir.filePath(QStringLiteral("sub"));
    writeAll(folder, "not a folder");
    const QString file = folder + QStringLiteral("/s.reg");
    RegistryKey key(kKey, file);
    key.writeDword(QStringLiteral("N"), 1);
    const RegCommitResult r = key.commit();
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(key.hasPendingChanges());
    // With the obstacle gone, the same key can commit without the value being written again; the
    // commit also creates the folder.
    QVERIFY(QFile::remove(folder));
    QVERIFY(key.commit().ok);
    QCOMPARE(RegistryKey(kKey, file).readDword(QStringLiteral("N")).value, 1u);
}

void tst_Registry::storeFileBelowTheConfigFolder()
{
    QTemporaryDir dir;
    // Set before the first path is asked for, so that the store lands in the temporary folder and
    // not in the user's own configuration. It applies to the whole process and is therefore
    // removed at the end.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    // The leading "Software" is dropped, the middle part becomes a folder and the last part the
    // file name.
    QCOMPARE(currentUserStoreFile(QStringLiteral("Software\\Tesmarin\\Etuidruck")),
             dir.path() + QStringLiteral("/Tesmarin/Etuidruck.reg"));
    // A part ".." becomes "_", and the slash inside "a/b" becomes "_" too, so a key name cannot
    // lead out of the configuration folder or add a level to the path.
    QCOMPARE(currentUserStoreFile(QStringLiteral("Software\\..\\a/b")), dir.path() + QStringLiteral("/_/a_b.reg"));
    RegistryKey key(QStringLiteral("Software\\Tesmarin\\Etuidruck"));
    QVERIFY(key.commit().ok);  // creates the folder, the file and the key
    QVERIFY(RegistryKey(QStringLiteral("Software\\Tesmarin\\Etuidruck")).exists());
    qunsetenv("XDG_CONFIG_HOME");
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_registry.moc"
