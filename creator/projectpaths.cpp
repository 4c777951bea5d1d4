#include "creator/projectpaths.h"

#include <QDir>
#include <QFileInfo>

#include "common/projectfile.h"
#include "common/strings.h"
#include "platform/winpath.h"

namespace lum {

namespace {

// The rest of path below folder, or a null string when path is not below it.
QString restBelow(const QString &path, const QString &folder)
{
    const QString base = withTrailingSlash(QDir::cleanPath(folder));
    const QString clean = QDir::cleanPath(path);
    if (clean.startsWith(base) && clean.size() > base.size())
        return clean.mid(base.size());
    return QString();
}

QString restInsideProject(const QString &path, const QString &projectFolder)
{
    if (projectFolder.isEmpty() || path.isEmpty())
        return QString();
    QString rest = restBelow(path, projectFolder);
    if (rest.isNull()) {
        // The file dialog reports paths as the user walked them; the project folder may
        // have been reached by another way.
        const QString realFolder = QFileInfo(projectFolder).canonicalFilePath();
        const QString realPath = QFileInfo(path).canonicalFilePath();
        if (!realFolder.isEmpty() && !realPath.isEmpty())
            rest = restBelow(realPath, realFolder);
    }
    return rest;
}

} // namespace

QString removeProjectFolder(const QString &path, const QString &projectFolder)
{
    const QString rest = restInsideProject(path, projectFolder);
    return rest.isNull() ? path : rest;
}

QString projectNotation(const QString &path, const QString &projectFolder)
{
    const QString rest = restInsideProject(path, projectFolder);
    if (rest.isEmpty())
        return QString();
    return addProjectPrefix(QString(rest).replace(QLatin1Char('/'), QLatin1Char('\\')));
}

QString nativeProjectPath(const QString &projectFolder, const QString &projectPath)
{
    return resolveWindowsPath(projectFolder, removeLeadingBackslash(removeProjectPrefix(projectPath)));
}

} // namespace lum
