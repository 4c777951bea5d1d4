#include "platform/picture/codec.h"

#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/picture/boxscaler.h"
#include "platform/picture/bytereader.h"

namespace lum::pic {

namespace {

// Progressive files may carry any number of scans; each one costs a pass over the whole
// coefficient buffer, so a small file could otherwise keep a thread busy for minutes.
constexpr int kMaxScans = 1000;
// Working memory libjpeg may take (the progressive coefficient buffer is the big part).
constexpr long kMaxJpegMemory = long(kMaxPicturePixels * 6);
constexpr uint32_t kGreyFill = 0xff808080u;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings;
    bool scanLimit;
    const std::atomic<bool> *cancel;
    bool cancelled;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        ++reinterpret_cast<ErrorManager *>(cinfo->err)->warnings;
}

void outputMessage(j_common_ptr) {}

void progressMonitor(j_common_ptr cinfo)
{
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > kMaxScans) {
        auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
        err->scanLimit = true;
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
        std::longjmp(err->jump, 1);
    }
    // libjpeg reports progress every few rows and every pass: a picture nobody waits for
    // any more ends here.
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (err->cancel && err->cancel->load(std::memory_order_relaxed)) {
        err->cancelled = true;
        std::snprintf(err->message, sizeof err->message, "cancelled");
        std::longjmp(err->jump, 1);
    }
}

// The file's bytes: in memory, or its head followed by the rest as it is read. Running out of
// them means the file is truncated (or could not be read further). libjpeg then gets an
// end-of-image marker and decodes the missing blocks as flat, and we note how far it had come
// so the caller can judge whether enough of the picture exists.
struct Source {
    jpeg_source_mgr pub;
    Stream *rest;
    bool eof;
    JDIMENSION eofScanline;
    int eofScan;
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo)
{
    static const JOCTET eoi[2] = {0xFF, JPEG_EOI};
    auto *src = reinterpret_cast<Source *>(cinfo->src);
    if (src->rest && !src->eof) {
        const QByteArrayView piece = src->rest->next();
        if (!piece.isEmpty()) {
            src->pub.next_input_byte = reinterpret_cast<const JOCTET *>(piece.data());
            src->pub.bytes_in_buffer = size_t(piece.size());
            return TRUE;
        }
    }
    if (!src->eof) {
        src->eof = true;
        src->eofScanline = cinfo->output_scanline;
        src->eofScan = cinfo->input_scan_number;
    }
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = eoi;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long n)
{
    auto *src = reinterpret_cast<Source *>(cinfo->src);
    if (n <= 0)
        return;
    while (size_t(n) > src->pub.bytes_in_buffer) {
        n -= long(src->pub.bytes_in_buffer);
        src->pub.bytes_in_buffer = 0;
        fillInput(cinfo);
        if (src->eof)
            return;
    }
    src->pub.next_input_byte += n;
    src->pub.bytes_in_buffer -= size_t(n);
}

void termSource(j_decompress_ptr) {}

// EXIF orientation (1..8) from the APP1 segment, read with our own bounds-checked code.
int exifOrientation(QByteArrayView data)
{
    ByteReader r(data, 2);
    while (r.ok() && r.remaining() >= 4) {
        if (r.u8() != 0xFF)
            return 1;
        uint8_t marker = r.u8();
        while (marker == 0xFF && r.ok())
            marker = r.u8();
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xDA || marker == 0xD9 || !r.ok())
            return 1;
        const unsigned length = r.u16be();
        if (!r.ok() || length < 2)
            return 1;
        const QByteArrayView segment = r.take(length - 2);
        if (!r.ok())
            return 1;
        if (marker != 0xE1 || segment.size() < 14 || !segment.startsWith(QByteArrayView("Exif\0\0", 6)))
            continue;
        const QByteArrayView tiff = segment.sliced(6);
        const bool little = tiff[0] == 'I' && tiff[1] == 'I';
        if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
            return 1;
        ByteReader t(tiff, 2);
        auto u16 = [&] { return little ? t.u16le() : t.u16be(); };
        auto u32 = [&] { return little ? t.u32le() : t.u32be(); };
        if (u16() != 42)
            return 1;
        const uint32_t ifd = u32();
        if (!t.ok() || ifd > uint32_t(tiff.size()) || !t.seek(qsizetype(ifd)))
            return 1;
        const unsigned count = u16();
        for (unsigned i = 0; i < count && t.ok(); ++i) {
            const unsigned tag = u16(), type = u16();
            u32();
            const unsigned value = u16();
            u16();
            if (t.ok() && tag == 0x0112 && type == 3)
                return value >= 1 && value <= 8 ? int(value) : 1;
        }
        return 1;
    }
    return 1;
}

// Display picture from the stored one: D(x, y) = S(f(x, y)) for the eight EXIF cases.
QImage orient(const QImage &s, int o)
{
    if (o <= 1 || o > 8)
        return s;
    const int w = s.width(), h = s.height();
    const bool swap = o >= 5;
    QImage d(swap ? h : w, swap ? w : h, s.format());
    if (d.isNull())
        return {};
    const auto *src = reinterpret_cast<const uint32_t *>(s.constBits());
    const qsizetype stride = s.bytesPerLine() / 4;
    for (int y = 0; y < d.height(); ++y) {
        auto *out = reinterpret_cast<uint32_t *>(d.scanLine(y));
        for (int x = 0; x < d.width(); ++x) {
            int sx = x, sy = y;
            switch (o) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = h - 1 - x; break;
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;
            }
            out[x] = src[qsizetype(sy) * stride + sx];
        }
    }
    return d;
}

// Hands the decoded rows of a big picture to a second thread that runs the box filter, so
// filtering overlaps decoding instead of adding to its time. A few slots of rows circulate
// between the two; nothing else is shared.
class FilterThread {
public:
    static constexpr int kSlots = 4;
    static constexpr int kRowsPerSlot = 32;

    FilterThread(BoxScaler *scaler, size_t rowBytes)
        : m_scaler(scaler), m_rowBytes(rowBytes), m_buffer(rowBytes * kSlots * kRowsPerSlot)
    {
        m_thread = std::thread([this] { loop(); });
    }
    ~FilterThread() { stop(); }

    // The next free slot (waits while all are being filtered).
    uint8_t *slot()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_produced - m_consumed < kSlots; });
        return m_buffer.data() + size_t(m_produced % kSlots) * kRowsPerSlot * m_rowBytes;
    }
    void publish(int rows)
    {
        {
            std::lock_guard lock(m_mutex);
            m_rows[m_produced % kSlots] = rows;
            ++m_produced;
        }
        m_cv.notify_all();
    }
    // Waits until every published row has been filtered.
    void finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_abort = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void loop()
    {
        for (;;) {
            int rows = 0;
            const uint8_t *data = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_cv.wait(lock, [&] { return m_abort || m_done || m_consumed < m_produced; });
                if (m_abort || m_consumed == m_produced)
                    return;
                rows = m_rows[m_consumed % kSlots];
                data = m_buffer.data() + size_t(m_consumed % kSlots) * kRowsPerSlot * m_rowBytes;
            }
            for (int i = 0; i < rows; ++i)
                m_scaler->pushRow(reinterpret_cast<const uint32_t *>(data + size_t(i) * m_rowBytes));
            {
                std::lock_guard lock(m_mutex);
                ++m_consumed;
            }
            m_cv.notify_all();
        }
    }

    BoxScaler *m_scaler;
    size_t m_rowBytes;
    std::vector<uint8_t> m_buffer;
    int m_rows[kSlots] = {};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    qint64 m_produced = 0, m_consumed = 0;
    bool m_done = false, m_abort = false;
    std::thread m_thread;
};

// Below this many decoded pixels a second thread costs more than it saves.
constexpr qint64 kFilterThreadPixels = 1 << 20;

// Everything the decoder touches lives here, outside the function that calls setjmp, so a
// longjmp skips no destructor and finds every value in memory.
struct Job {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    Source src;
    jpeg_progress_mgr progress;
    bool created = false;

    QSize fitInto;
    int orientation = 1;
    QSize original;  // in display orientation
    QImage image;    // in stored orientation, at the target size
    std::unique_ptr<BoxScaler> scaler;
    std::unique_ptr<FilterThread> filter;  // after scaler: stopped before the scaler goes
    std::vector<uint8_t> rowBuffer;
    std::vector<uint32_t> convertBuffer;
    PictureError error = PictureError::None;
    const char *failure = nullptr;
};

void cmykToRgb(const uint8_t *in, uint32_t *out, JDIMENSION n, bool adobeInverted)
{
    for (JDIMENSION i = 0; i < n; ++i, in += 4) {
        uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
        if (!adobeInverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        const uint32_t r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
        out[i] = 0xff000000u | r << 16 | g << 8 | b;
    }
}

// Returns false after a libjpeg error; job.err.message says why.
bool run(Job &job, QByteArrayView data)
{
    jpeg_decompress_struct &cinfo = job.cinfo;
    if (setjmp(job.err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    job.created = true;
    cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    cinfo.progress = &job.progress;
    job.src.pub.next_input_byte = reinterpret_cast<const JOCTET *>(data.data());
    job.src.pub.bytes_in_buffer = size_t(data.size());
    job.src.pub.init_source = initSource;
    job.src.pub.fill_input_buffer = fillInput;
    job.src.pub.skip_input_data = skipInput;
    job.src.pub.resync_to_restart = jpeg_resync_to_restart;
    job.src.pub.term_source = termSource;
    cinfo.src = &job.src.pub;

    jpeg_read_header(&cinfo, TRUE);
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(cinfo.image_width, cinfo.image_height, &why)) {
        job.error = why;
        job.failure = "dimensions out of range";
        return true;
    }
    const bool swap = job.orientation >= 5;
    const QSize stored(int(cinfo.image_width), int(cinfo.image_height));
    job.original = swap ? stored.transposed() : stored;
    QSize target = job.original;
    if (job.fitInto.isValid() && !job.fitInto.isEmpty())
        target = fittedSize(job.original, job.fitInto);
    if (swap)
        target.transpose();

    // The smallest power-of-two DCT scale whose output still covers the target; the other
    // fractional scales are slower in libjpeg-turbo and no better after the box filter.
    int denom = 8;
    while (denom > 1
           && (qint64(stored.width() + denom - 1) / denom < target.width()
               || qint64(stored.height() + denom - 1) / denom < target.height()))
        denom /= 2;
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denom);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;

    jpeg_start_decompress(&cinfo);
    const JDIMENSION ow = cinfo.output_width, oh = cinfo.output_height;
    if (qint64(ow) < target.width() || qint64(oh) < target.height()) {
        job.error = PictureError::Damaged;
        job.failure = "unexpected output size";
        return true;
    }
    job.image = allocateImage(target.width(), target.height(), QImage::Format_RGB32);
    if (job.image.isNull()) {
        job.error = PictureError::TooLarge;
        job.failure = "cannot allocate";
        return true;
    }
    const bool direct = qint64(ow) == target.width() && qint64(oh) == target.height();
    if (!direct) {
        job.scaler = std::make_unique<BoxScaler>(int(ow), int(oh), &job.image, false);
        if (!job.scaler->valid()) {
            job.error = PictureError::TooLarge;
            job.failure = "cannot scale";
            return true;
        }
    }
    const int chunk = std::max(1, std::min(cinfo.rec_outbuf_height, 16));
    const size_t rowBytes = size_t(ow) * 4;
    if (!direct && qint64(ow) * oh >= kFilterThreadPixels)
        job.filter = std::make_unique<FilterThread>(job.scaler.get(), rowBytes);
    FilterThread *filter = job.filter.get();
    if ((!direct && !filter) || cmyk)
        job.rowBuffer.resize(rowBytes * size_t(chunk));
    if (cmyk && !direct && !filter)
        job.convertBuffer.resize(size_t(ow));
    const bool adobe = cinfo.saw_Adobe_marker;

    JSAMPROW rows[16];
    uint8_t *slot = nullptr;
    int filled = 0;
    while (cinfo.output_scanline < oh) {
        const JDIMENSION y0 = cinfo.output_scanline;
        int want = int(std::min<JDIMENSION>(JDIMENSION(chunk), oh - y0));
        if (filter) {
            if (!slot) {
                slot = filter->slot();
                filled = 0;
            }
            want = std::min(want, FilterThread::kRowsPerSlot - filled);
        }
        auto destination = [&](int i) -> uint8_t * {
            if (direct)
                return job.image.scanLine(int(y0) + i);
            if (filter)
                return slot + rowBytes * size_t(filled + i);
            return nullptr;
        };
        for (int i = 0; i < want; ++i)
            rows[i] = cmyk || !destination(i) ? job.rowBuffer.data() + rowBytes * size_t(i) : destination(i);
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, JDIMENSION(want));
        for (JDIMENSION i = 0; i < got; ++i) {
            const auto *row = reinterpret_cast<const uint32_t *>(rows[i]);
            if (cmyk) {
                uint8_t *d = destination(int(i));
                auto *conv = d ? reinterpret_cast<uint32_t *>(d) : job.convertBuffer.data();
                cmykToRgb(rows[i], conv, ow, adobe);
                row = conv;
            }
            if (!direct && !filter)
                job.scaler->pushRow(row);
        }
        // Past the end of a sequential file only flat blocks would follow; paint the rest
        // grey at once instead of decoding nothing for the remaining rows.
        const bool stop = (job.src.eof && !cinfo.progressive_mode) || got == 0;
        if (filter) {
            filled += int(got);
            if (filled == FilterThread::kRowsPerSlot || stop || cinfo.output_scanline >= oh) {
                filter->publish(filled);
                slot = nullptr;
            }
        }
        if (stop)
            break;
    }
    if (filter)
        filter->finish();
    if (cinfo.output_scanline < oh) {
        if (direct) {
            for (int y = int(cinfo.output_scanline); y < job.image.height(); ++y)
                std::fill_n(reinterpret_cast<uint32_t *>(job.image.scanLine(y)), job.image.width(), kGreyFill);
        } else {
            std::vector<uint32_t> grey(size_t(ow), kGreyFill);
            while (job.scaler->rowsMissing() > 0)
                job.scaler->pushRow(grey.data());
        }
    }
    return true;
}

} // namespace

bool probeJpeg(QByteArrayView head)
{
    return head.size() >= 3 && uint8_t(head[0]) == 0xFF && uint8_t(head[1]) == 0xD8 && uint8_t(head[2]) == 0xFF;
}

// Damaged data: libjpeg's warnings (corrupt entropy data, missing end) do not fail the
// picture, because what decoded is usually most of it. A file that ends before any picture
// row exists (or, when progressive, inside the first scan) is reported as damaged.
PictureResult decodeJpeg(const Input &in)
{
    auto job = std::make_unique<Job>();
    std::memset(&job->cinfo, 0, sizeof job->cinfo);
    std::memset(&job->err, 0, sizeof job->err);
    std::memset(&job->src, 0, sizeof job->src);
    std::memset(&job->progress, 0, sizeof job->progress);
    job->cinfo.err = jpeg_std_error(&job->err.pub);
    job->err.pub.error_exit = errorExit;
    job->err.pub.emit_message = emitMessage;
    job->err.pub.output_message = outputMessage;
    job->progress.progress_monitor = progressMonitor;
    job->err.cancel = in.cancel;
    job->fitInto = in.fitInto;
    job->orientation = exifOrientation(in.data);
    job->src.rest = in.rest;

    const bool completed = run(*job, in.data);
    job->filter.reset();
    const bool progressive = job->created && job->cinfo.progressive_mode;
    if (job->created)
        jpeg_destroy_decompress(&job->cinfo);

    if (!completed)
        return failure(job->err.cancelled ? PictureError::Cancelled
                           : job->err.scanLimit ? PictureError::TooLarge
                                                : PictureError::Damaged,
                       PictureFormat::Jpeg, QString::fromLatin1(job->err.message));
    if (job->error != PictureError::None)
        return failure(job->error, PictureFormat::Jpeg, QString::fromLatin1(job->failure));
    // The file could not be read to its end: what was decoded is not what the file holds.
    if (in.rest && in.rest->error != PictureError::None)
        return failure(in.rest->error, PictureFormat::Jpeg, in.rest->detail);
    if (job->src.eof && (progressive ? job->src.eofScan <= 1 : job->src.eofScanline == 0))
        return failure(PictureError::Damaged, PictureFormat::Jpeg, QStringLiteral("file ends before the picture"));

    PictureResult r;
    r.format = PictureFormat::Jpeg;
    r.originalSize = job->original;
    r.image = orient(job->image, job->orientation);
    if (r.image.isNull())
        return failure(PictureError::TooLarge, PictureFormat::Jpeg, QStringLiteral("cannot allocate"));
    if (job->err.warnings > 0)
        r.detail = QStringLiteral("damaged data, shown as far as decoded");
    return r;
}

} // namespace lum::pic
