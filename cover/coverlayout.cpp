/*
 * Works out the place, caption, hint and visibility of the main window's controls for each cover
 * layout, as plain data that draws nothing itself. A setter ignores an unchanged value, otherwise
 * stores it and calls the run method of its switch, which rearranges the controls. Double, CD, DVD
 * and VHS exclude one another: turning one on turns the others off through their setters, and
 * those runs first put back the normal arrangement. Turning a switch off changes no other switch,
 * so the nested calls end after one step.
 */
#include "cover/coverlayout.h"

#include "cover/coversettings.h"

namespace lum {

namespace {

// Where the tool bar's buttons begin (its edge and the 6-pixel spacer) and their size.
constexpr int kToolButtonsLeft = 8;
constexpr int kToolButtonTop = 5;
constexpr int kToolButtonSize = 23;
constexpr int kToolButtonsBeforeSecIMG = 13;

CoverControl control(QRect geometry, const QString &caption, const QString &hint, bool visible = true)
{
    CoverControl c;
    c.geometry = geometry;
    c.caption = caption;
    c.hint = hint;
    c.visible = visible;
    return c;
}

void setLeft(CoverControl &c, int left)
{
    // moveLeft keeps the width, whereas QRect::setLeft would move the left edge alone and so
    // change the width.
    c.geometry.moveLeft(left);
}

void setWidth(CoverControl &c, int width)
{
    c.geometry.setWidth(width);
}

} // namespace

CoverWindowLayout::CoverWindowLayout(CoverSession &session) : m_session(session)
{
    cbSecFront = control({334, 7, 85, 17}, QStringLiteral("2. V&orderseite"),
                         QStringLiteral("Wenn statt der Rückseite eine 2. Vorderseite erstellt werden soll"));
    cbDouble = control({422, 7, 59, 17}, QStringLiteral("&Gefaltet"), QStringLiteral("Gefaltete Front"));
    cbCD = control({480, 7, 35, 17}, QStringLiteral("&CD"), QStringLiteral("Erstellt ein Label für die CD"));
    cbDVD = control({520, 7, 43, 17}, QStringLiteral("&DVD"), QStringLiteral("DVD Layout"));
    cbVHS = control({568, 7, 43, 17}, QStringLiteral("VH&S"), QStringLiteral("VHS Layout"));
    // Starts at 8 + 13 * 23 = 307, behind the tool buttons; reset() later moves it to 332, 2
    // pixels left of cbSecFront.
    cbSecIMG = control({kToolButtonsLeft + kToolButtonsBeforeSecIMG * kToolButtonSize, kToolButtonTop, 92, 23},
                       QStringLiteral("2 &Bilder"), QStringLiteral("Wenn die Rückseite aus 2 Bildern besteht"), false);
    bFront = control({8, 40, 89, 17}, QStringLiteral("&Vorderseite"), QString());
    bBack = control({296, 40, 89, 17}, QStringLiteral("&Rückseite"), QString());
    sbTrash1 = control({116, 38, 33, 25}, QString(), QStringLiteral("Ab in den Müll mit der Vorderseite"));
    sbTrash2 = control({440, 38, 33, 25}, QString(), QStringLiteral("Ab in den Müll mit der Rückseite"));
    Panel1 = control({8, 64, 250, 250}, QString(),
                     QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Vorderseite"));
    Panel2 = control({298, 64, kBackPanelDesignWidth, 250}, QString(),
                     QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Rückseite"));
}

CoverLayout CoverWindowLayout::layout() const
{
    // Printing asks in this order too: with more than one switch on (which the procedures
    // never leave) the later one wins.
    if (cbVHS.checked)
        return CoverLayout::VHS;
    if (cbDVD.checked)
        return CoverLayout::DVD;
    if (cbDouble.checked)
        return CoverLayout::Double;
    if (cbCD.checked)
        return CoverLayout::CD;
    return CoverLayout::FrontBack;
}

bool CoverWindowLayout::recognitionApplies() const
{
    // DVD and VHS need no test of their own, because runDiscLayout clears autoFormat in the
    // session when one of them goes on.
    return m_session.autoFormat && !cbDouble.checked && !cbSecFront.checked && !cbCD.checked;
}

void CoverWindowLayout::setSecFront(bool on)
{
    if (cbSecFront.checked == on)
        return;
    // Stored before the run method is called, since that reads the flag to choose its branch.
    cbSecFront.checked = on;
    runSecFront();
}

void CoverWindowLayout::setSecIMG(bool on)
{
    if (cbSecIMG.checked == on)
        return;
    // Outside the Double layout this just stores the switch; runDouble applies it when that layout
    // comes on.
    cbSecIMG.checked = on;
    runSecIMG();
}

void CoverWindowLayout::setDouble(bool on)
{
    if (cbDouble.checked == on)
        return;
    cbDouble.checked = on;
    runDouble();
}

void CoverWindowLayout::setCD(bool on)
{
    if (cbCD.checked == on)
        return;
    cbCD.checked = on;
    runCD();
}

void CoverWindowLayout::setDVD(bool on)
{
    if (cbDVD.checked == on)
        return;
    cbDVD.checked = on;
    runDVD();
}

void CoverWindowLayout::setVHS(bool on)
{
    if (cbVHS.checked == on)
        return;
    cbVHS.checked = on;
    runVHS();
}

void CoverWindowLayout::toggle(CoverControl &box)
{
    // The box is not flipped here: the setter compares with the old value and would do nothing if
    // it had already changed. A control that is none of the six switches is ignored.
    const bool on = !box.checked;
    if (&box == &cbSecFront)
        setSecFront(on);
    else if (&box == &cbSecIMG)
        setSecIMG(on);
    else if (&box == &cbDouble)
        setDouble(on);
    else if (&box == &cbCD)
        setCD(on);
    else if (&box == &cbDVD)
        setDVD(on);
    else if (&box == &cbVHS)
        setVHS(on);
}

// Returns 2 for Back and 1 for the other commands. Double, DVD and VHS run their layout again when
// it is already on, which restores the arrangement; CD then merely asks for a disc outline.
int CoverWindowLayout::command(Command c)
{
    switch (c) {
    case Command::Front:
    case Command::Back:
        setCD(false);
        setDouble(false);
        return c == Command::Front ? 1 : 2;
    case Command::MenuDouble:
        setCD(false);
        setDouble(false);
        [[fallthrough]];
    case Command::Double:
        // The tool bar button applies the layout again when it is already on.
        if (cbDouble.checked)
            runDouble();
        else
            setDouble(true);
        return 1;
    case Command::CD:
        setCD(true);
        // When CD was off, setCD(true) has already raised both counters, so the first rises by 2
        // and the second by 1. When it was on, the first rises by 1 and the second stays.
        ++discOutlineRequests[0];
        return 1;
    case Command::DVD:
        if (cbDVD.checked)
            runDVD();
        else
            setDVD(true);
        return 1;
    case Command::VHS:
        if (cbVHS.checked)
            runVHS();
        else
            setVHS(true);
        return 1;
    }
    return 1;
}

// The order matters. secImg goes before dbl, so that runDouble finds it set and builds the form
// with two pictures at once. Of the layouts that exclude one another a later one displaces an
// earlier: with dbl and cd both true, setCD turns Double off again. A value that is absent leaves
// its switch as it is.
void CoverWindowLayout::applyStoredSwitches(const CoverWindowSwitches &stored)
{
    if (stored.secImg)
        setSecIMG(*stored.secImg);
    if (stored.secFront)
        setSecFront(*stored.secFront);
    if (stored.dbl)
        setDouble(*stored.dbl);
    if (stored.cd)
        setCD(*stored.cd);
    if (stored.dvd)
        setDVD(*stored.dvd);
    if (stored.vhs)
        setVHS(*stored.vhs);
}

void CoverWindowLayout::centreBin(CoverControl &bin, const CoverControl &panel)
{
    // The division rounds down: a 33-pixel bin for a 250-pixel panel at 8 goes to 8 + 217 / 2 =
    // 116. The panel must have its final place and width before this is called.
    setLeft(bin, panel.geometry.left() + (panel.geometry.width() - bin.geometry.width()) / 2);
}

void CoverWindowLayout::finish()
{
    // Follows Panel2, so finish() belongs after the last move: with Panel2 at 298 the width
    // becomes 290, at 360 it becomes 352.
    statusPanelWidths[1] = Panel2.geometry.left() - 8;
    ++focusRequests;
    recognitionEnabled = layout() == CoverLayout::FrontBack && !cbSecFront.checked;
}

// Gives the run methods a common starting point for the front panel. Switches, visibility, the
// places of the bins and the texts of the back side are not touched, so the caller has to set them
// afterwards.
void CoverWindowLayout::reset()
{
    bFront.caption = QStringLiteral("&Vorderseite");
    setLeft(Panel2, 294);
    setWidth(Panel2, kBackPanelDesignWidth);
    setLeft(cbSecIMG, cbSecFront.geometry.left() - 2);
    Panel1.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Vorderseite");
    sbTrash1.hint = QStringLiteral("Ab in den Müll mit der Vorderseite");
    setLeft(Panel1, 8);
    setWidth(Panel1, 250);
}

// Also the way back to the normal arrangement: the run methods of Double, CD, DVD and VHS call it
// when their switch goes off. cbSecFront keeps its state while another layout is on, so a second
// front chosen earlier returns here.
void CoverWindowLayout::runSecFront()
{
    if (cbSecFront.checked) {
        bBack.caption = QStringLiteral("&2. Vorderseite");
        Panel2.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die 2. Vorderseite");
        sbTrash2.hint = QStringLiteral("Ab in den Müll mit der 2. Vorderseite");
        setLeft(Panel2, 360);
        setWidth(Panel2, Panel1.geometry.width());
    } else {
        bBack.caption = QStringLiteral("&Rückseite");
        Panel1.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Vorderseite");
        sbTrash1.hint = QStringLiteral("Ab in den Müll mit der Vorderseite");
        Panel2.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Rückseite");
        sbTrash2.hint = QStringLiteral("Ab in den Müll mit der Rückseite");
        setLeft(Panel2, 298);
        setWidth(Panel2, kBackPanelDesignWidth);
    }
    setLeft(bBack, Panel2.geometry.left());
    centreBin(sbTrash1, Panel1);
    centreBin(sbTrash2, Panel2);
    finish();
}

void CoverWindowLayout::runSecIMG()
{
    if (!cbDouble.checked)
        return;
    // First sets up one picture across the whole folded sheet; the branch below then overrides
    // this for two pictures.
    sbTrash1.hint = QStringLiteral("Ab in den Müll mit der Doppelseite");
    sbClipbrd2Visible = false;
    sbTrash2.hint = QStringLiteral("Ab in den Müll mit der Rückseite");
    bFront.caption = QStringLiteral("Do&ppelseite");
    setLeft(Panel1, 60);
    setWidth(Panel1, 500);
    bBack.caption = QStringLiteral("&Rückseite");
    if (cbSecIMG.checked) {
        sbClipbrd2Visible = true;
        sbTrash1.hint = QStringLiteral("Ab in den Müll mit der 1. Seite der Doppelseite");
        sbTrash2.hint = QStringLiteral("Ab in den Müll mit der 2. Seite der Doppelseite");
        bFront.caption = QStringLiteral("&1. Seite");
        // Set before Panel2 is placed, whose left edge is derived from it: Panel1 covers 60 to 310
        // and Panel2 starts at 60 + 250 - 4 = 306.
        setWidth(Panel1, 250);
        // The two halves overlap by 4 pixels.
        setLeft(Panel2, Panel1.geometry.left() + Panel1.geometry.width() - 4);
        setWidth(Panel2, Panel1.geometry.width());
        bBack.caption = QStringLiteral("&2. Seite");
    }
    // Shows the second panel and its bin again for two pictures, after runDouble has hidden them.
    Panel2.visible = Image2Visible = sbTrash2.visible = cbSecIMG.checked;
    setLeft(bBack, Panel2.geometry.left());
    bBack.visible = Panel2.visible;
    centreBin(sbTrash1, Panel1);
    centreBin(sbTrash2, Panel2);
    // Repeated from finish(), which is not called when setSecIMG leads here.
    statusPanelWidths[1] = Panel2.geometry.left() - 8;
}

void CoverWindowLayout::runDouble()
{
    const bool on = cbDouble.checked;
    reset();
    cbSecIMG.visible = on;
    if (on) {
        // The other layouts go off before Panel1 is placed, because their run methods move it back
        // to 8 or rewrite its texts.
        setDVD(false);
        setVHS(false);
        if (cbCD.checked) {
            setCD(false);
            cbSecFront.visible = false;
        }
        setLeft(Panel1, 60);
        bFront.caption = QStringLiteral("Do&ppelseite");
        Panel1.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Doppelseite");
        sbTrash1.hint = QStringLiteral("Ab in den Müll mit der Doppelseite");
    }
    // Must come before runSecIMG, which turns the second panel on again when the sheet has two
    // pictures.
    cbSecFront.visible = Image2Visible = Panel2.visible = sbTrash2.visible = sbClipbrd2Visible = bBack.visible = !on;
    setLeft(bFront, Panel1.geometry.left());
    centreBin(sbTrash1, Panel1);
    if (on)
        runSecIMG();
    else
        runSecFront();
    finish();
}

void CoverWindowLayout::runCD()
{
    // CD keeps both panels in use, one for each disc, and does not call reset() itself.
    const bool on = cbCD.checked;
    Panel1.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Vorderseite");
    sbTrash1.hint = QStringLiteral("Ab in den Müll mit der Vorderseite");
    Panel2.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die Rückseite");
    sbTrash2.hint = QStringLiteral("Ab in den Müll mit der Rückseite");
    cbSecFront.visible = !on;
    Image3Visible = Image4Visible = on;
    bFront.caption = QStringLiteral("&Vorderseite");
    bBack.caption = QStringLiteral("&Rückseite");
    setWidth(Panel1, 250);
    setLeft(bFront, 8);
    if (on) {
        setDVD(false);
        setVHS(false);
        if (cbDouble.checked) {
            setDouble(false);
            cbSecFront.visible = false;
        }
        // Texts and places are set after the other layouts are off, since their run methods write
        // the normal captions and move Panel2 back.
        Panel1.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die 1. CD");
        sbTrash1.hint = QStringLiteral("Ab in den Müll mit der 1. CD");
        Panel2.hint = QStringLiteral("Doppelklick zum öffnen der Dateiliste für die 2. CD");
        sbTrash2.hint = QStringLiteral("Ab in den Müll mit der 2. CD");
        bFront.caption = QStringLiteral("CD &1");
        bBack.caption = QStringLiteral("CD &2");
        setLeft(Panel2, 360);
        Panel2.geometry.setHeight(Panel1.geometry.height());
        setWidth(Panel2, 250);
        setWidth(Panel1, 250);
        ++discOutlineRequests[0];
        ++discOutlineRequests[1];
    } else {
        runSecFront();
    }
    setLeft(bBack, Panel2.geometry.left());
    centreBin(sbTrash2, Panel2);
    finish();
}

// Shared by DVD and VHS, which differ in width and texts. self tells which of the two is running,
// so that the other one is switched off.
void CoverWindowLayout::runDiscLayout(bool on, CoverControl &self, int width, const QString &caption,
                                      const QString &panelHint, const QString &binHint)
{
    reset();
    if (on) {
        setDouble(false);
        // Must happen before autoFormat is set below. Going from VHS to DVD, setVHS(false) passes
        // through this method with on false and sets autoFormat to true; the outer call then
        // replaces that with false.
        if (&self == &cbDVD)
            setVHS(false);
        else
            setDVD(false);
        if (cbCD.checked) {
            setCD(false);
            cbSecFront.visible = false;
        }
        setWidth(Panel1, width);
        // Centred within kCoverOuterWidth, so the DVD panel, 20 pixels wider, starts 10 pixels
        // further left than the VHS one.
        setLeft(Panel1, (kCoverOuterWidth - width) / 2);
        bFront.caption = caption;
        Panel1.hint = panelHint;
        sbTrash1.hint = binHint;
    }
    // Shape says nothing about a DVD or VHS cover; the stored setting is left alone.
    m_session.autoFormat = !on;
    cbSecFront.visible = Image2Visible = Panel2.visible = sbTrash2.visible = sbClipbrd2Visible = bBack.visible = !on;
    setLeft(bFront, Panel1.geometry.left());
    centreBin(sbTrash1, Panel1);
    if (!on)
        runSecFront();
    finish();
}

void CoverWindowLayout::runDVD()
{
    runDiscLayout(cbDVD.checked, cbDVD, 410, QStringLiteral("D&VD"),
                  QStringLiteral("Doppelklick zum öffnen der Dateiliste für die DVD"),
                  QStringLiteral("Ab in den Müll mit der DVD"));
}

void CoverWindowLayout::runVHS()
{
    runDiscLayout(cbVHS.checked, cbVHS, 390, QStringLiteral("&VHS"),
                  QStringLiteral("Doppelklick zum öffnen der Dateiliste für die VHS"),
                  QStringLiteral("Ab in den Müll mit der VHS"));
}

} // namespace lum
