#include "cover/coverprinting.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>

#include "cover/Unit1.h"
#include "platform/dialogrunner.h"
#include "cover/coversettings.h"
#include "cover/systemprinters.h"
#include "platform/messagebox.h"

namespace lum {

namespace {

CoverPicture slotPicture(const CoverSlots::Slot &slot)
{
    CoverPicture p;
    p.slot = slot.picture;
    return p;
}

void showFailure(const QString &text)
{
    MessageRequest r;
    r.caption = QStringLiteral("Etuidruck");
    r.text = text;
    r.icon = MsgIcon::Error;
    showMessage(r);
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
    const int pictures = coverPictureCount(page, test, input);
    QProgressDialog progress(parent);
    progress.setWindowTitle(QStringLiteral("Etuidruck"));
    progress.setLabelText(QStringLiteral("Die Bilder werden für den Drucker aufbereitet …"));
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(400);
    progress.setRange(0, std::max(1, pictures));
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    QFutureWatcher<CoverPrintResult> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<CoverPrintResult>::finished, &loop, &QEventLoop::quit);
    QProgressDialog *shown = &progress;
    watcher.setFuture(QtConcurrent::run([&printer, page, test, input, shown]() {
        return printCoverPage(printer, page, test, input, [shown](int done, int) {
            // Queued to the window thread; dropped if the progress window is gone.
            QMetaObject::invokeMethod(shown, [shown, done] { shown->setValue(done); }, Qt::QueuedConnection);
        });
    }));
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return watcher.result();
}

void printCover(QWidget *parent, TEtuiMain &window, const CoverSettings &settings, CoverPage page, bool test)
{
    SystemPrinters *printers = window.printers();
    if (!printers)
        return;
    QPrinter &printer = printers->printer();
    if (settings.cbSelPrinter) {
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
    }
    const CoverPrintResult r = runPrintJob(parent, printer, page, test, printInputFor(window, settings));
    if (!r.ok) {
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
    coverHooks().print = [](TEtuiMain &window, CoverLayout layout) {
        printCover(&window, window, window.settings(), coverPageFor(layout), false);
    };
}

} // namespace lum
