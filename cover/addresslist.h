#pragma once

#include <QObject>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lum {

struct CoverSettings;

// The editing of the address list, shared by the links window and the settings dialog's
// page of addresses: an edit, the list (kept in the settings' order: a new entry takes its
// sorted place, a changed one keeps its place) and the four buttons.
class AddressListEditor : public QObject {
public:
    AddressListEditor(CoverSettings &settings, QLineEdit *edit, QListWidget *list, QPushButton *add,
                      QPushButton *change, QPushButton *remove, QPushButton *removeAll, QObject *parent);

    // Shows the settings' list again, nothing chosen; "&Neu" disabled.
    void reload();
    // The entry chosen, -1 for none.
    int chosen() const;

    void eUrlChange();
    void ListBoxClick();
    void bNeuClick();
    void bAendernClick();
    void bLoeschenClick();
    void bAlleLoeschenClick();

private:
    void fill(int select);
    void updateButtons();

    CoverSettings &m_settings;
    QLineEdit *eUrl;
    QListWidget *ListBox;
    QPushButton *bNeu, *bAendern, *bLoeschen, *bAlleLoeschen;
};

} // namespace lum
