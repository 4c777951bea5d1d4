#pragma once

#include <QList>
#include <QString>

namespace lum {

// One series of the configuration file. What folder holds depends on where the entry comes
// from (see common/projectfile.h): the Path as stored in the file, the creator's relative
// path, or the viewer's native folder with a trailing '/'.
struct SeriesEntry {
    QString folder;
    QString name;    // display name (Alias, or for the viewer the folder when Alias is empty)
    QString mask;    // file patterns separated by ';' ("*.*" for all files)

    bool operator==(const SeriesEntry &) const = default;
};

using SeriesList = QList<SeriesEntry>;

} // namespace lum
