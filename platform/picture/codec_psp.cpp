// Paint Shop Pro images: a 32-byte signature and a version, then a tree of little-endian
// blocks ("~BK\0", id, length). The flattened picture comes from the composite image bank
// when the file has one (format 4 and later), otherwise from the first layer that holds a
// bitmap. Channel data is uncompressed, run-length coded or deflated.

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include <zlib.h>

#include "platform/picture/bytereader.h"
#include "platform/picture/codec.h"
#include "platform/picture/samples.h"

namespace lum::pic {

namespace {

constexpr auto kFormat = PictureFormat::Psp;
constexpr char kSignature[] = "Paint Shop Pro Image File\n\x1a";
constexpr qsizetype kSignatureLength = sizeof(kSignature) - 1;
constexpr qsizetype kFileHeaderSize = 36;  // 32-byte signature field, major and minor version

enum BlockId {
    ImageAttributes = 0,
    Palette = 2,
    LayerBank = 3,
    Layer = 4,
    Channel = 5,
    CompositeImage = 9,
    CompositeBank = 16,
    CompositeAttributes = 17,
    Jpeg = 18,
};

enum Compression { None = 0, Rle = 1, Lz77 = 2, JpegCompression = 3 };

struct Block {
    int id = -1;
    QByteArrayView body;
};

// The blocks inside region, in order; nullopt when one is malformed or runs past the end.
std::optional<std::vector<Block>> readBlocks(QByteArrayView region, int major)
{
    std::vector<Block> blocks;
    ByteReader r(region);
    while (r.remaining() > 0) {
        // Trailing bytes that cannot be a block are padding some writers leave.
        if (r.remaining() < 10 || std::memcmp(region.data() + r.pos(), "~BK\0", 4) != 0)
            break;
        r.skip(4);
        Block b;
        b.id = r.u16le();
        if (major <= 3)
            r.skip(4);  // initial data length, part of the total in this version
        const qint64 length = r.u32le();
        if (!r.ok() || length > r.remaining())
            return std::nullopt;
        b.body = r.take(qsizetype(length));
        blocks.push_back(b);
    }
    return blocks;
}

// A chunk starts with its own size (format 4 on); returns the view after the chunk.
std::optional<QByteArrayView> skipChunk(QByteArrayView body, int major, qsizetype fixedSizeV3)
{
    if (major <= 3)
        return fixedSizeV3 <= body.size() ? std::optional(body.sliced(fixedSizeV3)) : std::nullopt;
    ByteReader r(body);
    const qint64 size = r.u32le();
    if (!r.ok() || size < 4 || size > body.size())
        return std::nullopt;
    return body.sliced(qsizetype(size));
}

struct Attributes {
    qint64 width = 0, height = 0;
    int compression = 0;
    int bitDepth = 0;
};

bool parseImageAttributes(QByteArrayView body, int major, Attributes *a)
{
    ByteReader r(body, major <= 3 ? 0 : 4);
    a->width = r.s32le();
    a->height = r.s32le();
    r.skip(9);  // resolution (double) and its unit
    a->compression = r.u16le();
    a->bitDepth = r.u16le();
    return r.ok();
}

struct ChannelData {
    QByteArrayView compressed;
    qint64 uncompressedLength = 0;
};

struct Bitmap {
    qint64 width = 0, height = 0;  // of the stored rectangle
    qint64 left = 0, top = 0;      // where it lies on the canvas
    int bitDepth = 24;
    int compression = None;
    std::optional<ChannelData> composite, red, green, blue, transparency;
    std::vector<QRgb> palette;
    QByteArrayView jpeg;
};

std::vector<QRgb> parsePalette(QByteArrayView body, int major)
{
    ByteReader r(body, major <= 3 ? 0 : 4);
    const qint64 count = r.u32le();
    std::vector<QRgb> palette;
    if (!r.ok() || count > 256 || count * 4 > r.remaining())
        return palette;
    for (qint64 i = 0; i < count; ++i) {
        const int b = r.u8(), g = r.u8(), red = r.u8();
        r.skip(1);
        palette.push_back(qRgb(red, g, b));
    }
    return palette;
}

// Sorts a channel block into the bitmap: image channels by colour, the transparency mask.
bool addChannel(const Block &block, int major, Bitmap *bm)
{
    ByteReader r(block.body);
    if (major > 3)
        r.skip(4);
    ChannelData c;
    const qint64 compressedLength = r.u32le();
    c.uncompressedLength = r.u32le();
    const int bitmapType = r.u16le();
    const int channelType = r.u16le();
    if (!r.ok())
        return false;
    // Format 4 on: the channel information chunk says how long it is.
    if (major > 3) {
        const qint64 chunk = ByteReader(block.body).u32le();
        if (chunk < 16 || chunk > block.body.size())
            return false;
        r.seek(qsizetype(chunk));
    }
    if (compressedLength > r.remaining())
        return false;
    c.compressed = r.take(qsizetype(compressedLength));
    if (bitmapType == 0) {
        switch (channelType) {
        case 0: bm->composite = c; break;
        case 1: bm->red = c; break;
        case 2: bm->green = c; break;
        case 3: bm->blue = c; break;
        default: break;
        }
    } else if (bitmapType == 1 && channelType == 0) {
        bm->transparency = c;
    }
    return true;
}

bool collectChannels(const std::vector<Block> &blocks, int major, Bitmap *bm)
{
    for (const Block &b : blocks) {
        if (b.id == Channel && !addChannel(b, major, bm))
            return false;
        if (b.id == Palette)
            bm->palette = parsePalette(b.body, major);
    }
    return true;
}

// Expands a channel to exactly out.size() bytes.
bool expand(const ChannelData &c, int compression, std::vector<uint8_t> &out)
{
    const QByteArrayView in = c.compressed;
    const size_t want = out.size();
    switch (compression) {
    case None:
        if (size_t(in.size()) < want)
            return false;
        std::memcpy(out.data(), in.data(), want);
        return true;
    case Rle: {
        size_t o = 0;
        qsizetype i = 0;
        while (o < want) {
            if (i >= in.size())
                return false;
            const int n = uint8_t(in[i++]);
            if (n > 128) {
                if (i >= in.size())
                    return false;
                const size_t count = std::min<size_t>(size_t(n - 128), want - o);
                std::memset(out.data() + o, uint8_t(in[i++]), count);
                o += count;
            } else {
                const size_t count = std::min<size_t>(size_t(n), want - o);
                if (qsizetype(count) > in.size() - i)
                    return false;
                std::memcpy(out.data() + o, in.data() + i, count);
                i += n;
                o += count;
            }
        }
        return true;
    }
    case Lz77: {
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            return false;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
        z.avail_in = uInt(std::min<qsizetype>(in.size(), 0x7fffffff));
        z.next_out = out.data();
        z.avail_out = uInt(want);
        const int rc = inflate(&z, Z_SYNC_FLUSH);
        const bool ok = (rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR) && z.total_out == want;
        inflateEnd(&z);
        return ok;
    }
    default:
        return false;
    }
}

PictureResult damaged(const QString &why) { return failure(PictureError::Damaged, kFormat, why); }

// Rows are stored padded to four bytes; the uncompressed length tells whether a writer did.
qint64 strideFor(const ChannelData &c, qint64 rowBytes, qint64 height)
{
    const qint64 padded = (rowBytes + 3) & ~qint64(3);
    return c.uncompressedLength >= padded * height ? padded : rowBytes;
}

PictureResult render(Bitmap bm, qint64 canvasWidth, qint64 canvasHeight, QSize fitInto)
{
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(canvasWidth, canvasHeight, &why))
        return failure(why, kFormat, QStringLiteral("dimensions %1 x %2").arg(canvasWidth).arg(canvasHeight));
    if (bm.width <= 0 || bm.height <= 0 || bm.width > kMaxPictureSide || bm.height > kMaxPictureSide)
        return damaged(QStringLiteral("bitmap rectangle %1 x %2").arg(bm.width).arg(bm.height));
    // A small layer on a vast empty canvas would cost the canvas's memory for nothing the file
    // holds; such a picture is shown as the part of the canvas the layer covers.
    constexpr qint64 kSmallCanvas = 4096LL * 4096LL;
    if (canvasWidth * canvasHeight > kSmallCanvas && canvasWidth * canvasHeight > 64 * bm.width * bm.height) {
        const qint64 left = std::max<qint64>(0, bm.left), top = std::max<qint64>(0, bm.top);
        const qint64 right = std::min(canvasWidth, bm.left + bm.width), bottom = std::min(canvasHeight, bm.top + bm.height);
        if (right <= left || bottom <= top)
            return damaged(QStringLiteral("layer lies outside the canvas"));
        canvasWidth = right - left;
        canvasHeight = bottom - top;
        bm.left -= left;
        bm.top -= top;
    }
    const bool paletted = bm.bitDepth == 1 || bm.bitDepth == 4 || bm.bitDepth == 8;
    if (!paletted && bm.bitDepth != 24)
        return damaged(QStringLiteral("bit depth %1").arg(bm.bitDepth));
    if (paletted ? !bm.composite : !(bm.red && bm.green && bm.blue))
        return damaged(QStringLiteral("colour channels missing"));

    const qint64 w = bm.width, h = bm.height;
    const qint64 rowBytes = paletted ? divUp(w * bm.bitDepth, 8) : w;
    // Every stored channel must claim enough data for the rectangle before memory is taken.
    auto plausible = [&](const std::optional<ChannelData> &c, qint64 bytes) {
        return !c || c->uncompressedLength >= bytes * h;
    };
    if (!plausible(bm.composite, rowBytes) || !plausible(bm.red, w) || !plausible(bm.green, w)
        || !plausible(bm.blue, w) || !plausible(bm.transparency, w))
        return damaged(QStringLiteral("channel shorter than its rectangle"));
    // The least compressed data that can fill the rectangle, checked before memory is taken:
    // a run codes at most 127 bytes in two, deflate about a thousand in one.
    const qint64 ratio = bm.compression == None ? 1 : bm.compression == Rle ? 63 : 1100;
    for (const auto *c : {&bm.composite, &bm.red, &bm.green, &bm.blue, &bm.transparency})
        if (*c && (*c)->compressed.size() < divUp((c == &bm.composite ? rowBytes : w) * h, ratio))
            return damaged(QStringLiteral("channel data truncated"));

    // Indices beyond the palette, or files without one, show as a grey ramp.
    std::array<QRgb, 256> palette{};
    const int levels = (1 << std::min(bm.bitDepth, 8)) - 1;
    for (int i = 0; i < 256; ++i) {
        const int grey = std::min(i, levels) * 255 / levels;
        palette[size_t(i)] = size_t(i) < bm.palette.size() ? bm.palette[size_t(i)] : qRgb(grey, grey, grey);
    }

    const bool alpha = bm.transparency.has_value();
    QImage img = allocateImage(canvasWidth, canvasHeight, QImage::Format_ARGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, kFormat, QStringLiteral("out of memory"));
    // Canvas outside a layer's rectangle is transparent, as the program shows it.
    const bool covers = bm.left <= 0 && bm.top <= 0 && bm.left + w >= canvasWidth && bm.top + h >= canvasHeight;
    img.fill(alpha || !covers ? 0u : 0xff000000u);

    // One channel at a time into the canvas, so only one expanded plane is held.
    std::vector<uint8_t> plane;
    const int mask = (1 << std::min(bm.bitDepth, 8)) - 1;
    enum Pass { Indices, Red, Green, Blue, Alpha };
    auto apply = [&](const ChannelData &c, qint64 bytes, Pass pass) {
        const qint64 stride = strideFor(c, bytes, h);
        plane.resize(size_t(stride * h));
        if (!expand(c, bm.compression, plane))
            return false;
        for (qint64 y = 0; y < h; ++y) {
            const qint64 cy = bm.top + y;
            if (cy < 0 || cy >= canvasHeight)
                continue;
            auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(cy)));
            const uint8_t *row = plane.data() + y * stride;
            const qint64 from = std::max<qint64>(0, -bm.left), to = std::min<qint64>(w, canvasWidth - bm.left);
            for (qint64 x = from; x < to; ++x) {
                QRgb &p = px[bm.left + x];
                switch (pass) {
                case Indices: {
                    const qint64 bit = x * bm.bitDepth;
                    const int index = bm.bitDepth == 8 ? row[x] : row[bit >> 3] >> (8 - bm.bitDepth - (bit & 7)) & mask;
                    p = (p & 0xff000000u) | (palette[size_t(index)] & 0x00ffffffu);
                    break;
                }
                case Red: p = (p & 0xff00ffffu) | uint32_t(row[x]) << 16; break;
                case Green: p = (p & 0xffff00ffu) | uint32_t(row[x]) << 8; break;
                case Blue: p = (p & 0xffffff00u) | row[x]; break;
                case Alpha: p = (p & 0x00ffffffu) | uint32_t(row[x]) << 24; break;
                }
                if (!alpha)
                    p |= 0xff000000u;
            }
        }
        return true;
    };
    if (paletted) {
        if (!apply(*bm.composite, rowBytes, Indices))
            return damaged(QStringLiteral("composite channel broken"));
    } else if (!apply(*bm.red, w, Red) || !apply(*bm.green, w, Green) || !apply(*bm.blue, w, Blue)) {
        return damaged(QStringLiteral("colour channel broken"));
    }
    if (alpha && !apply(*bm.transparency, w, Alpha))
        return damaged(QStringLiteral("transparency channel broken"));
    if (!alpha && covers)
        img.reinterpretAsFormat(QImage::Format_RGB32);
    return finish(std::move(img), kFormat, fitInto);
}

// The full-size composite of the composite image bank, or nullopt when it holds none.
std::optional<Bitmap> compositeFromBank(const Block &bank, int major)
{
    const auto rest = skipChunk(bank.body, major, 0);
    if (!rest)
        return std::nullopt;
    const auto blocks = readBlocks(*rest, major);
    if (!blocks)
        return std::nullopt;
    for (size_t i = 0; i + 1 < blocks->size(); ++i) {
        const Block &attributes = (*blocks)[i];
        if (attributes.id != CompositeAttributes)
            continue;
        ByteReader r(attributes.body, 4);
        Bitmap bm;
        bm.width = r.s32le();
        bm.height = r.s32le();
        bm.bitDepth = r.u16le();
        bm.compression = r.u16le();
        r.skip(2 + 4);  // plane count, colour count
        const int type = r.u16le();
        if (!r.ok() || type != 0)  // 1 is the thumbnail
            continue;
        const Block &image = (*blocks)[i + 1];
        if (image.id == Jpeg) {
            const auto data = skipChunk(image.body, major, 0);
            if (data) {
                bm.jpeg = *data;
                return bm;
            }
            continue;
        }
        if (image.id != CompositeImage)
            continue;
        const auto inner = skipChunk(image.body, major, 0);
        const auto sub = inner ? readBlocks(*inner, major) : std::nullopt;
        if (sub && collectChannels(*sub, major, &bm))
            return bm;
    }
    return std::nullopt;
}

// The first layer with a bitmap, placed on the canvas by its rectangle.
std::optional<Bitmap> firstLayer(const Block &bank, const Attributes &a, const std::vector<QRgb> &palette, int major)
{
    const auto layers = readBlocks(bank.body, major);
    if (!layers)
        return std::nullopt;
    for (const Block &layer : *layers) {
        if (layer.id != Layer)
            continue;
        Bitmap bm;
        bm.bitDepth = a.bitDepth;
        bm.compression = a.compression;
        bm.palette = palette;
        // Format 3 keeps a 256-byte name field; later ones a length-prefixed name in a chunk.
        ByteReader r(layer.body);
        if (major <= 3) {
            r.skip(256);
        } else {
            r.skip(4);
            r.skip(r.u16le());
        }
        r.skip(1);  // layer type
        const qint64 left = r.s32le(), top = r.s32le();
        r.skip(8);
        const qint64 savedLeft = r.s32le(), savedTop = r.s32le(), savedRight = r.s32le(), savedBottom = r.s32le();
        if (!r.ok())
            return std::nullopt;
        bm.left = left + savedLeft;
        bm.top = top + savedTop;
        bm.width = savedRight - savedLeft;
        bm.height = savedBottom - savedTop;
        QByteArrayView rest;
        if (major <= 3) {
            // The fixed part's length differs between writers of this version; the channel
            // blocks start at the first block marker after the rectangles.
            const qsizetype at = layer.body.indexOf(QByteArrayView("~BK\0", 4), r.pos());
            if (at < 0)
                continue;
            rest = layer.body.sliced(at);
        } else {
            const auto afterInfo = skipChunk(layer.body, major, 0);
            const auto afterBitmapInfo = afterInfo ? skipChunk(*afterInfo, major, 0) : std::nullopt;
            if (!afterBitmapInfo)
                return std::nullopt;
            rest = *afterBitmapInfo;
        }
        const auto channels = readBlocks(rest, major);
        if (!channels || !collectChannels(*channels, major, &bm))
            return std::nullopt;
        if (bm.composite || bm.red)
            return bm;
    }
    return std::nullopt;
}

bool signatureMatches(QByteArrayView data)
{
    return data.size() >= kFileHeaderSize && std::memcmp(data.data(), kSignature, size_t(kSignatureLength)) == 0;
}

} // namespace

bool probePsp(QByteArrayView head)
{
    if (!signatureMatches(head))
        return false;
    ByteReader r(head, 32);
    const int major = r.u16le();
    return major >= 3 && major <= 20;
}

PictureResult decodePsp(const Input &in)
{
    if (!probePsp(in.data))
        return damaged(QStringLiteral("bad signature"));
    const int major = ByteReader(in.data, 32).u16le();
    const auto blocks = readBlocks(in.data.sliced(kFileHeaderSize), major);
    if (!blocks)
        return damaged(QStringLiteral("block structure broken"));

    std::optional<Attributes> attributes;
    std::vector<QRgb> palette;
    const Block *layerBank = nullptr, *compositeBank = nullptr;
    for (const Block &b : *blocks) {
        if (b.id == ImageAttributes && !attributes) {
            Attributes a;
            if (!parseImageAttributes(b.body, major, &a))
                return damaged(QStringLiteral("image attributes truncated"));
            attributes = a;
        } else if (b.id == Palette) {
            palette = parsePalette(b.body, major);
        } else if (b.id == LayerBank && !layerBank) {
            layerBank = &b;
        } else if (b.id == CompositeBank && !compositeBank) {
            compositeBank = &b;
        }
    }
    if (!attributes)
        return damaged(QStringLiteral("no image attributes"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(attributes->width, attributes->height, &why))
        return failure(why, kFormat,
                       QStringLiteral("dimensions %1 x %2").arg(attributes->width).arg(attributes->height));

    if (compositeBank) {
        if (auto bm = compositeFromBank(*compositeBank, major)) {
            if (!bm->jpeg.isEmpty()) {
                Input jpeg;
                jpeg.data = bm->jpeg;
                jpeg.fitInto = in.fitInto;
                PictureResult r = decodeJpeg(jpeg);
                r.format = kFormat;
                return r;
            }
            if (bm->palette.empty())
                bm->palette = palette;
            return render(*bm, bm->width, bm->height, in.fitInto);
        }
    }
    if (layerBank) {
        if (auto bm = firstLayer(*layerBank, *attributes, palette, major))
            return render(*bm, attributes->width, attributes->height, in.fitInto);
    }
    return damaged(QStringLiteral("neither a composite image nor a layer bitmap"));
}

} // namespace lum::pic
