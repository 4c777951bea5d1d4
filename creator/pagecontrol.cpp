/*
 * Turns clicks and keys on the tabs into pageRequested signals instead of page changes.
 * RequestingTabBar replaces the normal tab bar and emits the signal of its owner, while
 * WizardPageControl itself handles Ctrl+Tab. Requests stay within the existing pages and do not
 * wrap around.
 */
#include "creator/pagecontrol.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace lum {

namespace {

class RequestingTabBar : public QTabBar {
public:
    explicit RequestingTabBar(WizardPageControl *owner) : QTabBar(owner), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        // tabAt gives -1 beside the tabs. The base class is not called, as it would switch the
        // page itself.
        const int index = tabAt(event->position().toPoint());
        if (index >= 0 && index != currentIndex())
            emit m_owner->pageRequested(index);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }

    void keyPressEvent(QKeyEvent *event) override
    {
        // On the first page Left leads to index -1: no request is sent, but the key still counts
        // as handled.
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0) {
            QTabBar::keyPressEvent(event);
            return;
        }
        const int index = currentIndex() + step;
        if (index >= 0 && index < count())
            emit m_owner->pageRequested(index);
        event->accept();
    }

    void wheelEvent(QWheelEvent *event) override { event->accept(); }

private:
    WizardPageControl *m_owner;
};

} // namespace

WizardPageControl::WizardPageControl(QWidget *parent) : QTabWidget(parent)
{
    // The tab bar has to be replaced before the first page is added.
    setTabBar(new RequestingTabBar(this));
}

void WizardPageControl::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Shift+Tab can arrive as Backtab or as Tab with Shift held.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        const int index = currentIndex() + (back ? -1 : 1);
        if (index >= 0 && index < count())
            emit pageRequested(index);
        // Accepted at either end too, since QTabWidget would otherwise wrap around.
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

} // namespace lum
