#pragma once

#include <QString>

namespace lum {

// The help page beside the program ("Help\Help.htm" of the program's folder).
QString helpFile();

// Plugs printing, the settings dialog, the links, print-counter and information windows and
// the help command into the main window's commands.
void installCoverHooks();

} // namespace lum
