#include "creator/lmcApp.h"

#include <QApplication>

#include "common/messages.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcFertigstellen.h"
#include "creator/lmcMain.h"
#include "creator/lmcSerie.h"
#include "creator/projectstore.h"
#include "platform/guardedapp.h"
#include "platform/screen.h"
#include "platform/uilanguage.h"

namespace lum {

void guardCreator(GuardedApplication &app)
{
    app.setReport([](const QString &message) {
        creatorError(fatalErrorText(message));
        return GuardedApplication::Outcome::End;
    });
}

int runCreator(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    // The name only, not the display name: Qt would append a display name to every caption.
    QApplication::setApplicationName(QStringLiteral("LumerandoCreator"));
    // The desktop entry's id: docks and task bars find the program's name and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.varenta.LumerandoCreator"));
    guardCreator(app);
    // Qt's own texts (the edit fields' context menus, key names) are German too, whatever the
    // host's language.
    useGermanLocale();
    installQtGermanTexts();
    if (!StartupCheck(screenSize(), QCoreApplication::applicationDirPath()))
        return 1;
    // The windows that live for the whole run, in this order; the dialogs belong to the wizard.
    TfrmMain frmMain;
    frmMain.frmSerie = new TfrmSerie(&frmMain);
    frmMain.frmFertigstellen = new TfrmFertigstellen(&frmMain);
    // A project folder handed over by the desktop ("open with") is chosen for opening.
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1)
        frmMain.PreselectProject(projectInStore(Globals.ProjectsFolder, arguments.at(1)));
    frmMain.show();
    return app.exec();
}

} // namespace lum
