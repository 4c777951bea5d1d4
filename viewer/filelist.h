#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "common/masks.h"

namespace lum {

// The files of a series: every non-empty file of folder that matches one of the patterns of
// mask (splitMask), as full paths, in the order of fileOrderCollator (platform/filesearch.h)
// under the given locale. A file matched by two patterns appears once. Within one folder
// this is the order of the whole paths, which sortFileList gives.
QStringList buildFileList(const QString &folder, const QString &mask,
                          const QLocale &locale = QLocale::system());

// Sorts full paths in place by fileOrderCollator and drops exact duplicates. Names that
// differ only in case are distinct files on Linux and are both kept.
void sortFileList(QStringList &paths, const QLocale &locale = QLocale::system());

} // namespace lum
