#include "cover/printerdevice.h"

#include <cmath>

#include <QPainter>
#include <QPrinter>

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

CoverPrintResult printCoverPage(QPrinter &printer, CoverPage page, bool test, const PrintInput &input,
                                const std::function<void(int, int)> &progress)
{
    CoverPrintResult result;
    printer.setDocName(coverJobTitle(page, test));
    result.figures = prepareCoverPrinter(printer, coverOrientation(page));

    QPainter painter;
    if (!painter.begin(&printer)) {
        result.error = printer.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("cannot write %1").arg(printer.outputFileName())
            : QStringLiteral("printer %1 refused the job").arg(printer.printerName());
        return result;
    }
    const int total = coverPictureCount(page, test, input);
    PainterCanvas canvas(&painter, result.figures, printer.resolution());
    if (progress) {
        progress(0, total);
        canvas.setPictureDone([&](int done) { progress(done, total); });
    }
    renderCoverPage(page, test, input, canvas);
    canvas.finishPage();
    result.pictureErrors = canvas.pictureErrors();
    // Qt hands the finished file to CUPS here and drops the answer; libcups keeps the last
    // status per thread, so a refused job is still seen.
    const bool cups = printer.outputFormat() == QPrinter::NativeFormat;
    if (!painter.end()) {
        result.error = QStringLiteral("the job could not be finished");
        return result;
    }
    if (cups && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        result.error = QString::fromUtf8(cupsLastErrorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace lum
