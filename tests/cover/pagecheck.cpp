// Measures a printed cover page from its raster: every outline, circle and fold line must lie
// where the millimetre rule puts it, measured from the paper's edge, and every picture must
// fill its rectangle. The expected page comes from the render function on a recording
// canvas at the printer's resolution with no offset, that is in pixels from the paper's edge.
//
// pagecheck RASTER.ppm RASTER_DPI PRINTER_DPI LAYOUT [test] [front] [back]
// PRINTER_DPI is one figure or "XxY" of the upright page.
// LAYOUT is frontback, double, cd, dvd or vhs. front/back: the slot holds a picture (the
// front is pure yellow, the back pure cyan). The settings and sub-switches are the stored
// ones of the current user, read as the batch printer reads them. A landscape page that arrives turned onto
// portrait paper (as CUPS does it: a quarter turn counter-clockwise) is turned back.

#include <cmath>
#include <cstdio>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include "cover/batchprint.h"
#include "cover/covercanvas.h"
#include "cover/coverprint.h"

using namespace lum;

namespace {

constexpr double kTolerance = 0.05;   // mm
constexpr double kWindow = 0.8;       // mm either side of the expected place

struct Page {
    QImage image;
    bool turned = false;   // landscape content on a portrait raster
    double dpi = 0;

    int width() const { return turned ? image.height() : image.width(); }
    int height() const { return turned ? image.width() : image.height(); }
    QRgb at(int x, int y) const
    {
        if (!turned)
            return image.pixel(x, y);
        return image.pixel(y, image.height() - 1 - x);
    }
    double mm(int pixel) const { return (pixel + 0.5) * 25.4 / dpi; }
    int pixel(double mm) const { return int(std::floor(mm * dpi / 25.4)); }
};

int failures = 0;
double worstLine = 0, worstPicture = 0;

void report(const char *what, double expected, double found, double allowed = kTolerance, bool line = true)
{
    const double d = std::fabs(found - expected);
    (line ? worstLine : worstPicture) = std::max(line ? worstLine : worstPicture, d);
    const bool ok = d <= allowed;
    if (!ok)
        ++failures;
    std::printf("%s %-34s expected %8.3f mm  found %8.3f mm  (%.3f)\n", ok ? "ok  " : "FAIL", what, expected, found, d);
}

int darkness(QRgb c)
{
    const int m = std::max({qRed(c), qGreen(c), qBlue(c)});
    return m < 160 ? 255 - m : 0;
}

// Centre of the dark line crossing the scan at `along`, searched around `expected` (mm).
// vertical: the line runs up and down, the scan goes across x.
double lineCentre(const Page &p, bool vertical, double expected, double along, bool *found)
{
    const int a = p.pixel(along);
    const int from = p.pixel(expected - kWindow), to = p.pixel(expected + kWindow);
    double sum = 0, weight = 0;
    for (int i = std::max(0, from); i <= to && i < (vertical ? p.width() : p.height()); ++i) {
        const int w = darkness(vertical ? p.at(i, a) : p.at(a, i));
        sum += w * p.mm(i);
        weight += w;
    }
    *found = weight > 0;
    return weight > 0 ? sum / weight : -1;
}

void checkLine(const Page &p, const char *what, bool vertical, double expected, double from, double to)
{
    for (double f : {0.2, 0.45, 0.7}) {
        bool found = false;
        const double c = lineCentre(p, vertical, expected, from + f * (to - from), &found);
        if (!found) {
            ++failures;
            std::printf("FAIL %-34s missing near %.3f mm\n", what, expected);
            return;
        }
        report(what, expected, c);
    }
}

bool isColour(QRgb c, QRgb want)
{
    return std::abs(qRed(c) - qRed(want)) < 60 && std::abs(qGreen(c) - qGreen(want)) < 60
        && std::abs(qBlue(c) - qBlue(want)) < 60;
}

// Outermost pixel of the picture's colour in the window around an expected edge.
void checkFill(const Page &p, const char *what, QRgb colour, const PrintRect &r, double dpiX, double dpiY, int inset)
{
    const auto mmX = [dpiX](double px) { return px * 25.4 / dpiX; };
    const auto mmY = [dpiY](double px) { return px * 25.4 / dpiY; };
    const double left = mmX(r.left + inset), right = mmX(r.right - inset);
    const double top = mmY(r.top + inset), bottom = mmY(r.bottom - inset);
    const int row = p.pixel((top + bottom) / 2), col = p.pixel((left + right) / 2);
    const auto scan = [&](double edge, bool horizontal, bool low) {
        const int from = p.pixel(edge - kWindow), to = p.pixel(edge + kWindow);
        int best = -1;
        for (int i = from; i <= to; ++i) {
            if (i < 0 || i >= (horizontal ? p.width() : p.height()))
                continue;
            if (isColour(horizontal ? p.at(i, row) : p.at(col, i), colour)) {
                if (low && best < 0)
                    best = i;
                if (!low)
                    best = i;
            }
        }
        if (best < 0)
            return -1.0;
        // The picture's edge is the outer boundary of its outermost pixel.
        return (low ? best : best + 1) * 25.4 / p.dpi;
    };
    const struct { const char *side; double edge; bool horizontal, low; } sides[] = {
        {"left", left, true, true}, {"right", right, true, false},
        {"top", top, false, true}, {"bottom", bottom, false, false}};
    for (const auto &s : sides) {
        const double found = scan(s.edge, s.horizontal, s.low);
        const QByteArray name = QByteArray(what) + " fills to the " + s.side;
        if (found < 0) {
            ++failures;
            std::printf("FAIL %-34s no picture near %.3f mm\n", name.constData(), s.edge);
            continue;
        }
        // Renderers round a picture's edges out to whole raster pixels (poppler covers every
        // pixel the picture touches, even under an outline drawn over its edge), so the
        // outline's pixel and one raster pixel beyond are allowed.
        report(name.constData(), s.edge, found, kTolerance + (s.horizontal ? mmX(inset) : mmY(inset)) + 25.4 / p.dpi,
               false);
    }
    // Inside: the colour all along the middle row, apart from fold lines.
    int wrong = 0, total = 0;
    for (int x = p.pixel(left + 0.3); x <= p.pixel(right - 0.3); ++x) {
        ++total;
        if (!isColour(p.at(x, row), colour) && darkness(p.at(x, row)) == 0)
            ++wrong;
    }
    if (wrong > 0) {
        ++failures;
        std::printf("FAIL %-34s %d of %d pixels of the middle row are not the picture\n", what, wrong, total);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);
    const QStringList a = app.arguments();
    if (a.size() < 5) {
        std::fprintf(stderr, "usage: pagecheck RASTER RASTER_DPI PRINTER_DPI LAYOUT [flags]\n");
        return 2;
    }
    Page page;
    page.image = QImage(a.at(1));
    page.dpi = a.at(2).toDouble();
    // PRINTER_DPI: one figure or "XxY" of the upright page.
    const QStringList dpiParts = a.at(3).split('x');
    const int uprightX = dpiParts.value(0).toInt();
    const int uprightY = dpiParts.size() > 1 ? dpiParts.at(1).toInt() : uprightX;
    const QString layout = a.at(4);
    const QStringList flags = a.mid(5);
    if (page.image.isNull() || page.dpi <= 0 || uprightX <= 0 || uprightY <= 0) {
        std::fprintf(stderr, "pagecheck: cannot read %s\n", qPrintable(a.at(1)));
        return 2;
    }
    CoverPage kind = CoverPage::FrontBack;
    if (layout == "double")
        kind = CoverPage::Double;
    else if (layout == "cd")
        kind = CoverPage::CdLabels;
    else if (layout == "dvd")
        kind = CoverPage::Dvd;
    else if (layout == "vhs")
        kind = CoverPage::Vhs;
    const bool landscape = coverOrientation(kind) == QPageLayout::Landscape;
    const int dpiX = landscape ? uprightY : uprightX, dpiY = landscape ? uprightX : uprightY;
    page.turned = landscape && page.image.height() > page.image.width();

    // The paper: A4 as Qt sends it (595 x 842 points).
    const double longSide = 842 * 25.4 / 72, shortSide = 595 * 25.4 / 72;
    report("paper width", landscape ? longSide : shortSide, page.width() * 25.4 / page.dpi, 25.4 / page.dpi, false);
    report("paper height", landscape ? shortSide : longSide, page.height() * 25.4 / page.dpi, 25.4 / page.dpi, false);

    BatchSettings stored;
    QString error;
    if (!storedBatchEnvironment().load(&stored, &error)) {
        std::fprintf(stderr, "pagecheck: %s\n", qPrintable(error));
        return 2;
    }
    PrintInput in = stored.input;
    in.front = in.back = {};
    if (flags.contains("front"))
        in.front.path = "front";
    if (flags.contains("back"))
        in.back.path = "back";
    RecordingCanvas canvas(DeviceFigures{dpiX, dpiY, 0, 0});
    const bool test = flags.contains("test");
    renderCoverPage(kind, test, in, canvas);

    const auto mmX = [dpiX](double px) { return px * 25.4 / dpiX; };
    const auto mmY = [dpiY](double px) { return px * 25.4 / dpiY; };
    const auto &calls = canvas.calls();
    int pictures = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto &c = calls[i];
        const PrintRect &r = c.rect;
        switch (c.op) {
        case RecordingCanvas::Op::Outline:
            checkLine(page, "outline left", true, mmX(r.left + 0.5), mmY(r.top), mmY(r.bottom));
            checkLine(page, "outline right", true, mmX(r.right - 0.5), mmY(r.top), mmY(r.bottom));
            checkLine(page, "outline top", false, mmY(r.top + 0.5), mmX(r.left), mmX(r.right));
            checkLine(page, "outline bottom", false, mmY(r.bottom - 0.5), mmX(r.left), mmX(r.right));
            break;
        case RecordingCanvas::Op::Ellipse: {
            // Where the circle crosses its middle row and column.
            const double cx = mmX((r.left + r.right) / 2.0), cy = mmY((r.top + r.bottom) / 2.0);
            for (const auto &[name, vertical, expected, along] :
                 {std::tuple{"circle left", true, mmX(r.left + 0.5), cy},
                  std::tuple{"circle right", true, mmX(r.right - 0.5), cy},
                  std::tuple{"circle top", false, mmY(r.top + 0.5), cx},
                  std::tuple{"circle bottom", false, mmY(r.bottom - 0.5), cx}}) {
                bool found = false;
                const double c2 = lineCentre(page, vertical, expected, along, &found);
                if (!found) {
                    ++failures;
                    std::printf("FAIL %-34s missing\n", name);
                } else {
                    report(name, expected, c2);
                }
            }
            break;
        }
        case RecordingCanvas::Op::Line:
            checkLine(page, "fold line", r.left == r.right, mmX(r.left + 0.5),
                      mmY(std::min(r.top, r.bottom)), mmY(std::max(r.top, r.bottom)));
            break;
        case RecordingCanvas::Op::Picture: {
            ++pictures;
            // An outline drawn over the same rectangle afterwards covers its edge pixels.
            int inset = 0;
            for (size_t j = i + 1; j < calls.size(); ++j)
                if (calls[j].op == RecordingCanvas::Op::Outline && calls[j].rect == r)
                    inset = 1;
            const QRgb colour = c.picture == "front" ? qRgb(255, 255, 0) : qRgb(0, 255, 255);
            checkFill(page, c.picture == "front" ? "front picture" : "back picture", colour, r, dpiX, dpiY, inset);
            break;
        }
        case RecordingCanvas::Op::BrushClear:
            break;
        }
    }
    if (in.secondFront)
        std::printf("second front\n");
    if (in.twoPictures)
        std::printf("two pictures\n");
    std::printf("%s: %zu drawing calls, %d pictures; lines within %.3f mm, picture edges within %.3f mm; %d failures\n",
                qPrintable(a.at(1)), calls.size(), pictures, worstLine, worstPicture, failures);
    return failures == 0 ? 0 : 1;
}
