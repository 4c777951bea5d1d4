#include "cover/printunits.h"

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
    if (2 * r > 127 || (2 * r == 127 && (q & 1)))
        ++q;
    return int(q);
}

PrintScale::PrintScale(const DeviceFigures &figures)
    : m_ppcmX(pixelsPerCentimetre(figures.dpiX)), m_ppcmY(pixelsPerCentimetre(figures.dpiY)),
      m_offsetX(figures.offsetX), m_offsetY(figures.offsetY)
{
}

int PrintScale::dotsX(Millimetre length) const
{
    return int((long long)length.value() * m_ppcmX / 10);
}

int PrintScale::dotsY(Millimetre length) const
{
    return int((long long)length.value() * m_ppcmY / 10);
}

PrintRect PrintScale::label(Millimetre x, Millimetre y, Millimetre w, Millimetre h) const
{
    PrintRect r;
    r.left = dotsX(x) - m_offsetX;
    r.top = dotsY(y) - m_offsetY;
    r.right = r.left + dotsX(w);
    r.bottom = r.top + dotsY(h);
    return r;
}

} // namespace lum
