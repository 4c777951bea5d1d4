// Stops a cover print to a CUPS queue after its first picture, as "Abbrechen" in the progress
// window does, and checks what the queue holds afterwards: the job Qt handed over at the end
// of the page must have been cancelled there. The queue should be disabled meanwhile, so that
// the job waits and nothing but the cancel can take it away.
//
//   printstop QUEUE FRONT BACK

#include <atomic>
#include <cstdio>

#include <QApplication>
#include <QPrinter>

#include <cups/cups.h>

#include "cover/printerdevice.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        std::fprintf(stderr, "usage: printstop QUEUE FRONT BACK\n");
        return 2;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(a.at(1));
    lum::PrintInput input;
    input.front.path = a.at(2);
    input.back.path = a.at(3);
    std::atomic<bool> stop = false;
    const lum::CoverPrintResult r = lum::printCoverPage(
        printer, lum::CoverPage::FrontBack, false, input, [&](int done, int) { stop = done >= 1; }, &stop);
    if (!r.stopped) {
        std::printf("FAILED: the stopped job was not reported as stopped (ok %d, error \"%s\")\n", r.ok,
                    qPrintable(r.error));
        return 1;
    }

    cups_job_t *jobs = nullptr;
    const QByteArray queue = a.at(1).toLocal8Bit();
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    const cups_job_t *newest = nullptr;
    for (int i = 0; i < n; ++i) {
        if (!newest || jobs[i].id > newest->id)
            newest = &jobs[i];
    }
    int code = 0;
    if (!newest) {
        std::printf("FAILED: the queue shows no job at all (Qt should have handed one over)\n");
        code = 1;
    } else if (newest->state != IPP_JSTATE_CANCELED) {
        std::printf("FAILED: job %d \"%s\" is in state %d, not cancelled\n", newest->id, newest->title, int(newest->state));
        code = 1;
    } else {
        std::printf("stopped after the first picture: job %d \"%s\" cancelled in the queue\n", newest->id, newest->title);
    }
    cupsFreeJobs(n, jobs);
    return code;
}
