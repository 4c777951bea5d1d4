#pragma once

#include <QWidget>

namespace lum {

// The creator's wizard window.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
};

} // namespace lum
