#pragma once

// What the series editor accepts, and the file manager's status line: decided without a
// screen.

#include <QString>
#include <QStringList>

namespace lum {

// The first rule a series' fields break, in the order they are checked.
enum class SeriesRule {
    Valid,
    NameEmpty,
    NameAmpersand,
    FolderEmpty,
    FolderForbidden,         // / : * ? " < > | (the backslash separates sub-folders)
    FolderLeadingBackslash,  // an absolute path
    FolderProjectMarker,     // the project notation typed in
    FolderDotsPart,          // a part such as ".." would leave the project folder
    FolderReserved,          // begins with a name the viewer's own files take on the disc
    FilterEmpty,             // only while the filter is in use
};

// Why no series can use a folder (relative to the project folder, or in project notation):
// a part other than "." made only of dots and blanks ("..", ". ."), which leaves the project
// folder or names no folder of its own on the disc, or a first part that the viewer's own
// files take at the disc's root. The series editor refuses both (and "." too); only a
// hand-made Lumerando.dat holds such folders.
enum class SeriesFolderProblem { None, DotsPart, Reserved };
SeriesFolderProblem seriesFolderProblem(const QString &folder);

struct SeriesInput {
    QString name;
    QString folder;       // relative to the project folder, parts joined by backslashes
    bool filterEnabled = false;
    QString filterText;   // the filter lines as typed
};

SeriesRule checkSeriesInput(const SeriesInput &input);

// Whether existing holds name, compared without regard to case.
bool seriesNameTaken(const QString &name, const QStringList &existing);

// "Keine Objekte", "1 Objekt", "<n> Objekte", followed by " im Ordner "<folder>"" and, with
// a selection, " (<n> markiert)".
QString fileManagerStatusText(int count, int selected, const QString &folderNotation);

} // namespace lum
