#pragma once

// The viewer's dialogs as the main window calls them. Each call returns after the modal
// dialog has closed. The main window turns its title bar inactive before and active after.
// Every dialog runs through runDialog (platform/dialogrunner.h), which tests script.

#include <QRect>
#include <QString>

#include "common/series.h"
#include "platform/dialogrunner.h"
#include "platform/folderview.h"
#include "viewer/slideshow.h"

class QWidget;

namespace lum {

struct ViewerConfig;

// The series open dialog's view mode, kept for the run.
using OpenViewMode = FolderViewStyle;

struct OpenDialogState {
    OpenViewMode viewMode = OpenViewMode::List;
    int rememberedOtherSeries = 0;
};

struct PictureChoice {
    bool accepted = false;
    int series = 0;
    QString fileName;  // name of the selected file, without folder
};

// Creates the windows that live for the whole run, as children of mainWindow, in the order
// of the program start: program information, slideshow start dialog, and, when the
// configuration asks for it, the user information (which reads the information picture and
// text). When that picture was read and the start logo is configured, the logo is shown
// modally before this returns. Returns true when the logo was shown.
bool createStartWindows(QWidget *mainWindow, const ViewerConfig &config);
// True when the start logo may have to be shown: the start windows then come before the main
// window. Otherwise none of them is seen before it is asked for, and they can be made once
// the main window is on screen.
bool startLogoMayShow(const ViewerConfig &config);

// Picture mode: choose a series and the file to start at.
PictureChoice showOpenPictureSeries(QWidget *parent, const SeriesList &pictureSeries, int currentSeries,
                                    const QRect &geometry, OpenDialogState &state);
// Other-file mode: files are opened through the shell while the dialog stays open;
// state.rememberedOtherSeries receives the box index when it closes.
void showOpenOtherFiles(QWidget *parent, const SeriesList &otherSeries, const QRect &geometry,
                        OpenDialogState &state);

// The slideshow start dialog, preset from settings; true on "Starten" with settings updated.
bool showStartDialog(QWidget *parent, SlideshowSettings &settings);

void showProgramInformation(QWidget *parent);
// Does nothing when the configuration has no user information.
void showUserInformation(QWidget *parent);
bool userInformationExists();

} // namespace lum
