/*
 * Derives the path and the label of a project's disc image.
 */
#include "creator/discimage.h"

#include <QDir>
#include <QFileInfo>

namespace lum {

QString discImagePath(const QString &projectFolder)
{
    // cleanPath drops a trailing slash, which would leave fileName empty.
    const QFileInfo folder(QDir::cleanPath(projectFolder));
    return QDir(folder.absolutePath()).filePath(folder.fileName() + QStringLiteral(".iso"));
}

QString discVolumeLabel(const QString &label, const QString &projectName)
{
    return label.trimmed().isEmpty() ? projectName : label;
}

} // namespace lum
