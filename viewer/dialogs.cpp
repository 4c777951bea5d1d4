#include "viewer/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>

#include "platform/screen.h"
#include "viewer/lmGlobal.h"
#include "viewer/lmInfo.h"
#include "viewer/lmOeffnen.h"
#include "viewer/lmSplashscreen.h"
#include "viewer/lmStart.h"
#include "viewer/lmUserinfo.h"

namespace lum {

namespace {

struct StartWindows {
    QPointer<TfrmInfo> info;
    QPointer<TfrmStart> start;
    QPointer<TfrmUserinfo> userinfo;
    QPointer<TfrmSplashscreen> splash;
    double factor = 0;  // 0 until the configuration is known
};

StartWindows &windows()
{
    static StartWindows w;
    return w;
}

double factor()
{
    return windows().factor > 0 ? windows().factor : defaultScreenFactor();
}

TfrmStart &startDialog(QWidget *parent)
{
    StartWindows &w = windows();
    if (!w.start)
        w.start = new TfrmStart(parent, factor());
    return *w.start;
}

TfrmInfo &infoWindow(QWidget *parent)
{
    StartWindows &w = windows();
    if (!w.info)
        w.info = new TfrmInfo(parent, factor());
    return *w.info;
}

} // namespace

bool createStartWindows(QWidget *mainWindow, const ViewerConfig &config)
{
    StartWindows &w = windows();
    w.factor = config.ScreenFactor;
    infoWindow(mainWindow);
    startDialog(mainWindow);
    if (!config.InformationShow)
        return false;
    if (!w.userinfo) {
        const QString picture = config.InformationImage.isEmpty() ? QString() : viewerFile(config, config.InformationImage);
        const QString text = config.Textfile.isEmpty() ? QString() : viewerFile(config, config.Textfile);
        // The logo is the picture in its own size, but never larger than the screen.
        const QSize logoArea = config.Splashscreen ? screenSize() - QSize(2, 2) : QSize();
        w.userinfo = new TfrmUserinfo(config.Title, picture, text, mainWindow, w.factor, logoArea);
    }
    if (!w.userinfo->pictureLoaded() || !config.Splashscreen)
        return false;
    if (!w.splash)
        w.splash = new TfrmSplashscreen(w.userinfo->takeLogo(), config.Title, config.splashscreenSeconds(), mainWindow);
    runDialog(*w.splash);
    // Shown once: the window stays for the run, its picture need not.
    w.splash->imBild->clear();
    return true;
}

bool startLogoMayShow(const ViewerConfig &config)
{
    return config.InformationShow && config.Splashscreen;
}

PictureChoice showOpenPictureSeries(QWidget *parent, const SeriesList &pictureSeries, int currentSeries,
                                    const QRect &geometry, OpenDialogState &state)
{
    TfrmOeffnen dialog(OpenMode::Pictures, pictureSeries, currentSeries, state.viewMode, parent, factor());
    dialog.setPlacement(geometry);
    PictureChoice choice;
    choice.accepted = runDialog(dialog) == QDialog::Accepted && !dialog.selectedFileName().isEmpty();
    state.viewMode = dialog.viewMode();
    if (choice.accepted) {
        choice.series = dialog.selectedSeries();
        choice.fileName = dialog.selectedFileName();
    }
    return choice;
}

void showOpenOtherFiles(QWidget *parent, const SeriesList &otherSeries, const QRect &geometry,
                        OpenDialogState &state)
{
    TfrmOeffnen dialog(OpenMode::OtherFiles, otherSeries, state.rememberedOtherSeries, state.viewMode, parent,
                       factor());
    dialog.setPlacement(geometry);
    runDialog(dialog);
    state.viewMode = dialog.viewMode();
    if (dialog.selectedSeries() >= 0)
        state.rememberedOtherSeries = dialog.selectedSeries();
}

bool showStartDialog(QWidget *parent, SlideshowSettings &settings)
{
    TfrmStart &dialog = startDialog(parent);
    dialog.setSettings(settings);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}

void showProgramInformation(QWidget *parent)
{
    runDialog(infoWindow(parent));
}

void showUserInformation(QWidget *)
{
    if (TfrmUserinfo *u = windows().userinfo)
        runDialog(*u);
}

bool userInformationExists()
{
    return !windows().userinfo.isNull();
}

} // namespace lum
