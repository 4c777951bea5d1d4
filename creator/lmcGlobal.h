#pragma once

// Creator-wide state and the helpers every window of the creator uses. The helpers that
// touch the disk set the busy cursor, report their own failure in the creator's error box
// (also for an unexpected exception) and return whether they succeeded. The text helpers
// come with the headers below: masks and filter lines (common/masks.h), the project prefix
// (common/projectfile.h), the leading backslash (common/strings.h), input checks
// (creator/textchecks.h) and native paths in the project (creator/projectpaths.h).

#include <QSize>
#include <QString>

#include "common/masks.h"
#include "common/messages.h"
#include "common/projectfile.h"
#include "common/strings.h"
#include "creator/projectpaths.h"
#include "creator/projectstore.h"
#include "creator/textchecks.h"

namespace lum {

// Folders are native and end with '/' (the separator stands for the Windows backslash).
struct CreatorGlobals {
    QString AppFolder;          // folder of the creator's program file (symbolic links resolved)
    QString ProjectsFolder;     // the project store
    QString ProjectFolder;      // ProjectsFolder + project name; empty until a project is chosen
    QString ProjectName;        // empty until a project is chosen
    QString ProjectConfigPath;  // ProjectFolder + "Lumerando.dat"
    // Set by every edit on any page; cleared when a project has been opened or created and
    // when the wizard is first shown.
    bool SettingsModified = false;
    int FileManagerViewStyle = 4;   // 1 large icons, 2 small icons, 3 list, 4 details
    QString FileManagerLastFolder;  // folder last shown in the file manager's upper list
    bool DragDropHintPending = true;
};

// The one instance of the running creator.
extern CreatorGlobals Globals;

// Checks the screen and the viewer beside the program, makes sure the project store exists
// and sets the globals. On failure shows one error box and returns false.
bool StartupCheck(QSize screen, const QString &programFolder,
                  const QString &documentsFolder = userDocumentsFolder());

// Copies source to target, replacing it. With askBeforeReplacing and an existing target the
// user is asked first; "No" returns false without a message. The copy goes through a
// temporary file, so a failed copy leaves an earlier target as it was; the permissions of
// source are kept.
bool copyFile(const QString &source, const QString &target, bool askBeforeReplacing);
// Creates the folder with all missing parents; true when it exists afterwards. displayName
// is what the message calls it.
bool createFolder(const QString &displayName, const QString &path);
// Removes the folder, which must be empty.
bool removeFolder(const QString &displayName, const QString &path);
bool deleteFile(const QString &displayName, const QString &path);

// removeProjectFolder() against Globals.ProjectFolder.
QString removeProjectFolder(const QString &path);

// Lets the user choose a folder. title is the instruction above the folder tree. With a
// rootFolder the tree starts there and the user cannot leave it; startFolder, when it names
// an existing folder, is preselected (otherwise it is cleared). Only folders can be chosen.
// Returns true with the chosen folder (native, without trailing '/') in startFolder.
bool browseForFolder(const QString &title, const QString &rootFolder, QString &startFolder);

} // namespace lum
