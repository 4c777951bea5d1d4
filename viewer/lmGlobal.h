#pragma once

// Viewer-wide state: the configuration read at start, the loader that fills it, and the
// small helpers every window of the viewer uses.

#include <future>

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>

#include "common/projectfile.h"
#include "platform/screen.h"
#include "viewer/titlebar.h"

namespace lum {

// Filled once by loadViewerConfig, read-only afterwards: the content of Lumerando.dat as
// read (paths in it stay relative, with backslashes; viewerFile() turns them into native
// paths, viewerSeries() turns Images and Miscellaneous into the catalogue), plus what the
// start works out.
struct ViewerConfig : ProjectConfig {
    // The program's own folder, native, always ending with '/' (the separator stands for
    // the Windows backslash).
    QString ViewerFolder;
    // The start sound, or empty when the system folder holds none.
    QString StartSound;
    // Screen pixels per inch / 96; each layout gap is trunc(n * ScreenFactor).
    double ScreenFactor = 1.0;

    QColor TitleBarActive = kTitleBarActive;
    QColor TitleBarInactive = kTitleBarInactive;

    // Label, or "Lumerando" when Label is empty.
    QString Title = QStringLiteral("Lumerando");
};

// The one instance of the running viewer.
extern ViewerConfig Config;

// Reads the configuration for a viewer in programFolder on a screen of the given size and
// pixels per inch. On failure shows exactly one viewer error box (screen too small,
// Lumerando.dat missing, or reading failed) and returns false.
bool loadViewerConfig(ViewerConfig &config, const QString &programFolder, QSize screen, double ppi);
// The same with Lumerando.dat already read (readProjectFile(configPathIn(programFolder))),
// so that the start reads it once for everyone who needs it.
bool loadViewerConfig(ViewerConfig &config, const QString &programFolder, const ProjectFileRead &file,
                      QSize screen, double ppi);

// The configuration file of programFolder, read when first asked for, by whichever thread
// asks first; the others wait for that reading.
std::shared_future<ProjectFileRead> readConfigWhenAsked(const QString &programFolder);

// A path from the configuration file (one leading backslash removed) as a native path
// below the viewer folder, matching names without regard to case as Windows does.
QString viewerFile(const ViewerConfig &config, const QString &storedPath);

// What a disc's program icon may be: a file of at most kMaxIconFileBytes, of which the
// first kMaxIconImages pictures count, each at most kMaxIconSide pixels wide and high.
constexpr qint64 kMaxIconFileBytes = 4 * 1024 * 1024;
constexpr int kMaxIconImages = 64;
constexpr int kMaxIconSide = 1024;

// The program icon to use: the configured Icon when it names a regular file within the
// bounds above that holds at least one loadable picture, otherwise current, unchanged.
QIcon programIcon(const ViewerConfig &config, const QIcon &current);

// Plays the start sound, if there is one; returns at once.
void playStartSound(const ViewerConfig &config);

// trunc(n * ScreenFactor), the rule for every layout gap (scaledGap in platform/screen.h).
int scaledGap(const ViewerConfig &config, int n);

} // namespace lum
