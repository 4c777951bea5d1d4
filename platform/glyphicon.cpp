#include "platform/glyphicon.h"

#include <cmath>

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace lum {

namespace {

const GlyphColours kNormal{QColor(40, 40, 40), QColor(30, 90, 170), QColor(235, 235, 225)};
const GlyphColours kDisabled{QColor(150, 150, 150), QColor(170, 170, 170), QColor(225, 225, 225)};
const GlyphColours kHot{QColor(0, 0, 0), QColor(20, 130, 230), QColor(255, 255, 240)};

QPixmap render(const GlyphPainter &draw, QSize logical, double ratio, GlyphColours c, QIcon::Mode mode)
{
    c.mode = mode;
    QPixmap pm(QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio))));
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(ratio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(logical.width() / 24.0, logical.height() / 24.0);
    draw(p, c);
    return pm;
}

// Draws each image when it is first asked for, at the size and pixel ratio asked for: a
// window shows only a few of the states and sizes an icon offers, and drawing them all
// up front was most of the time it took to build the main window.
class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(GlyphPainter draw, int size)
        : m_draw(std::move(draw)), m_size(size)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Never larger than designed, like an icon made of pixmaps of the designed size.
        const QSize designed(m_size, m_size);
        return designed.boundedTo(size).isEmpty() ? QSize() : designed.scaled(designed.boundedTo(size), Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_size, m_size)}; }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const QSize logical = actualSize(size, mode, state);
        if (logical.isEmpty())
            return {};
        const QString key = QStringLiteral("%1x%2@%3/%4").arg(logical.width()).arg(logical.height()).arg(scale).arg(int(mode));
        const auto found = m_cache.constFind(key);
        if (found != m_cache.constEnd())
            return *found;
        QPixmap pm;
        switch (mode) {
        case QIcon::Disabled: pm = render(m_draw, logical, scale, kDisabled, mode); break;
        case QIcon::Active: pm = render(m_draw, logical, scale, kHot, mode); break;
        case QIcon::Normal: pm = render(m_draw, logical, scale, kNormal, mode); break;
        case QIcon::Selected:
            // As for an icon without its own selected image: the style derives it.
            pm = render(m_draw, logical, scale, kNormal, QIcon::Normal);
            if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
                QStyleOption opt(0);
                opt.palette = QGuiApplication::palette();
                pm = QApplication::style()->generatedIconPixmap(QIcon::Selected, pm, &opt);
            }
            break;
        }
        m_cache.insert(key, pm);
        return pm;
    }

    QIconEngine *clone() const override { return new GlyphEngine(m_draw, m_size); }
    QString key() const override { return QStringLiteral("lum::GlyphEngine"); }

private:
    GlyphPainter m_draw;
    int m_size;
    QHash<QString, QPixmap> m_cache;
};

} // namespace

QIcon glyphIcon(GlyphPainter draw, int size)
{
    return QIcon(new GlyphEngine(std::move(draw), size));
}

} // namespace lum
