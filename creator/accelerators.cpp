/*
 * Answers the accelerators of checkable buttons through one event filter per window.
 * checkButtonsOnAccelerator finds or creates that filter and attaches it to the buttons; the
 * filter then sees a shortcut event before the button does and clicks at once.
 */
#include "creator/accelerators.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>
#include <QWidget>

namespace lum {

namespace {

class AcceleratorFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // Two controls with one letter: Qt moves the focus between them and clicks neither.
        if (!button || !button->isEnabled() || static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return false;
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

} // namespace

void checkButtonsOnAccelerator(QWidget *window)
{
    const QString name = QStringLiteral("acceleratorFilter");
    QObject *filter = window->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    // Found by its object name on a later call. Installing the same filter on a button again only
    // moves it, so one key still means one click.
    if (!filter) {
        filter = new AcceleratorFilter(window);
        filter->setObjectName(name);
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->isCheckable())
            b->installEventFilter(filter);
    }
}

} // namespace lum
