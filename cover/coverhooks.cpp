/*
 * Connects the main window's commands to what they open by filling a shared hook table with
 * functions that capture nothing and receive the main window as an argument when they run.
 */
#include "cover/coverhooks.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "cover/NewConf.h"
#include "cover/Unit1.h"
#include "cover/Unit2.h"
#include "cover/Unit3.h"
#include "cover/aboutbox.h"
#include "cover/coverprinting.h"
#include "cover/coversettings.h"
#include "platform/registry.h"
#include "platform/shellopen.h"
#include "platform/winpath.h"

namespace lum {

QString helpFile()
{
    // applicationDirPath needs the application object, so this must not be called before that
    // exists.
    return resolveWindowsPath(QCoreApplication::applicationDirPath(), QStringLiteral("Help\\Help.htm"));
}

void installCoverHooks()
{
    installPrintHook();
    installSettingsHook();
    CoverHooks &hooks = coverHooks();
    hooks.linksWindow = [](TEtuiMain &window) {
        // The form lives on the stack and is destroyed when the hook returns, so RunOwnWindow must
        // be finished with it by then.
        TForm2 form(window);
        window.RunOwnWindow(form);
    };
    hooks.printCounterWindow = [](TEtuiMain &window) {
        RegistryKey key(kCoverRegistryKey);
        qint32 counter = window.printCounter();
        // With nothing stored yet the counter in memory is shown.
        readPrintCounter(key, &counter);
        TForm3 form(counter, window);
        window.RunOwnWindow(form);
    };
    hooks.informationWindow = [](TEtuiMain &window) {
        TAboutBox box(window);
        window.RunOwnWindow(box);
    };
    hooks.help = [](TEtuiMain &) {
        // A help page the desktop cannot open is not reported.
        shellOpen(helpFile());
    };
}

} // namespace lum
