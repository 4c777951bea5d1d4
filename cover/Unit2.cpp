/*
 * Builds a dialog for editing a list of addresses and connects it to the program's settings. The
 * constructor lays out the widgets, hands them to an AddressListEditor and then loads the list
 * through FormShow(). From there the editor's handlers change the dialog's own m_settings, and
 * bSaveClick() carries the list back to the main window's settings and writes it.
 */
#include "cover/Unit2.h"

#include <cmath>

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "cover/Unit1.h"
#include "cover/addresslist.h"
#include "platform/shellopen.h"

namespace lum {

TForm2::TForm2(TEtuiMain &window, QWidget *parent)
    : QDialog(parent ? parent : &window), m_window(window), m_settings(window.settings())
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Links"));
    const auto at = [&window](QRect r) { return window.scaled(r); };
    setFixedSize(at({0, 0, 401, 284}).size());

    eUrl = new QLineEdit(this);
    eUrl->setObjectName(QStringLiteral("eUrl"));
    eUrl->setGeometry(at({8, 16, 297, 21}));
    eUrl->setToolTip(QStringLiteral("Geben Sie die Adresse einer Internetseite oder einen Ordner ein"));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(at({8, 48, 297, 174}));
    ListBox->setToolTip(QStringLiteral("Doppelklick auf einen Eintrag verbindet Sie ins Intenet oder öffnet einen Ordner"));
    const auto button = [&](QPushButton *&b, const char *name, const QString &caption, QRect r) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(at(r));
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in eUrl would
        // press one of them.
        b->setAutoDefault(false);
    };
    button(bNeu, "bNeu", QStringLiteral("&Neu"), {320, 16, 73, 22});
    button(bAendern, "bAendern", QStringLiteral("Ände&rn"), {320, 77, 73, 22});
    button(Button3, "Button3", QStringLiteral("&Löschen"), {320, 139, 73, 22});
    button(Button2, "Button2", QStringLiteral("Alle &löschen"), {320, 200, 73, 22});
    button(bSave, "bSave", QStringLiteral("&Sichern"), {232, 250, 73, 22});
    button(Button1, "Button1", QStringLiteral("&Abbruch"), {320, 250, 73, 22});
    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(at({8, 238, 385, 2}));

    // Comes after the widgets because the editor connects to them in its constructor, and before
    // FormShow(), which uses m_editor.
    m_editor = new AddressListEditor(m_settings, eUrl, ListBox, bNeu, bAendern, Button3, Button2, this);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TForm2::ListBoxDblClick);
    connect(bSave, &QPushButton::clicked, this, &TForm2::bSaveClick);
    connect(Button1, &QPushButton::clicked, this, &TForm2::reject);
    FormShow();
}

TForm2::~TForm2() = default;

void TForm2::FormShow()
{
    // The settings model is loaded again; the window edits a copy of its list.
    const CoverRegistryError e = m_window.settings().ReadRegistry();
    // Assigns into the existing object, because the editor holds a reference to m_settings.
    m_settings = m_window.settings();
    m_window.ReportRegistryError(e);
    m_editor->reload();
}

void TForm2::ListBoxDblClick()
{
    // The row in the widget is also the index in the settings' list, since the editor fills the
    // rows in that order.
    const int i = m_editor->chosen();
    if (i < 0)
        return;
    // An entry the desktop cannot open is not reported.
    shellOpen(m_settings.ListBox.at(i));
    reject();
}

void TForm2::bSaveClick()
{
    m_window.settings().ListBox = m_settings.ListBox;
    // A true result means an error was reported; the dialog then stays open with the edits still
    // in it.
    if (m_window.ReportRegistryError(m_window.settings().WriteAddressList()))
        return;
    accept();
}

} // namespace lum
