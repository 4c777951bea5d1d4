#include "platform/picture/codec.h"

#include <cstring>

#include <png.h>

#include "platform/picture/bytereader.h"

namespace lum::pic {

bool probePng(QByteArrayView head)
{
    return head.size() >= 8 && std::memcmp(head.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

// libpng's simplified interface does the palette, grey, 16-bit, tRNS and interlace
// expansion and keeps its error state inside the png_image, so it is safe on any thread.
PictureResult decodePng(const Input &in)
{
    // The size is judged from IHDR before libpng sees the file, so that a header claiming a
    // huge picture fails as too large even when the rest of the file is missing.
    if (in.data.size() >= 24 && std::memcmp(in.data.data() + 12, "IHDR", 4) == 0) {
        ByteReader r(in.data, 16);
        const uint32_t w = r.u32be(), h = r.u32be();
        PictureError why = PictureError::None;
        if (r.ok() && !dimensionsAcceptable(w, h, &why) && why == PictureError::TooLarge)
            return failure(why, PictureFormat::Png, QStringLiteral("dimensions out of range"));
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, in.data.data(), size_t(in.data.size())))
        return failure(PictureError::Damaged, PictureFormat::Png, QString::fromLatin1(png.message));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(png.width, png.height, &why)) {
        png_image_free(&png);
        return failure(why, PictureFormat::Png, QStringLiteral("dimensions out of range"));
    }
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Without gAMA, sRGB or iCCP libpng would take 16-bit samples as linear light, which no
    // writer means: they are sRGB-encoded like 8-bit ones. A gamma chunk still decides.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // BGRA bytes are QImage's 0xAARRGGBB words on little-endian machines.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image = allocateImage(png.width, png.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        png_image_free(&png);
        return failure(PictureError::TooLarge, PictureFormat::Png, QStringLiteral("cannot allocate"));
    }
    const png_int_32 stride = png_int_32(image.bytesPerLine());
    if (!png_image_finish_read(&png, nullptr, image.bits(), stride, nullptr)) {
        const QString message = QString::fromLatin1(png.message);
        png_image_free(&png);
        return failure(PictureError::Damaged, PictureFormat::Png, message);
    }
    png_image_free(&png);
    return finish(std::move(image), PictureFormat::Png, in.fitInto);
}

} // namespace lum::pic
