#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lum {

class TEtuiMain;

// "Sie haben inzwischen 12 mal gedruckt" (no singular form: 1 gives "1 mal").
QString printCounterText(qint32 counter);

// The print-counter window.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(qint32 counter, TEtuiMain &window, QWidget *parent = nullptr);

    QLabel *Panel1 = nullptr;
    QPushButton *bOk = nullptr;
};

} // namespace lum
