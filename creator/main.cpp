/*
 * Passes the command line to runCreator and returns its result as the exit code.
 */
#include "creator/lmcApp.h"

int main(int argc, char **argv) { return lum::runCreator(argc, argv); }
