#pragma once

// The files that make a computer start the viewer when the disc is inserted: Autorun.inf for
// Windows and, beside it, the autostart script of Linux desktops (which ask the user first).
// Both lie at the root of the project folder; both are written or removed together.

#include <optional>

#include <QByteArray>
#include <QString>

namespace lum {

// Autorun.inf: "[autorun]", "open=" the viewer program, "icon=" the icon path relative to the
// project folder (project notation or relative, backslashes as Windows reads them) or the
// viewer program when iconPath is empty, an empty line; CR LF, Windows-1252. Empty when the
// icon path has no Windows-1252 form or holds a line break.
std::optional<QByteArray> autorunInfBytes(const QString &iconPath);

// The autostart script: starts the viewer beside it.
QByteArray linuxAutostartBytes();

// Writes both files into projectFolder, each through a temporary file and a rename, the
// script with run bits for all. Any other spelling of their names at the root (AUTORUN.INF
// from elsewhere) is removed, as the disc would show it under the same name. On failure
// error names the file and the reason; a file already replaced stays replaced.
bool writeAutorunFiles(const QString &projectFolder, const QString &iconPath, QString *error = nullptr);

// Removes both files, in any spelling of their names, from projectFolder; a folder of such a
// name is left alone. True when no such file is left (also when there was none); otherwise
// error names the file and the reason.
bool removeAutorunFiles(const QString &projectFolder, QString *error = nullptr);

} // namespace lum
