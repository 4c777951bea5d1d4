#include "creator/lmcApp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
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

int runCreator(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The name only, not the display name: Qt would append a display name to every caption.
    QApplication::setApplicationName(QStringLiteral("LumerandoCreator"));
    speakGerman(app);
    if (!StartupCheck(screenSize(), QCoreApplication::applicationDirPath()))
        return 1;
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}

} // namespace lum
