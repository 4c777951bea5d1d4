#pragma once

// The creator's surroundings: the viewer it puts into projects and the store of projects,
// one folder per project. Folders are native and end with '/'.

#include <QString>
#include <QStringList>

namespace lum {

// The viewer program the creator needs beside itself.
QString viewerProgramPath(const QString &appFolder);

// Where the projects are kept: "Projects" beside the program when that folder can be
// written, or can be made there, and the program is not installed below /usr (which holds
// only what the package manager put there, whoever may write to it); otherwise
// "Lumerando Projects" in documentsFolder. The folder need not exist yet.
QString chooseProjectsFolder(const QString &appFolder, const QString &documentsFolder);

// The user's documents folder (the XDG documents folder, else the home folder).
QString userDocumentsFolder();

// The projects of the store: its sub-folders that carry no attribute beyond "folder" (not
// hidden, not read-only) and hold Lumerando.dat. Sorted by name without regard to case, as a
// Windows file system lists them. A missing or unreadable store has none.
QStringList listProjects(const QString &projectsFolder);

enum class ProjectNameProblem {
    None,
    Empty,
    ForbiddenCharacters,  // any of \ / : * ? " < > |
    OnlyDots,             // ".", ".." or only dots and blanks
    Duplicate,            // equal, ignoring case, to a listed project
};
ProjectNameProblem checkProjectName(const QString &name, const QStringList &listedProjects);

// The project folder for name inside the store: an existing folder whose name differs only
// in letter case is taken over (on the Windows system the project goes to, both names are
// one folder). With trailing '/'.
QString projectFolderFor(const QString &projectsFolder, const QString &name);

// The name of the listed project of the store that folder is (also through a link, or
// with a trailing '/'); empty when folder is none of them.
QString projectInStore(const QString &projectsFolder, const QString &folder);

// True when the folder holds no entry at all (hidden ones count as entries).
bool folderIsEmpty(const QString &folder);

} // namespace lum
