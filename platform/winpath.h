#pragma once

#include <QString>

namespace lum {

// Paths that come from files made on Windows ("Bilder\Sommer\a.jpg").
// Joins base (a native folder) and a relative Windows path and returns the native path.
// Backslashes become '/'; each component that does not exist with its exact spelling
// resolves to an entry of the folder that matches it without regard to case (the exact
// spelling wins when both exist). Components that match nothing are kept as written.
QString resolveWindowsPath(const QString &baseFolder, const QString &windowsRelativePath);

// Same, for a path that is already native except for its letter case.
QString resolveCaseInsensitive(const QString &nativePath);

// A native folder with exactly the '/' that stands for the Windows folder's trailing
// backslash: one is added when missing. The empty text stays empty (it names no folder,
// and "/" would name the root).
QString withTrailingSlash(const QString &folder);

} // namespace lum
