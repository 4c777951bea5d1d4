#include "cover/batchprint.h"

int main(int argc, char **argv) { return lum::batchPrintMain(argc, argv); }
