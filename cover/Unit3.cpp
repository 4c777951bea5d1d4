/*
 * Shows a print count in a small dialog with a single button. The number is turned into text once,
 * during construction, so an open window does not follow later prints.
 */
#include "cover/Unit3.h"

#include <QLabel>
#include <QPushButton>

#include "cover/Unit1.h"

namespace lum {

QString printCounterText(qint32 counter)
{
    return QStringLiteral("Sie haben inzwischen ") + QString::number(counter) + QStringLiteral(" mal gedruckt");
}

TForm3::TForm3(qint32 counter, TEtuiMain &window, QWidget *parent) : QDialog(parent ? parent : &window)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Information über Etuidruck von Tesmarin"));
    setFixedSize(window.scaled({0, 0, 326, 97}).size());
    Panel1 = new QLabel(printCounterText(counter), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setGeometry(window.scaled({0, 0, 326, 56}));
    bOk = new QPushButton(QStringLiteral("&Ok"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setGeometry(window.scaled({126, 62, 75, 25}));
    // As the default button it also answers Enter, so the window can be closed from the keyboard.
    bOk->setDefault(true);
    connect(bOk, &QPushButton::clicked, this, &TForm3::accept);
}

} // namespace lum
