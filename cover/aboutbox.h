/*
 * Declares a dialog that is filled in its constructor and adjusts its layout whenever it is
 * activated.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lum {

class TEtuiMain;

// The information window "Information".
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(TEtuiMain &window, QWidget *parent = nullptr);

    // Children of the dialog's widget tree; Qt deletes them with it.
    QLabel *ProductName = nullptr;
    QLabel *Comments = nullptr;
    QLabel *ProgramIcon = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    bool event(QEvent *event) override;

private:
    void FormActivate();
};

} // namespace lum
