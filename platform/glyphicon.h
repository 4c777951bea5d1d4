#pragma once

// Icons drawn by code instead of taken from image files: sharp at every size and pixel ratio,
// and each image is drawn only when a window first asks for it.

#include <functional>

#include <QColor>
#include <QIcon>

class QPainter;

namespace lum {

struct GlyphColours {
    QColor main;    // outlines
    QColor accent;  // the coloured parts
    QColor light;   // fillings
    // The state these colours are for, for glyphs with colours of their own (which dim
    // themselves when disabled).
    QIcon::Mode mode = QIcon::Normal;
};

// Draws one glyph into the square [0, 24] x [0, 24] with the painter already scaled, in the
// colours given: the icon calls it with one set for each state.
using GlyphPainter = std::function<void(QPainter &painter, const GlyphColours &colours)>;

// An icon of the designed size (never drawn larger) with normal, disabled and hot (hovered)
// images; the selected image is the style's treatment of the normal one.
QIcon glyphIcon(GlyphPainter draw, int size);

} // namespace lum
