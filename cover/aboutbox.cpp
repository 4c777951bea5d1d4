/*
 * Builds an information dialog: a raised panel with title, description, icon and read-only text,
 * and a button below it. The constructor places the widgets in design coordinates run through the
 * main window's scaled(). When the window becomes active, event() calls FormActivate(), which
 * moves the description label to its lasting place.
 */
#include "cover/aboutbox.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cover/Unit1.h"

namespace lum {

TAboutBox::TAboutBox(TEtuiMain &window, QWidget *parent) : QDialog(parent ? parent : &window)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Information"));
    // Stays on top and keeps out of the task bar (a tool window has no button of its own).
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_X11NetWmWindowTypeDialog);
    const auto at = [&window](QRect r) { return window.scaled(r); };
    setFixedSize(at({0, 0, 237, 267}).size());

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Title, description, bevel and memo are children of this panel, so their coordinates count
    // from its corner, not the dialog's.
    panel->setGeometry(at({8, 8, 221, 217}));

    ProductName = new QLabel(QStringLiteral("Etuidruck Ver. 2.6"), panel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont title(QStringLiteral("Comic Sans MS"));
    title.setPointSize(20);
    title.setBold(true);
    // Steers the font substitution where Comic Sans MS is not installed.
    title.setStyleHint(QFont::Cursive);
    ProductName->setFont(title);
    ProductName->setAlignment(Qt::AlignCenter);
    ProductName->setGeometry(at({0, 4, 221, 34}));

    Comments = new QLabel(QStringLiteral("Macht das Erstellen und Drucken von CD-Hüllen ganz einfach."), panel);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    // A starting place one line high; FormActivate() replaces it.
    Comments->setGeometry(at({8, 42, 205, 17}));

    auto *bevel = new QFrame(panel);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(at({8, 84, 40, 40}));
    ProgramIcon = new QLabel(bevel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(at({4, 4, 32, 32}));
    ProgramIcon->setPixmap(window.windowIcon().pixmap(at({0, 0, 32, 32}).size()));

    Memo1 = new QPlainTextEdit(panel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(at({56, 84, 157, 124}));
    Memo1->setPlainText(QStringLiteral("Vielen Dank, dass Sie Etuidruck verwenden!\n\n"
                                       "Viel Freude mit Ihren selbst gestalteten Hüllen und Labels."));
    // QPlainTextEdit has no alignment setter of its own, so the centring goes through the
    // document's default option.
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    OKButton = new QPushButton(QStringLiteral("&Ok"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(at({81, 234, 75, 25}));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::accept);
}

bool TAboutBox::event(QEvent *e)
{
    // Activation can happen many times; placing the label again gives the same result.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

void TAboutBox::FormActivate()
{
    // The description wraps inside the window.
    TEtuiMain *window = qobject_cast<TEtuiMain *>(parentWidget());
    // The main window is not kept as a member, so the scaling comes from the parent. With another
    // kind of parent the cast gives null and the plain numbers apply: 32, 30 moved by 8 puts the
    // label at 24, 22, still 177 by 40.
    const QRect r = window ? window->scaled({32, 30, 177, 40}) : QRect(32, 30, 177, 40);
    Comments->setGeometry(r.translated(-8, -8));
}

} // namespace lum
