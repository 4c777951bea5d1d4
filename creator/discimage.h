#pragma once

// Where the disc image of a finished project goes and what label it carries. The image is
// written by IsoImageWriter (platform/isoimage.h).

#include <QString>

namespace lum {

// "<store>/<project name>.iso": beside the project folder, so that it never lands on the
// disc itself and the store's project list, which lists folders only, ignores it.
QString discImagePath(const QString &projectFolder);

// The project's label; its name when the label is empty or blank.
QString discVolumeLabel(const QString &label, const QString &projectName);

} // namespace lum
