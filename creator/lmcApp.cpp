#include "creator/lmcApp.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "common/messages.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/lmcSerie.h"
#include "platform/guardedapp.h"
#include "platform/screen.h"

namespace lum {

namespace {

// Qt's own texts (the edit fields' context menus, for one) are German too, whatever the
// host's language, when the translations are installed.
void speakGerman(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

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
    guardCreator(app);
    speakGerman(app);
    if (!StartupCheck(screenSize(), QCoreApplication::applicationDirPath()))
        return 1;
    // The windows that live for the whole run, in this order; the dialogs belong to the wizard.
    TfrmMain frmMain;
    frmMain.frmSerie = new TfrmSerie(&frmMain);
    frmMain.show();
    return app.exec();
}

} // namespace lum
