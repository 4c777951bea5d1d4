/*
 * Checks how cover templates travel between CoverSettings and .lab files, which are INI text with
 * CR LF line ends in Windows-1252. Saving is compared with exact bytes; loading is fed both files
 * that saveTemplate wrote and hand-written bytes. CoverSettings carries margins, sizes and
 * switches, while TemplateExtras adds a few more switches and the printer name. The cbMVorlagen
 * switch decides on both paths whether the sizes in [Masse] take part.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "cover/coversettings.h"
#include "cover/labtemplate.h"
#include "platform/ini.h"

using namespace lum;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns only from this helper: the test is marked as failed, but the calling function
// runs on.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QList<int> sizes(const CoverSettings &s)
{
    return {s.spMV, s.spMRB, s.spMRH, s.spMKB, s.spMDB, s.spMDH, s.spMCD, s.spMDVDB, s.spMDVDH, s.spMVHSB, s.spMVHSH};
}

// What the sizes become when the file has no [Masse] section. The order has to match sizes(),
// because the two lists are compared element by element.
const QList<int> kDefaultSizes{120, 152, 118, 7, 241, 120, 117, 273, 184, 265, 191};

} // namespace

class tst_LabTemplate : public QObject {
    Q_OBJECT
private slots:
    void newFileInWriterOrder();
    void roundTrip();
    void sizesOnlyWithTheSizesSwitch();
    void savingOverKeepsForeignLines();
    void windowsMadeTemplate();
    void badAndMissingValuesGiveDefaults();
    void listing();
};

// Compares the whole file byte for byte, which fixes the order of sections and keys, the line ends
// and the encoding; a key added to the writer must be added here too.
void tst_LabTemplate::newFileInWriterOrder()
{
    QTemporaryDir dir;
    CoverSession session;
    CoverSettings s(session);
    s.spDleft = 45;
    s.cbUDVD = false;
    TemplateExtras extras;
    extras.cbCD = true;
    extras.printer = QStringLiteral("Büro");
    const QString path = dir.filePath("neu.lab");
    QVERIFY(saveTemplate(path, s, extras));
    const QByteArray expected =
        "[CB]\r\ncbUFront=1\r\ncbUBack=1\r\ncbUDouble=1\r\ncbSecFront=0\r\ncbDouble=0\r\ncbCD=1\r\n"
        "cbSecImg=0\r\ncbAutosave=1\r\ncbAutoFormat=1\r\ncbKnickTrennVR=1\r\ncbKnickTrennD=1\r\ncbSelPrinter=0\r\n"
        "[Settings]\r\nORand=10\r\nLRand=50\r\nORand2=125\r\nLRand2=35\r\nLRand2Frnt=0\r\nORand2Frnt=0\r\n"
        "CDOben=12\r\nCDLeft=50\r\nCDOben2=166\r\nCDLeft2=50\r\nLRandD=45\r\nORandD=10\r\nDVDOben=0\r\n"
        "DVDLeft=0\r\ncbDVD=0\r\nVHSOben=0\r\nVHSLeft=0\r\ncbVHS=1\r\n"
        "[Printer]\r\nDrucker=B\xfcro\r\n"
        "[Masse]\r\nVorderseite=120\r\nRB=152\r\nRH=118\r\nKR=7\r\nDopB=241\r\nDopH=120\r\nCD=117\r\n"
        "DVDB=273\r\nDVDH=184\r\nVHSB=265\r\nVHSH=191\r\n";
    QCOMPARE(readAll(path), expected);
}

void tst_LabTemplate::roundTrip()
{
    QTemporaryDir dir;
    CoverSession session;
    CoverSettings out(session);
    out.spDleft = 45;
    out.spTop2Front = -3;
    out.cbKnickTrennD = false;
    out.cbSecImg = true;
    out.spMCD = 118;
    // Filled by position: cbDouble, cbCD, selectPrinter, printer. Reordering the members of
    // TemplateExtras would change what is tested here.
    TemplateExtras extras{true, false, true, QStringLiteral("Etiketten")};
    const QString path = dir.filePath("r.lab");
    QVERIFY(saveTemplate(path, out, extras));

    CoverSettings in(session);
    TemplateExtras back;
    loadTemplate(path, in, &back);
    QCOMPARE(int(in.spDleft), 45);
    QCOMPARE(int(in.spTop2Front), -3);
    QCOMPARE(in.cbKnickTrennD, false);
    QCOMPARE(in.cbSecImg, true);
    QCOMPARE(int(in.spMCD), 118);
    QCOMPARE(back.cbDouble, true);
    QCOMPARE(back.cbCD, false);
    QCOMPARE(back.selectPrinter, true);
    QCOMPARE(back.printer, QString("Etiketten"));
}

void tst_LabTemplate::sizesOnlyWithTheSizesSwitch()
{
    QTemporaryDir dir;
    CoverSession session;
    CoverSettings s(session);
    s.cbMVorlagen = false;
    s.spMV = 99;
    const QString path = dir.filePath("ohne.lab");
    QVERIFY(saveTemplate(path, s, {}));
    QVERIFY(!IniFile::fromBytes(readAll(path)).hasSection("Masse"));

    // Loading a template without sizes with the switch on: the sizes' defaults.
    CoverSettings on(session);
    on.spMV = 50, on.spMDVDH = 300;
    TemplateExtras extras;
    loadTemplate(path, on, &extras);
    QCOMPARE(sizes(on), kDefaultSizes);

    // With the switch off the sizes stay whatever the file holds; in range they clamp.
    write(path, "[Masse]\r\nVorderseite=200\r\nRB=10\r\n");
    CoverSettings off(session);
    off.cbMVorlagen = false;
    off.spMV = 77;
    loadTemplate(path, off, &extras);
    QCOMPARE(int(off.spMV), 77);
    CoverSettings clamped(session);
    // The switch is on here, so the same file now counts: 200 is cut to the upper limit of 130,
    // while 10 lies in range and is taken as it is.
    loadTemplate(path, clamped, &extras);
    QCOMPARE(int(clamped.spMV), 130);
    QCOMPARE(int(clamped.spMRB), 10);
}

void tst_LabTemplate::savingOverKeepsForeignLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.lab");
    const QByteArray before =
        "; Etikettenbogen A4\r\n"
        "[cb]\r\nCBUFRONT=0\r\nFremd=ja\r\n"
        "[Eigenes]\r\nNotiz = bleibt  \r\n"
        "[Settings]\r\nLRANDD = 12\r\n";
    write(path, before);
    CoverSession session;
    CoverSettings s(session);
    s.cbMVorlagen = false;
    s.spDleft = 33;
    // cbUFront is on in a new instance, so CBUFRONT goes from 0 to 1. cbUBack has no line yet and
    // is added to the existing section, after Fremd and before [Eigenes].
    QVERIFY(saveTemplate(path, s, {}));
    const QByteArray after = readAll(path);
    // Our keys are replaced where they stand, keeping their spelling; the rest is untouched.
    QVERIFY(after.startsWith("; Etikettenbogen A4\r\n[cb]\r\nCBUFRONT=1\r\nFremd=ja\r\ncbUBack=1\r\n"));
    // The replaced line loses the blanks around its equals sign, while the foreign Notiz line
    // keeps its own, even the two at the end.
    QVERIFY(after.contains("[Eigenes]\r\nNotiz = bleibt  \r\n[Settings]\r\nLRANDD=33\r\n"));
    QCOMPARE(after.count("LRandD"), 0);
    const IniFile ini = IniFile::fromBytes(after);
    QCOMPARE(ini.value("CB", "Fremd"), QString("ja"));
    QCOMPARE(ini.value("CB", "cbKnickTrennD"), QString("1"));
    // [cb] is reused for CB instead of a second section being opened, [Printer] is appended, and
    // [Masse] is absent because the sizes switch is off.
    QCOMPARE(ini.sections(), (QStringList{"cb", "Eigenes", "Settings", "Printer"}));
}

void tst_LabTemplate::windowsMadeTemplate()
{
    // As Windows writes it: CR LF, Windows-1252, names in whatever case the writer used,
    // blanks around names, a quoted value, no final line end.
    const QByteArray bytes =
        "[CB]\r\nCBUFRONT=0\r\ncbdouble=1\r\n cbSecFront = 1\r\ncbAutoformat=0\r\n"
        "[SETTINGS]\r\nlrandd=33\r\nOrand=-4\r\nCBDVD=0\r\ncdoben2=170\r\n"
        "[printer]\r\ndrucker=\"HP LaserJet \xc4rger 4\"\r\n"
        "[MASSE]\r\nvorderseite=121\r\ndvdh=400";
    CoverSession session;
    CoverSettings s(session);
    TemplateExtras extras;
    readTemplate(IniFile::fromBytes(bytes), s, &extras);
    QCOMPARE(s.cbUFront, false);
    QCOMPARE(extras.cbDouble, true);
    QCOMPARE(s.cbSecFront, true);
    QCOMPARE(s.cbAutoFormat, false);
    QCOMPARE(int(s.spDleft), 33);
    QCOMPARE(int(s.spTop), -4);
    QCOMPARE(s.cbUDVD, false);
    QCOMPARE(int(s.spCDTop2), 170);
    QCOMPARE(extras.printer, QString("HP LaserJet Ärger 4"));
    QCOMPARE(int(s.spMV), 121);
    QCOMPARE(int(s.spMDVDH), 400);   // no range
    // Missing keys take the reader's defaults, not what the instance held.
    QCOMPARE(int(s.spLeft), 0);
    // A missing key does not simply mean off: this switch falls back to on, the two below to off.
    QCOMPARE(s.cbUBack, true);
    QCOMPARE(extras.cbCD, false);
    QCOMPARE(extras.selectPrinter, false);
}

void tst_LabTemplate::badAndMissingValuesGiveDefaults()
{
    CoverSession session;
    CoverSettings s(session);
    TemplateExtras extras;
    readTemplate(IniFile::fromBytes("[Settings]\r\nLRand=12mm\r\nORand=\r\n[CB]\r\ncbUBack=nein\r\n"), s, &extras);
    // 12mm is not read as 12: a value that is not wholly a number counts as missing. A new
    // instance saves ORand=10, so the 0 for spTop is set by the reader.
    QCOMPARE(int(s.spLeft), 0);
    QCOMPARE(int(s.spTop), 0);
    // Text that is no valid switch value gives the default, here on, although nein reads like a
    // no.
    QCOMPARE(s.cbUBack, true);

    CoverSettings fromNothing(session);
    fromNothing.spLeft = 80;
    fromNothing.spMV = 90;
    loadTemplate(QStringLiteral("/nonexistent/none.lab"), fromNothing, &extras);
    QCOMPARE(int(fromNothing.spLeft), 0);
    QCOMPARE(int(fromNothing.spMV), 120);
    QCOMPARE(extras.printer, QString());
}

void tst_LabTemplate::listing()
{
    QTemporaryDir dir;
    // The ending counts in whatever case and must be the last part, so c.lab.bak drops out; a
    // leading dot does not hide a file.
    for (const char *name : {"b.lab", "A.LAB", ".versteckt.Lab", "c.lab.bak", "d.txt"})
        write(dir.filePath(name), "[CB]\r\n");
    QVERIFY(QDir(dir.path()).mkdir("ordner.lab"));
    QCOMPARE(templateNames(dir.path()), (QStringList{".versteckt.Lab", "A.LAB", "b.lab"}));
    QCOMPARE(templateNames(dir.filePath("fehlt")), QStringList());
    QCOMPARE(templatePath(dir.path(), "b.lab"), dir.filePath("b.lab"));
    // The separator is added even to an empty folder name, which yields a path at the root and not
    // one in the working directory.
    QCOMPARE(templatePath(QString(), "b.lab"), QString("/b.lab"));
}

QTEST_GUILESS_MAIN(tst_LabTemplate)
#include "tst_labtemplate.moc"
