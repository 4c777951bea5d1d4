/*
 * Supplies the names that a finished project folder holds at its root and tests whether a relative
 * folder begins with one of them.
 */
#include "common/disclayout.h"

#include <QStringList>

#include "common/projectfile.h"

namespace lum {

QString viewerProgramName() { return QStringLiteral("Lumerando"); }

QString viewerRuntimeFolderName() { return QStringLiteral(LUM_VIEWER_RUNTIME_FOLDER); }

QString autorunFileName() { return QStringLiteral("Autorun.inf"); }

QString linuxAutostartFileName() { return QStringLiteral("autorun.sh"); }

bool isReservedProjectFolder(const QString &relativeFolder)
{
    QString first = relativeFolder;
    first.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (first.startsWith(QLatin1Char('/')))
        first.remove(0, 1);
    // Just the first component is compared: "\Autorun.inf\x" becomes "Autorun.inf/x" and yields
    // "Autorun.inf", whereas "Pics/Autorun.inf" yields "Pics" and is not reserved.
    first = first.section(QLatin1Char('/'), 0, 0);
    const QStringList reserved = {viewerProgramName(), viewerRuntimeFolderName(), configFileName(),
                                  autorunFileName(), linuxAutostartFileName()};
    for (const QString &name : reserved) {
        if (first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace lum
