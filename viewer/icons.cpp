#include "viewer/icons.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/glyphicon.h"

namespace lum {

namespace {

void triangle(QPainter &p, QPointF a, QPointF b, QPointF c)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    p.drawPath(path);
}

// Draws into the unit square [0,24] x [0,24]; the painter is scaled by the caller.
void drawGlyph(QPainter &p, ViewerIcon kind, const GlyphColours &c)
{
    const QPen outline(c.main, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case ViewerIcon::OpenSeries:
    case ViewerIcon::SeriesPicture:
        p.setBrush(c.light);
        p.drawRect(QRectF(3, 5, 18, 14));
        p.setBrush(c.accent);
        p.setPen(Qt::NoPen);
        triangle(p, {4, 18}, {10, 10}, {15, 18});
        triangle(p, {11, 18}, {16, 13}, {20, 18});
        p.setBrush(c.main);
        p.drawEllipse(QPointF(16.5, 8.5), 1.8, 1.8);
        break;
    case ViewerIcon::OpenOther:
        p.setBrush(c.light);
        p.drawRect(QRectF(8, 3, 12, 15));
        p.drawRect(QRectF(4, 7, 12, 15));
        p.drawLine(QPointF(7, 12), QPointF(13, 12));
        p.drawLine(QPointF(7, 15), QPointF(13, 15));
        p.drawLine(QPointF(7, 18), QPointF(11, 18));
        break;
    case ViewerIcon::First:
        p.setBrush(c.accent);
        p.drawRect(QRectF(5, 5, 2.5, 14));
        triangle(p, {19, 5}, {19, 19}, {9, 12});
        break;
    case ViewerIcon::Previous:
        p.setBrush(c.accent);
        triangle(p, {17, 5}, {17, 19}, {7, 12});
        break;
    case ViewerIcon::Next:
        p.setBrush(c.accent);
        triangle(p, {7, 5}, {7, 19}, {17, 12});
        break;
    case ViewerIcon::Last:
        p.setBrush(c.accent);
        triangle(p, {5, 5}, {5, 19}, {15, 12});
        p.drawRect(QRectF(16.5, 5, 2.5, 14));
        break;
    case ViewerIcon::Stop:
        p.setBrush(c.accent);
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        break;
    case ViewerIcon::Start:
    case ViewerIcon::StatusSlideshow:
        p.setBrush(c.light);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setBrush(c.accent);
        triangle(p, {10, 7.5}, {10, 16.5}, {17, 12});
        break;
    case ViewerIcon::History:
    case ViewerIcon::Clock:
        p.setBrush(c.light);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case ViewerIcon::Homepage: {
        p.setBrush(c.light);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        break;
    }
    case ViewerIcon::EMail:
        p.setBrush(c.light);
        p.drawRect(QRectF(3, 6, 18, 12));
        p.drawLine(QPointF(3, 6), QPointF(12, 13));
        p.drawLine(QPointF(21, 6), QPointF(12, 13));
        break;
    case ViewerIcon::Details:
    case ViewerIcon::StatusDetails:
        p.setBrush(c.light);
        p.drawRect(QRectF(3, 4, 18, 16));
        p.drawLine(QPointF(6, 9), QPointF(18, 9));
        p.drawLine(QPointF(6, 12.5), QPointF(18, 12.5));
        p.drawLine(QPointF(6, 16), QPointF(14, 16));
        break;
    case ViewerIcon::Info:
    case ViewerIcon::ProgramInfo:
        p.setBrush(c.accent);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setPen(QPen(c.light, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(12, 7.5));
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        break;
    case ViewerIcon::Quit:
        p.setPen(QPen(c.accent, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(4.5, 5, 15, 15), 120 * 16, 300 * 16);
        p.drawLine(QPointF(12, 3.5), QPointF(12, 12));
        break;
    case ViewerIcon::Cross:
        p.setPen(QPen(c.main, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case ViewerIcon::DriveFloppy:
        p.setBrush(c.accent);
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setBrush(c.light);
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRect(QRectF(6, 13, 12, 8));
        break;
    case ViewerIcon::DriveHardDisk:
        p.setBrush(c.light);
        p.drawRoundedRect(QRectF(2, 7, 20, 10), 2, 2);
        p.setBrush(c.accent);
        p.drawEllipse(QPointF(17.5, 12), 1.5, 1.5);
        p.drawLine(QPointF(5, 12), QPointF(12, 12));
        break;
    case ViewerIcon::DriveNetwork:
        p.setBrush(c.light);
        p.drawRect(QRectF(6, 3, 12, 8));
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        p.drawLine(QPointF(3, 17), QPointF(21, 17));
        p.setBrush(c.accent);
        p.drawRect(QRectF(9.5, 16, 5, 5));
        break;
    case ViewerIcon::DriveCd:
        p.setBrush(c.light);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setBrush(c.accent);
        p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(10.5, 10.5, 3, 3));
        break;
    case ViewerIcon::StatusError:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(QPen(Qt::white, 2.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    case ViewerIcon::Monitor:
        p.setBrush(c.light);
        p.drawRect(QRectF(2, 3, 20, 14));
        p.drawLine(QPointF(12, 17), QPointF(12, 20));
        p.drawLine(QPointF(7, 21), QPointF(17, 21));
        p.setPen(QPen(c.accent, 1.6));
        p.drawLine(QPointF(5, 6), QPointF(9, 6));
        p.drawLine(QPointF(5, 6), QPointF(5, 9));
        p.drawLine(QPointF(19, 14), QPointF(15, 14));
        p.drawLine(QPointF(19, 14), QPointF(19, 11));
        break;
    case ViewerIcon::ViewLargeIcons:
        // Four big pictures in two rows.
        p.setBrush(c.accent);
        for (const QPointF at : {QPointF(3, 3), QPointF(13, 3), QPointF(3, 13), QPointF(13, 13)})
            p.drawRect(QRectF(at, QSizeF(8, 8)));
        break;
    case ViewerIcon::ViewSmallIcons:
        // Small pictures with their names, filling rows: two columns.
        p.setBrush(c.accent);
        for (const double y : {4.0, 11.0, 18.0}) {
            for (const double x : {2.5, 13.0}) {
                p.drawRect(QRectF(x, y - 1.75, 3.5, 3.5));
                p.drawLine(QPointF(x + 5.5, y), QPointF(x + 9, y));
            }
        }
        break;
    case ViewerIcon::ViewList:
        // Small pictures with long names in one column.
        p.setBrush(c.accent);
        for (const double y : {4.0, 9.3, 14.6, 20.0}) {
            p.drawRect(QRectF(3, y - 1.75, 3.5, 3.5));
            p.drawLine(QPointF(9, y), QPointF(21, y));
        }
        break;
    case ViewerIcon::ViewDetails:
        // A table: a header row and rows split into columns.
        p.setBrush(c.light);
        p.drawRect(QRectF(2.5, 3, 19, 18));
        p.setBrush(c.accent);
        p.drawRect(QRectF(2.5, 3, 19, 4.5));
        p.drawLine(QPointF(11, 7.5), QPointF(11, 21));
        p.drawLine(QPointF(16.5, 7.5), QPointF(16.5, 21));
        for (const double y : {11.5, 15.5})
            p.drawLine(QPointF(2.5, y), QPointF(21.5, y));
        break;
    }
}

} // namespace

QIcon viewerIcon(ViewerIcon kind, int size)
{
    return glyphIcon([kind](QPainter &p, const GlyphColours &c) { drawGlyph(p, kind, c); }, size);
}

QImage noPictureSymbol(int size, double devicePixelRatio)
{
    QImage img(QSize(size, size) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    drawGlyph(p, ViewerIcon::SeriesPicture, {QColor(160, 160, 160), QColor(90, 90, 90), QColor(50, 50, 50)});
    p.setPen(QPen(QColor(200, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(20, 20));
    return img;
}

} // namespace lum
