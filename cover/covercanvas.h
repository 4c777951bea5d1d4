#pragma once

#include <functional>
#include <vector>

#include <QPoint>
#include <QString>
#include <QStringList>

#include "cover/printunits.h"

class QPainter;

namespace lum {

struct CoverPicture;

// What the cover routines draw with: the primitives of a printer's device context. Every
// coordinate is in device pixels from the printable area's top left corner; rectangles
// exclude their right and bottom edges. The pen is black, one device pixel wide. The brush
// starts solid white (outlines and ellipses are filled with it) until it is set clear.
class CoverCanvas {
public:
    virtual ~CoverCanvas() = default;

    virtual DeviceFigures figures() const = 0;
    virtual void outline(const PrintRect &rect) = 0;
    virtual void ellipse(const PrintRect &rect) = 0;
    // A line from `from` up to but not including `to`.
    virtual void line(QPoint from, QPoint to) = 0;
    // The picture fills rect exactly, its proportions not kept.
    virtual void stretchPicture(const PrintRect &rect, const CoverPicture &picture) = 0;
    virtual void setBrushClear() = 0;
};

// Draws on any QPainter device (printer, PDF file, image) whose coordinates are device
// pixels from the paper's top left corner; the printable area's offset is added back here.
// deviceDpi, when given, is the painter's own unit per inch: an axis whose figure differs
// (a printer of 1200 x 600 dpi drawn at 1200) is stretched to it.
class PainterCanvas : public CoverCanvas {
public:
    PainterCanvas(QPainter *painter, const DeviceFigures &figures, int deviceDpi = 0);

    // Called after each picture with the number drawn so far; the pictures are the slow part.
    void setPictureDone(std::function<void(int)> done) { m_pictureDone = std::move(done); }
    // Asked before each picture: once it says yes, the pictures left are not made (the job
    // is being stopped and its page will be thrown away).
    void setStopped(std::function<bool()> stopped) { m_stopped = std::move(stopped); }
    // Reasons the pixels of a picture could not be had; the rest of the page is still drawn.
    const QStringList &pictureErrors() const { return m_pictureErrors; }
    // Ends the page. A picture drawn one pixel inside an outline stays inside it on a raster;
    // a renderer that rounds a picture's edges out to its own pixels (PDF viewers, printer
    // drivers at another resolution) may paint over that outline, so on vector devices every
    // outline a later picture touches is stroked once more on top.
    void finishPage();

    DeviceFigures figures() const override { return m_figures; }
    void outline(const PrintRect &rect) override;
    void ellipse(const PrintRect &rect) override;
    void line(QPoint from, QPoint to) override;
    void stretchPicture(const PrintRect &rect, const CoverPicture &picture) override;
    void setBrushClear() override;

private:
    QPainter *m_painter;
    DeviceFigures m_figures;
    bool m_raster;
    bool m_brushClear = false;
    int m_pictures = 0;
    std::function<void(int)> m_pictureDone;
    std::function<bool()> m_stopped;
    QStringList m_pictureErrors;
    std::vector<PrintRect> m_outlines;   // vector devices: outlines drawn so far
    std::vector<PrintRect> m_restroke;   // outlines a later picture touched
};

// Keeps every call, for tests and for anyone who needs the page's geometry without a device.
class RecordingCanvas : public CoverCanvas {
public:
    enum class Op { Outline, Ellipse, Line, Picture, BrushClear };
    struct Call {
        Op op;
        PrintRect rect;      // Outline, Ellipse, Picture; for Line: left/top = from, right/bottom = to
        QString picture;     // Picture: the picture's path
        bool brushClear = false;  // the brush in force when the call was made
    };

    explicit RecordingCanvas(const DeviceFigures &figures) : m_figures(figures) {}

    const std::vector<Call> &calls() const { return m_calls; }

    DeviceFigures figures() const override { return m_figures; }
    void outline(const PrintRect &rect) override;
    void ellipse(const PrintRect &rect) override;
    void line(QPoint from, QPoint to) override;
    void stretchPicture(const PrintRect &rect, const CoverPicture &picture) override;
    void setBrushClear() override;

private:
    DeviceFigures m_figures;
    bool m_brushClear = false;
    std::vector<Call> m_calls;
};

} // namespace lum
