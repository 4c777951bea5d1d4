/*
 * Builds the two autostart files in memory and keeps them as a pair at the root of a project
 * folder. writeAutorunFiles encodes Autorun.inf first, so an unusable icon path fails before the
 * disk is touched; then it writes one file, clears its other spellings, and does the same for the
 * second. removeAutorunFiles uses the same clearing step with no spelling to keep. The steps stop
 * at the first failure, whose message goes to error.
 */
#include "creator/autorun.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "common/disclayout.h"
#include "common/projectfile.h"
#include "platform/codepage.h"

namespace lum {
namespace {

// The files (folders are the user's own) of folder whose names equal name without regard to
// case.
QStringList spellingsOf(const QString &folder, const QString &name)
{
    QStringList found;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << entry;
    }
    return found;
}

bool removeSpellings(const QString &folder, const QString &name, const QString &keep, QString *error)
{
    for (const QString &entry : spellingsOf(folder, name)) {
        // Compared with regard to case: only the exact spelling survives.
        if (entry == keep)
            continue;
        QFile file(QDir(folder).filePath(entry));
        if (!file.remove()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions, QString *error)
{
    QSaveFile file(path);
    // Without the fallback, a folder that takes no temporary file is an error, not a reason to
    // overwrite the old file in place.
    file.setDirectWriteFallback(false);
    // Permissions are set before commit, so the file does not appear under its name without them.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                    && file.setPermissions(permissions) && file.commit();
    if (!ok && error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return ok;
}

} // namespace

std::optional<QByteArray> autorunInfBytes(const QString &iconPath)
{
    QString icon = removeProjectPrefix(iconPath);
    icon.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // "/pics/disc.ico" is "\pics\disc.ico" by now and ends as "pics\disc.ico".
    if (icon.startsWith(QLatin1Char('\\')))
        icon.remove(0, 1);
    if (icon.isEmpty())
        icon = viewerProgramName();
    // A line break would cut the icon line short and make the rest a line of its own.
    if (icon.contains(QLatin1Char('\r')) || icon.contains(QLatin1Char('\n')))
        return std::nullopt;
    const QString text = QStringLiteral("[autorun]\r\nopen=") + viewerProgramName() + QStringLiteral("\r\nicon=") + icon
                         + QStringLiteral("\r\n\r\n");
    return encodeCp1252(text);
}

QByteArray linuxAutostartBytes()
{
    // The program is named relative to the script, hence the cd. exec replaces the shell, and "$@"
    // hands on the arguments unchanged.
    return QByteArrayLiteral("#!/bin/sh\n"
                             "# Linux desktops offer to run this file when the disc is inserted.\n"
                             "cd \"$(dirname \"$0\")\" && exec ./")
           + viewerProgramName().toUtf8() + QByteArrayLiteral(" \"$@\"\n");
}

bool writeAutorunFiles(const QString &projectFolder, const QString &iconPath, QString *error)
{
    const QDir folder(projectFolder);
    const std::optional<QByteArray> inf = autorunInfBytes(iconPath);
    if (!inf) {
        if (error)
            *error = QStringLiteral("%1: the icon path has no Windows-1252 form").arg(folder.filePath(autorunFileName()));
        return false;
    }
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto runnable = readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return writeFile(folder.filePath(autorunFileName()), *inf, readable, error)
           && removeSpellings(projectFolder, autorunFileName(), autorunFileName(), error)
           && writeFile(folder.filePath(linuxAutostartFileName()), linuxAutostartBytes(), runnable, error)
           && removeSpellings(projectFolder, linuxAutostartFileName(), linuxAutostartFileName(), error);
}

bool removeAutorunFiles(const QString &projectFolder, QString *error)
{
    return removeSpellings(projectFolder, autorunFileName(), QString(), error)
           && removeSpellings(projectFolder, linuxAutostartFileName(), QString(), error);
}

} // namespace lum
