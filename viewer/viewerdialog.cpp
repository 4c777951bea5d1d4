#include "viewer/viewerdialog.h"


#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

#include "platform/screen.h"
#include "viewer/icons.h"

namespace lum {

ViewerDialog::ViewerDialog(QWidget *parent, double screenFactor)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_factor(screenFactor > 0 ? screenFactor : 1.0)
{
    pnlTitelleiste = new QFrame(this);
    pnlTitelleiste->setObjectName(QStringLiteral("pnlTitelleiste"));
    pnlTitelleiste->setAutoFillBackground(true);
    lblTitelleiste = new QLabel(pnlTitelleiste);
    lblTitelleiste->setObjectName(QStringLiteral("lblTitelleiste"));
    sbKreuz = new QToolButton(pnlTitelleiste);
    sbKreuz->setObjectName(QStringLiteral("sbKreuz"));
    sbKreuz->setAutoRaise(true);
    sbKreuz->setFocusPolicy(Qt::NoFocus);
    sbKreuz->setIcon(viewerIcon(ViewerIcon::Cross, 12));
    sbKreuz->setIconSize(QSize(12, 12));
    sbKreuz->setToolTip(QStringLiteral("Schließen"));
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("pnlInhalt"));

    pnlTitelleiste->installEventFilter(this);
    lblTitelleiste->installEventFilter(this);
    connect(sbKreuz, &QToolButton::clicked, this, &ViewerDialog::sbKreuzClick);

    setTitleBarActive(false);
    layoutFrame();
}

void ViewerDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
    lblTitelleiste->setText(QLatin1Char(' ') + title);
}

QString ViewerDialog::titleBarText() const
{
    return lblTitelleiste->text();
}

void ViewerDialog::setCloseHint(const QString &hint)
{
    sbKreuz->setToolTip(hint);
}

void ViewerDialog::setTitleBarActive(bool active)
{
    m_active = active;
    paintTitleBar(pnlTitelleiste, {lblTitelleiste}, active);
}

void ViewerDialog::setPlacement(const QRect &geometry)
{
    m_placed = true;
    setGeometry(geometry);
}

void ViewerDialog::centreOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r = frameGeometry();
    r.moveCenter(screen->geometry().center());
    move(r.topLeft());
}

void ViewerDialog::setContentSize(QSize size)
{
    resize(size.width(), size.height() + kTitleBarHeight);
}

void ViewerDialog::confirm()
{
    accept();
}

void ViewerDialog::sbKreuzClick()
{
    reject();
}

void ViewerDialog::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (mods != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        confirm();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ViewerDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        setTitleBarActive(isActiveWindow());
    QDialog::changeEvent(event);
}

void ViewerDialog::showEvent(QShowEvent *event)
{
    if (!m_placed)
        centreOnScreen();
    QDialog::showEvent(event);
}

void ViewerDialog::resizeEvent(QResizeEvent *event)
{
    layoutFrame();
    QDialog::resizeEvent(event);
}

void ViewerDialog::layoutFrame()
{
    const int w = width();
    pnlTitelleiste->setGeometry(0, 0, w, kTitleBarHeight);
    const int button = kTitleBarHeight - 2;
    sbKreuz->setGeometry(w - button - 1, 1, button, button);
    lblTitelleiste->setGeometry(0, 0, qMax(0, w - button - 2), kTitleBarHeight);
    m_content->setGeometry(0, kTitleBarHeight, w, qMax(0, height() - kTitleBarHeight));
}

bool ViewerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlTitelleiste || watched == lblTitelleiste) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (m_dragging && (me->buttons() & Qt::LeftButton)) {
                move(me->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lum
