/*
 * Turns millimetre lengths into device pixels with integer arithmetic, first dpi to pixels per
 * centimetre, then lengths and whole labels.
 */
#include "cover/printunits.h"

#include <algorithm>

namespace lum {

int pixelsPerCentimetre(int dpi)
{
    // dpi / 2.54 = dpi * 50 / 127; the remainder decides the rounding.
    const long long num = 50LL * dpi;
    long long q = num / 127;
    long long r = num % 127;
    if (r < 0) {
        r += 127;
        --q;
    }
    // For 360 dpi, 18000 / 127 is 141 remainder 93, and 186 > 127 rounds up to 142.
    if (2 * r > 127 || (2 * r == 127 && (q & 1)))
        ++q;
    return int(q);
}

PrintScale::PrintScale(const DeviceFigures &figures)
    : m_ppcmX(pixelsPerCentimetre(figures.dpiX)), m_ppcmY(pixelsPerCentimetre(figures.dpiY)),
      m_offsetX(figures.offsetX), m_offsetY(figures.offsetY)
{
}

namespace {

int dots(Millimetre length, int ppcm)
{
    // Widened before multiplying so that a huge length cannot overflow ahead of the clamp; 120 mm
    // at 236 gives 2832.
    return int(std::clamp<long long>((long long)length.value() * ppcm / 10, -PrintScale::kMaxDots,
                                     PrintScale::kMaxDots));
}

} // namespace

int PrintScale::dotsX(Millimetre length) const
{
    return dots(length, m_ppcmX);
}

int PrintScale::dotsY(Millimetre length) const
{
    return dots(length, m_ppcmY);
}

PrintRect PrintScale::label(Millimetre x, Millimetre y, Millimetre w, Millimetre h) const
{
    PrintRect r;
    // Negative when the margin is smaller than the printer's offset.
    r.left = dotsX(x) - m_offsetX;
    r.top = dotsY(y) - m_offsetY;
    r.right = r.left + dotsX(w);
    r.bottom = r.top + dotsY(h);
    return r;
}

} // namespace lum
