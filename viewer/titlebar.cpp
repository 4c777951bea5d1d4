#include "viewer/titlebar.h"

#include <QLabel>
#include <QWidget>

namespace lum {

void paintTitleBar(QWidget *bar, const QList<QLabel *> &labels, bool active, const QColor &activeColour,
                   const QColor &inactiveColour)
{
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, active ? activeColour : inactiveColour);
    pal.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(pal);
    for (QLabel *label : labels) {
        label->setPalette(pal);
        QFont font = label->font();
        font.setBold(active);
        label->setFont(font);
    }
}

} // namespace lum
