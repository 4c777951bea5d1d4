#pragma once

#include <QPoint>

namespace lum {

// A length in whole millimetres: every margin and size of a cover is one. Kept apart from
// plain integers so that a millimetre figure can only reach the device through PrintScale.
class Millimetre {
public:
    constexpr Millimetre() = default;
    constexpr explicit Millimetre(int mm) : m_mm(mm) {}
    constexpr int value() const { return m_mm; }
    // Integer half, truncating toward zero (the double page's fold sits at half its width).
    constexpr Millimetre half() const { return Millimetre(m_mm / 2); }
    constexpr bool operator==(const Millimetre &) const = default;

private:
    int m_mm = 0;
};

constexpr Millimetre operator""_mm(unsigned long long mm) { return Millimetre(int(mm)); }

// A rectangle in device pixels with exclusive right and bottom edges, as the drawing
// routines of a printer take it.
struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // One pixel smaller on every side.
    constexpr PrintRect shrunk() const { return {left + 1, top + 1, right - 1, bottom - 1}; }
    constexpr bool operator==(const PrintRect &) const = default;
};

// What a printer tells about itself at the start of a job: its resolution and where its
// printable area begins, measured from the paper's top left corner in device pixels.
struct DeviceFigures {
    int dpiX = 0, dpiY = 0;
    int offsetX = 0, offsetY = 0;
    constexpr bool operator==(const DeviceFigures &) const = default;
};

// Pixels per centimetre from dots per inch: dpi / 2.54 rounded to the nearest integer,
// halves to even (600 dpi gives 236, 300 gives 118, 360 gives 142). Exact integer arithmetic.
int pixelsPerCentimetre(int dpi);

// The one conversion from millimetres to device pixels. Positions count from the paper's
// edge: the printable area's offset is taken off, so a label lands at the same place on
// every printer whatever its hardware margins.
class PrintScale {
public:
    explicit PrintScale(const DeviceFigures &figures);

    // (L x pixels per cm) div 10, truncated toward zero, per axis. Lengths far beyond any
    // paper (a stored value of millions of millimetres) are held at kMaxDots either way, so
    // that adding a position and a size never overflows.
    static constexpr int kMaxDots = 1 << 28;
    int dotsX(Millimetre length) const;
    int dotsY(Millimetre length) const;
    // A label at margins (x, y) with size (w, h), in printable-area coordinates.
    PrintRect label(Millimetre x, Millimetre y, Millimetre w, Millimetre h) const;

    int pixelsPerCmX() const { return m_ppcmX; }
    int pixelsPerCmY() const { return m_ppcmY; }

private:
    int m_ppcmX, m_ppcmY;
    int m_offsetX, m_offsetY;
};

} // namespace lum
