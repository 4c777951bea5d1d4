/*
 * Puts two small arrow buttons beside a line edit and steps the number in it. Clicks on the arrows
 * and the Up and Down keys caught by the event filter all end in stepBy, which takes over the
 * typed number, steps it within the limits, writes it back and emits stepped.
 */
#include "creator/updown.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractButton>
#include <QStyleOption>
#include <QStylePainter>
#include <QVBoxLayout>

namespace lum {

namespace {

// Half the height of an edit each: as small as the arrows of a spin box.
class ArrowButton : public QAbstractButton {
public:
    ArrowButton(bool up, QWidget *parent) : QAbstractButton(parent), m_up(up) {}
    QSize sizeHint() const override { return {16, 10}; }
    QSize minimumSizeHint() const override { return {8, 6}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton frame;
        frame.initFrom(this);
        if (isDown())
            frame.state |= QStyle::State_Sunken;
        else
            frame.state |= QStyle::State_Raised;
        p.drawPrimitive(QStyle::PE_PanelButtonBevel, frame);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = rect().adjusted(3, 2, -3, -2);
        p.drawPrimitive(m_up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, arrow);
    }

private:
    bool m_up;
};

} // namespace

UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum),
      m_position(std::clamp(position, minimum, maximum))
{
    const auto arrow = [this](bool up) {
        auto *b = new ArrowButton(up, this);
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus in the edit, so typing and the arrow keys go
        // on working there.
        b->setFocusPolicy(Qt::NoFocus);
        // The ignored height lets the layout split whatever height is available evenly between the
        // two buttons.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        return b;
    };
    m_up = arrow(true);
    m_down = arrow(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up, 1);
    layout->addWidget(m_down, 1);
    connect(m_up, &QAbstractButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { stepBy(-1); });
    // The buddy is used without a null test and must be a valid edit here.
    m_buddy->installEventFilter(this);
}

void UpDown::setPosition(int position)
{
    // The edit's text is left as it is; if it holds a valid number, the next stepBy starts from
    // that and not from this position.
    m_position = std::clamp(position, m_minimum, m_maximum);
}

void UpDown::stepBy(int steps)
{
    bool number = false;
    const QString typed = m_buddy->text();
    const int value = typed.toInt(&number);
    // toInt also accepts signs and surrounding blanks, so "+5" is turned down here. Empty text
    // passes this test but fails in toInt.
    const bool digitsOnly = std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Text that is no number or lies outside the limits is ignored and the last position is
    // stepped instead. With limits 1 to 20 and position 7, "50" and one step up give 8.
    if (number && digitsOnly && value >= m_minimum && value <= m_maximum)
        m_position = value;
    // At a limit the value stays put, yet the text is rewritten and stepped is emitted all the
    // same.
    m_position = std::clamp(m_position + steps, m_minimum, m_maximum);
    m_buddy->setText(QString::number(m_position));
    emit stepped();
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            // Returning true consumes the key, so the edit does not handle it too; with a modifier
            // held it passes through.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lum
