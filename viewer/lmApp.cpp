#include "viewer/lmApp.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScreen>

#include "common/disclayout.h"
#include "platform/backingstore.h"
#include "platform/earlystart.h"
#include "platform/screen.h"
#include "platform/uilanguage.h"
#include "viewer/afterstart.h"
#include "viewer/dialogs.h"
#include "viewer/firstpicture.h"
#include "viewer/lmGlobal.h"
#include "viewer/lmMain.h"
#include "viewer/starttrace.h"
#include "viewer/viewerapp.h"

namespace lum {

namespace {

// Longer than a screen-sized photo takes to decode, short enough not to be noticed when a
// big one keeps the picture area black for a moment.
constexpr std::chrono::milliseconds kWindowWaitsForFirstPicture{40};

int runWindows(QApplication &app, FirstPicture *first)
{
    // The main window releases first once its first picture has arrived: what it did not
    // take would only take up memory from then on.
    TfrmMain frmMain(Config, nullptr, first);
    // The window's pixel buffer is made ready while the rest of the start goes on.
    const BackingStoreWarmUp warmUp(&frmMain);
    QWidget *pictureArea = frmMain.findChild<QWidget *>(QStringLiteral("imBild"));
    AfterStart afterStart(pictureArea, programFolder());
    traceStart("main window created");
    // The windows made here are children of the main window and live as long as it does;
    // the start logo, when configured, is shown and closed before the main window appears.
    // Without it they stay hidden until asked for, and are made after the first picture.
    const auto startWindows = [&frmMain] {
        createStartWindows(&frmMain, Config);
        traceStart("start windows created");
    };
    if (startLogoMayShow(Config))
        startWindows();
    else
        afterFirstPaint(pictureArea, startWindows);
    // A first picture that is nearly decoded is worth a short wait: the window then comes
    // with it in one paint, not with a black picture area first.
    if (frmMain.firstPicturePending() && first->waitUntilDone(kWindowWaitsForFirstPicture)) {
        QCoreApplication::sendPostedEvents(&frmMain, QEvent::MetaCall);
        traceStart("first picture waited for");
    }
    frmMain.showFullScreen();
    traceStart("main window shown");
    const int code = app.exec();
    traceStart("event loop ended");
    // The viewer saves nothing and its windows are gone: taking the application apart would
    // only keep the process, and with it the medium, busy a while longer.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

int runViewer(int argc, char **argv)
{
    traceStart("entry");
    claimMainThreadForQt();
    // Connecting to the window system takes as long as reading the font configuration or
    // decoding a photo; none of them needs the others, so they run side by side. The loader
    // below still decides, as before, whether any window is made.
    std::thread fonts(warmUpFontConfiguration);
    // Lumerando.dat is read once: by the worker as its first step, while the application
    // object is made, or by the loader when the worker had nothing to do. The worker lists
    // the first series while the screen's size is asked for.
    const QString earlyFolder = programFolder();
    const std::shared_future<ProjectFileRead> configFile = readConfigWhenAsked(earlyFolder);
    auto first = std::make_unique<FirstPicture>(earlyFolder, configFile, std::nullopt);
    auto earlyScreen = std::make_unique<EarlyScreen>();
    const QSize screenGuess = earlyScreen->size();
    first->setAreaGuess(screenGuess.isEmpty() ? QSize() : TfrmMain::startPictureArea(screenGuess, 1.0));

    // Started through the dynamic loader, Qt looks for its qt.conf beside the loader; the
    // plugins of a viewer folder made for discs are then found only this way.
    if (const QString plugins = programFolder() + QLatin1Char('/') + viewerRuntimeFolderName() + QStringLiteral("/plugins");
        QFileInfo(plugins).isDir())
        QCoreApplication::addLibraryPath(plugins);
    ViewerApplication app(argc, argv);
    // The name only, not the display name: Qt would append a display name to every caption.
    QApplication::setApplicationName(QStringLiteral("Lumerando"));
    // The desktop entry's id, where the suite is installed: task bars show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.varenta.Lumerando"));
    useGermanLocale();
    earlyScreen.reset();
    traceStart("application object");
    // The font database is filled on first use; its functions are thread-safe, so it is
    // filled here while the main window builds its controls instead of at its first text.
    std::thread fontDatabase([] { QFontDatabase::families(); });

    int code = 1;
    // The folder of the program file itself, also when it was started through the dynamic
    // loader; the worker read Lumerando.dat from there.
    const QString folder = earlyFolder;
    const ProjectFileRead file = configFile.get();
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
