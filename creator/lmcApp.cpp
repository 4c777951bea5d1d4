#include "creator/lmcApp.h"

#include <QApplication>
#include <QLocale>

#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/trialdialogs.h"
#include "platform/screen.h"

namespace lum {

int runCreator(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LumerandoCreator"));
    // German whatever the host's locale: also the file types the lists show.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!StartupCheck(screenSize(), QCoreApplication::applicationDirPath()))
        return 1;
    if (const int code = runTrialDialogs(app.arguments()); code >= 0)
        return code;
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}

} // namespace lum
