#include "creator/lmcApp.h"

#include <QApplication>

#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/trialdialogs.h"
#include "platform/screen.h"
#include "platform/uilanguage.h"

namespace lum {

int runCreator(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The name only, not the display name: Qt would append a display name to every caption.
    QApplication::setApplicationName(QStringLiteral("LumerandoCreator"));
    // Qt's own texts (the edit fields' context menus, key names) are German too, whatever the
    // host's language.
    useGermanLocale();
    installQtGermanTexts();
    if (!StartupCheck(screenSize(), QCoreApplication::applicationDirPath()))
        return 1;
    if (const int code = runTrialDialogs(app.arguments()); code >= 0)
        return code;
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}

} // namespace lum
