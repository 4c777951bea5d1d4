#include "viewer/afterstart.h"

#include <cstdio>
#include <functional>
#include <utility>

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QTimer>
#include <QWidget>

#include "common/disclayout.h"
#include "platform/earlystart.h"
#include "platform/resident.h"
#include "platform/uilanguage.h"
#include "viewer/driveicon.h"
#include "viewer/starttrace.h"

namespace lum {

namespace {

// Calls then once, after the first paint of widget has been handed to the window system.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> then)
        : QObject(widget), m_then(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_then) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::exchange(m_then, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void afterFirstPaint(QWidget *widget, std::function<void()> then)
{
    new FirstPaintWatch(widget, std::move(then));
}

AfterStart::AfterStart(QWidget *pictureArea, QString programFolder)
    : m_folder(std::move(programFolder))
{
    if (pictureArea)
        afterFirstPaint(pictureArea, [this] { start(); });
    else
        QTimer::singleShot(0, QCoreApplication::instance(), [this] { start(); });
}

AfterStart::~AfterStart()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void AfterStart::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread(&AfterStart::run, this);
}

void AfterStart::run()
{
    lowerThreadPriority();
    QByteArray texts = readQtGermanTexts(programFolder() + QLatin1Char('/') + viewerRuntimeFolderName());
    QMetaObject::invokeMethod(QCoreApplication::instance(),
                              [texts = std::move(texts)]() mutable { installQtGermanTexts(std::move(texts)); },
                              Qt::QueuedConnection);
    traceStart("German Qt texts read");
    if (m_stop || m_folder.isEmpty())
        return;
    switch (driveKindOf(m_folder)) {
    case DriveKind::Fixed:
    case DriveKind::RamDisk:
        return;
    case DriveKind::Unknown:
    case DriveKind::Removable:
    case DriveKind::Remote:
    case DriveKind::CdRom:
        break;
    }

    // Qt loads picture plugins when a reader first asks for one; from a medium that is gone
    // by then they would be missing, so they are loaded now, while it is there.
    QImageReader::supportedImageFormats();
    const QDir plugins(m_folder + QStringLiteral("/plugins/imageformats"));
    for (const QString &name : plugins.entryList({QStringLiteral("*.so")}, QDir::Files))
        dlopen(QFile::encodeName(plugins.filePath(name)).constData(), RTLD_NOW | RTLD_LOCAL);

    const qint64 before = residentSetBytes();
    const ResidentResult r = makeResident(m_folder, &m_stop);
    if (qEnvironmentVariableIsSet("LUMERANDO_TRACE_START")) {
        std::fprintf(stderr, "resident: %d mappings, %.1f MiB, %s; resident set %.1f -> %.1f MiB\n", r.mappings,
                     double(r.bytes) / 1048576.0, r.complete ? "complete" : "incomplete", double(before) / 1048576.0,
                     double(residentSetBytes()) / 1048576.0);
    }
    traceStart("medium no longer needed");
}

} // namespace lum
