#pragma once

#include <QPageLayout>
#include <QString>

#include "cover/coverpicture.h"
#include "cover/printunits.h"

namespace lum {

class CoverCanvas;
struct CoverSettings;
enum class CoverLayout;

// The five kinds of printed page, one per layout.
enum class CoverPage { FrontBack, Double, CdLabels, Dvd, Vhs };

// Everything a page is printed from: the settings of the dialog instance that prints, the
// main window's switches and its two slots. Plain values, read once at the start of a job.
struct PrintInput {
    // front and back (and the second front in the back's place)
    Millimetre frontLeft{50}, frontTop{10};
    Millimetre backLeft{36}, backTop{130};
    Millimetre secondFrontLeft{50}, secondFrontTop{130};
    Millimetre frontSize{120};                 // square front, also the second front
    Millimetre backWidth{152}, backHeight{118};
    Millimetre backFold{7};                    // each back fold from the back's side edge
    bool frameFront = true, frameBack = true;
    bool foldBack = true;
    bool secondFront = false;                  // the main window's or the dialog's switch

    // double page
    Millimetre doubleLeft{30}, doubleTop{30};
    Millimetre doubleWidth{241}, doubleHeight{120};
    bool frameDouble = true, foldDouble = true;
    bool twoPictures = false;                  // the main window's two-pictures switch

    // CD labels
    Millimetre cdLeft{50}, cdTop{12}, cd2Left{50}, cd2Top{160};
    Millimetre cdSize{117};

    // DVD and VHS covers
    Millimetre dvdLeft{10}, dvdTop{10}, dvdWidth{273}, dvdHeight{184};
    bool frameDvd = true;
    Millimetre vhsLeft{10}, vhsTop{10}, vhsWidth{265}, vhsHeight{191};
    bool frameVhs = true;

    CoverPicture front;   // front slot (Image1)
    CoverPicture back;    // back slot (Image2)
};

// The figures of a settings instance (the one that prints) with the main window's two
// sub-switches; the pictures are left empty for the caller. The second front is on when
// either the window's or the settings' switch is.
PrintInput printInputFrom(const CoverSettings &settings, bool windowSecFront, bool windowSecImg);

// The page the print command prints for a layout.
CoverPage coverPageFor(CoverLayout layout);

// "Ausdruck" or "Testausdruck" followed by the page's suffix.
QString coverJobTitle(CoverPage page, bool test);
QPageLayout::Orientation coverOrientation(CoverPage page);

// Draws one page: the pictures (or, in a test print, only the outlines of the labels) at
// their millimetre places, with frames and fold lines. The one render function for every
// device: the printer, a PDF file and a test's recording canvas all come through here.
void renderCoverPage(CoverPage page, bool test, const PrintInput &input, CoverCanvas &canvas);

// How many pictures a page will stretch (for progress).
int coverPictureCount(CoverPage page, bool test, const PrintInput &input);

} // namespace lum
