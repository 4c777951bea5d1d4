#pragma once

// What a finished project folder, and so the disc, holds at its root besides the user's own
// folders: the viewer program, the one folder with the viewer's runtime, Lumerando.dat,
// Autorun.inf and the autostart file of Linux desktops.

#include <QString>

namespace lum {

// The viewer program file.
QString viewerProgramName();
// The folder beside the program that holds every library, plugin and translation the program
// needs. A series folder can never take this name.
QString viewerRuntimeFolderName();
// What makes Windows start the viewer when the disc is inserted.
QString autorunFileName();
// What makes Linux desktops offer to start the viewer when the disc is inserted: a shell
// script with its run bit set.
QString linuxAutostartFileName();

// Whether a folder given relative to the project folder (backslashes or slashes) begins with
// one of the names above, ignoring case as Windows does on the disc: such a folder would
// collide with what finishing writes, and series, file counts and checks never use it.
bool isReservedProjectFolder(const QString &relativeFolder);

} // namespace lum
