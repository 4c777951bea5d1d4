#include "cover/printerdevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <unistd.h>

#include <cups/cups.h>

#include "cover/covercanvas.h"

namespace lum {

QSize cupsPrinterResolution(const QString &printerName)
{
    if (printerName.isEmpty())
        return {};
    // Queue names may carry an instance after a slash; the resolution is the queue's.
    const QByteArray name = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return {};
    QSize dpi;
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        ipp_attribute_t *attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
        if (!attr)
            attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
        if (attr && ippGetCount(attr) > 0) {
            int y = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int x = ippGetResolution(attr, 0, &y, &units);
            const auto perInch = [units](int v) { return units == IPP_RES_PER_CM ? int(std::lround(v * 2.54)) : v; };
            dpi = QSize(perInch(x), perInch(y > 0 ? y : x));
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    const auto sane = [](int v) { return v > 0 && v <= 9600; };
    return sane(dpi.width()) && sane(dpi.height()) ? dpi : QSize();
}

DeviceFigures prepareCoverPrinter(QPrinter &printer, QPageLayout::Orientation orientation)
{
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    QSize dpi = pdf ? QSize() : cupsPrinterResolution(printer.printerName());
    if (dpi.isEmpty())
        dpi = QSize(printer.resolution(), printer.resolution());
    // Qt knows one resolution; a printer with two (1200 x 600 dpi) gets the horizontal one and
    // the canvas stretches the vertical axis (see coverDeviceScale).
    printer.setResolution(dpi.width());

    // The hardware margins, read while the page stands upright.
    QMarginsF hardware;
    if (!pdf) {
        printer.setPageOrientation(QPageLayout::Portrait);
        const QPageLayout portrait = printer.pageLayout();
        hardware = QPageLayout(portrait.pageSize(), QPageLayout::Portrait, portrait.minimumMargins(),
                               portrait.units()).margins(QPageLayout::Point);
    }
    printer.setFullPage(true);
    printer.setPageOrientation(orientation);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    // A landscape page lies across the paper: its axes take each other's resolution.
    const bool landscape = orientation == QPageLayout::Landscape;
    DeviceFigures f;
    f.dpiX = landscape ? dpi.height() : dpi.width();
    f.dpiY = landscape ? dpi.width() : dpi.height();
    const auto pixels = [](qreal points, int perInch) { return int(std::lround(points * perInch / 72.0)); };
    if (landscape) {
        f.offsetX = pixels(hardware.bottom(), f.dpiX);
        f.offsetY = pixels(hardware.left(), f.dpiY);
    } else {
        f.offsetX = pixels(hardware.left(), f.dpiX);
        f.offsetY = pixels(hardware.top(), f.dpiY);
    }
    return f;
}

namespace {

// A PDF job is written under a temporary name in the file's own folder and renamed onto the
// file only once it is complete, so that a job that fails leaves the file that was there.
class PdfOutput {
public:
    explicit PdfOutput(QPrinter &printer) : m_printer(printer)
    {
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
            return;
        m_given = m_target = printer.outputFileName();
        // A link is followed, as a program writing into it would: the file it names is replaced.
        const QFileInfo target(m_target);
        if (target.isSymLink() && target.exists())
            m_target = target.canonicalFilePath();
        // A pipe or a device (a script's /dev/stdout) is written into as it is.
        if (QFileInfo::exists(m_target) && !QFileInfo(m_target).isFile()) {
            m_given.clear();
            m_target.clear();
            return;
        }
        m_temp.setFileTemplate(QFileInfo(m_target).absolutePath() + QStringLiteral("/.") +
                               QFileInfo(m_target).fileName() + QStringLiteral(".XXXXXX"));
        // Where no temporary file can be made the job is refused rather than written half.
        if (!m_temp.open())
            return;
        m_temp.close();
        printer.setOutputFileName(m_temp.fileName());
    }
    ~PdfOutput()
    {
        if (!m_given.isEmpty())
            m_printer.setOutputFileName(m_given);
    }
    PdfOutput(const PdfOutput &) = delete;
    PdfOutput &operator=(const PdfOutput &) = delete;

    // False when the job goes into a file that cannot be written.
    bool ready() const { return m_target.isEmpty() || m_printer.outputFileName() == m_temp.fileName(); }
    QString target() const { return m_target.isEmpty() ? m_printer.outputFileName() : m_target; }

    // Puts the finished file in place; false with the reason when that fails.
    bool commit(QString *error)
    {
        if (m_target.isEmpty())
            return true;
        QFile::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (QFileInfo::exists(m_target))
            permissions = QFile::permissions(m_target);
        QFile written(m_temp.fileName());
        const bool synced = written.open(QIODevice::ReadWrite) && ::fsync(written.handle()) == 0;
        written.close();
        if (!synced || !QFile::setPermissions(m_temp.fileName(), permissions) ||
            std::rename(QFile::encodeName(m_temp.fileName()).constData(),
                        QFile::encodeName(m_target).constData()) != 0) {
            *error = QStringLiteral("cannot write %1").arg(m_target);
            return false;
        }
        m_temp.setAutoRemove(false);
        return true;
    }

private:
    QPrinter &m_printer;
    QString m_given;   // the name as the caller set it
    QString m_target;
    QTemporaryFile m_temp;
};

} // namespace

namespace {

QByteArray cupsQueue(const QPrinter &printer)
{
    // Without the instance after a slash, as Qt hands the job over.
    return printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

// The newest job of this user in the queue, 0 when there is none.
int newestOwnJob(const QByteArray &queue)
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < n; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return newest;
}

// Cancels the job of this user with the title that came into the queue after the job
// numbered before; empty when it is cancelled or none came, else why it could not be.
QString cancelOwnJob(const QByteArray &queue, int before, const QString &title)
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    QString problem;
    for (int i = 0; i < n; ++i) {
        const cups_job_t &job = jobs[i];
        if (job.id <= before || QString::fromLocal8Bit(job.title) != title)
            continue;
        if (job.state == IPP_JSTATE_COMPLETED)
            problem = QStringLiteral("job %1 was printed before it could be cancelled").arg(job.id);
        else if (job.state < IPP_JSTATE_CANCELED &&
                 cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job.id, 0) != IPP_STATUS_OK)
            problem = QString::fromUtf8(cupsLastErrorString());
    }
    cupsFreeJobs(n, jobs);
    return problem;
}

} // namespace

CoverPrintResult printCoverPage(QPrinter &printer, CoverPage page, bool test, const PrintInput &input,
                                const std::function<void(int, int)> &progress, const std::atomic<bool> *stop)
{
    CoverPrintResult result;
    const auto stopped = [stop] { return stop && stop->load(); };
    printer.setDocName(coverJobTitle(page, test));
    result.figures = prepareCoverPrinter(printer, coverOrientation(page));
    PdfOutput pdf(printer);
    if (stopped()) {
        result.stopped = true;
        return result;
    }
    const bool cups = printer.outputFormat() == QPrinter::NativeFormat;
    const int jobBefore = cups && stop ? newestOwnJob(cupsQueue(printer)) : 0;

    QPainter painter;
    if (!pdf.ready() || !painter.begin(&printer)) {
        result.error = printer.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("cannot write %1").arg(pdf.target())
            : QStringLiteral("printer %1 refused the job").arg(printer.printerName());
        return result;
    }
    const int total = coverPictureCount(page, test, input);
    PainterCanvas canvas(&painter, result.figures, printer.resolution());
    if (progress) {
        progress(0, total);
        canvas.setPictureDone([&](int done) { progress(done, total); });
    }
    canvas.setStopped(stopped);
    renderCoverPage(page, test, input, canvas);
    canvas.finishPage();
    result.pictureErrors = canvas.pictureErrors();
    // Qt hands the finished file to CUPS here and drops the answer; libcups keeps the last
    // status per thread, so a refused job is still seen.
    if (!painter.end()) {
        result.error = QStringLiteral("the job could not be finished");
        return result;
    }
    if (cups && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        result.error = QString::fromUtf8(cupsLastErrorString());
        return result;
    }
    if (stopped()) {
        // The page was handed over all the same: it is taken back out of the queue. A PDF
        // file is simply not put in place.
        if (cups)
            result.error = cancelOwnJob(cupsQueue(printer), jobBefore, printer.docName());
        result.stopped = result.error.isEmpty();
        result.stopFailed = !result.stopped;
        return result;
    }
    if (!pdf.commit(&result.error))
        return result;
    result.ok = true;
    return result;
}

} // namespace lum
