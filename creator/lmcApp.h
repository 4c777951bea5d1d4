#pragma once

namespace lum {

// The creator program: checks its surroundings and, when that worked, shows the wizard and
// runs the event loop. Returns the exit code.
int runCreator(int argc, char **argv);

} // namespace lum
