#pragma once

#include "cover/coverprint.h"
#include "cover/printerdevice.h"

class QPrinter;
class QWidget;

namespace lum {

struct CoverSettings;
class TEtuiMain;

// The slots' pictures and the window's sub-switches with the figures of settings: what a
// page is printed from.
PrintInput printInputFor(TEtuiMain &window, const CoverSettings &settings);

// One job on printer, off the window thread: the window keeps painting and a progress
// window shows how far the pictures are once it takes more than a moment.
CoverPrintResult runPrintJob(QWidget *parent, QPrinter &printer, CoverPage page, bool test, const PrintInput &input);

// The common start and the job of every print routine: the print dialog when settings ask
// for it (cancelled: nothing happens), then the page of the window's slots with the values
// of settings on the current printer. Failures are shown in a message box.
void printCover(QWidget *parent, TEtuiMain &window, const CoverSettings &settings, CoverPage page, bool test);

// Fills the main window's print hook: the page of the layout with its (just loaded) settings.
void installPrintHook();

} // namespace lum
