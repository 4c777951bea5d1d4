/*
 * Checks how the cover window's layout logic answers switches and commands, without building a
 * real window. Short step sequences are played by run() against a new session and layout; state()
 * then turns the result into named strings, which are compared one by one with the expected ones.
 * Separate tests cover what a table of end states does not show, such as counters, return values
 * and stored switches. The session is shared with the layout object: switches change its
 * autoFormat flag, and the layout reads the flag back when asked whether recognition applies.
 */
#include <QtTest>

#include "cover/coverlayout.h"
#include "cover/coversettings.h"

using namespace lum;

namespace {

// Returns what follows the fixed wording of a hint, so that a row can say h1=Vorderseite instead
// of the long sentence. A hint without that wording comes back whole behind a question mark and so
// can't pass for an expected value.
QString tail(const QString &hint, const QString &after)
{
    const qsizetype at = hint.indexOf(after);
    return at < 0 ? QStringLiteral("?") + hint : hint.mid(at + after.size());
}

// For a hidden control the geometry is left out, so no row depends on where an invisible panel was
// last placed.
QString where(const CoverControl &c)
{
    return c.visible ? QStringLiteral("%1,%2").arg(c.geometry.left()).arg(c.geometry.width()) : QStringLiteral("hidden");
}

// The caption keeps its & marks, so a moved mark fails the row just as a moved button does.
QString button(const CoverControl &c)
{
    return c.visible ? QStringLiteral("%1@%2").arg(c.caption).arg(c.geometry.left()) : QStringLiteral("hidden");
}

const char *onOff(bool b)
{
    return b ? "on" : "off";
}

// Everything the procedures decide, by short names.
QMap<QString, QString> state(const CoverWindowLayout &w, const CoverSession &session)
{
    // Indexed by the numeric value of layout(), so the names must stand in the order of the
    // CoverLayout enumerators. A new layout needs its name here, or the lookup reads past the
    // array.
    static const char *const names[] = {"FrontBack", "Double", "CD", "DVD", "VHS"};
    const QString panel = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die ");
    const QString bin = QStringLiteral("Ab in den Müll mit der ");
    QMap<QString, QString> s;
    s[QStringLiteral("layout")] = QLatin1String(names[int(w.layout())]);
    s[QStringLiteral("P1")] = where(w.Panel1);
    s[QStringLiteral("P2")] = where(w.Panel2);
    s[QStringLiteral("bF")] = button(w.bFront);
    s[QStringLiteral("bB")] = button(w.bBack);
    s[QStringLiteral("T1")] = w.sbTrash1.visible ? QString::number(w.sbTrash1.geometry.left()) : QStringLiteral("hidden");
    s[QStringLiteral("T2")] = w.sbTrash2.visible ? QString::number(w.sbTrash2.geometry.left()) : QStringLiteral("hidden");
    // Hints are reported for hidden controls too. In the Double row Panel2 is hidden, yet h2 is
    // still expected to read Rückseite.
    s[QStringLiteral("h1")] = tail(w.Panel1.hint, panel);
    s[QStringLiteral("h2")] = tail(w.Panel2.hint, panel);
    s[QStringLiteral("t1")] = tail(w.sbTrash1.hint, bin);
    s[QStringLiteral("t2")] = tail(w.sbTrash2.hint, bin);
    s[QStringLiteral("secFront")] = w.cbSecFront.visible ? QStringLiteral("shown") : QStringLiteral("hidden");
    s[QStringLiteral("secIMG")] = w.cbSecIMG.visible ? QStringLiteral("shown@%1").arg(w.cbSecIMG.geometry.left())
                                                     : QStringLiteral("hidden");
    s[QStringLiteral("clip2")] = w.sbClipbrd2Visible ? QStringLiteral("shown") : QStringLiteral("hidden");
    s[QStringLiteral("image2")] = w.Image2Visible == w.Panel2.visible ? QStringLiteral("as panel") : QStringLiteral("differs");
    // The two outlines belong together; "mixed", which no row expects, appears when only one of
    // them is visible.
    s[QStringLiteral("disc")] = QLatin1String(w.Image3Visible && w.Image4Visible ? "on"
                                              : !w.Image3Visible && !w.Image4Visible ? "off" : "mixed");
    s[QStringLiteral("status1")] = QString::number(w.statusPanelWidths[1]);
    // Two different values: recog is the window's enabled state, auto the session's flag. The
    // Double row expects recog=off with auto=on, the DVD row expects both off.
    s[QStringLiteral("recog")] = QLatin1String(onOff(w.recognitionEnabled));
    s[QStringLiteral("auto")] = QLatin1String(onOff(session.autoFormat));
    return s;
}

// Plays the steps from left to right: cmd:Name goes through command(), auto+ sets the session flag
// directly, and Name+ or Name- calls the setter. A failing check returns from this function only;
// the calling test goes on with the state reached so far, although Qt Test has already marked it
// as failed.
void run(CoverWindowLayout &w, CoverSession &session, const QString &sequence)
{
    using C = CoverWindowLayout::Command;
    static const QMap<QString, C> commands = {
        {QStringLiteral("Front"), C::Front}, {QStringLiteral("Back"), C::Back},
        {QStringLiteral("Double"), C::Double}, {QStringLiteral("MenuDouble"), C::MenuDouble},
        {QStringLiteral("CD"), C::CD}, {QStringLiteral("DVD"), C::DVD}, {QStringLiteral("VHS"), C::VHS},
    };
    // An empty sequence must give no steps at all, which the first-start row relies on. Without
    // SkipEmptyParts it would give one empty step.
    for (const QString &op : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (op.startsWith(QLatin1String("cmd:"))) {
            // value() would return a default Command for an unknown name, so the name is checked
            // first.
            QVERIFY2(commands.contains(op.mid(4)), qPrintable(op));
            w.command(commands.value(op.mid(4)));
            continue;
        }
        // Has to come before the general case, where "auto" would match no switch and fail.
        if (op == QLatin1String("auto+")) {
            session.autoFormat = true;
            continue;
        }
        // The last character is taken as the sign and cut off: CD- becomes CD with on false.
        // Written without a sign, CD would become C and end in the QFAIL below.
        const bool on = op.endsWith(QLatin1Char('+'));
        const QString name = op.chopped(1);
        if (name == QLatin1String("SecFront"))
            w.setSecFront(on);
        else if (name == QLatin1String("SecIMG"))
            w.setSecIMG(on);
        else if (name == QLatin1String("Double"))
            w.setDouble(on);
        else if (name == QLatin1String("CD"))
            w.setCD(on);
        else if (name == QLatin1String("DVD"))
            w.setDVD(on);
        else if (name == QLatin1String("VHS"))
            w.setVHS(on);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + op));
    }
}

} // namespace

class tst_CoverLayout : public QObject {
    Q_OBJECT
private slots:
    void switchSequences_data();
    void switchSequences();
    void procedureRunsOnlyOnChange();
    void commandsOpenTheirSide();
    void storedSwitchesReturnAtActivation();
    void recognitionAppliesOnlyToPlainFrontBack();
};

// A row lists only the fields it is about; fields left out are not checked. The bars separate the
// fields, so no expected caption or hint may contain one.
void tst_CoverLayout::switchSequences_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char *name, const char *sequence, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(sequence) << QString::fromUtf8(expected).split(QLatin1Char('|'));
    };

    // The window of every layout, each field.
    row("first start: the designed window", "",
        "layout=FrontBack|P1=8,250|P2=298,312|bF=&Vorderseite@8|bB=&Rückseite@296|T1=116|T2=440|h1=Vorderseite|"
        "h2=Rückseite|t1=Vorderseite|t2=Rückseite|secFront=shown|secIMG=hidden|clip2=shown|image2=as panel|"
        "disc=off|status1=288|recog=on|auto=on");
    // In these rows status1 is 8 less than the left edge of bBack wherever that button is shown:
    // 296 gives 288, 298 gives 290, 306 gives 298 and 360 gives 352. With the button hidden, 286
    // is expected.
    row("second front", "SecFront+",
        "layout=FrontBack|P1=8,250|P2=360,250|bF=&Vorderseite@8|bB=&2. Vorderseite@360|T1=116|T2=468|"
        "h1=Vorderseite|h2=2. Vorderseite|t1=Vorderseite|t2=2. Vorderseite|secFront=shown|secIMG=hidden|"
        "clip2=shown|disc=off|status1=352|recog=off|auto=on");
    // After a switch a bin starts 17 left of its panel's middle: 298 + 312/2 - 17 = 437 here, 360
    // + 250/2 - 17 = 468 for the second front. The designed window has T2=440 and the button at
    // 296, so coming back does not restore the first-start numbers.
    row("second front off again centres the back bin on the design width", "SecFront+ SecFront-",
        "layout=FrontBack|P1=8,250|P2=298,312|bB=&Rückseite@298|T2=437|h2=Rückseite|t2=Rückseite|status1=290|recog=on");
    row("double", "Double+",
        "layout=Double|P1=60,500|P2=hidden|bF=Do&ppelseite@60|bB=hidden|T1=293|T2=hidden|h1=Doppelseite|"
        "h2=Rückseite|t1=Doppelseite|t2=Rückseite|secFront=hidden|secIMG=shown@332|clip2=hidden|image2=as panel|"
        "disc=off|status1=286|recog=off|auto=on");
    row("double of two pictures", "Double+ SecIMG+",
        "layout=Double|P1=60,250|P2=306,250|bF=&1. Seite@60|bB=&2. Seite@306|T1=168|T2=414|h1=Doppelseite|"
        "h2=Rückseite|t1=1. Seite der Doppelseite|t2=2. Seite der Doppelseite|secFront=hidden|secIMG=shown@332|"
        "clip2=shown|image2=as panel|disc=off|status1=298|recog=off");
    // SecIMG is remembered while it has no effect, so the order of the two switches makes no
    // difference to the panels.
    row("two pictures chosen before the double", "SecIMG+ Double+",
        "layout=Double|P1=60,250|P2=306,250|bF=&1. Seite@60|bB=&2. Seite@306|T2=414|clip2=shown|status1=298");
    row("two pictures off inside the double", "Double+ SecIMG+ SecIMG-",
        "layout=Double|P1=60,500|P2=hidden|bF=Do&ppelseite@60|bB=hidden|T1=293|t1=Doppelseite|clip2=hidden");
    row("two pictures alone do nothing", "SecIMG+",
        "layout=FrontBack|P1=8,250|P2=298,312|secIMG=hidden|clip2=shown|status1=288");
    row("CD", "CD+",
        "layout=CD|P1=8,250|P2=360,250|bF=CD &1@8|bB=CD &2@360|T1=116|T2=468|h1=1. CD|h2=2. CD|t1=1. CD|t2=2. CD|"
        "secFront=hidden|secIMG=hidden|clip2=shown|image2=as panel|disc=on|status1=352|recog=off|auto=on");
    row("CD while double is on", "Double+ CD+",
        "layout=CD|P1=8,250|P2=360,250|bF=CD &1@8|bB=CD &2@360|T1=116|T2=468|h1=1. CD|h2=2. CD|t1=1. CD|t2=2. CD|"
        "secFront=hidden|secIMG=hidden|clip2=shown|disc=on|status1=352|recog=off");
    // The second-front switch stays on under CD and takes effect again once CD is off.
    row("CD off with the second front on shows the second front", "SecFront+ CD+ CD-",
        "layout=FrontBack|P1=8,250|P2=360,250|bF=&Vorderseite@8|bB=&2. Vorderseite@360|T2=468|h2=2. Vorderseite|"
        "t2=2. Vorderseite|secFront=shown|disc=off|status1=352|recog=off");
    row("CD over a hidden second front", "SecFront+ CD+", "layout=CD|secFront=hidden|bB=CD &2@360|recog=off");
    row("double off restores the plain window", "Double+ Double-",
        "layout=FrontBack|P1=8,250|P2=298,312|bF=&Vorderseite@8|bB=&Rückseite@298|T1=116|T2=437|h1=Vorderseite|"
        "t1=Vorderseite|secFront=shown|secIMG=hidden|clip2=shown|status1=290|recog=on");
    row("DVD", "DVD+",
        "layout=DVD|P1=108,410|P2=hidden|bF=D&VD@108|bB=hidden|T1=296|T2=hidden|h1=DVD|t1=DVD|secFront=hidden|"
        "secIMG=hidden|clip2=hidden|image2=as panel|disc=off|status1=286|recog=off|auto=off");
    row("DVD off turns recognition on", "DVD+ DVD-",
        "layout=FrontBack|P1=8,250|P2=298,312|bF=&Vorderseite@8|bB=&Rückseite@298|T1=116|T2=437|h1=Vorderseite|"
        "secFront=shown|clip2=shown|status1=290|recog=on|auto=on");
    row("VHS", "VHS+",
        "layout=VHS|P1=118,390|P2=hidden|bF=&VHS@118|bB=hidden|T1=296|T2=hidden|h1=VHS|t1=VHS|secFront=hidden|"
        "clip2=hidden|disc=off|status1=286|recog=off|auto=off");
    // DVD switched off alone ends with auto=on. Going on to VHS also leaves DVD, and that must not
    // win over VHS turning the flag off.
    row("VHS after DVD keeps recognition off", "DVD+ VHS+", "layout=VHS|P1=118,390|bF=&VHS@118|auto=off");
    row("DVD after CD hides the disc outlines", "CD+ DVD+",
        "layout=DVD|P1=108,410|P2=hidden|bB=hidden|disc=off|secFront=hidden|auto=off");
    row("double after DVD turns recognition back on", "DVD+ Double+", "layout=Double|P1=60,500|auto=on");
    row("front command leaves DVD on", "DVD+ cmd:Front", "layout=DVD|P1=108,410");
    // Unlike Front, which leaves DVD in place, Back ends in FrontBack, where the second panel is
    // visible again.
    row("back command leaves the double", "Double+ cmd:Back",
        "layout=FrontBack|P1=8,250|P2=298,312|bB=&Rückseite@298");
    // A command selects its layout and does not toggle it, so the second one still ends in Double.
    row("double button again re-applies the layout", "cmd:Double cmd:Double",
        "layout=Double|P1=60,500|P2=hidden|T1=293|secIMG=shown@332");
    row("double menu from CD", "CD+ cmd:MenuDouble", "layout=Double|P1=60,500|disc=off|secIMG=shown@332");
    // auto+ sets the flag without the layout taking part; the command clears it although DVD is
    // already on. setDVD(true) in the same situation leaves the flag alone, as
    // procedureRunsOnlyOnChange() checks.
    row("DVD button again turns recognition off again", "DVD+ auto+ cmd:DVD", "layout=DVD|auto=off");
    row("VHS button", "cmd:VHS", "layout=VHS|P1=118,390");
    row("CD button", "cmd:CD", "layout=CD|disc=on|bF=CD &1@8");
}

void tst_CoverLayout::switchSequences()
{
    QFETCH(QString, sequence);
    QFETCH(QStringList, expected);
    // Declared before the layout, which goes on using it and so must be destroyed first.
    CoverSession session;
    CoverWindowLayout w(session);
    run(w, session, sequence);
    const QMap<QString, QString> s = state(w, session);
    for (const QString &e : expected) {
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        const QString key = e.left(eq);
        QVERIFY2(s.contains(key), qPrintable(key));
        // Comparing whole key=value strings makes a failure message name the field.
        QCOMPARE(key + QLatin1Char('=') + s.value(key), e);
    }
}

void tst_CoverLayout::procedureRunsOnlyOnChange()
{
    CoverSession session;
    CoverWindowLayout w(session);
    w.setDVD(true);
    // Taken after the first switch, so that its own focus requests don't count.
    const int focus = w.focusRequests;
    // The in-memory flag is left to others until the switch really changes.
    session.autoFormat = true;
    w.setDVD(true);
    QCOMPARE(w.focusRequests, focus);
    QVERIFY(session.autoFormat);
    w.setDVD(false);
    QVERIFY(w.focusRequests > focus);
    // A full hint, as the window shows it.
    QCOMPARE(w.Panel1.hint, QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Vorderseite"));
}

void tst_CoverLayout::commandsOpenTheirSide()
{
    CoverSession session;
    CoverWindowLayout w(session);
    using C = CoverWindowLayout::Command;
    QCOMPARE(w.command(C::Back), 2);
    for (C c : {C::Front, C::Double, C::MenuDouble, C::CD, C::DVD, C::VHS})
        QCOMPARE(w.command(c), 1);
    // Already in CD: the switch does not change, the outline is still drawn again.
    w.command(C::CD);
    // The loop ended in VHS, so the command just above really changed the layout. Counting starts
    // after it, and the repeated command must add exactly one request.
    const int before = w.discOutlineRequests[0];
    w.command(C::CD);
    QCOMPARE(w.discOutlineRequests[0], before + 1);
}

void tst_CoverLayout::storedSwitchesReturnAtActivation()
{
    CoverSession session;
    CoverWindowLayout w(session);
    CoverWindowSwitches stored;
    stored.secImg = true;
    stored.dbl = true;
    // Stored as false, which is not the same as leaving it out: this value is what turns CD off
    // again further down.
    stored.cd = false;
    w.applyStoredSwitches(stored);
    QCOMPARE(w.layout(), CoverLayout::Double);
    // 306 is the second panel's place in a double page of two pictures, so both dbl and secImg
    // were applied. With dbl alone that panel would be hidden.
    QCOMPARE(w.Panel2.geometry.left(), 306);

    // A layout chosen since then goes back to the stored one; values not stored stay.
    w.setCD(true);
    w.setSecFront(true);
    CoverWindowSwitches again = stored;
    w.applyStoredSwitches(again);
    QCOMPARE(w.layout(), CoverLayout::Double);
    // stored was never given a value for the second front, so the switch set above keeps its
    // state.
    QVERIFY(w.cbSecFront.checked);
    QVERIFY(!w.cbCD.checked);
}

void tst_CoverLayout::recognitionAppliesOnlyToPlainFrontBack()
{
    CoverSession session;
    CoverWindowLayout w(session);
    QVERIFY(w.recognitionApplies());
    session.autoFormat = false;
    QVERIFY(!w.recognitionApplies());
    session.autoFormat = true;
    w.setSecFront(true);
    QVERIFY(!w.recognitionApplies());
    // Switched off before CD goes on, so that CD alone is what stops recognition. The session flag
    // is still true here and for the double page.
    w.setSecFront(false);
    w.setCD(true);
    QVERIFY(!w.recognitionApplies());
    w.setDouble(true);
    QVERIFY(!w.recognitionApplies());
    w.setDVD(true);
    QVERIFY(!w.recognitionApplies());  // the DVD switch turned the flag off
}

// The test class is declared in a .cpp file, so its generated moc code is included after it. No
// GUI application object is created.
QTEST_GUILESS_MAIN(tst_CoverLayout)
#include "tst_coverlayout.moc"
