#include "platform/picture/codec.h"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>

#include "platform/picture/bytereader.h"

namespace lum::pic {

namespace {

constexpr unsigned kMaxEntries = 512;
const char kPngMagic[] = "\x89PNG\r\n\x1a\n";

struct Entry {
    int index = -1;
    qint64 width = 0;
    qint64 height = 0;
    unsigned bpp = 0;
    qsizetype offset = 0;
    qsizetype size = 0;
    bool png = false;
};

// Every entry must point at a PNG or a DIB info header lying wholly inside the file; the
// directory alone is too weak a signature (Targa headers can look like one). data may be the
// head of a file of fileSize bytes: entries beyond it are only checked to lie inside the
// file, and at least one must lie within data.
bool readEntries(QByteArrayView data, QList<Entry> *out, qint64 fileSize = -1)
{
    if (fileSize < data.size())
        fileSize = data.size();
    int checked = 0;
    ByteReader r(data);
    const unsigned reserved = r.u16le();
    const unsigned type = r.u16le();
    const unsigned count = r.u16le();
    if (!r.ok() || reserved != 0 || type != 1 || count == 0 || count > kMaxEntries)
        return false;
    const qsizetype directoryEnd = 6 + 16 * qsizetype(count);
    if (directoryEnd > data.size())
        return false;
    for (unsigned i = 0; i < count; ++i) {
        Entry e;
        e.index = int(i);
        const unsigned w = r.u8(), h = r.u8();
        r.u8();  // colour count
        const unsigned entryReserved = r.u8();
        r.u16le();  // planes
        r.u16le();  // bit count
        const uint32_t size = r.u32le();
        const uint32_t offset = r.u32le();
        if (!r.ok() || entryReserved != 0 || size < 40 || offset < directoryEnd)
            return false;
        if (qint64(offset) + qint64(size) > fileSize)
            return false;
        // The picture's own header (the first 40 bytes) is what is checked; in a head it may
        // be all there is of the picture, or nothing.
        const qint64 visible = std::min<qint64>(size, std::max<qint64>(0, data.size() - qint64(offset)));
        if (visible < 40)
            continue;
        ++checked;
        e.offset = qsizetype(offset);
        e.size = qsizetype(size);
        const QByteArrayView img = data.sliced(e.offset, qsizetype(visible));
        ByteReader ir(img);
        if (img.size() >= 24 && img.first(8) == QByteArrayView(kPngMagic, 8)) {
            ir.seek(16);
            e.width = ir.u32be();
            e.height = ir.u32be();
            e.bpp = 32;
            e.png = true;
        } else {
            if (ir.u32le() != 40)
                return false;
            e.width = ir.s32le();
            const int32_t doubledHeight = ir.s32le();
            const unsigned planes = ir.u16le();
            e.bpp = ir.u16le();
            e.height = doubledHeight / 2;
            if (!ir.ok() || planes > 1 || e.bpp == 0 || e.bpp > 32)
                return false;
            // The directory's size byte must agree with the header (0 stands for 256 or more).
            if ((w != 0 && qint64(w) != e.width) || (h != 0 && qint64(h) != e.height))
                return false;
        }
        // PNG sizes are 31-bit; the cap keeps width * height within 64 bits.
        if (e.width <= 0 || e.height <= 0 || e.width > (1 << 30) || e.height > (1 << 30))
            return false;
        if (out)
            out->append(e);
    }
    return checked > 0;
}

} // namespace

bool probeIco(QByteArrayView head)
{
    return readEntries(head, nullptr);
}

bool probeIcoHead(QByteArrayView head, qint64 fileSize)
{
    return readEntries(head, nullptr, fileSize);
}

PictureResult decodeIco(const Input &in)
{
    QList<Entry> entries;
    if (!readEntries(in.data, &entries))
        return failure(PictureError::Damaged, PictureFormat::Ico, QStringLiteral("bad icon directory"));
    const Entry *best = &entries.first();
    for (const Entry &e : entries) {
        const qint64 area = e.width * e.height, bestArea = best->width * best->height;
        if (area > bestArea || (area == bestArea && e.bpp > best->bpp))
            best = &e;
    }
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(best->width, best->height, &why))
        return failure(why, PictureFormat::Ico, QStringLiteral("dimensions out of range"));

    if (best->png) {
        Input sub = in;
        sub.data = in.data.sliced(best->offset, best->size);
        PictureResult r = decodePng(sub);
        r.format = PictureFormat::Ico;
        return r;
    }
    QByteArray bytes = QByteArray::fromRawData(in.data.data(), in.data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    if (best->index > 0 && !reader.jumpToImage(best->index))
        return failure(PictureError::Damaged, PictureFormat::Ico, QStringLiteral("icon entry not reachable"));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return failure(PictureError::Damaged, PictureFormat::Ico, reader.errorString());
    return finish(std::move(image), PictureFormat::Ico, in.fitInto);
}

} // namespace lum::pic
