#pragma once

// Sample scaling and size arithmetic shared by the raster readers.

#include <cstdint>

#include <QtGlobal>

namespace lum::pic {

// A sample of range 0..maxval brought to 0..255, rounded; values above maxval saturate.
inline uint8_t scaleToByte(uint32_t v, uint32_t maxval)
{
    if (maxval == 0)
        return 0;
    if (v >= maxval)
        return 255;
    if (maxval == 255)
        return uint8_t(v);
    return uint8_t((uint64_t(v) * 255 + maxval / 2) / maxval);
}

inline uint8_t from16(uint32_t v) { return uint8_t((v * 255 + 32767) / 65535); }

// Ceiling division for non-negative operands.
inline qint64 divUp(qint64 a, qint64 b) { return (a + b - 1) / b; }

} // namespace lum::pic
