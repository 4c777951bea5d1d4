#pragma once

#include <functional>

#include <QImage>
#include <QRect>
#include <QWidget>

namespace lum {

// The main window's black area below the header (imBild): the fitted picture, the
// no-picture symbol, or nothing.
class PictureArea : public QWidget {
public:
    explicit PictureArea(QWidget *parent);

    // A double click with the left button.
    std::function<void()> onDoubleClick;
    // Once, after the first paint has been handed to the screen.
    std::function<void()> onFirstPaint;

    void clear();
    void showSymbol();
    // image carries the device pixel ratio; target is in logical pixels of the area.
    void showImage(const QImage &image, const QRect &target);

    QImage image() const { return m_image; }
    QRect target() const { return m_image.isNull() ? QRect() : m_target; }
    bool symbolShown() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QRect m_target;
    bool m_symbol = false;
    bool m_painted = false;
};

} // namespace lum
