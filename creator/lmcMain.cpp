#include "creator/lmcMain.h"

namespace lum {

TfrmMain::TfrmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Lumerando Creator"));
    setFixedSize(692, 513);
}

} // namespace lum
