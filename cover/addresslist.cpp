/*
 * Keeps a list widget, an edit and four buttons in step with the string list in the settings. The
 * button handlers change the settings' list first and then call fill(), which rebuilds the widget
 * from it. Row numbers therefore double as indexes into the settings' list, and chosen() relies on
 * that.
 */
#include "cover/addresslist.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "cover/coversettings.h"

namespace lum {

AddressListEditor::AddressListEditor(CoverSettings &settings, QLineEdit *edit, QListWidget *list, QPushButton *add,
                                     QPushButton *change, QPushButton *remove, QPushButton *removeAll, QObject *parent)
    : QObject(parent), m_settings(settings), eUrl(edit), ListBox(list), bNeu(add), bAendern(change),
      bLoeschen(remove), bAlleLoeschen(removeAll)
{
    // A widget that sorted by itself would break the match between rows and indexes.
    ListBox->setSortingEnabled(false);
    connect(eUrl, &QLineEdit::textChanged, this, &AddressListEditor::eUrlChange);
    connect(ListBox, &QListWidget::itemClicked, this, &AddressListEditor::ListBoxClick);
    connect(ListBox, &QListWidget::itemSelectionChanged, this, &AddressListEditor::updateButtons);
    connect(bNeu, &QPushButton::clicked, this, &AddressListEditor::bNeuClick);
    connect(bAendern, &QPushButton::clicked, this, &AddressListEditor::bAendernClick);
    connect(bLoeschen, &QPushButton::clicked, this, &AddressListEditor::bLoeschenClick);
    connect(bAlleLoeschen, &QPushButton::clicked, this, &AddressListEditor::bAlleLoeschenClick);
}

void AddressListEditor::fill(int select)
{
    ListBox->clear();
    ListBox->addItems(m_settings.ListBox);
    if (select >= 0 && select < ListBox->count())
        ListBox->setCurrentRow(select);
    else
        ListBox->setCurrentRow(-1);
    // Called directly, so the button states do not depend on the refill causing a selection
    // signal.
    updateButtons();
}

void AddressListEditor::reload()
{
    fill(-1);
    // Must follow fill(), whose updateButtons() enables the button again when the edit still holds
    // text.
    bNeu->setEnabled(false);
}

int AddressListEditor::chosen() const
{
    const auto selected = ListBox->selectedItems();
    return selected.isEmpty() ? -1 : ListBox->row(selected.constFirst());
}

void AddressListEditor::updateButtons()
{
    bNeu->setEnabled(!eUrl->text().isEmpty());
    bAendern->setEnabled(chosen() >= 0);
}

void AddressListEditor::eUrlChange()
{
    updateButtons();
}

void AddressListEditor::ListBoxClick()
{
    // Setting the text raises textChanged, which brings the buttons up to date.
    if (const int i = chosen(); i >= 0)
        eUrl->setText(m_settings.ListBox.at(i));
}

void AddressListEditor::bNeuClick()
{
    // addAddress() returns the row to select; a value outside the list leaves nothing chosen.
    if (!eUrl->text().isEmpty())
        fill(m_settings.addAddress(eUrl->text()));
    eUrl->setFocus();
}

void AddressListEditor::bAendernClick()
{
    if (const int i = chosen(); i >= 0) {
        m_settings.ListBox[i] = eUrl->text();
        // The entry was replaced in place, so its row is still i.
        fill(i);
    }
    eUrl->setFocus();
}

void AddressListEditor::bLoeschenClick()
{
    // With nothing chosen the list stays as it is and just the edit is cleared.
    if (const int i = chosen(); i >= 0) {
        m_settings.ListBox.removeAt(i);
        fill(-1);
    }
    eUrl->clear();
    eUrl->setFocus();
}

void AddressListEditor::bAlleLoeschenClick()
{
    m_settings.ListBox.clear();
    fill(-1);
    eUrl->clear();
    eUrl->setFocus();
}

} // namespace lum
