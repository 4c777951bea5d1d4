/*
 * Prepares the creator's shared state and does its file work, with failures reported in message
 * boxes. StartupCheck fills Globals and leaves the project fields empty until a project is picked.
 * Copying, creating and deleting follow one pattern: a busy cursor, the attempt inside a try
 * block, true at once on success, otherwise the error box and false. Callers therefore test the
 * result and need no message of their own.
 */
#include "creator/lmcGlobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "creator/folderbrowser.h"
#include "platform/screen.h"
#include "platform/winpath.h"

namespace lum {

CreatorGlobals Globals;

namespace {

QString fill(const char *text, const QString &value)
{
    return QString::fromUtf8(text).replace(QLatin1String("%s"), value);
}

// A folder as the user reads it in a message: without the trailing separator.
QString shown(const QString &folder)
{
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

// Copies in blocks of 1 MiB (1 << 20 bytes), so memory use does not grow with the file. QSaveFile
// writes to a temporary file and replaces the target only in commit(); an early return drops the
// temporary file and leaves the target alone.
bool copyThroughTemporary(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return false;
    }
    // The viewer program must stay executable in the project.
    out.setPermissions(in.permissions());
    return out.commit();
}

} // namespace

bool StartupCheck(QSize screen, const QString &programFolder, const QString &documentsFolder)
{
    try {
        if (!screenLargeEnough(screen)) {
            creatorError(screenTooSmallText());
            return false;
        }
        Globals.AppFolder = withTrailingSlash(programFolder);
        // AppFolder is set first because the choice of the store and the viewer's path are both
        // derived from it.
        Globals.ProjectsFolder = chooseProjectsFolder(Globals.AppFolder, documentsFolder);
        const QString viewer = viewerProgramPath(Globals.AppFolder);
        if (!QFileInfo(viewer).isFile()) {
            creatorError(fill(R"(Die Systemdatei "%s" ist nicht vorhanden! Installieren Sie Lumerando neu, um das Problem zu beheben.)", viewer));
            return false;
        }
        if (!QFileInfo(Globals.ProjectsFolder).isDir()
            && !createFolder(shown(Globals.ProjectsFolder), Globals.ProjectsFolder))
            return false;
        Globals.FileManagerViewStyle = 4;
        Globals.FileManagerLastFolder.clear();
        Globals.ProjectFolder.clear();
        Globals.ProjectName.clear();
        return true;
    } catch (...) {
        creatorError(QStringLiteral("Beim Initialisieren der Anwendung ist ein Fehler aufgetreten!"));
        return false;
    }
}

bool copyFile(const QString &source, const QString &target, bool askBeforeReplacing)
{
    const QString failure = fill(R"(Beim Kopieren der Datei "%s" ist ein Fehler aufgetreten!)", source);
    try {
        // A "No" returns before the busy cursor is set and skips the error box below.
        if (askBeforeReplacing && QFileInfo::exists(target)
            && !creatorQuestionCareful(fill(R"(Die Datei "%s" ist bereits vorhanden! Soll die Datei jetzt ersetzt werden?)", target)))
            return false;
        setBusyCursor();
        if (copyThroughTemporary(source, target))
            return true;
    } catch (...) {
    }
    creatorError(failure);
    return false;
}

bool createFolder(const QString &displayName, const QString &path)
{
    try {
        setBusyCursor();
        if (QDir().mkpath(path))
            return true;
    } catch (...) {
    }
    creatorError(fill(R"(Der Ordner "%s" konnte nicht erstellt werden!)", displayName));
    return false;
}

bool removeFolder(const QString &displayName, const QString &path)
{
    try {
        setBusyCursor();
        // rmdir removes only an empty folder, so a folder with contents is kept and reported as a
        // failure.
        if (QDir().rmdir(path))
            return true;
    } catch (...) {
    }
    creatorError(fill(R"(Der Ordner "%s" konnte nicht gelöscht werden! Bitte überprüfen Sie, ob der Ordner eventuell noch Objekte enthält.)", displayName));
    return false;
}

bool deleteFile(const QString &displayName, const QString &path)
{
    try {
        setBusyCursor();
        if (QFile::remove(path))
            return true;
    } catch (...) {
    }
    creatorError(fill(R"(Die Datei "%s" konnte nicht gelöscht werden!)", displayName));
    return false;
}

QString removeProjectFolder(const QString &path)
{
    // The overload with two arguments does the work; this one supplies the open project's folder.
    return removeProjectFolder(path, Globals.ProjectFolder);
}

bool browseForFolder(const QString &title, const QString &rootFolder, QString &startFolder)
{
    // A start folder that does not exist is cleared, and it stays cleared if the user then
    // cancels.
    if (!QFileInfo(startFolder).isDir())
        startFolder.clear();
    FolderBrowser browser(title, rootFolder, startFolder);
    if (!browser.choose())
        return false;
    startFolder = browser.chosenFolder();
    return true;
}

} // namespace lum
