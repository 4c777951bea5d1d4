#pragma once

#include <QIcon>
#include <QImage>

namespace lum {

// The viewer's images, drawn at run time so that they stay sharp at any pixel ratio.
enum class ViewerIcon {
    // toolbar, 24 pixels
    OpenSeries, OpenOther, First, Previous, Next, Last, Stop, Start, History, Homepage, EMail,
    Details, Info, Quit,
    // title bar, 12 pixels
    Clock, ProgramInfo, Cross,
    // status field and series menu, 16 pixels
    DriveFloppy, DriveHardDisk, DriveNetwork, DriveCd, StatusSlideshow, StatusDetails, StatusError,
    Monitor, SeriesPicture,
    // the open dialog's view buttons, 16 pixels: each a small picture of its view
    ViewLargeIcons, ViewSmallIcons, ViewList, ViewDetails,
};

// An icon with normal, disabled and hot (hovered) images at 1x and 2x.
QIcon viewerIcon(ViewerIcon kind, int size);

// The symbol shown in place of a picture that cannot be shown.
QImage noPictureSymbol(int size, double devicePixelRatio);

} // namespace lum
