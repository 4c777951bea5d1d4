/*
 * Checks how the cover settings travel between the store file, the settings object, the session
 * and the printer list. A test usually writes a store as raw bytes through Fixture, loads it with
 * ReadRegistry and looks at the members; the saving tests go out through WriteRegistry and read
 * the file again with a new RegistryKey. Each Fixture has its own temporary folder, so no test
 * depends on what another one stored. The spin text test needs no store at all, and the window
 * switches and the print counter are tested through free functions that share one key.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "cover/coversettings.h"
#include "platform/registry.h"

using namespace lum;

namespace {

// Printer list held in memory. It has both "Laser" and "laser", so a match that ignores case would
// give a different answer from an exact one.
class FakePrinters : public PrinterDirectory {
public:
    QStringList names{QStringLiteral("Laser"), QStringLiteral("Tinte"), QStringLiteral("laser")};
    // Starts on the second name, so a test can tell a selection that was made from one that was
    // left alone.
    QString current = QStringLiteral("Tinte");
    QStringList printerNames() const override { return names; }
    QString currentPrinter() const override { return current; }
    void setCurrentPrinter(const QString &name) override { current = name; }
};

// Puts the header and the key's section before the given lines. Callers pass value lines only,
// each closed with its own line end.
QByteArray store(const QByteArray &values)
{
    return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tesmarin\\Etuidruck]\r\n" + values;
}

// The order of the members matters: file is built from dir, and settings is tied to session and
// printers, so these must be declared before it and outlive it.
struct Fixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Etuidruck.reg"));
    CoverSession session;
    FakePrinters printers;
    CoverSettings settings{session, &printers};

    // Replaces the whole file. A failing QVERIFY returns from this helper only; the calling test
    // is marked as failed but runs on.
    void write(const QByteArray &bytes) const
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty result as an empty one.
    QByteArray bytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens a new key for each load, so it sees the file as it is on disk at that moment.
    CoverRegistryError read()
    {
        RegistryKey key(kCoverRegistryKey, file);
        return settings.ReadRegistry(key);
    }
    CoverRegistryError save()
    {
        RegistryKey key(kCoverRegistryKey, file);
        return settings.WriteRegistry(key);
    }
    // A key of its own for checking, independent of the one that a load or save used.
    RegistryKey key() const { return RegistryKey(kCoverRegistryKey, file); }
};

} // namespace

class tst_CoverSettings : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests and moves the standard folders to Qt's test locations, away from
    // the real user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void freshUser();
    void storedValuesWin_data();
    void storedValuesWin();
    void handWrittenStoreWithOddSpacing();
    void wrongTypeStopsTheLoadThere();
    void addressListStopsAtTheFirstGap();
    void saveRoundTripAndForeignValuesKept();
    void saveKeepsTheSelectPrinterChoiceAsLoaded();
    void storedPrinterSelectedOnlyByExactName();
    void spinText_data();
    void spinText();
    void windowValues();
};

void tst_CoverSettings::freshUser()
{
    Fixture f;
    // Values from an earlier instance must not survive a load of an empty store.
    f.settings.cbUFront = false;
    f.settings.spLeft2 = 1;
    f.settings.ListBox << QStringLiteral("alt");
    f.session.autoSave = f.session.autoFormat = f.session.selectPrinter = false;
    // The file does not exist here; that counts as an empty store and not as an error.
    QVERIFY(!f.read().failed());

    const CoverSettings &s = f.settings;
    // A flag that is missing from the store loads as set, which is why cbUFront is cleared above.
    for (const auto &v : CoverSettings::flagValues())
        QVERIFY2(s.*v.member, v.name);
    QCOMPARE(s.spLeft2.value(), 36);
    QCOMPARE(s.spTop2.value(), 130);
    QCOMPARE(s.spLeft2front.value(), 50);
    QCOMPARE(s.spTop2Front.value(), 130);
    QCOMPARE(s.spDleft.value(), 30);
    QCOMPARE(s.spDTop.value(), 30);
    QCOMPARE(s.spCDTop2.value(), 160);
    QCOMPARE(s.spDVDLeft.value(), 10);
    QCOMPARE(s.spDVDTop.value(), 10);
    QCOMPARE(s.spVHSLeft.value(), 10);
    QCOMPARE(s.spVHSTop.value(), 10);
    // The numbers above pin single defaults; this loop holds each table entry to its own
    // missingDefault, so a new entry is covered without being named here.
    for (const auto &v : CoverSettings::intValues())
        QVERIFY2((s.*v.member).value() == v.missingDefault, v.name);
    QVERIFY(s.ListBox.isEmpty());
    QCOMPARE(s.eDaten, CoverSettings::defaultPictureFolder());
    QCOMPARE(s.eLabels, CoverSettings::defaultTemplateFolder());
    QCOMPARE(f.session.pictureFolder, s.eDaten);
    // With no stored name the session takes the current printer of the directory.
    QCOMPARE(f.session.printerName, QStringLiteral("Tinte"));
    QVERIFY(f.session.autoSave && f.session.autoFormat && f.session.selectPrinter && f.session.recognitionMark);
    QVERIFY(s.cbKnickTrennVREnabled && s.cbKnickTrennDEnabled);
    // Reading writes nothing.
    QVERIFY(!QFile::exists(f.file));
}

// The member column holds the control's name as the table spells it, not the name of the value in
// the store.
void tst_CoverSettings::storedValuesWin_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("expected");

    // 0x64 is 100; the lower-case name must still find the value that the table spells
    // differently.
    QTest::newRow("value name in another case") << QByteArray("\"mdoph\"=dword:00000064\r\n") << "spMDH" << 100;
    // 0xc8 is 200 and comes down to the upper limit of 130.
    QTest::newRow("size above its range clamps") << QByteArray("\"MVorderseite\"=dword:000000c8\r\n") << "spMV" << 130;
    QTest::newRow("size below its range clamps") << QByteArray("\"MKB\"=dword:00000000\r\n") << "spMKB" << 1;
    // The 32 bits are read as a signed number, so 0xfffffffb is -5. Margins have no lower limit
    // that would lift it to 0.
    QTest::newRow("negative margin stays") << QByteArray("\"Linker Rand Front\"=dword:fffffffb\r\n") << "spLeft" << -5;
    QTest::newRow("unlimited height") << QByteArray("\"MDVDH\"=dword:00001000\r\n") << "spMDVDH" << 4096;
    // This row and the next load the same store. The width is 0x96, 150, and the missing height
    // falls back to its own default of 118.
    QTest::newRow("missing height beside a stored width")
        << QByteArray("\"MBackW\"=dword:00000096\r\n") << "spMRH" << 118;
    QTest::newRow("stored width beside a missing height")
        << QByteArray("\"MBackW\"=dword:00000096\r\n") << "spMRB" << 150;
}

void tst_CoverSettings::storedValuesWin()
{
    QFETCH(QByteArray, values);
    QFETCH(QString, member);
    QFETCH(int, expected);
    Fixture f;
    f.write(store(values));
    QVERIFY(!f.read().failed());
    // Finds the member through its control name. The comparison runs only on a match, so the data
    // row must use the exact spelling of the table.
    for (const auto &v : CoverSettings::intValues())
        if (QLatin1String(v.control) == member)
            QCOMPARE((f.settings.*v.member).value(), expected);
}

void tst_CoverSettings::handWrittenStoreWithOddSpacing()
{
    Fixture f;
    // Mixes spellings a person might type: no valid header, a section in other case with a closing
    // backslash, tabs, spaces around the equals sign, short hex numbers and a comment line.
    f.write("  regedit4 is not the header, but nothing is lost by that line\n"
            "[hkey_current_user\\software\\TESMARIN\\etuidruck\\]   \n"
            "\t\"Daten\"  =   \"/home/anna/Bilder \\\"neu\\\"\"\n"
            "\"UBack\"=DWORD:0\n"
            "  \"2 Front\"= dword: 1\n"
            "\"MDopW\"=dword:F0\n"
            "; a comment\n"
            "\"Url0\"=\"https://b.example/\"\n"
            "\"url1\"=\"A-Ordner\"\n");
    QVERIFY(!f.read().failed());
    QCOMPARE(f.settings.eDaten, QStringLiteral("/home/anna/Bilder \"neu\""));
    QVERIFY(!f.settings.cbUBack);
    QVERIFY(!f.settings.cbKnickTrennVREnabled);
    // 0xF0 is 240; fewer than eight hex digits are accepted.
    QCOMPARE(f.settings.spMDB.value(), 240);
    // The addresses come back sorted, not in the order of their numbers: Url0 ends up second.
    QCOMPARE(f.settings.ListBox, (QStringList{QStringLiteral("A-Ordner"), QStringLiteral("https://b.example/")}));
    RegistryKey key = f.key();
    QVERIFY(key.damaged());  // the first line is no registry line
    QCOMPARE(key.readDword(QStringLiteral("2 front")).value, 1u);
}

// A load stops at the first value of the wrong type. What was read before stays loaded, what
// follows is not touched, and the error names the value.
void tst_CoverSettings::wrongTypeStopsTheLoadThere()
{
    Fixture f;
    f.write(store("\"UFront\"=dword:0\r\n"
                  "\"SelPrinter\"=\"ja\"\r\n"
                  "\"Linker Rand Front\"=dword:00000007\r\n"));
    const CoverRegistryError e = f.read();
    QCOMPARE(int(e.kind), int(CoverRegistryError::Kind::WrongType));
    QCOMPARE(e.valueName, QStringLiteral("SelPrinter"));
    QVERIFY(!f.settings.cbUFront);              // read before the bad value
    QCOMPARE(f.settings.spLeft.value(), 50);     // after it: the form's value stays
}

// Addresses are numbered without gaps, and the first missing number ends the list. URL2 is missing
// here, so "drei" under URL3 is not loaded.
void tst_CoverSettings::addressListStopsAtTheFirstGap()
{
    Fixture f;
    f.write(store("\"URL0\"=\"zeta\"\r\n\"URL1\"=\"alpha\"\r\n\"URL3\"=\"drei\"\r\n"));
    QVERIFY(!f.read().failed());
    QCOMPARE(f.settings.ListBox, (QStringList{QStringLiteral("alpha"), QStringLiteral("zeta")}));

    // The new entry is sorted in without regard to case: by character codes the capital M would
    // come before "alpha" and land at index 0.
    f.settings.addAddress(QStringLiteral("Mitte"));
    QCOMPARE(f.settings.ListBox.indexOf(QStringLiteral("Mitte")), 1);
    QVERIFY(!f.save().failed());
    RegistryKey key = f.key();
    QCOMPARE(key.readString(QStringLiteral("Url0")).value, QStringLiteral("alpha"));
    QCOMPARE(key.readString(QStringLiteral("Url1")).value, QStringLiteral("Mitte"));
    QCOMPARE(key.readString(QStringLiteral("Url2")).value, QStringLiteral("zeta"));
    // Three entries fill URL0 to URL2 and close the gap. The save leaves URL3 alone, so from now
    // on it continues the list.
    QCOMPARE(key.readString(QStringLiteral("URL3")).value, QStringLiteral("drei"));
    QVERIFY(!key.valueExists(QStringLiteral("URL4")));

    // A shorter list removes the old entries up to the first gap, which now is at 4.
    f.settings.ListBox = {QStringLiteral("eins")};
    // This key was opened after the first save and therefore knows URL0 to URL3.
    QVERIFY(!f.settings.WriteRegistry(key).failed());
    RegistryKey again = f.key();
    QCOMPARE(again.readString(QStringLiteral("url0")).value, QStringLiteral("eins"));
    for (int i = 1; i < 4; ++i)
        QVERIFY(!again.valueExists(QStringLiteral("URL%1").arg(i)));
}

void tst_CoverSettings::saveRoundTripAndForeignValuesKept()
{
    Fixture f;
    // Holds values the settings do not manage, one of them of a type they never use, and one
    // managed value in a different spelling.
    f.write(store("\"AnzPrint\"=dword:0000000c\r\n\"DVD\"=dword:1\r\n\"Fremd\"=hex(7):41,00,00,00\r\n"
                  "\"mvhsw\"=dword:1\r\n"));
    QVERIFY(!f.read().failed());
    // The changes must follow the load, which would otherwise overwrite them.
    f.settings.spMVHSB = 250;
    f.settings.spMVHSH = 200;
    f.settings.spDleft = 45;
    // Umlaut, euro sign, backslash and quotes must all survive the escaping and encoding of the
    // file.
    f.settings.eDaten = QStringLiteral("/tmp/ä € \\ \"x\"");
    f.settings.cbSecFront = true;
    f.settings.cbUVHS = false;
    f.session.printerName = QStringLiteral("Laser");
    QVERIFY(!f.save().failed());

    RegistryKey key = f.key();
    QCOMPARE(key.readDword(QStringLiteral("MVHSW")).value, 250u);
    QCOMPARE(key.readDword(QStringLiteral("MVHSH")).value, 200u);
    // A single hit shows that the save changed the existing value and did not add a second one
    // beside it.
    QCOMPARE(key.valueNames().filter(QStringLiteral("vhsw"), Qt::CaseInsensitive),
             QStringList{QStringLiteral("mvhsw")});  // first spelling kept
    QCOMPARE(key.readDword(QStringLiteral("2 Front")).value, 1u);
    QCOMPARE(key.readDword(QStringLiteral("AnzPrint")).value, 12u);
    QCOMPARE(key.readDword(QStringLiteral("DVD")).value, 1u);
    QCOMPARE(key.readString(QStringLiteral("Fremd")).status, RegStatus::WrongType);
    // Looks at the raw bytes, because readString refuses this type and could not show a changed
    // line.
    QVERIFY(f.bytes().contains("\"Fremd\"=hex(7):41,00,00,00\r\n"));

    // A new session and printer list, so what is found below can only have come through the file.
    CoverSession other;
    FakePrinters printers;
    CoverSettings back(other, &printers);
    RegistryKey again = f.key();
    QVERIFY(!back.ReadRegistry(again).failed());
    QCOMPARE(back.spMVHSB.value(), 250);
    QCOMPARE(back.spMVHSH.value(), 200);
    QCOMPARE(back.spDleft.value(), 45);
    QCOMPARE(back.eDaten, f.settings.eDaten);
    QVERIFY(!back.cbUVHS);
    QCOMPARE(other.printerName, QStringLiteral("Laser"));
    // Loading also selects the stored printer: the list started on "Tinte".
    QCOMPARE(printers.current, QStringLiteral("Laser"));
}

void tst_CoverSettings::saveKeepsTheSelectPrinterChoiceAsLoaded()
{
    Fixture f;
    f.write(store("\"SelPrinter\"=dword:0\r\n"));
    // The opposite of the stored value, so the 0 at the end can only stem from the store.
    f.session.selectPrinter = true;
    QVERIFY(!f.read().failed());
    QVERIFY(!f.settings.cbSelPrinter);
    QVERIFY(!f.save().failed());
    QCOMPARE(f.key().readDword(QStringLiteral("SelPrinter")).value, 0u);
}

void tst_CoverSettings::storedPrinterSelectedOnlyByExactName()
{
    Fixture f;
    // "LASER" equals no name in the list exactly, so the selection stays where it was.
    f.write(store("\"PrinterName\"=\"LASER\"\r\n"));
    QVERIFY(!f.read().failed());
    QCOMPARE(f.printers.current, QStringLiteral("Tinte"));
    // This exact name is last in the list; a search ignoring case would stop at "Laser" before it.
    f.session.printerName = QStringLiteral("laser");
    f.settings.SelectStoredPrinter();
    QCOMPARE(f.printers.current, QStringLiteral("laser"));
}

void tst_CoverSettings::spinText_data()
{
    // A range of 0 to 0 means no limits, as the row with -7 shows. Text that is no number gives
    // the minimum, and "12mm" is not read as 12.
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << 1 << 130 << " 42 " << 42;
    QTest::newRow("above range") << 1 << 130 << "500" << 130;
    QTest::newRow("not a number, size") << 1 << 130 << "zwölf" << 1;
    QTest::newRow("not a number, margin") << 0 << 0 << "12mm" << 0;
    QTest::newRow("empty") << 1 << 250 << "" << 1;
    QTest::newRow("negative margin") << 0 << 0 << "-7" << -7;
}

void tst_CoverSettings::spinText()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, text);
    QFETCH(int, expected);
    // Starts at 5, which no row expects, so a setText without effect would fail.
    SpinValue v(5, min, max);
    v.setText(text);
    QCOMPARE(v.value(), expected);
}

void tst_CoverSettings::windowValues()
{
    Fixture f;
    f.write(store("\"CD\"=dword:1\r\n\"double\"=dword:0\r\n\"AnzPrint\"=dword:7fffffff\r\n"));
    RegistryKey key = f.key();
    CoverWindowSwitches s;
    QVERIFY(!readWindowSwitches(key, &s).failed());
    // Each switch is optional: first that it was stored, then its value. Switches missing from the
    // store stay empty.
    QVERIFY(s.cd && *s.cd);
    QVERIFY(s.dbl && !*s.dbl);
    QVERIFY(!s.secFront && !s.dvd);

    // The stored count wins over the 3 passed in: 0x7fffffff plus one is 0x80000000, the smallest
    // signed value.
    qint32 counter = 3;
    QVERIFY(!countPrint(key, &counter).failed());
    QCOMPARE(counter, qint32(0x80000000));  // wraps like the 32-bit counter it is
    // Read through a new key, which proves that the count reached the file.
    QCOMPARE(f.key().readDword(QStringLiteral("AnzPrint")).value, 0x80000000u);

    QVERIFY(!writeWindowSwitches(key, true, false, false, false, true, false).failed());
    CoverWindowSwitches back;
    RegistryKey again = f.key();
    QVERIFY(!readWindowSwitches(again, &back).failed());
    QVERIFY(*back.secFront && !*back.secImg && !*back.cd && *back.dvd);

    // A string is refused even when its text is a number.
    f.write(store("\"VHS\"=\"1\"\r\n"));
    RegistryKey bad = f.key();
    CoverWindowSwitches partial;
    QCOMPARE(readWindowSwitches(bad, &partial).valueName, QStringLiteral("VHS"));
}

// Needs only a core application and so no display. The moc file is included below because the
// Q_OBJECT class is defined in this source.
QTEST_GUILESS_MAIN(tst_CoverSettings)
#include "tst_coversettings.moc"
