#include "cover/covercanvas.h"

#include <algorithm>

#include <QPaintEngine>
#include <QPaintDevice>
#include <QPainter>

#include "cover/coverpicture.h"

namespace lum {

PainterCanvas::PainterCanvas(QPainter *painter, const DeviceFigures &figures, int deviceDpi)
    : m_painter(painter), m_figures(figures),
      m_raster(painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster)
{
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(false);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::white);
    if (deviceDpi > 0 && figures.dpiX > 0 && figures.dpiY > 0
        && (deviceDpi != figures.dpiX || deviceDpi != figures.dpiY))
        m_painter->scale(double(deviceDpi) / figures.dpiX, double(deviceDpi) / figures.dpiY);
    // The routines count from the printable area; the device from the paper's corner.
    m_painter->translate(figures.offsetX, figures.offsetY);
}

// The outline covers exactly the pixel columns left and right - 1 and the rows top and
// bottom - 1, as on a printer's raster. Vector devices get a one-pixel stroke along the
// pixel centres (a renderer never drops a stroke, whatever its own resolution); images
// get the pixels themselves.
void PainterCanvas::outline(const PrintRect &r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (!m_brushClear)
        m_painter->fillRect(QRect(r.left, r.top, r.width(), r.height()), Qt::white);
    if (m_raster) {
        m_painter->fillRect(QRect(r.left, r.top, r.width(), 1), Qt::black);
        m_painter->fillRect(QRect(r.left, r.bottom - 1, r.width(), 1), Qt::black);
        m_painter->fillRect(QRect(r.left, r.top, 1, r.height()), Qt::black);
        m_painter->fillRect(QRect(r.right - 1, r.top, 1, r.height()), Qt::black);
        return;
    }
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1));
    m_outlines.push_back(r);
}

void PainterCanvas::finishPage()
{
    m_painter->setBrush(Qt::NoBrush);
    for (const PrintRect &r : m_restroke)
        m_painter->drawRect(QRectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1));
    m_restroke.clear();
    m_outlines.clear();
}

void PainterCanvas::ellipse(const PrintRect &r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    m_painter->setBrush(m_brushClear ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
    if (m_raster)
        m_painter->drawEllipse(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
    else
        m_painter->drawEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1));
}

void PainterCanvas::line(QPoint from, QPoint to)
{
    // Stroked through pixel centres with flat ends, so the end pixel is left out. The
    // routines draw only upright lines; others are stroked the same way.
    if (from == to)
        return;
    if (m_raster && (from.x() == to.x() || from.y() == to.y())) {
        const int x0 = std::min(from.x(), to.x() + (to.x() > from.x() ? 0 : 1));
        const int x1 = std::max(from.x() + 1, to.x() + (to.x() > from.x() ? 0 : 1));
        const int y0 = std::min(from.y(), to.y() + (to.y() > from.y() ? 0 : 1));
        const int y1 = std::max(from.y() + 1, to.y() + (to.y() > from.y() ? 0 : 1));
        m_painter->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), Qt::black);
        return;
    }
    QPen pen = m_painter->pen();
    pen.setCapStyle(Qt::FlatCap);
    m_painter->save();
    m_painter->setPen(pen);
    const QPointF half(0.5, 0.5);
    QPointF a = QPointF(from) + half, b = QPointF(to) + half;
    if (from.x() == to.x()) {
        a.setY(from.y() + (to.y() > from.y() ? 0.0 : 1.0));
        b.setY(to.y() + (to.y() > from.y() ? 0.0 : 1.0));
    } else if (from.y() == to.y()) {
        a.setX(from.x() + (to.x() > from.x() ? 0.0 : 1.0));
        b.setX(to.x() + (to.x() > from.x() ? 0.0 : 1.0));
    }
    m_painter->drawLine(a, b);
    m_painter->restore();
}

void PainterCanvas::stretchPicture(const PrintRect &r, const CoverPicture &picture)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Outlines this picture may reach (it comes within a pixel of them).
    for (const PrintRect &o : m_outlines) {
        const bool touches = r.left - 1 < o.right && o.left < r.right + 1 && r.top - 1 < o.bottom
            && o.top < r.bottom + 1;
        if (touches && std::find(m_restroke.begin(), m_restroke.end(), o) == m_restroke.end())
            m_restroke.push_back(o);
    }
    // Only what lies on the paper is made: a label far larger than the page (a stored size
    // of metres) must not cost more memory than the page itself.
    const QRect label(r.left, r.top, r.width(), r.height());
    const QRect paper = m_painter->worldTransform()
                            .inverted()
                            .mapRect(QRectF(0, 0, m_painter->device()->width(), m_painter->device()->height()))
                            .toAlignedRect()
                            .adjusted(-1, -1, 1, 1);
    const QRect onPaper = label & paper;
    if (!onPaper.isEmpty() && !(m_stopped && m_stopped())) {
        QString error;
        const QRect part = onPaper == label ? QRect() : onPaper.translated(-label.topLeft());
        const QImage pixels = stretchedPicture(picture, label.size(), &error, part);
        if (!pixels.isNull())
            m_painter->drawImage(onPaper.topLeft(), pixels);
        else
            m_pictureErrors << (error.isEmpty() ? QStringLiteral("no pixels") : error);
    }
    ++m_pictures;
    if (m_pictureDone)
        m_pictureDone(m_pictures);
}

void PainterCanvas::setBrushClear()
{
    m_brushClear = true;
}

void RecordingCanvas::outline(const PrintRect &rect)
{
    m_calls.push_back({Op::Outline, rect, {}, m_brushClear});
}

void RecordingCanvas::ellipse(const PrintRect &rect)
{
    m_calls.push_back({Op::Ellipse, rect, {}, m_brushClear});
}

void RecordingCanvas::line(QPoint from, QPoint to)
{
    m_calls.push_back({Op::Line, {from.x(), from.y(), to.x(), to.y()}, {}, m_brushClear});
}

void RecordingCanvas::stretchPicture(const PrintRect &rect, const CoverPicture &picture)
{
    m_calls.push_back({Op::Picture, rect, picture.path, m_brushClear});
}

void RecordingCanvas::setBrushClear()
{
    m_brushClear = true;
    m_calls.push_back({Op::BrushClear, {}, {}, true});
}

} // namespace lum
