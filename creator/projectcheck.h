#pragma once

// What the wizard checks before a page is left and before a project is finished, decided
// without a window: the pages' fields, which controls are in use, and the findings of the
// finishing check. The windows turn the results into their messages.

#include <QList>
#include <QString>

#include "creator/projectmodel.h"
#include "creator/serieslist.h"

namespace lum {

enum class FieldProblem {
    None,
    Empty,
    NotSeconds,   // not a whole number of 1 to 99 seconds
    NoUrlPrefix,  // a homepage address must begin with www., http:// or https://
    NoWebPage,    // begins so, but names no page the viewer can open ("http://" alone)
};

// The start-logo seconds as typed ("05" is five seconds; "0", "00", "5a" are refused).
FieldProblem checkSecondsField(const QString &text);

enum class InternetField { None, HomepageName, HomepageAddress, EMailName, EMailAddress };

struct InternetCheck {
    InternetField field = InternetField::None;
    FieldProblem problem = FieldProblem::None;
};

// The first field of the internet page that is in use and not filled in as it must be, in
// the order homepage name, address, e-mail name, address. The subject may stay empty.
InternetCheck checkInternetFields(const ProjectSettings &settings);

// Which controls of the presentation page are in use.
struct PresentationEnabling {
    bool iconClear = false;        // "Eintrag löschen" of the icon
    bool textFile = false;         // the text file's label, field and browse button
    bool textFileClear = false;
    bool imageFile = false;
    bool imageFileClear = false;
    bool startLogo = false;        // the start-logo check box
    bool startLogoSeconds = false; // the seconds, their up-down and label

    bool operator==(const PresentationEnabling &) const = default;
};
PresentationEnabling presentationEnabling(const ProjectSettings &settings);

// One finding of the finishing check. The severity decides the picture beside it; none of
// them stops the finishing.
struct ProjectFinding {
    enum class Kind {
        SeriesNoFolder,        // error: the series folder does not exist
        SeriesReservedFolder,  // error: the viewer's own files take that name
        SeriesDotsFolder,      // error: a folder part made of dots (leaves the project)
        SeriesEmpty,           // warning: the folder holds no counted file
        IconMissing,           // error
        IconInvalid,           // error: not an icon file
        TextFileNotSet,        // warning, only with own information
        TextFileMissing,       // error
        ImageFileNotSet,       // warning, only with own information
        ImageFileMissing,      // error
    };
    enum class Severity { Information = 0, Warning = 1, Error = 2 };

    Kind kind;
    QString series;  // the series' name, for the series findings
    QString path;    // the folder or file in project notation, as the field shows it

    Severity severity() const;
    bool operator==(const ProjectFinding &) const = default;
};

// The findings for a project: first the image series, then the other series, in list order
// and judged by their counts as given; then the icon, the text file and the image file.
QList<ProjectFinding> checkProject(const ProjectSettings &settings, const QList<SeriesRow> &imageSeries,
                                   const QList<SeriesRow> &otherSeries, const QString &projectFolder);

// Whether the file is a Windows icon file (.ico) that a program can load: the icon header
// and a directory whose pictures lie inside the file, each a bitmap or a PNG picture.
bool isIconFile(const QString &path);

} // namespace lum
