#include "viewer/picturearea.h"

#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include "viewer/icons.h"
#include "viewer/starttrace.h"

namespace lum {

namespace {

constexpr int kNoPictureSymbolSize = 96;

} // namespace

PictureArea::PictureArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imBild"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureArea::clear()
{
    m_image = QImage();
    m_symbol = false;
    update();
}

void PictureArea::showSymbol()
{
    m_image = QImage();
    m_symbol = true;
    update();
}

void PictureArea::showImage(const QImage &image, const QRect &target)
{
    m_image = image;
    m_target = target;
    m_symbol = false;
    update();
}

void PictureArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An opaque picture covers its part of the area: black goes only around it.
    const bool covered = !m_symbol && !m_image.isNull() && !m_image.hasAlphaChannel();
    if (covered) {
        for (const QRect &r : QRegion(rect()).subtracted(m_target))
            p.fillRect(r, Qt::black);
    } else {
        p.fillRect(rect(), Qt::black);
    }
    if (onFirstPaint) {
        // Handed on, not run here: the paint should reach the screen first.
        QTimer::singleShot(0, this, std::exchange(onFirstPaint, {}));
    }
    if (m_symbol) {
        const QImage sym = noPictureSymbol(kNoPictureSymbolSize, devicePixelRatioF());
        p.drawImage(QPoint((width() - kNoPictureSymbolSize) / 2, (height() - kNoPictureSymbolSize) / 2), sym);
    } else if (!m_image.isNull()) {
        if (!m_painted) {
            m_painted = true;
            traceStart("first picture painted");
        }
        // The image carries the device pixel ratio: at the fitted size this is a 1:1 copy.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(m_target, m_image);
    }
}

void PictureArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

} // namespace lum
