#pragma once

// Lumerando.dat: the project configuration file that the creator writes and the viewer
// reads. INI text in Windows-1252 with CR LF line ends; every path in it is relative to the
// project folder and written with backslashes.
//
// ProjectConfig is the file's content as one value; readProjectFile and writeProjectFile
// are the only reader and writer of the file in the suite. Each program builds its own
// view on the value instead of reading the file again:
//
//   viewer:   ViewerConfig (viewer/lmGlobal.h) is a ProjectConfig plus what the start
//             works out; its catalogue is viewerSeries(config.Images, viewerFolder).
//   creator:  reset = a default-constructed ProjectConfig; load = readProjectFile, then
//             creatorSeries() for the series rows, addProjectPrefix() for the paths shown
//             and splashscreenSeconds() for the seconds field; save = fill a ProjectConfig
//             from the wizard and writeProjectFile. The writer takes the wizard's forms as
//             they are: paths with the "[Projekt]\" prefix, the filter "Alle Dateien", the
//             seconds as typed.
//
// Reading rules (both programs read the same way): a Show or Splashscreen flag is on
// exactly when its value, lower-cased, is "yes"; text values stand as read after the INI
// layer's trimming; a missing key reads as its default (empty text, flag off, "3" for
// SplashscreenTime).

#include <optional>

#include <QByteArray>
#include <QString>

#include "common/masks.h"
#include "common/series.h"

namespace lum {

class IniFile;

// The file's name in the project folder (and beside the viewer).
QString configFileName();

// Lumerando.dat in folder (native, with or without trailing '/'), found in any letter case:
// a disc burnt without long-name extensions shows the name in another case. The exact
// name in folder when no entry matches.
QString configPathIn(const QString &folder);

// The whole file. Field names are the keys' names.
struct ProjectConfig {
    // [General]
    QString Label;   // title of the presentation; empty means "Lumerando"
    QString Icon;    // program icon, relative path as stored

    // [Homepage]
    bool HomepageShow = false;
    QString HomepageName;
    QString HomepageAddress;

    // [E-Mail]
    bool EMailShow = false;
    QString EMailName;
    QString EMailAddress;
    QString EMailSubject;

    // [Information]
    bool InformationShow = false;
    QString InformationImage;  // relative path as stored
    bool Splashscreen = false;
    // The seconds as the file holds them, or as typed in the creator: written unchanged.
    // Readers that need the number take splashscreenSeconds().
    QString SplashscreenTime = QStringLiteral("3");
    QString Textfile;          // relative path as stored

    // [Images1], [Images2], ... and [Miscellaneous1], ... up to the first number whose
    // section is missing, in number order, each section exactly as stored: folder = Path
    // (a leading backslash included), name = Alias, mask = Mask, each possibly empty.
    // viewerSeries() and creatorSeries() apply each program's rules to these lists; the
    // writer numbers the lists from 1 in their order.
    SeriesList Images;
    SeriesList Miscellaneous;

    // SplashscreenTime as a number: a decimal 1..99, anything else (empty, 0, 100, "abc",
    // "3x") gives 3.
    int splashscreenSeconds() const;

    bool operator==(const ProjectConfig &) const = default;
};

// The content of ini (never fails: what is not there reads as its default).
ProjectConfig projectConfigFrom(const IniFile &ini);

enum class ProjectFileStatus {
    Ok,
    NotFound,    // no such file (a folder of that name counts as no file)
    Unreadable,  // cannot be opened or read, no regular file, or too large to be one
};

struct ProjectFileRead {
    ProjectFileStatus status = ProjectFileStatus::NotFound;
    ProjectConfig config;  // the defaults unless status is Ok
    QString error;         // reason for developers when status is not Ok
    bool ok() const { return status == ProjectFileStatus::Ok; }
};

// Reads the file at path (platform/fileread.h). The creator writes a few kilobytes; a file
// above 16 MiB is not a configuration file and is refused (Unreadable) instead of holding up
// the start, and so is anything but a regular file (a FIFO, a device), without waiting.
ProjectFileRead readProjectFile(const QString &path);

// The viewer's catalogue from one of the stored lists: a section with an empty Path, or
// whose folder (viewerFolder + Path with one leading backslash removed, found in any letter
// case) does not exist, is skipped and takes no index. folder is native with a trailing
// '/'; name is Alias, or the folder (without the trailing '/') when Alias is empty; mask is
// Mask, or "*.*" when empty.
SeriesList viewerSeries(const SeriesList &stored, const QString &viewerFolder);

// The creator's rows from one of the stored lists: a section is taken only when Path (one
// leading backslash removed), Alias and Mask are all non-empty; folder is that relative
// path, name the Alias, mask as stored ("*.*" included). The wizard shows them as
// addProjectPrefix(folder), name, displayMask(mask).
SeriesList creatorSeries(const SeriesList &stored);

// The creator's notation for paths inside the project folder: "[Projekt]\" followed by the
// path relative to the project folder ("[Projekt]\Info\Logo.jpg"). The prefix never
// reaches the file. Native paths to and from the notation: creator/projectpaths.h.
QString projectPrefix();
// Removes the prefix when the text begins with exactly that (same case); other text stays.
QString removeProjectPrefix(const QString &text);
// Adds the prefix to a non-empty relative path; the empty text stays empty.
QString addProjectPrefix(const QString &relativePath);
// The whole file in the writer's line order, CR LF after every line, Windows-1252. Paths
// lose a leading "[Projekt]\"; a series mask of "*.*", allFilesText() or empty is written
// "*.*"; a switched-off [Homepage], [E-Mail] or [Information] keeps only "Show=no";
// Image, Splashscreen, SplashscreenTime and Textfile appear only as far as the values they
// depend on are set. Empty when a text has no Windows-1252 form or holds a line break or
// NUL (the file would lose or garble it); error then names the line.
std::optional<QByteArray> projectFileBytes(const ProjectConfig &config, QString *error = nullptr);

// Writes projectFileBytes() to path atomically, replacing any earlier file. On failure the
// earlier file is untouched.
bool writeProjectFile(const QString &path, const ProjectConfig &config, QString *error = nullptr);

} // namespace lum
