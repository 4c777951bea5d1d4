#pragma once

#include <QDialog>

#include "cover/coversettings.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lum {

class AddressListEditor;
class TEtuiMain;

// The links window "Links": the personal list of web pages and folders; a double click
// opens an entry with the desktop's opener. Only "&Sichern" stores the list.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(TEtuiMain &window, QWidget *parent = nullptr);
    ~TForm2() override;

    CoverSettings &settings() { return m_settings; }

    QLineEdit *eUrl = nullptr;
    QListWidget *ListBox = nullptr;
    QPushButton *bNeu = nullptr, *bAendern = nullptr, *Button3 = nullptr, *Button2 = nullptr, *bSave = nullptr,
                *Button1 = nullptr;

private:
    void FormShow();
    void ListBoxDblClick();
    void bSaveClick();

    TEtuiMain &m_window;
    // A copy of the settings model's values: what is not stored is forgotten with the window.
    CoverSettings m_settings;
    AddressListEditor *m_editor = nullptr;
};

} // namespace lum
