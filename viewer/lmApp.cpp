#include "viewer/lmApp.h"

#include <memory>
#include <thread>

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>

#include "platform/earlystart.h"
#include "platform/screen.h"
#include "viewer/dialogs.h"
#include "viewer/firstpicture.h"
#include "viewer/lmGlobal.h"
#include "viewer/lmMain.h"
#include "viewer/starttrace.h"
#include "viewer/viewerapp.h"

namespace lum {

namespace {

int runWindows(QApplication &app, FirstPicture *first)
{
    TfrmMain frmMain(Config, nullptr, first);
    // What the main window did not take would only take up memory from here on.
    first->release();
    traceStart("main window created");
    // The windows made here are children of the main window and live as long as it does;
    // the start logo, when configured, is shown and closed before the main window appears.
    createStartWindows(&frmMain, Config);
    traceStart("start windows created");
    frmMain.showFullScreen();
    traceStart("main window shown");
    return app.exec();
}

} // namespace

int runViewer(int argc, char **argv)
{
    traceStart("entry");
    // Connecting to the window system takes as long as reading the font configuration or
    // decoding a photo; none of them needs the others, so they run side by side. The loader
    // below still decides, as before, whether any window is made.
    std::thread fonts(warmUpFontConfiguration);
    auto earlyScreen = std::make_unique<EarlyScreen>();
    const QSize screenGuess = earlyScreen->size();
    // Lumerando.dat is read once: by the worker as its first step, while the application
    // object is made, or by the loader when the worker had nothing to do.
    const QString earlyFolder = programFolderBeforeApplication();
    const std::shared_future<ProjectFileRead> configFile = readConfigWhenAsked(earlyFolder);
    auto first = std::make_unique<FirstPicture>(
        earlyFolder, configFile, screenGuess.isEmpty() ? QSize() : TfrmMain::startPictureArea(screenGuess, 1.0));

    ViewerApplication app(argc, argv);
    // The name only, not the display name: Qt would append a display name to every caption.
    QApplication::setApplicationName(QStringLiteral("Lumerando"));
    earlyScreen.reset();
    traceStart("application object");
    // The font database is filled on first use; its functions are thread-safe, so it is
    // filled here while the main window builds its controls instead of at its first text.
    std::thread fontDatabase([] { QFontDatabase::families(); });

    int code = 1;
    const QString folder = QCoreApplication::applicationDirPath();
    const ProjectFileRead file = folder == earlyFolder ? configFile.get() : readProjectFile(configPathIn(folder));
    if (loadViewerConfig(Config, folder, file, screenSize(), screenPixelsPerInch())) {
        traceStart("configuration read");
        const QScreen *screen = QGuiApplication::primaryScreen();
        first->setArea(TfrmMain::startPictureArea(screenSize(), screen ? screen->devicePixelRatio() : 1.0));
        code = runWindows(app, first.get());
    }
    first.reset();
    fonts.join();
    fontDatabase.join();
    return code;
}

} // namespace lum
