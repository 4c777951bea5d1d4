// Encapsulated PostScript. We never interpret PostScript ourselves: a picture comes from
// the preview a writer embedded (TIFF in a DOS EPS binary header, or an EPSI hex bitmap)
// or, for anything else, from a Ghostscript child process.

#include "platform/picture/codec_eps.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/atomicfile.h"
#include "platform/picture/bytereader.h"

namespace lum::pic {

namespace {

constexpr auto kFmt = PictureFormat::Eps;
constexpr char kDosMagic[] = "\xC5\xD0\xD3\xC6";
constexpr qsizetype kDosHeaderSize = 30;
constexpr QByteArrayView kPsMagic("%!PS-Adobe-");
constexpr qsizetype kMaxFirstLine = 256;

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
    qsizetype deferredAt = -1;  // position of a "(atend)" header line
    double width() const { return urx - llx; }
    double height() const { return ury - lly; }
};

constexpr QByteArrayView kBoxKey("%%BoundingBox:");

// %%BoundingBox from the header, or from the trailer when the header says (atend).
bool boundingBox(QByteArrayView ps, BoundingBox *box)
{
    const QByteArrayView key = kBoxKey;
    qsizetype pos = findComment(ps, key);
    if (pos < 0)
        return false;
    box->deferredAt = -1;
    if (lineAfter(ps, pos, key.size()).trimmed().startsWith("(atend)")) {
        box->deferredAt = pos;
        pos = findLastComment(ps, key);
    }
    const QList<QByteArray> f = fields(lineAfter(ps, pos, key.size()));
    if (f.size() < 4)
        return false;
    bool ok[4];
    box->llx = f[0].toDouble(&ok[0]);
    box->lly = f[1].toDouble(&ok[1]);
    box->urx = f[2].toDouble(&ok[2]);
    box->ury = f[3].toDouble(&ok[3]);
    return ok[0] && ok[1] && ok[2] && ok[3] && std::isfinite(box->width()) && std::isfinite(box->height());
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
PictureResult decodeEpsi(QByteArrayView ps, qsizetype begin, QSize fitInto)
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
    return finish(std::move(img), kFmt, fitInto);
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

PictureResult renderWithGhostscript(QByteArrayView ps, const QString &gsPath, QSize fitInto, const EpsOptions &opt)
{
    BoundingBox box;
    if (!boundingBox(ps, &box) || box.width() <= 0 || box.height() <= 0)
        return failure(PictureError::Damaged, kFmt, QStringLiteral("no usable %%BoundingBox"));
    // One point is one pixel at the picture's natural size.
    const qint64 naturalW = qint64(std::ceil(std::min(box.width(), 1e9)));
    const qint64 naturalH = qint64(std::ceil(std::min(box.height(), 1e9)));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(naturalW, naturalH, &why))
        return failure(why, kFmt, QStringLiteral("bounding box %1 x %2").arg(naturalW).arg(naturalH));
    const QSize natural{int(naturalW), int(naturalH)};
    const QSize target = fitInto.isValid() && !fitInto.isEmpty() ? fittedSize(natural, fitInto) : natural;
    // Rendered at least as large as the target; the surplus pixel is scaled away below.
    const double dpi = 72.0 * std::max(target.width() / box.width(), target.height() / box.height());

    QTemporaryDir dir;
    if (!dir.isValid())
        return failure(PictureError::Unreadable, kFmt, QStringLiteral("no temporary folder"));
    const QString input = dir.filePath(QStringLiteral("in.eps"));
    const QString output = dir.filePath(QStringLiteral("out.ppm"));
    QByteArray program(ps.data(), ps.size());
    if (box.deferredAt >= 0) {
        // Ghostscript's cropping reads only the header comment; give it the trailer's box.
        const qsizetype valueAt = box.deferredAt + kBoxKey.size();
        const qsizetype valueLength = lineAfter(ps, box.deferredAt, kBoxKey.size()).size();
        program.replace(valueAt, valueLength,
                        QByteArray::number(box.llx) + ' ' + QByteArray::number(box.lly) + ' '
                            + QByteArray::number(box.urx) + ' ' + QByteArray::number(box.ury));
    }
    QString error;
    if (!writeFileAtomically(input, program, &error))
        return failure(PictureError::Unreadable, kFmt, QStringLiteral("temporary file: ") + error);

    QProcess gs;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    gs.setProcessEnvironment(env);
    gs.setWorkingDirectory(dir.path());
    gs.setStandardInputFile(QProcess::nullDevice());
    gs.setStandardOutputFile(QProcess::nullDevice());
    gs.setStandardErrorFile(QProcess::nullDevice());
    // Output beyond a few frames of the expected size means the program is misbehaving.
    const rlim_t fileLimit = rlim_t(std::max<qint64>(qint64(target.width() + 2) * (target.height() + 2) * 3 * 2, 1 << 20));
    const rlim_t memoryLimit = rlim_t(opt.memoryLimitBytes);
    const rlim_t cpuSeconds = rlim_t(opt.timeoutMs / 1000 + 2);
    gs.setChildProcessModifier([=]() {
        const struct rlimit as = {memoryLimit, memoryLimit};
        const struct rlimit fsize = {fileLimit, fileLimit};
        const struct rlimit cpu = {cpuSeconds, cpuSeconds};
        const struct rlimit core = {0, 0};
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_FSIZE, &fsize);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &core);
    });
    const QStringList args = {
        QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
        QStringLiteral("-dNOPROMPT"), QStringLiteral("-dEPSCrop"), QStringLiteral("-dFirstPage=1"),
        QStringLiteral("-dLastPage=1"), QStringLiteral("-dTextAlphaBits=4"), QStringLiteral("-dGraphicsAlphaBits=4"),
        QStringLiteral("-sDEVICE=ppmraw"), QStringLiteral("-r%1").arg(dpi, 0, 'f', 4),
        QStringLiteral("-sOutputFile=") + output, QStringLiteral("-f"), input,
    };
    gs.start(gsPath, args);
    if (!gs.waitForStarted(5000))
        return failure(PictureError::NotAPicture, kFmt, QStringLiteral("Ghostscript did not start: ") + gs.errorString());
    if (!gs.waitForFinished(opt.timeoutMs)) {
        gs.kill();
        gs.waitForFinished(2000);
        return failure(PictureError::TooLarge, kFmt, QStringLiteral("Ghostscript exceeded %1 ms").arg(opt.timeoutMs));
    }
    if (gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0)
        return failure(PictureError::Damaged, kFmt, QStringLiteral("Ghostscript failed (exit %1)").arg(gs.exitCode()));

    QFile out(output);
    if (!out.open(QIODevice::ReadOnly))
        return failure(PictureError::Damaged, kFmt, QStringLiteral("Ghostscript wrote nothing"));
    QImage img = parsePpm(out.readAll(), &why);
    if (img.isNull())
        return failure(why, kFmt, QStringLiteral("Ghostscript output unreadable"));
    if (img.width() >= target.width() && img.height() >= target.height() && img.size() != target)
        img = boxScale(img.convertToFormat(QImage::Format_RGB32), target);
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
    return head.first(end).indexOf("EPSF") >= 0;
}

PictureResult decodeEpsWith(const Input &in, const EpsOptions &options)
{
    QByteArrayView ps = in.data;
    PictureResult previewFailure;
    if (in.data.size() >= 4 && std::memcmp(in.data.data(), kDosMagic, 4) == 0) {
        DosSections s;
        if (in.data.size() < kDosHeaderSize || !dosSections(in.data, &s))
            return failure(PictureError::Damaged, kFmt, QStringLiteral("DOS EPS sections outside the file"));
        if (!s.tiff.isEmpty()) {
            PictureResult r = decodeTiff(Input{s.tiff, QString(), in.fitInto});
            r.format = kFmt;
            if (r.ok())
                return r;
            previewFailure = r;
        }
        ps = s.ps;
    } else if (!probeEps(in.data)) {
        return failure(PictureError::NotAPicture, kFmt, QStringLiteral("not EPS"));
    }

    const qsizetype preview = findComment(ps, "%%BeginPreview:");
    if (preview >= 0)
        return decodeEpsi(ps, preview, in.fitInto);

    if (options.useGhostscript) {
        const QString program = options.ghostscript.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("gs"))
                                                              : options.ghostscript;
        if (!program.isEmpty())
            return renderWithGhostscript(ps, program, in.fitInto, options);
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
