#pragma once

// Paths inside a project folder. The wizard shows them in project notation ("[Projekt]\"
// followed by the path relative to the project folder, with backslashes, as the file holds
// it); the disk wants native paths. A project folder is native and ends with '/'.

#include <QString>

namespace lum {

// When path lies inside projectFolder, the rest after it (native separators); otherwise
// path unchanged. A path reached through a symbolic link counts as inside when its real
// location is.
QString removeProjectFolder(const QString &path, const QString &projectFolder);

// "[Projekt]\Info\Logo.jpg" for a native path inside projectFolder; empty for a path
// outside it or for the folder itself.
QString projectNotation(const QString &path, const QString &projectFolder);

// The native path of a path in project notation, or of a path relative to the project
// folder as the file stores it (one leading backslash allowed). Names are matched without
// regard to case, as on the disc.
QString nativeProjectPath(const QString &projectFolder, const QString &projectPath);

} // namespace lum
