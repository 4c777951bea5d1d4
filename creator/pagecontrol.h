#pragma once

#include <QTabWidget>

namespace lum {

// A page control whose tabs do not switch by themselves: a click on a tab, the arrow keys on
// the tab bar, the mouse wheel over it and Ctrl+Tab only ask for the page, so that the owner
// can run its checks first and then call setCurrentIndex.
class WizardPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit WizardPageControl(QWidget *parent = nullptr);

signals:
    void pageRequested(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace lum
