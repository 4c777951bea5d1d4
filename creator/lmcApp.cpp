#include "creator/lmcApp.h"

#include <QApplication>

#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "platform/screen.h"

namespace lum {

int runCreator(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LumerandoCreator"));
    if (!StartupCheck(screenSize(), QCoreApplication::applicationDirPath()))
        return 1;
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}

} // namespace lum
