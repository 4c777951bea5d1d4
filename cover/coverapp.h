#pragma once

#include <QStringList>

namespace lum {

// The pictures among the arguments (a first argument "open" is not one), as absolute paths.
QStringList pictureArguments(const QStringList &arguments);

// The cover designer program. An error that escapes an event handler ends the command it
// came from; its text is shown and the program goes on. A second start hands its pictures to the running one, brings
// it to the front and ends. Returns the exit code.
int runCover(int argc, char **argv);

} // namespace lum
