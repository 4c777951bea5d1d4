#pragma once

// The frame every dialog of the viewer shares: no system border, a 20-pixel grey title bar
// with the caption and a close button, dragging by that bar, centring on the screen, Esc to
// cancel and Enter to confirm.

#include <QColor>
#include <QDialog>
#include <QPoint>

#include "viewer/lmGlobal.h"
#include "viewer/titlebar.h"

class QFrame;
class QLabel;
class QToolButton;

namespace lum {

class ViewerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ViewerDialog(QWidget *parent = nullptr, double screenFactor = defaultScreenFactor());

    // Window caption and title bar text (the bar shows it after one blank).
    void setTitle(const QString &title);
    QString titleBarText() const;
    void setCloseHint(const QString &hint);

    // The bar follows the window's activation; this paints it either way at once.
    void setTitleBarActive(bool active);
    bool titleBarActive() const { return m_active; }

    // Area below the title bar where subclasses put their controls.
    QWidget *content() const { return m_content; }
    int gap(int n) const { return scaledGap(n, m_factor); }
    double screenFactor() const { return m_factor; }

    // The dialog is centred on the screen when shown unless a place was given.
    void setPlacement(const QRect &geometry);
    void centreOnScreen();
    // Sets the size of the content area; the window adds the title bar.
    void setContentSize(QSize size);

    QFrame *pnlTitelleiste = nullptr;
    QLabel *lblTitelleiste = nullptr;
    QToolButton *sbKreuz = nullptr;

protected:
    // Enter; the default accepts. Esc always rejects.
    virtual void confirm();

    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sbKreuzClick();
    void layoutFrame();

    double m_factor;
    bool m_active = false;
    bool m_placed = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QWidget *m_content = nullptr;
};

} // namespace lum
