// Encapsulated PostScript. We never interpret PostScript ourselves: a picture comes from
// the preview a writer embedded (TIFF in a DOS EPS binary header, or an EPSI hex bitmap)
// or, for anything else, from a Ghostscript child process.

#include "platform/picture/codec_eps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "platform/picture/bytereader.h"

namespace lum::pic {

namespace {

constexpr auto kFmt = PictureFormat::Eps;
constexpr char kDosMagic[] = "\xC5\xD0\xD3\xC6";
constexpr qsizetype kDosHeaderSize = 30;
constexpr QByteArrayView kPsMagic("%!PS-Adobe-");
constexpr qsizetype kMaxFirstLine = 256;
constexpr qsizetype kMaxHeaderScan = 4096;

struct DosSections {
    QByteArrayView ps, tiff;
};

// The PostScript and TIFF sections of a DOS EPS; false when a section lies outside the file.
bool dosSections(QByteArrayView data, DosSections *out)
{
    ByteReader r(data, 4);
    const qint64 psOff = r.u32le(), psLen = r.u32le();
    r.skip(8);  // Windows metafile preview, not used
    const qint64 tiffOff = r.u32le(), tiffLen = r.u32le();
    if (!r.ok())
        return false;
    auto inside = [&](qint64 off, qint64 len) { return off >= 0 && len >= 0 && off <= data.size() && len <= data.size() - off; };
    if (!inside(psOff, psLen) || !inside(tiffOff, tiffLen))
        return false;
    out->ps = data.sliced(psOff, psLen);
    out->tiff = tiffLen > 0 ? data.sliced(tiffOff, tiffLen) : QByteArrayView();
    return true;
}

bool atLineStart(QByteArrayView text, qsizetype pos)
{
    return pos == 0 || text[pos - 1] == '\n' || text[pos - 1] == '\r';
}

qsizetype findComment(QByteArrayView text, QByteArrayView key, qsizetype from = 0)
{
    for (qsizetype pos = text.indexOf(key, from); pos >= 0; pos = text.indexOf(key, pos + 1))
        if (atLineStart(text, pos))
            return pos;
    return -1;
}

qsizetype findLastComment(QByteArrayView text, QByteArrayView key)
{
    for (qsizetype pos = text.lastIndexOf(key); pos >= 0; pos = pos > 0 ? text.lastIndexOf(key, pos - 1) : -1)
        if (atLineStart(text, pos))
            return pos;
    return -1;
}

// The rest of the line after a comment keyword.
QByteArrayView lineAfter(QByteArrayView text, qsizetype pos, qsizetype keyLength)
{
    qsizetype end = pos + keyLength;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    return text.sliced(pos + keyLength, end - pos - keyLength);
}

qsizetype nextLine(QByteArrayView text, qsizetype pos)
{
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return pos;
}

QList<QByteArray> fields(QByteArrayView line)
{
    return QByteArray(line.data(), line.size()).simplified().split(' ');
}

struct BoundingBox {
    double llx = 0, lly = 0, urx = 0, ury = 0;
    double width() const { return urx - llx; }
    double height() const { return ury - lly; }
};

constexpr QByteArrayView kBoxKey("%%BoundingBox:");
constexpr QByteArrayView kHiResBoxKey("%%HiResBoundingBox:");

// The box under the given comment key: from the header, or from the trailer when the header
// says (atend). False when absent, unparsable or empty.
bool boxComment(QByteArrayView ps, QByteArrayView key, BoundingBox *box)
{
    qsizetype pos = findComment(ps, key);
    if (pos < 0)
        return false;
    if (lineAfter(ps, pos, key.size()).trimmed().startsWith("(atend)"))
        pos = findLastComment(ps, key);
    const QList<QByteArray> f = fields(lineAfter(ps, pos, key.size()));
    if (f.size() < 4)
        return false;
    bool ok[4];
    box->llx = f[0].toDouble(&ok[0]);
    box->lly = f[1].toDouble(&ok[1]);
    box->urx = f[2].toDouble(&ok[2]);
    box->ury = f[3].toDouble(&ok[3]);
    return ok[0] && ok[1] && ok[2] && ok[3] && std::isfinite(box->llx) && std::isfinite(box->lly)
        && std::isfinite(box->width()) && std::isfinite(box->height()) && box->width() > 0 && box->height() > 0;
}

// The extent of the picture: the high-resolution box when the writer gave one, since the
// integer box is that one rounded outwards; otherwise the integer box.
bool pictureBox(QByteArrayView ps, BoundingBox *box)
{
    return boxComment(ps, kHiResBoxKey, box) || boxComment(ps, kBoxKey, box);
}

// One point is one pixel at the picture's natural size; a fraction of a point still takes a
// pixel (a hair's breadth beyond a whole number does not).
bool naturalSize(const BoundingBox &box, QSize *size, PictureError *why)
{
    const qint64 w = qint64(std::ceil(std::min(box.width(), 1e9) - 1e-3));
    const qint64 h = qint64(std::ceil(std::min(box.height(), 1e9) - 1e-3));
    if (!dimensionsAcceptable(std::max<qint64>(w, 1), std::max<qint64>(h, 1), why))
        return false;
    *size = QSize(int(std::max<qint64>(w, 1)), int(std::max<qint64>(h, 1)));
    return true;
}

QSize targetSize(QSize natural, QSize fitInto)
{
    return fitInto.isValid() && !fitInto.isEmpty() ? fittedSize(natural, fitInto) : natural;
}

// A preview stands for the whole picture: it reports the bounding box's size and is
// delivered at the size the caller gets for that, whatever resolution it was stored in.
PictureResult asBoxSize(PictureResult preview, QSize natural, QSize fitInto)
{
    if (!preview.ok())
        return preview;
    const QSize target = targetSize(natural, fitInto);
    QImage &img = preview.image;
    if (img.size() != target) {
        if (img.width() >= target.width() && img.height() >= target.height())
            img = boxScale(img, target);
        else
            img = img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (img.isNull())
            return failure(PictureError::TooLarge, kFmt, QStringLiteral("out of memory while scaling the preview"));
    }
    preview.originalSize = natural;
    return preview;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// EPSI: "%%BeginPreview: width height depth lines", then comment lines of hex digits
// (rows top to bottom, each padded to whole bytes), then "%%EndPreview". 0 is white.
PictureResult decodeEpsi(QByteArrayView ps, qsizetype begin)
{
    static constexpr QByteArrayView key("%%BeginPreview:");
    const QList<QByteArray> f = fields(lineAfter(ps, begin, key.size()));
    if (f.size() < 3)
        return failure(PictureError::Damaged, kFmt, QStringLiteral("preview header incomplete"));
    bool okW = false, okH = false, okD = false;
    const qint64 width = f[0].toLongLong(&okW), height = f[1].toLongLong(&okH);
    const int depth = f[2].toInt(&okD);
    if (!okW || !okH || !okD || (depth != 1 && depth != 2 && depth != 4 && depth != 8))
        return failure(PictureError::Damaged, kFmt, QStringLiteral("preview header invalid"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(width, height, &why))
        return failure(why, kFmt, QStringLiteral("preview %1 x %2").arg(width).arg(height));
    const qint64 rowBytes = (width * depth + 7) / 8;
    const qsizetype dataStart = nextLine(ps, begin);
    // Two hex digits per byte: the text must be long enough before anything is allocated.
    if ((ps.size() - dataStart) / 2 < rowBytes * height)
        return failure(PictureError::Damaged, kFmt, QStringLiteral("preview data truncated"));
    QImage img = allocateImage(width, height, QImage::Format_Grayscale8);
    if (img.isNull())
        return failure(PictureError::TooLarge, kFmt, QStringLiteral("out of memory"));

    const int maxValue = (1 << depth) - 1;
    const int perByte = 8 / depth;
    qint64 row = 0, byteInRow = 0;
    int high = -1;
    uchar *line = img.scanLine(0);
    for (qsizetype pos = dataStart; pos < ps.size() && row < height; pos = nextLine(ps, pos)) {
        const QByteArrayView text = lineAfter(ps, pos, 0);
        if (text.startsWith("%%EndPreview"))
            break;
        for (char c : text) {
            const int v = hexValue(c);
            if (v < 0)
                continue;
            if (high < 0) {
                high = v;
                continue;
            }
            const int byte = high << 4 | v;
            high = -1;
            for (int k = 0; k < perByte; ++k) {
                const qint64 x = byteInRow * perByte + k;
                if (x >= width)
                    break;
                const int sample = byte >> (8 - depth * (k + 1)) & maxValue;
                line[x] = uchar(255 - sample * 255 / maxValue);
            }
            if (++byteInRow == rowBytes) {
                byteInRow = 0;
                if (++row == height)
                    break;
                line = img.scanLine(int(row));
            }
        }
    }
    if (row < height)
        return failure(PictureError::Damaged, kFmt, QStringLiteral("preview ends after %1 of %2 rows").arg(row).arg(height));
    return finish(std::move(img), kFmt, QSize());
}

// Binary PPM (P6, maxval 255) as the ppmraw device writes it.
QImage parsePpm(const QByteArray &bytes, PictureError *why)
{
    *why = PictureError::Damaged;
    qsizetype pos = 0;
    auto token = [&]() -> QByteArray {
        for (;;) {
            while (pos < bytes.size() && std::isspace(uchar(bytes[pos])))
                ++pos;
            if (pos < bytes.size() && bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
                continue;
            }
            break;
        }
        const qsizetype start = pos;
        while (pos < bytes.size() && !std::isspace(uchar(bytes[pos])) && pos - start < 12)
            ++pos;
        return bytes.mid(start, pos - start);
    };
    if (token() != "P6")
        return {};
    bool okW = false, okH = false, okM = false;
    const qint64 w = token().toLongLong(&okW), h = token().toLongLong(&okH);
    const int maxval = token().toInt(&okM);
    if (!okW || !okH || !okM || maxval != 255 || pos >= bytes.size())
        return {};
    ++pos;  // the single whitespace after maxval
    if (!dimensionsAcceptable(w, h, why))
        return {};
    if ((bytes.size() - pos) / 3 / w < h) {
        *why = PictureError::Damaged;
        return {};
    }
    QImage img = allocateImage(w, h, QImage::Format_RGB888);
    if (img.isNull()) {
        *why = PictureError::TooLarge;
        return {};
    }
    for (qint64 y = 0; y < h; ++y)
        std::memcpy(img.scanLine(int(y)), bytes.constData() + pos + y * w * 3, size_t(w * 3));
    *why = PictureError::None;
    return img;
}

PictureResult renderWithGhostscript(const Input &in, QByteArrayView ps, const QString &gsPath, const BoundingBox &box,
                                    QSize natural, const EpsOptions &opt)
{
    const QSize target = targetSize(natural, in.fitInto);
    // The box is mapped onto exactly target pixels: the device has that size, the resolution
    // per axis makes the box fill it, and every page starts moved so that the box's corner is
    // the device's. Neither the file's own page size nor the interpreter's choice among the
    // boxes can change what is delivered.
    const double xDpi = 72.0 * target.width() / box.width(), yDpi = 72.0 * target.height() / box.height();
    auto number = [](double v) { return QString::number(v, 'f', 6); };
    // Only the first page is kept; a program that never shows a page gets shown after it ends.
    // The flag lives in global memory so that the program's own save and restore leave it.
    const QString pageSetup =
        QStringLiteral("<< /BeginPage { pop 0 %1 sub 0 %2 sub translate } "
                       "/EndPage { exch pop 2 eq { false } "
                       "{ globaldict /LumPageShown known not dup { globaldict /LumPageShown true put } if } ifelse } "
                       ">> setpagedevice")
            .arg(number(box.llx), number(box.lly));
    const QString showIfNone = QStringLiteral("globaldict /LumPageShown known not { showpage } if");

    QProcess gs;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    // The program comes in through a pipe and the page goes out through one: nothing is
    // written anywhere, not even a temporary file that a killed viewer would leave behind
    // with the disc's PostScript in it. A folder that does not exist gives Ghostscript no
    // place for temporary files of its own either.
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/nonexistent"));
    gs.setProcessEnvironment(env);
    gs.setWorkingDirectory(QStringLiteral("/"));
    gs.setStandardErrorFile(QProcess::nullDevice());
    // Output beyond a few frames of the expected size means the program is misbehaving.
    const qint64 outputLimit = std::max<qint64>(qint64(target.width() + 2) * (target.height() + 2) * 3 * 2, 1 << 20);
    const rlim_t memoryLimit = rlim_t(opt.memoryLimitBytes);
    const rlim_t cpuSeconds = rlim_t(opt.timeoutMs / 1000 + 2);
    gs.setChildProcessModifier([=]() {
        const struct rlimit as = {memoryLimit, memoryLimit};
        const struct rlimit fsize = {0, 0};  // writes no file at all
        const struct rlimit cpu = {cpuSeconds, cpuSeconds};
        const struct rlimit core = {0, 0};
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_FSIZE, &fsize);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &core);
        // Ends with the thread that waits for it, also when the viewer is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    // The output comes before the page set-up, which opens the device. PostScript's own
    // output (print, =) goes to standard error, so that standard output carries the page only.
    const QStringList args = {
        QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
        QStringLiteral("-dNOPROMPT"), QStringLiteral("-dTextAlphaBits=4"), QStringLiteral("-dGraphicsAlphaBits=4"),
        QStringLiteral("-sstdout=%stderr"), QStringLiteral("-sBandListStorage=memory"),
        QStringLiteral("-sDEVICE=ppmraw"), QStringLiteral("-dFIXEDMEDIA"),
        QStringLiteral("-g%1x%2").arg(target.width()).arg(target.height()),
        QStringLiteral("-r%1x%2").arg(number(xDpi), number(yDpi)),
        QStringLiteral("-sOutputFile=-"), QStringLiteral("-c"), pageSetup, QStringLiteral("-f"), QStringLiteral("-"),
        QStringLiteral("-c"), showIfNone,
    };
    gs.start(gsPath, args);
    if (!gs.waitForStarted(5000))
        return failure(PictureError::NotAPicture, kFmt, QStringLiteral("Ghostscript did not start: ") + gs.errorString());
    // Short waits, so that a caller who has moved on stops a program that would run to the
    // time limit. The program is fed a megabyte at a time and the page collected as it
    // comes, so that neither pipe fills up and the program is never held twice in memory.
    constexpr qsizetype kFeed = 1024 * 1024;
    qsizetype fed = 0;
    auto feed = [&] {
        while (fed < ps.size() && gs.bytesToWrite() < kFeed) {
            const qsizetype n = std::min(kFeed, ps.size() - fed);
            gs.write(ps.data() + fed, n);
            fed += n;
            if (fed == ps.size())
                gs.closeWriteChannel();
        }
    };
    if (ps.isEmpty())
        gs.closeWriteChannel();
    QByteArray page;
    QElapsedTimer clock;
    clock.start();
    auto stop = [&gs] {
        gs.kill();
        gs.waitForFinished(2000);
    };
    while (gs.state() != QProcess::NotRunning) {
        feed();
        gs.waitForFinished(20);
        page += gs.readAllStandardOutput();
        if (in.cancelled()) {
            stop();
            return failure(PictureError::Cancelled, kFmt, QStringLiteral("cancelled"));
        }
        if (page.size() > outputLimit) {
            stop();
            return failure(PictureError::Damaged, kFmt, QStringLiteral("Ghostscript wrote more than a page"));
        }
        if (gs.state() != QProcess::NotRunning && clock.elapsed() > opt.timeoutMs) {
            stop();
            return failure(PictureError::TooLarge, kFmt, QStringLiteral("Ghostscript exceeded %1 ms").arg(opt.timeoutMs));
        }
    }
    page += gs.readAllStandardOutput();
    if (gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0)
        return failure(PictureError::Damaged, kFmt, QStringLiteral("Ghostscript failed (exit %1)").arg(gs.exitCode()));
    if (page.isEmpty())
        return failure(PictureError::Damaged, kFmt, QStringLiteral("Ghostscript wrote nothing"));

    PictureError why = PictureError::None;
    QImage img = parsePpm(page, &why);
    if (img.isNull())
        return failure(why, kFmt, QStringLiteral("Ghostscript output unreadable"));
    if (img.size() != target)
        return failure(PictureError::Damaged, kFmt, QStringLiteral("Ghostscript delivered %1 x %2, not %3 x %4")
                                                       .arg(img.width()).arg(img.height()).arg(target.width()).arg(target.height()));
    PictureResult r = finish(std::move(img), kFmt, QSize());
    if (r.ok())
        r.originalSize = natural;
    return r;
}

} // namespace

EpsOptions defaultEpsOptions()
{
    EpsOptions o;
    const QByteArray off = qgetenv("LUM_EPS_NO_GHOSTSCRIPT");
    if (!off.isEmpty() && off != "0")
        o.useGhostscript = false;
    return o;
}

bool probeEps(QByteArrayView head)
{
    if (head.size() >= 4 && std::memcmp(head.data(), kDosMagic, 4) == 0)
        return true;
    if (!head.startsWith(kPsMagic))
        return false;
    qsizetype end = 0;
    while (end < head.size() && end < kMaxFirstLine && head[end] != '\n' && head[end] != '\r')
        ++end;
    if (head.first(end).indexOf("EPSF") >= 0)
        return true;
    // Print systems write PostScript documents that do not claim to be EPS but give the
    // extent of their marks; those are pictures too. Only the header comments count, and
    // only as far as recognition ever looks.
    const QByteArrayView header = head.first(std::min(head.size(), kMaxHeaderScan));
    for (qsizetype pos = nextLine(header, 0); pos < header.size(); pos = nextLine(header, pos)) {
        const QByteArrayView line = header.sliced(pos);
        if (line.startsWith(kBoxKey) || line.startsWith(kHiResBoxKey))
            return true;
        if (!line.startsWith("%") || line.startsWith("%%EndComments"))
            return false;
    }
    return false;
}

PictureResult decodeEpsWith(const Input &in, const EpsOptions &options)
{
    QByteArrayView ps = in.data;
    QByteArrayView tiff;
    if (in.data.size() >= 4 && std::memcmp(in.data.data(), kDosMagic, 4) == 0) {
        DosSections s;
        if (in.data.size() < kDosHeaderSize || !dosSections(in.data, &s))
            return failure(PictureError::Damaged, kFmt, QStringLiteral("DOS EPS sections outside the file"));
        ps = s.ps;
        tiff = s.tiff;
    } else if (!probeEps(in.data)) {
        return failure(PictureError::NotAPicture, kFmt, QStringLiteral("not EPS"));
    }

    BoundingBox box;
    QSize natural;
    PictureError boxError = PictureError::Damaged;
    const bool haveBox = pictureBox(ps, &box) && naturalSize(box, &natural, &boxError);
    // A preview is decoded at the size asked for; without a usable box it is all we know of
    // the picture's size.
    auto preview = [&](PictureResult r) { return haveBox ? asBoxSize(std::move(r), natural, in.fitInto) : r; };

    PictureResult previewFailure;
    if (!tiff.isEmpty()) {
        PictureResult r = decodeTiff(Input{tiff, QString(), haveBox ? targetSize(natural, in.fitInto) : in.fitInto});
        r.format = kFmt;
        if (r.ok())
            return preview(std::move(r));
        previewFailure = r;
    }

    const qsizetype epsi = findComment(ps, "%%BeginPreview:");
    if (epsi >= 0) {
        return preview(decodeEpsi(ps, epsi));
    }

    if (options.useGhostscript) {
        const QString program = options.ghostscript.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("gs"))
                                                              : options.ghostscript;
        if (!program.isEmpty()) {
            if (!haveBox)
                return failure(boxError, kFmt, QStringLiteral("no usable bounding box"));
            return renderWithGhostscript(in, ps, program, box, natural, options);
        }
    }
    if (previewFailure.error != PictureError::None)
        return previewFailure;
    return failure(PictureError::NotAPicture, kFmt, QStringLiteral("EPS without preview needs Ghostscript"));
}

PictureResult decodeEps(const Input &in)
{
    return decodeEpsWith(in, defaultEpsOptions());
}

} // namespace lum::pic
