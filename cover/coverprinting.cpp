/*
 * Runs a print command from the window to the finished job. printCover settles which printer is
 * used, printInputFor gathers slots, switches and figures, and runPrintJob has a worker job call
 * printCoverPage and hands its result back for the message, if one is due. The QPrinter comes from
 * the window's printers and is shared by successive jobs, so choices made for one job can still be
 * set at the next.
 */
#include "cover/coverprinting.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "cover/Unit1.h"
#include "platform/dialogrunner.h"
#include "cover/coversettings.h"
#include "cover/systemprinters.h"
#include "cover/workerjob.h"

namespace lum {

namespace {

// Only the slot member is filled; path and image stay empty, so stretchedPicture decodes from the
// slot.
CoverPicture slotPicture(const CoverSlots::Slot &slot)
{
    CoverPicture p;
    p.slot = slot.picture;
    return p;
}

void showFailure(const QString &text)
{
    showCoverMessage(text, MsgIcon::Error);
}

} // namespace

PrintInput printInputFor(TEtuiMain &window, const CoverSettings &settings)
{
    CoverWindowLayout &layout = window.layoutState();
    PrintInput in = printInputFrom(settings, layout.cbSecFront.checked, layout.cbSecIMG.checked);
    in.front = slotPicture(window.pictureSlots().slot(1));
    in.back = slotPicture(window.pictureSlots().slot(2));
    return in;
}

CoverPrintResult runPrintJob(QWidget *parent, QPrinter &printer, CoverPage page, bool test, const PrintInput &input)
{
    // The job works on the caller's printer, so it is never left to itself: "Abbrechen" asks
    // it to stop, and it ends without printing.
    CoverPrintResult result;
    std::atomic<bool> stop = false;
    WorkerJob job;
    job.label = QStringLiteral("Die Bilder werden für den Drucker aufbereitet …");
    job.stoppingLabel = QStringLiteral("Der Druck wird abgebrochen …");
    job.stop = &stop;
    // A test print or an empty page counts 0 pictures, so the number of steps is raised to at
    // least 1.
    job.steps = std::max(1, coverPictureCount(page, test, input));
    // The lambda holds references to result, stop, printer and input. This relies on runWorkerJob
    // returning only after the work has ended, which is also when result may be read.
    job.work = [&](std::atomic<int> &done) {
        result = printCoverPage(printer, page, test, input, [&done](int pictures, int) { done = pictures; }, &stop);
    };
    runWorkerJob(parent, std::move(job));
    return result;
}

void printCover(QWidget *parent, TEtuiMain &window, const CoverSettings &settings, CoverPage page, bool test)
{
    SystemPrinters *printers = window.printers();
    if (!printers)
        return;
    QPrinter &printer = printers->printer();
    if (settings.cbSelPrinter) {
        // Resets the copy count an earlier job may have left on the shared printer before the
        // dialog shows it.
        printer.setCopyCount(1);
        QPrintDialog dialog(&printer, parent);
        // The choices the dialog has always offered; the page is one page whatever is chosen.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setMinMax(1, 1);
        if (runDialog(dialog) != QDialog::Accepted)
            return;
    } else if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Without the print dialog a job goes to a printer: never into a file that was chosen
        // for an earlier job (it would be overwritten unasked), nor into no file at all.
        const QString name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty()) {
            showFailure(QStringLiteral("Es ist kein Drucker eingerichtet.\nUm in eine PDF-Datei zu drucken, schalten "
                                       "Sie in den Einstellungen „Vor dem Drucken immer den Drucker auswählen“ ein."));
            return;
        }
        // Naming a valid printer also switches a QPrinter from PDF output back to native output.
        printer.setPrinterName(name);
    }
    // The input is collected after the dialog has closed, just before the job starts.
    const CoverPrintResult r = runPrintJob(parent, printer, page, test, printInputFor(window, settings));
    // The order matters: a job the user stopped ends without a message, and picture errors are
    // reported only when the page itself was printed.
    if (r.stopped)
        return;
    if (r.stopFailed) {
        showFailure(QStringLiteral("Der Druckauftrag konnte nicht mehr abgebrochen werden."));
    } else if (!r.ok) {
        const QString where = printer.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(printer.outputFileName())
            : QStringLiteral("Der Drucker \"%1\" hat den Auftrag nicht angenommen.").arg(printer.printerName());
        showFailure(QStringLiteral("Der Druck ist fehlgeschlagen.\n%1").arg(where));
    } else if (!r.pictureErrors.isEmpty()) {
        showFailure(QStringLiteral("Ein Bild konnte nicht gedruckt werden; die übrige Seite wurde gedruckt."));
    }
}

void installPrintHook()
{
    // The lambda captures nothing; window and layout arrive with each call, and the window also
    // serves as parent of the dialogs.
    coverHooks().print = [](TEtuiMain &window, CoverLayout layout) {
        printCover(&window, window, window.settings(), coverPageFor(layout), false);
    };
}

} // namespace lum
