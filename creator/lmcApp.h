#pragma once

namespace lum {

class GuardedApplication;

// The creator program: checks its surroundings and, when that worked, shows the wizard and
// runs the event loop. Returns the exit code.
int runCreator(int argc, char **argv);

// The creator's top-level handler: an unexpected error shows the fatal error box in the
// creator's error box and ends the program.
void guardCreator(GuardedApplication &app);

} // namespace lum
