/*
 * Chooses the folder that holds the projects, lists the projects in it, and matches names and
 * paths against that list. The disk is read anew on each listing and nothing is cached, so a list
 * handed to checkProjectName is only as fresh as the caller's last listProjects call.
 * projectInStore takes its own listing and accepts no folder that is not in it.
 */
#include "creator/projectstore.h"

#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/projectfile.h"
#include "creator/textchecks.h"
#include "platform/filesearch.h"
#include "platform/winpath.h"

namespace lum {

namespace {

// We may make entries in the folder (access(2) also knows read-only mounts and ACLs).
bool canWriteInto(const QString &folder)
{
    // Making an entry in a folder takes both the write and the search permission.
    return access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Links are resolved first, so a program folder reached through a link into /usr counts as below
// it. canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path
// stands in then.
bool isBelowUsr(const QString &folder)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The slash in "/usr/" keeps a sibling such as "/usrdata" from matching.
    return path == QLatin1String("/usr") || path.startsWith(QLatin1String("/usr/"));
}

} // namespace

QString viewerProgramPath(const QString &appFolder)
{
    return withTrailingSlash(appFolder) + QStringLiteral("Lumerando");
}

QString chooseProjectsFolder(const QString &appFolder, const QString &documentsFolder)
{
    const QString beside = withTrailingSlash(appFolder) + QStringLiteral("Projects/");
    // Without the trailing '/': a file of that name would not exist with it.
    const QFileInfo info(beside.chopped(1));
    // An existing folder must be writable itself; a missing one needs a writable program folder to
    // be made in. A plain file named "Projects" rules the place out, since no folder can be made
    // there.
    const bool writable = info.isDir() ? canWriteInto(beside) : (!info.exists() && canWriteInto(appFolder));
    if (writable && !isBelowUsr(appFolder))
        return beside;
    return withTrailingSlash(documentsFolder) + QStringLiteral("Lumerando Projects/");
}

QString userDocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return withTrailingSlash(folder);
}

QStringList listProjects(const QString &projectsFolder)
{
    QStringList projects;
    const QString store = withTrailingSlash(projectsFolder);
    for (const FoundFile &entry : findEntries(store, QStringLiteral("*"), true)) {
        // Compared for equality, not as a bit test: any further attribute drops the folder from
        // the list.
        if (entry.attributes != AttrDirectory)
            continue;
        if (QFileInfo(store + entry.name + QLatin1Char('/') + configFileName()).isFile())
            projects.append(entry.name);
    }
    // Names that differ only in case are ordered by an exact comparison, so "Alpha" and "alpha"
    // keep a fixed order whatever order the disk returns them in.
    std::sort(projects.begin(), projects.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return projects;
}

ProjectNameProblem checkProjectName(const QString &name, const QStringList &listedProjects)
{
    if (name.isEmpty())
        return ProjectNameProblem::Empty;
    if (containsForbiddenCharacters(name, true))
        return ProjectNameProblem::ForbiddenCharacters;
    if (isOnlyDotsAndBlanks(name))
        return ProjectNameProblem::OnlyDots;
    if (listedProjects.contains(name, Qt::CaseInsensitive))
        return ProjectNameProblem::Duplicate;
    return ProjectNameProblem::None;
}

// The exact spelling wins when it exists; only otherwise is the store searched for another letter
// case. Unlike in listProjects, hidden or read-only folders match here too, as only the directory
// bit is tested. With no match the path of a folder yet to be made is returned.
QString projectFolderFor(const QString &projectsFolder, const QString &name)
{
    const QString store = withTrailingSlash(projectsFolder);
    if (!QFileInfo(store + name).isDir()) {
        for (const FoundFile &entry : findEntries(store, QStringLiteral("*"), true)) {
            if ((entry.attributes & AttrDirectory) && entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return store + entry.name + QLatin1Char('/');
        }
    }
    return store + name + QLatin1Char('/');
}

QString projectInStore(const QString &projectsFolder, const QString &folder)
{
    const QFileInfo given(folder);
    if (folder.isEmpty() || !given.isDir())
        return {};
    const QStringList projects = listProjects(projectsFolder);
    const QFileInfo store(projectsFolder);
    // As written (a project reached through a link in the store is that project), then as
    // it resolves (a link elsewhere that leads into the store).
    for (const QString &path : {QDir::cleanPath(given.absoluteFilePath()), given.canonicalFilePath()}) {
        const QFileInfo candidate(path);
        const QString parent = candidate.absolutePath();
        if (parent != QDir::cleanPath(store.absoluteFilePath()) && parent != store.canonicalFilePath())
            continue;
        // The parent alone is not enough: a folder in the store that is not listed as a project is
        // passed over.
        if (projects.contains(candidate.fileName()))
            return candidate.fileName();
    }
    return {};
}

// Without Hidden, a folder holding only dot files would pass as empty. A folder that is missing or
// cannot be read yields no entries and so returns true as well.
bool folderIsEmpty(const QString &folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace lum
