#include "viewer/lmGlobal.h"

#include <cmath>
#include <exception>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

#include "common/messages.h"
#include "common/strings.h"
#include "platform/fileread.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/winpath.h"

namespace lum {

ViewerConfig Config;

namespace {

QString startSoundPath()
{
    const QString folder = systemSoundFolder();
    if (folder.isEmpty())
        return {};
    const QString path = resolveCaseInsensitive(folder + QStringLiteral("media/start.wav"));
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

bool loadViewerConfig(ViewerConfig &config, const QString &programFolder, const ProjectFileRead &file,
                      QSize screen, double ppi)
{
    config = ViewerConfig();
    config.ScreenFactor = screenFactorFor(ppi);

    if (!screenLargeEnough(screen)) {
        viewerError(screenTooSmallText());
        return false;
    }

    try {
        config.ViewerFolder = withTrailingSlash(programFolder);
        config.StartSound = startSoundPath();
    } catch (const std::exception &) {
        viewerError(configReadErrorText());
        return false;
    }

    switch (file.status) {
    case ProjectFileStatus::Ok:
        static_cast<ProjectConfig &>(config) = file.config;
        config.Title = config.Label.isEmpty() ? QStringLiteral("Lumerando") : config.Label;
        return true;
    case ProjectFileStatus::NotFound:
        viewerError(configNotFoundText());
        return false;
    case ProjectFileStatus::Unreadable:
        break;
    }
    viewerError(configReadErrorText());
    return false;
}

bool loadViewerConfig(ViewerConfig &config, const QString &programFolder, QSize screen, double ppi)
{
    // The screen is checked before the file is looked at; reading a file that is not needed
    // costs nothing that matters.
    return loadViewerConfig(config, programFolder, readProjectFile(configPathIn(programFolder)), screen, ppi);
}

std::shared_future<ProjectFileRead> readConfigWhenAsked(const QString &programFolder)
{
    return std::async(std::launch::deferred, [programFolder] {
               return readProjectFile(configPathIn(programFolder));
           }).share();
}

QString viewerFile(const ViewerConfig &config, const QString &storedPath)
{
    return resolveWindowsPath(config.ViewerFolder, removeLeadingBackslash(storedPath));
}

QIcon programIcon(const ViewerConfig &config, const QIcon &current)
{
    if (config.Icon.isEmpty())
        return current;
    const FileRead file = readRegularFile(viewerFile(config, config.Icon), kMaxIconFileBytes);
    if (!file.ok())
        return current;

    // An icon file holds several sizes; keep them all so each place picks its own. Sizes
    // beyond any icon's are not decoded at all: a small file can claim a huge picture.
    QBuffer buffer;
    buffer.setData(file.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QIcon icon;
    for (int n = 0; n < kMaxIconImages; ++n) {
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= kMaxIconSide && size.height() <= kMaxIconSide) {
            const QImage image = reader.read();
            if (image.isNull())
                break;
            icon.addPixmap(QPixmap::fromImage(image));
        }
        if (!reader.jumpToNextImage())
            break;
    }
    return icon.isNull() ? current : icon;
}

void playStartSound(const ViewerConfig &config)
{
    if (!config.StartSound.isEmpty())
        playSoundAsync(config.StartSound);
}

int scaledGap(const ViewerConfig &config, int n)
{
    return scaledGap(n, config.ScreenFactor);
}

} // namespace lum
