#include "platform/earlystart.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

#include <QFile>
#include <QThread>

namespace lum {

namespace {

// The libraries below are loaded with the GUI library anyway; they are only looked up,
// never loaded here (RTLD_NOLOAD), so that no program start pays for them twice.
void *loadedLibrary(const char *name)
{
    return dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
}

// The few parts of the X client library's interface used here, as its protocol fixes them.
struct XcbScreen {
    uint32_t root;
    uint32_t defaultColormap;
    uint32_t whitePixel;
    uint32_t blackPixel;
    uint32_t currentInputMasks;
    uint16_t widthInPixels;
    uint16_t heightInPixels;
};
struct XcbScreenIterator {
    XcbScreen *data;
    int rem;
    int index;
};

bool platformMayBeXcb()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return false;
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace

namespace {

// The file mapped at address, from /proc/self/maps; empty when none is. Read with plain
// system calls: this runs before the application object exists, also on workers.
QString mappedFileAt(uintptr_t address)
{
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return {};
    QString result;
    char *line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, maps)) > 0) {
        unsigned long long start = 0, end = 0;
        int pathAt = 0;
        // start-end perms offset dev inode path
        if (std::sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &start, &end, &pathAt) < 2 || pathAt <= 0)
            continue;
        if (address < start || address >= end)
            continue;
        QByteArray path(line + pathAt, length - pathAt);
        if (path.endsWith('\n'))
            path.chop(1);
        if (path.startsWith('/')) {
            // The kernel writes a newline in a name as \012 and marks a replaced file.
            path.replace("\\012", "\n");
            if (path.endsWith(" (deleted)"))
                path.chop(10);
            result = QFile::decodeName(path);
        }
        break;
    }
    std::free(line);
    std::fclose(maps);
    return result;
}

QString linkTarget(const char *link)
{
    char buffer[4096];
    const ssize_t n = readlink(link, buffer, sizeof buffer);
    return n > 0 && size_t(n) < sizeof buffer ? QFile::decodeName(QByteArray(buffer, n)) : QString();
}

} // namespace

void claimMainThreadForQt()
{
    // The first call on a thread registers it with Qt, and the first thread so registered
    // is the main thread.
    QThread::currentThread();
}

QString programFile()
{
    static const QString file = [] {
        QString path = mappedFileAt(reinterpret_cast<uintptr_t>(&programFile));
        if (path.isEmpty())
            path = linkTarget("/proc/self/exe");
        return path;
    }();
    return file;
}

QString programFolder()
{
    const QString file = programFile();
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : file.left(slash);
}

EarlyScreen::EarlyScreen()
{
    if (!platformMayBeXcb())
        return;
    m_library = loadedLibrary("libxcb.so.1");
    if (!m_library)
        return;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using GetSetup = const void *(*)(void *);
    using RootsIterator = XcbScreenIterator (*)(const void *);
    using Next = void (*)(XcbScreenIterator *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(dlsym(m_library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(m_library, "xcb_connection_has_error"));
    const auto getSetup = reinterpret_cast<GetSetup>(dlsym(m_library, "xcb_get_setup"));
    const auto roots = reinterpret_cast<RootsIterator>(dlsym(m_library, "xcb_setup_roots_iterator"));
    const auto next = reinterpret_cast<Next>(dlsym(m_library, "xcb_screen_next"));
    m_disconnect = reinterpret_cast<Disconnect>(dlsym(m_library, "xcb_disconnect"));
    if (!connect || !hasError || !getSetup || !roots || !next || !m_disconnect)
        return;
    int screenNumber = 0;
    // Also a failed connection is an object that xcb_disconnect frees.
    m_connection = connect(nullptr, &screenNumber);
    if (!m_connection || hasError(m_connection))
        return;
    const void *setup = getSetup(m_connection);
    if (!setup)
        return;
    XcbScreenIterator it = roots(setup);
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        next(&it);
    if (it.rem > 0 && it.data)
        m_size = QSize(it.data->widthInPixels, it.data->heightInPixels);
}

EarlyScreen::~EarlyScreen()
{
    if (m_connection && m_disconnect)
        m_disconnect(m_connection);
    if (m_library)
        dlclose(m_library);
}

void warmUpFontConfiguration()
{
    void *fc = loadedLibrary("libfontconfig.so.1");
    if (!fc)
        return;
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(fc, "FcInit")))
        init();
    dlclose(fc);
}

} // namespace lum
