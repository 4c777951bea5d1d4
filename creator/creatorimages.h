#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStyle>

namespace lum {

// The wizard's image list: the desktop's icon theme where it has a fitting icon, the style's
// standard icons otherwise.
enum class CreatorImage {
    Project = 0,        // project combo items, first tab
    ImageSeries = 1,    // rows of the image-series list, second tab
    OtherSeries = 2,    // rows of the other-files list, third tab
    Presentation = 3,   // fourth tab
    Internet = 4,       // fifth tab
    Header = 5,         // picture of the header band
};

QIcon creatorImage(CreatorImage image);

// The desktop theme's icon of that name, else the style's standard icon.
QIcon themedIcon(const char *name, QStyle::StandardPixmap fallback);

// The small round sign beside a help line: coloured while the line's controls are in use,
// grey otherwise. Drawn, so that it is sharp at any pixel ratio.
QPixmap helpSign(bool active);

// The pictures of the finishing check list: information, warning, error.
QIcon severityImage(int severity);

} // namespace lum
