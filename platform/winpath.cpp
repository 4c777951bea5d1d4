#include "platform/winpath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QStringList>

namespace lum {

namespace {

bool exists(const QString &path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The entry of folder whose name equals component without regard to case; of several
// such entries the smallest name wins so that the choice does not depend on the
// directory's order. Empty when none matches.
QString caseMatch(const QString &folder, const QString &component)
{
    DIR *dir = opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return {};
    QString best;
    while (const dirent *ent = readdir(dir)) {
        const QString name = QFile::decodeName(ent->d_name);
        if (name.size() != component.size())
            continue;
        if (name.compare(component, Qt::CaseInsensitive) == 0 && (best.isEmpty() || name < best))
            best = name;
    }
    closedir(dir);
    return best;
}

// Appends the components to prefix, resolving each through the disk while the path so
// far exists.
QString resolveComponents(QString prefix, const QStringList &components, bool trailingSlash)
{
    bool onDisk = true;
    for (const QString &c : components) {
        if (c.isEmpty())
            continue;
        const QString folder = prefix;
        if (!prefix.isEmpty() && !prefix.endsWith(u'/'))
            prefix += u'/';
        // "." and ".." are left to the file system; listing would never find them.
        if (c == u"." || c == u"..") {
            prefix += c;
            continue;
        }
        if (onDisk && !exists(prefix + c)) {
            const QString match = caseMatch(folder, c);
            if (match.isEmpty()) {
                onDisk = false;
                prefix += c;
            } else {
                prefix += match;
            }
            continue;
        }
        prefix += c;
    }
    if (trailingSlash && !prefix.endsWith(u'/'))
        prefix += u'/';
    return prefix;
}

} // namespace

QString resolveWindowsPath(const QString &baseFolder, const QString &windowsRelativePath)
{
    QString rel = windowsRelativePath;
    rel.replace(u'\\', u'/');
    const QStringList components = rel.split(u'/', Qt::SkipEmptyParts);
    QString base = baseFolder;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    const bool trailing = !components.isEmpty() && rel.endsWith(u'/');
    if (base.isEmpty() && components.isEmpty())
        return {};
    return resolveComponents(base, components, trailing);
}

QString resolveCaseInsensitive(const QString &nativePath)
{
    if (nativePath.isEmpty())
        return {};
    const bool absolute = nativePath.startsWith(u'/');
    const QStringList components = nativePath.split(u'/', Qt::SkipEmptyParts);
    const bool trailing = !components.isEmpty() && nativePath.endsWith(u'/');
    if (components.isEmpty())
        return QStringLiteral("/");
    return resolveComponents(absolute ? QStringLiteral("/") : QString(), components, trailing);
}

QString withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace lum
