/*
 * Turns the millimetre figures of a PrintInput into drawing calls on a CoverCanvas. printInputFrom
 * fills the figures from the settings and the window's sub-switches, the caller adds the pictures,
 * and renderCoverPage derives one PrintScale from the canvas and passes it with the input to the
 * routine for the page. No state is kept between calls. coverPictureCount repeats the drawing
 * conditions without drawing, so the two have to change together.
 */
#include "cover/coverprint.h"

#include "cover/covercanvas.h"
#include "cover/coverlayout.h"
#include "cover/coversettings.h"

namespace lum {

namespace {

// True as soon as a slot picture, a path or an image is set. No file is opened here, so a picture
// that later fails to decode still counts as present.
bool has(const CoverPicture &p)
{
    return !p.isNull();
}

// An empty slot prints nothing here, not even its frame, whereas the double page and the cases
// fall back to the outline.
void printFrontBack(CoverCanvas &canvas, const PrintScale &scale, const PrintInput &in, bool test)
{
    const PrintRect front = scale.label(in.frontLeft, in.frontTop, in.frontSize, in.frontSize);
    if (test) {
        canvas.outline(front);
    } else if (has(in.front)) {
        canvas.stretchPicture(front, in.front);
        canvas.setBrushClear();
        if (in.frameFront)
            canvas.outline(front);
    }

    // The second front has its own position but takes the front's size. frameBack still decides
    // whether it gets a frame.
    const PrintRect back = in.secondFront
        ? scale.label(in.secondFrontLeft, in.secondFrontTop, in.frontSize, in.frontSize)
        : scale.label(in.backLeft, in.backTop, in.backWidth, in.backHeight);
    if (test) {
        canvas.outline(back);
    } else if (has(in.back)) {
        canvas.stretchPicture(back, in.back);
        canvas.setBrushClear();
        if (in.frameBack)
            canvas.outline(back);
    }

    // The two spine folds of the back insert.
    const bool folds = !in.secondFront
        && ((!test && has(in.back) && in.foldBack && in.frameBack) || (test && in.foldBack));
    if (folds) {
        // If the fold distance comes to d = 80 dots, the lines stand at left + 79 and right - 79,
        // each drawn from top - 1 to bottom + 1.
        const int d = scale.dotsX(in.backFold);
        canvas.line({back.left + d - 1, back.top - 1}, {back.left + d - 1, back.bottom + 1});
        canvas.line({back.right - d + 1, back.top - 1}, {back.right - d + 1, back.bottom + 1});
    }
}

void printDouble(CoverCanvas &canvas, const PrintScale &scale, const PrintInput &in, bool test)
{
    PrintRect r = scale.label(in.doubleLeft, in.doubleTop, in.doubleWidth, in.doubleHeight);
    const int half = scale.dotsX(in.doubleWidth.half());
    // r is narrowed and moved below, so the page's left edge is kept for the fold line. With
    // pageLeft 100 and half 1000 the fold lies at 1099, whichever pictures were drawn.
    const int pageLeft = r.left;
    if (test || !has(in.front)) {
        canvas.outline(r);
    } else {
        if (in.frameDouble)
            canvas.outline(r);
        if (in.twoPictures)
            r.right = r.left + half;
        r = r.shrunk();
        canvas.stretchPicture(r, in.front);
        // The back picture starts at the right edge of the front one and is half - 1 dots wide.
        // With an empty back the right half stays blank; with an empty front the branch above has
        // drawn only the outline, and a back picture is not printed.
        if (in.twoPictures && has(in.back)) {
            r.left = r.right;
            r.right = r.left + half - 1;
            canvas.stretchPicture(r, in.back);
        }
    }
    if (in.foldDouble)
        canvas.line({pageLeft + half - 1, r.top - 1}, {pageLeft + half - 1, r.bottom + 1});
}

void printCdLabels(CoverCanvas &canvas, const PrintScale &scale, const PrintInput &in, bool test)
{
    const PrintRect cd1 = scale.label(in.cdLeft, in.cdTop, in.cdSize, in.cdSize);
    if (test)
        canvas.ellipse(cd1);
    else if (has(in.front))
        canvas.stretchPicture(cd1, in.front);
    const PrintRect cd2 = scale.label(in.cd2Left, in.cd2Top, in.cdSize, in.cdSize);
    if (test)
        canvas.ellipse(cd2);
    else if (has(in.back))
        canvas.stretchPicture(cd2, in.back);
}

// A test print or a missing picture gives the outline whatever frame says. Otherwise the frame
// goes on the full rectangle and the picture into the shrunk one.
void printCase(CoverCanvas &canvas, const CoverPicture &picture, bool frame, PrintRect r, bool test)
{
    if (test || !has(picture)) {
        canvas.outline(r);
        return;
    }
    if (frame)
        canvas.outline(r);
    canvas.stretchPicture(r.shrunk(), picture);
}

} // namespace

PrintInput printInputFrom(const CoverSettings &s, bool windowSecFront, bool windowSecImg)
{
    const auto mm = [](const SpinValue &v) { return Millimetre(v.value()); };
    PrintInput in;
    in.frontLeft = mm(s.spLeft);
    in.frontTop = mm(s.spTop);
    in.backLeft = mm(s.spLeft2);
    in.backTop = mm(s.spTop2);
    in.secondFrontLeft = mm(s.spLeft2front);
    in.secondFrontTop = mm(s.spTop2Front);
    in.frontSize = mm(s.spMV);
    in.backWidth = mm(s.spMRB);
    in.backHeight = mm(s.spMRH);
    in.backFold = mm(s.spMKB);
    in.frameFront = s.cbUFront;
    in.frameBack = s.cbUBack;
    in.foldBack = s.cbKnickTrennVR;
    in.secondFront = windowSecFront || s.cbSecFront;
    in.doubleLeft = mm(s.spDleft);
    in.doubleTop = mm(s.spDTop);
    in.doubleWidth = mm(s.spMDB);
    in.doubleHeight = mm(s.spMDH);
    in.frameDouble = s.cbUDouble;
    in.foldDouble = s.cbKnickTrennD;
    // Unlike the second front, this follows the window's switch alone; the settings' cbSecImg is
    // not consulted.
    in.twoPictures = windowSecImg;
    in.cdLeft = mm(s.spCDLeft);
    in.cdTop = mm(s.spCDTop);
    in.cd2Left = mm(s.spCDLeft2);
    in.cd2Top = mm(s.spCDTop2);
    in.cdSize = mm(s.spMCD);
    in.dvdLeft = mm(s.spDVDLeft);
    in.dvdTop = mm(s.spDVDTop);
    in.dvdWidth = mm(s.spMDVDB);
    in.dvdHeight = mm(s.spMDVDH);
    in.frameDvd = s.cbUDVD;
    in.vhsLeft = mm(s.spVHSLeft);
    in.vhsTop = mm(s.spVHSTop);
    in.vhsWidth = mm(s.spMVHSB);
    in.vhsHeight = mm(s.spMVHSH);
    in.frameVhs = s.cbUVHS;
    return in;
}

CoverPage coverPageFor(CoverLayout layout)
{
    switch (layout) {
    case CoverLayout::FrontBack: return CoverPage::FrontBack;
    case CoverLayout::Double: return CoverPage::Double;
    case CoverLayout::CD: return CoverPage::CdLabels;
    case CoverLayout::DVD: return CoverPage::Dvd;
    case CoverLayout::VHS: return CoverPage::Vhs;
    }
    // Reached only for a value outside the enumeration, since each enumerator returns above.
    return CoverPage::FrontBack;
}

QString coverJobTitle(CoverPage page, bool test)
{
    const QString prefix = test ? QStringLiteral("Testausdruck") : QStringLiteral("Ausdruck");
    switch (page) {
    case CoverPage::FrontBack: return prefix + QStringLiteral(" Vorder-Rückseite von Etuidruck");
    case CoverPage::Double: return prefix + QStringLiteral(" Doppelseite von Etuidruck");
    case CoverPage::CdLabels: return prefix + QStringLiteral(" CD Labels von Etuidruck");
    case CoverPage::Dvd: return prefix + QStringLiteral(" DVD von Etuidruck");
    case CoverPage::Vhs: return prefix + QStringLiteral(" VHS von Etuidruck");
    }
    return prefix;
}

// With the default figures the double page needs 30 + 241 = 271 mm across and the DVD cover 10 +
// 273 = 283 mm: too wide for A4 upright (210 mm), but within its 297 mm side.
QPageLayout::Orientation coverOrientation(CoverPage page)
{
    switch (page) {
    case CoverPage::FrontBack:
    case CoverPage::CdLabels:
        return QPageLayout::Portrait;
    case CoverPage::Double:
    case CoverPage::Dvd:
    case CoverPage::Vhs:
        return QPageLayout::Landscape;
    }
    return QPageLayout::Portrait;
}

// The scale comes from the canvas that is drawn on, so the same millimetre input suits devices of
// different resolution.
void renderCoverPage(CoverPage page, bool test, const PrintInput &input, CoverCanvas &canvas)
{
    const PrintScale scale(canvas.figures());
    switch (page) {
    case CoverPage::FrontBack:
        printFrontBack(canvas, scale, input, test);
        break;
    case CoverPage::Double:
        printDouble(canvas, scale, input, test);
        break;
    case CoverPage::CdLabels:
        printCdLabels(canvas, scale, input, test);
        break;
    case CoverPage::Dvd:
        printCase(canvas, input.front, input.frameDvd,
                  scale.label(input.dvdLeft, input.dvdTop, input.dvdWidth, input.dvdHeight), test);
        break;
    case CoverPage::Vhs:
        printCase(canvas, input.front, input.frameVhs,
                  scale.label(input.vhsLeft, input.vhsTop, input.vhsWidth, input.vhsHeight), test);
        break;
    }
}

int coverPictureCount(CoverPage page, bool test, const PrintInput &in)
{
    if (test)
        return 0;
    switch (page) {
    case CoverPage::FrontBack:
    case CoverPage::CdLabels:
        return int(has(in.front)) + int(has(in.back));
    case CoverPage::Double:
        // Mirrors printDouble: no front means no picture at all, and the back counts only with the
        // two-pictures switch on.
        return has(in.front) ? 1 + int(in.twoPictures && has(in.back)) : 0;
    case CoverPage::Dvd:
    case CoverPage::Vhs:
        return int(has(in.front));
    }
    return 0;
}

} // namespace lum
