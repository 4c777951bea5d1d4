/*
 * Draws the program's symbols as vector shapes, so that one drawing serves every size. coverIcon
 * hands glyphIcon a function that scales the painter and calls draw, which picks the shapes by
 * kind and uses sheet, disc and clipboard for motifs that recur. Shapes are painted back to front,
 * so the order of calls decides what covers what. The helpers leave their last pen and brush set
 * on the painter, so code that draws after them sets its own.
 */
#include "cover/covericons.h"

#include <QPainter>

#include "platform/glyphicon.h"

namespace lum {

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 245);
const QColor kBlue(40, 90, 170);
const QColor kRed(190, 40, 40);
const QColor kGreen(40, 140, 60);

// A sheet with a picture on it: the symbol of a cover side.
void sheet(QPainter &p, const QRectF &r, const QColor &picture)
{
    // With edges on half units, a stroke one unit wide fills whole grid cells: an edge at 2.5
    // covers 2 to 3.
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(picture);
    // Inset by 2, an 11 x 11 sheet at 2.5 gets a 7 x 7 picture from 4.5 to 11.5, with a strip of
    // paper left around it.
    p.drawRect(r.adjusted(2, 2, -2, -2));
}

// The ring follows r and stays 2.5 inside the rim, while the hole has a fixed radius of 1.8. A
// 13-unit disc thus has a ring of radius 4, the 9-unit disc of the program symbol one of radius 2.
void disc(QPainter &p, const QRectF &r, const QColor &ring)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(215, 220, 230));
    p.drawEllipse(r);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(2.5, 2.5, -2.5, -2.5));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    const QPointF c = r.center();
    p.drawEllipse(c, 1.8, 1.8);
}

// An empty mark leaves the sheet blank and the colour unused.
void clipboard(QPainter &p, const QString &mark, const QColor &colour)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 150, 90));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 4.5, 7, 9));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
    if (!mark.isEmpty()) {
        QFont f = p.font();
        // Counted in grid units, because the painter is scaled, so the digit grows with the icon.
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRectF(4.5, 5, 7, 8.5), Qt::AlignCenter, mark);
    }
}

// Everything is drawn on a 16 × 16 grid and scaled to the size asked for.
void draw(QPainter &p, CoverIcon kind)
{
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case CoverIcon::Close:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(3.5, 1.5, 8, 13));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(9.5, 8.5), 0.8, 0.8);
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(11, 8), QPointF(15, 8));
        p.drawLine(QPointF(13, 6), QPointF(15, 8));
        p.drawLine(QPointF(13, 10), QPointF(15, 8));
        break;
    case CoverIcon::Settings: {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(150, 155, 165));
        for (int i = 0; i < 8; ++i) {
            // save and restore undo each turn, so a tooth is rotated by i * 45 degrees from
            // upright and not on top of the turn before.
            p.save();
            p.translate(8, 8);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.5, -7, 3, 3));
            p.restore();
        }
        // Drawn after the teeth, which reach from 4 to 7 units out, so that the body of radius 5
        // hides their inner ends.
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    }
    case CoverIcon::Print:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(120, 125, 135));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        // The lower sheet comes after the body and overlaps it from 10.5 to 12.5, so the paper
        // seems to come out of it.
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(kGreen);
        p.drawPoint(QPointF(12.5, 8.5));
        break;
    case CoverIcon::Front:
        sheet(p, QRectF(2.5, 2.5, 11, 11), kBlue);
        break;
    case CoverIcon::Back:
        sheet(p, QRectF(1.5, 3.5, 13, 9), kGreen);
        p.setPen(QPen(kPaper, 1));
        p.drawLine(QPointF(3.5, 3.5), QPointF(3.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(12.5, 12.5));
        break;
    case CoverIcon::Double:
        sheet(p, QRectF(0.5, 4.5, 15, 8), kBlue);
        p.setPen(QPen(kPaper, 1, Qt::DashLine));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 12.5));
        break;
    case CoverIcon::CD:
        disc(p, QRectF(1.5, 1.5, 13, 13), kBlue);
        break;
    case CoverIcon::DVD:
        disc(p, QRectF(1.5, 1.5, 13, 13), kRed);
        break;
    case CoverIcon::VHS:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 1, 1);
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 5.5, 9, 4));
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(QPointF(5.5, 7.5), 1.2, 1.2);
        p.drawEllipse(QPointF(10.5, 7.5), 1.2, 1.2);
        break;
    case CoverIcon::Clipboard1:
        clipboard(p, QStringLiteral("1"), kBlue);
        break;
    case CoverIcon::Clipboard2:
        clipboard(p, QStringLiteral("2"), kGreen);
        break;
    case CoverIcon::ClearClipboard:
        clipboard(p, QString(), kRed);
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(5, 6), QPointF(11, 13));
        p.drawLine(QPointF(11, 6), QPointF(5, 13));
        break;
    case CoverIcon::Change: {
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(2, 5), QPointF(13, 5));
        p.drawLine(QPointF(10, 2), QPointF(13, 5));
        p.setPen(QPen(kGreen, 2));
        p.drawLine(QPointF(3, 11), QPointF(14, 11));
        p.drawLine(QPointF(3, 11), QPointF(6, 14));
        break;
    }
    case CoverIcon::Trash:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(160, 165, 170));
        p.drawRect(QRectF(3.5, 4.5, 9, 10));
        p.drawRect(QRectF(2.5, 2.5, 11, 2));
        p.drawRect(QRectF(6.5, 1, 3, 1.5));
        p.drawLine(QPointF(6, 6.5), QPointF(6, 13));
        p.drawLine(QPointF(8, 6.5), QPointF(8, 13));
        p.drawLine(QPointF(10, 6.5), QPointF(10, 13));
        break;
    case CoverIcon::Program:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(230, 230, 225));
        p.drawRect(QRectF(0.5, 1.5, 13, 13));
        sheet(p, QRectF(1.5, 2.5, 11, 11), kBlue);
        // Drawn last, so that it lies over the sheet's lower right corner.
        disc(p, QRectF(6.5, 5.5, 9, 9), kRed);
        break;
    }
}

} // namespace

QIcon coverIcon(CoverIcon kind)
{
    // Drawn at the size a window asks for (the toolbar's grow with the screen), up to the
    // largest a window icon takes.
    return glyphIcon(
        [kind](QPainter &p, const GlyphColours &c) {
            // Stretches the 16-unit grid to 24 units: the centre at 8 lands on 12.
            p.scale(24.0 / 16.0, 24.0 / 16.0);
            // The opacity applies to each shape on its own, so in a disabled icon the lower shapes
            // show through the upper ones.
            if (c.mode == QIcon::Disabled)
                p.setOpacity(0.35);
            draw(p, kind);
        },
        256);
}

} // namespace lum
