/*
 * Hands the command line to runCover and returns its result.
 */
#include "cover/coverapp.h"

int main(int argc, char **argv) { return lum::runCover(argc, argv); }
