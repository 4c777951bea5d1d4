// Portable bit, grey and pix maps (P1..P6, plain text and raw) and the arbitrary map P7.
// Headers are text: decimal fields separated by whitespace, '#' comments up to the end of
// the line; a raw raster starts after exactly one whitespace character.

#include <algorithm>

#include "platform/picture/codec.h"
#include "platform/picture/samples.h"

namespace lum::pic {

namespace {

constexpr auto kFormat = PictureFormat::Pnm;

struct PnmHeader {
    int kind = 0;  // 1..7
    qint64 width = 0, height = 0;
    uint32_t maxval = 1;
    int depth = 1;  // samples per pixel
    qsizetype dataStart = 0;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

class TextScanner {
public:
    explicit TextScanner(QByteArrayView data, qsizetype pos = 0) : m_data(data), m_pos(pos) {}

    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    char peek() const { return atEnd() ? '\0' : m_data[m_pos]; }
    void advance() { ++m_pos; }

    void skipSpaceAndComments()
    {
        while (!atEnd()) {
            const char c = m_data[m_pos];
            if (isSpace(c)) {
                ++m_pos;
            } else if (c == '#') {
                while (!atEnd() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    // A decimal number at the current position; false when there is none or it exceeds limit.
    bool number(uint32_t limit, uint32_t *out)
    {
        if (atEnd() || !isDigit(m_data[m_pos]))
            return false;
        uint64_t v = 0;
        while (!atEnd() && isDigit(m_data[m_pos])) {
            v = v * 10 + uint64_t(m_data[m_pos] - '0');
            if (v > limit)
                return false;
            ++m_pos;
        }
        *out = uint32_t(v);
        return true;
    }

    // Header fields end at whitespace, a comment or the end of the data.
    bool atFieldEnd() const { return atEnd() || isSpace(m_data[m_pos]) || m_data[m_pos] == '#'; }

    QByteArrayView word()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && !isSpace(m_data[m_pos]))
            ++m_pos;
        return m_data.sliced(start, m_pos - start);
    }

    void skipLine()
    {
        while (!atEnd() && m_data[m_pos] != '\n')
            ++m_pos;
        if (!atEnd())
            ++m_pos;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos;
};

constexpr uint32_t kMaxField = 0x7fffffff;

bool headerField(TextScanner &s, uint32_t limit, uint32_t *out)
{
    s.skipSpaceAndComments();
    return s.number(limit, out) && s.atFieldEnd();
}

bool parsePam(TextScanner &s, PnmHeader *h)
{
    uint32_t width = 0, height = 0, depth = 0, maxval = 0;
    for (;;) {
        s.skipSpaceAndComments();
        if (s.atEnd())
            return false;
        const QByteArrayView key = s.word();
        if (key == "ENDHDR") {
            s.skipLine();
            break;
        }
        uint32_t *target = key == "WIDTH" ? &width : key == "HEIGHT" ? &height : key == "DEPTH" ? &depth
                         : key == "MAXVAL" ? &maxval : nullptr;
        if (target) {
            if (!headerField(s, kMaxField, target))
                return false;
        } else if (key == "TUPLTYPE") {
            s.skipLine();
        } else {
            return false;
        }
    }
    if (width == 0 || height == 0 || depth < 1 || depth > 4 || maxval < 1 || maxval > 65535)
        return false;
    h->width = width;
    h->height = height;
    h->depth = int(depth);
    h->maxval = maxval;
    h->dataStart = s.pos();
    return true;
}

bool parseHeader(QByteArrayView data, PnmHeader *h)
{
    if (data.size() < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '7')
        return false;
    h->kind = data[1] - '0';
    TextScanner s(data, 2);
    if (!s.atFieldEnd() || s.atEnd())
        return false;
    if (h->kind == 7)
        return parsePam(s, h);
    uint32_t width = 0, height = 0, maxval = 1;
    if (!headerField(s, kMaxField, &width) || !headerField(s, kMaxField, &height) || width == 0 || height == 0)
        return false;
    if (h->kind != 1 && h->kind != 4) {
        if (!headerField(s, 65535, &maxval) || maxval == 0)
            return false;
    }
    h->width = width;
    h->height = height;
    h->maxval = maxval;
    h->depth = (h->kind == 3 || h->kind == 6) ? 3 : 1;
    if (h->kind >= 4) {
        // Exactly one whitespace character separates the header from the raster.
        if (s.atEnd() || !isSpace(s.peek()))
            return false;
        s.advance();
    }
    h->dataStart = s.pos();
    return true;
}

QRgb toPixel(const uint8_t *v, int depth)
{
    switch (depth) {
    case 1: return qRgb(v[0], v[0], v[0]);
    case 2: return qRgba(v[0], v[0], v[0], v[1]);
    case 3: return qRgb(v[0], v[1], v[2]);
    default: return qRgba(v[0], v[1], v[2], v[3]);
    }
}

PictureResult damaged(const QString &why) { return failure(PictureError::Damaged, kFormat, why); }

PictureResult decodeRaw(const Input &in, const PnmHeader &h, QImage &img)
{
    const qint64 w = h.width;
    const int bps = h.maxval < 256 ? 1 : 2;
    const qint64 rowBytes = h.kind == 4 ? divUp(w, 8) : w * h.depth * bps;
    const auto *base = reinterpret_cast<const uint8_t *>(in.data.data()) + h.dataStart;
    for (qint64 y = 0; y < h.height; ++y) {
        const uint8_t *src = base + y * rowBytes;
        auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
        if (h.kind == 4) {
            for (qint64 x = 0; x < w; ++x)
                px[x] = (src[x >> 3] >> (7 - (x & 7)) & 1) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            continue;
        }
        uint8_t v[4];
        for (qint64 x = 0; x < w; ++x) {
            for (int c = 0; c < h.depth; ++c) {
                const uint32_t s = bps == 1 ? src[0] : uint32_t(src[0]) << 8 | src[1];
                v[c] = scaleToByte(s, h.maxval);
                src += bps;
            }
            px[x] = toPixel(v, h.depth);
        }
    }
    return finish(std::move(img), kFormat, in.fitInto);
}

PictureResult decodePlain(const Input &in, const PnmHeader &h, QImage &img)
{
    TextScanner s(in.data, h.dataStart);
    uint8_t v[4];
    for (qint64 y = 0; y < h.height; ++y) {
        auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
        for (qint64 x = 0; x < h.width; ++x) {
            if (h.kind == 1) {
                // Plain bit maps need no separators between the digits.
                s.skipSpaceAndComments();
                const char c = s.peek();
                if (c != '0' && c != '1')
                    return damaged(QStringLiteral("bit %1,%2 missing").arg(x).arg(y));
                s.advance();
                px[x] = c == '1' ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                continue;
            }
            for (int c = 0; c < h.depth; ++c) {
                s.skipSpaceAndComments();
                uint32_t sample = 0;
                if (!s.number(kMaxField, &sample) || !s.atFieldEnd())
                    return damaged(QStringLiteral("sample %1,%2 missing").arg(x).arg(y));
                v[c] = scaleToByte(sample, h.maxval);
            }
            px[x] = toPixel(v, h.depth);
        }
    }
    return finish(std::move(img), kFormat, in.fitInto);
}

} // namespace

bool probePnm(QByteArrayView head)
{
    PnmHeader h;
    if (!parseHeader(head, &h))
        return false;
    if (h.kind > 3)
        return true;
    // Text that merely starts like a plain header ("P1 2 3 and so on") has no digits after it.
    TextScanner s(head, h.dataStart);
    s.skipSpaceAndComments();
    return s.atEnd() || (h.kind == 1 ? (s.peek() == '0' || s.peek() == '1') : isDigit(s.peek()));
}

PictureResult decodePnm(const Input &in)
{
    PnmHeader h;
    if (!parseHeader(in.data, &h))
        return damaged(QStringLiteral("bad header"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(h.width, h.height, &why))
        return failure(why, kFormat, QStringLiteral("dimensions %1 x %2").arg(h.width).arg(h.height));

    const bool plain = h.kind <= 3;
    const qint64 available = in.data.size() - h.dataStart;
    const qint64 samples = h.width * h.height * h.depth;
    // The smallest raster the header allows, checked before the picture is allocated.
    qint64 needed = 0;
    if (h.kind == 1)
        needed = samples;
    else if (plain)
        needed = 2 * samples - 1;
    else if (h.kind == 4)
        needed = divUp(h.width, 8) * h.height;
    else
        needed = samples * (h.maxval < 256 ? 1 : 2);
    if (available < needed)
        return damaged(QStringLiteral("raster truncated"));

    const bool alpha = h.depth == 2 || h.depth == 4;
    QImage img = allocateImage(h.width, h.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, kFormat, QStringLiteral("out of memory"));
    return plain ? decodePlain(in, h, img) : decodeRaw(in, h, img);
}

} // namespace lum::pic
