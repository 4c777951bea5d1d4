#pragma once

#include <atomic>
#include <functional>

#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QStringList>

#include "cover/coverprint.h"
#include "cover/printunits.h"

class QPrinter;

namespace lum {

// Sets a printer up for one cover page and returns its figures as the routines expect them:
// the printer's own resolution, and the printable area's offset from the paper's corner in
// device pixels. The page is drawn in full-page mode with the painter moved by that offset,
// so margins count from the paper's edge on every printer and in both orientations.
// This is the one place that knows how Qt and CUPS lay out a page:
//  - Qt reports 1200 dpi for every CUPS queue; the queue's own resolution comes from CUPS.
//  - The margins Qt holds may be left over from the printer it started with; only the
//    printer's minimum margins describe its hardware, and Qt does not turn them for
//    landscape. CUPS puts a landscape page onto the paper turned a quarter counter-clockwise,
//    so the landscape offsets are the portrait bottom and left margins.
//  - A PDF file has no hardware margins.
DeviceFigures prepareCoverPrinter(QPrinter &printer, QPageLayout::Orientation orientation);

// The resolution CUPS gives for the named queue (horizontal, vertical dots per inch of the
// upright page), empty when it cannot tell.
QSize cupsPrinterResolution(const QString &printerName);

struct CoverPrintResult {
    bool ok = false;
    bool stopped = false;        // asked to stop: nothing was printed or written (not ok)
    bool stopFailed = false;     // asked to stop, but the queue would not take the job back
    QString error;               // developer-oriented reason when not ok
    QStringList pictureErrors;   // pictures whose pixels could not be had (page still printed)
    DeviceFigures figures;       // what the job used
};

// One page as one job: title, orientation, begin, the render function, end. May run on a
// worker thread (the printer must not be touched elsewhere meanwhile); progress gets the
// number of pictures done and the number in all.
// Once stop is set the job ends early and nothing comes of it: a PDF file is left as it was,
// and a job that Qt has already handed to CUPS (it always does so at the end of the page) is
// cancelled in the queue; stopped tells, or error when the queue would not cancel it.
CoverPrintResult printCoverPage(QPrinter &printer, CoverPage page, bool test, const PrintInput &input,
                                const std::function<void(int, int)> &progress = {},
                                const std::atomic<bool> *stop = nullptr);

} // namespace lum
