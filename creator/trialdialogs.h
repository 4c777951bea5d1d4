#pragma once

#include <QStringList>

namespace lum {

// Until the wizard's series pages call them, the series editor and the file manager can be
// reached from the command line:
//   --serie                       the series editor in "new" mode, as "Neu..." prepares it
//   --dateien <folder> [<upper>]  the file manager on a series folder, the upper list on upper
// Returns the exit code when one of them was asked for, -1 otherwise.
int runTrialDialogs(const QStringList &arguments);

} // namespace lum
