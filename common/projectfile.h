#pragma once

// Lumerando.dat: the project configuration file that the creator writes and the viewer
// reads. INI text in Windows-1252 with CR LF line ends; every path in it is relative to the
// project folder and written with backslashes.

#include <optional>

#include <QByteArray>
#include <QString>

#include "common/masks.h"
#include "common/series.h"

namespace lum {

class IniFile;

// The file's name in the project folder (and beside the viewer).
QString configFileName();

// The creator's prefix for paths inside the project folder ("[Projekt]\").
QString projectPrefix();
// Removes the prefix when the text begins with exactly that (same case); other text stays.
QString removeProjectPrefix(const QString &text);
// Adds the prefix to non-empty text.
QString addProjectPrefix(const QString &relativePath);

// [General], [Homepage], [E-Mail], [Information] after the reading rules: a Show or
// Splashscreen flag is on exactly when its value, lower-cased, is "yes"; SplashscreenTime
// outside 1..99 or not a number gives 3. Text values stand as read; paths stay as stored.
struct GlobalSettings {
    QString label;
    QString icon;

    bool homepageShow = false;
    QString homepageName;
    QString homepageAddress;

    bool emailShow = false;
    QString emailName;
    QString emailAddress;
    QString emailSubject;

    bool informationShow = false;
    QString informationImage;
    bool splashscreen = false;
    int splashscreenTime = 3;
    QString textfile;
};

GlobalSettings readGlobalSettings(const IniFile &ini);

enum class SeriesKind { Images, Miscellaneous };
QString seriesSectionName(SeriesKind kind, int number);

// The viewer's catalogue: sections kind1, kind2, ... up to the first number whose section
// header is missing. A section with an empty Path, or whose folder does not exist below
// viewerFolder, is skipped and takes no index. folder is native with a trailing '/';
// name is Alias, or the folder (without the trailing '/') when Alias is empty; mask is
// Mask, or "*.*" when empty.
SeriesList readViewerSeries(const IniFile &ini, SeriesKind kind, const QString &viewerFolder);
// Same, straight from the file; a file that cannot be read gives what could be read, which
// is nothing.
SeriesList readViewerSeries(const QString &configPath, SeriesKind kind, const QString &viewerFolder);

// The creator's reading: same numbering rule; a series is kept only when Path (one leading
// backslash removed), Alias and Mask are all non-empty. folder is the relative path as
// stored, mask as stored ("*.*" included).
SeriesList readCreatorSeries(const IniFile &ini, SeriesKind kind);

// What the creator writes. Paths may carry the project prefix, which never reaches the
// file. A series' mask may be "*.*", the all-files text or empty: each is written "*.*".
struct ProjectFileContent {
    QString label;
    QString icon;

    bool homepageShow = false;
    QString homepageName;
    QString homepageAddress;

    bool emailShow = false;
    QString emailName;
    QString emailAddress;
    QString emailSubject;

    bool informationShow = false;
    QString informationImage;
    bool splashscreen = false;
    QString splashscreenTime = QStringLiteral("3");  // written as typed
    QString textfile;

    SeriesList images;  // folder: path relative to the project folder
    SeriesList others;
};

// The whole file, CR LF after every line, Windows-1252. Empty when a text has no
// Windows-1252 form or contains a line break or NUL (the file would lose or garble it);
// error then names the culprit.
std::optional<QByteArray> projectFileBytes(const ProjectFileContent &content, QString *error = nullptr);

// Writes projectFileBytes() to path atomically, replacing any earlier file. On failure the
// earlier file is untouched.
bool writeProjectFile(const QString &path, const ProjectFileContent &content, QString *error = nullptr);

} // namespace lum
