/*
 * Reads and writes the configuration file and adapts its series lists for the viewer and the
 * creator. Reading goes from bounded file bytes through IniFile to a ProjectConfig, with a status
 * that tells a missing file from an unreadable one. Stored series stay raw in that config, and
 * viewerSeries or creatorSeries then filters them by its own rules. Writing turns a config into
 * lines, encodes them all and then replaces the file, so section and key names must match on both
 * sides.
 */
#include "common/projectfile.h"

#include <exception>

#include <QFile>
#include <QFileInfo>

#include "common/strings.h"
#include "platform/atomicfile.h"
#include "platform/fileread.h"
#include "platform/ini.h"
#include "platform/winpath.h"

namespace lum {

namespace {

// These names serve reading, but projectFileBytes spells the General, Homepage, E-Mail and
// Information headings as literals of its own, so a rename must be made in both places. The two
// series names below are shared by reading and writing.
const QString kGeneral = QStringLiteral("General");
const QString kHomepage = QStringLiteral("Homepage");
const QString kEMail = QStringLiteral("E-Mail");
const QString kInformation = QStringLiteral("Information");
const QString kImages = QStringLiteral("Images");
const QString kMiscellaneous = QStringLiteral("Miscellaneous");

// Upper limit handed to readRegularFile, 16,777,216 bytes.
constexpr qint64 kMaxConfigBytes = 16 * 1024 * 1024;

// Case is ignored, so "YES" counts; any other text, including "1" or "true", means no.
bool isYes(const QString &value)
{
    return value.toLower() == QLatin1String("yes");
}

// Collects the sections kind1, kind2 and so on, and stops at the first number that is missing:
// with Images1, Images2 and Images4 the result has two entries. Values are taken as they stand,
// even when empty, because the viewer and the creator treat gaps differently.
SeriesList storedSeries(const IniFile &ini, const QString &kind)
{
    SeriesList list;
    // Every number needs a section of its own, so the loop ends by itself; the bound only
    // documents that.
    const qsizetype maxSections = ini.sections().size();
    for (int n = 1; n <= maxSections; ++n) {
        const QString section = kind + QString::number(n);
        if (!ini.hasSection(section))
            break;
        list.append({ini.value(section, QStringLiteral("Path")), ini.value(section, QStringLiteral("Alias")),
                     ini.value(section, QStringLiteral("Mask"))});
    }
    return list;
}

} // namespace

QString configFileName()
{
    return QStringLiteral("Lumerando.dat");
}

QString configPathIn(const QString &folder)
{
    return resolveCaseInsensitive(withTrailingSlash(folder) + configFileName());
}

int ProjectConfig::splashscreenSeconds() const
{
    // Strictly decimal: the lenient C parsing would read "3x" as 3, which a file edited by
    // hand should not get away with.
    bool ok = false;
    const int n = SplashscreenTime.toInt(&ok, 10);
    // Text that is not a number and values outside 1 to 99 fall back to 3, so "0", "100" and "abc"
    // all give 3 while "99" stays 99.
    return ok && n >= 1 && n <= 99 ? n : 3;
}

// Absent switches read as "no" and an absent splash time as "3". The time is kept as text and is
// not checked until splashscreenSeconds is called.
ProjectConfig projectConfigFrom(const IniFile &ini)
{
    ProjectConfig c;
    c.Label = ini.value(kGeneral, QStringLiteral("Label"));
    c.Icon = ini.value(kGeneral, QStringLiteral("Icon"));

    c.HomepageShow = isYes(ini.value(kHomepage, QStringLiteral("Show"), QStringLiteral("no")));
    c.HomepageName = ini.value(kHomepage, QStringLiteral("Name"));
    c.HomepageAddress = ini.value(kHomepage, QStringLiteral("Address"));

    c.EMailShow = isYes(ini.value(kEMail, QStringLiteral("Show"), QStringLiteral("no")));
    c.EMailName = ini.value(kEMail, QStringLiteral("Name"));
    c.EMailAddress = ini.value(kEMail, QStringLiteral("Address"));
    c.EMailSubject = ini.value(kEMail, QStringLiteral("Subject"));

    c.InformationShow = isYes(ini.value(kInformation, QStringLiteral("Show"), QStringLiteral("no")));
    c.InformationImage = ini.value(kInformation, QStringLiteral("Image"));
    c.Splashscreen = isYes(ini.value(kInformation, QStringLiteral("Splashscreen"), QStringLiteral("no")));
    c.SplashscreenTime = ini.value(kInformation, QStringLiteral("SplashscreenTime"), QStringLiteral("3"));
    c.Textfile = ini.value(kInformation, QStringLiteral("Textfile"));

    c.Images = storedSeries(ini, kImages);
    c.Miscellaneous = storedSeries(ini, kMiscellaneous);
    return c;
}

ProjectFileRead readProjectFile(const QString &path)
{
    ProjectFileRead r;
    FileRead file = readRegularFile(path, kMaxConfigBytes);
    // A folder of that name is treated like a missing file, and the status keeps its initial
    // value, unlike the failures further down.
    if (file.error == FileReadError::NotFound || file.error == FileReadError::Folder) {
        r.error = QStringLiteral("no file %1").arg(path);
        return r;
    }
    // Set ahead of the remaining steps so that each early return below reports an unreadable file;
    // it becomes Ok once parsing has finished.
    r.status = ProjectFileStatus::Unreadable;
    if (!file.ok()) {
        r.error = path + QStringLiteral(": ") + file.detail;
        return r;
    }
    try {
        const IniFile ini = IniFile::fromBytes(file.data);
        // The raw bytes are not needed after parsing, so this reference to them is dropped before
        // the config is built.
        file.data.clear();
        r.config = projectConfigFrom(ini);
    } catch (const std::exception &e) {
        r.error = QString::fromLocal8Bit(e.what());
        // A caller that ignores the status still gets a default config and no partly read one.
        r.config = ProjectConfig();
        return r;
    }
    r.status = ProjectFileStatus::Ok;
    r.error.clear();
    return r;
}

// Keeps the series whose folder exists at the moment of the call and fills in what is missing: an
// empty name becomes the resolved folder path, an empty mask becomes "*.*". Order is preserved,
// but positions may shift against the stored list because dropped entries leave no gap.
SeriesList viewerSeries(const SeriesList &stored, const QString &viewerFolder)
{
    SeriesList list;
    for (const SeriesEntry &s : stored) {
        if (s.folder.isEmpty())
            continue;
        const QString folder = resolveWindowsPath(viewerFolder, removeLeadingBackslash(s.folder));
        if (!QFileInfo(folder).isDir())
            continue;
        SeriesEntry entry;
        entry.name = s.name.isEmpty() ? folder : s.name;
        entry.folder = withTrailingSlash(folder);
        entry.mask = s.mask.isEmpty() ? allFilesMask() : s.mask;
        list.append(entry);
    }
    return list;
}

SeriesList creatorSeries(const SeriesList &stored)
{
    SeriesList list;
    for (const SeriesEntry &s : stored) {
        SeriesEntry entry{removeLeadingBackslash(s.folder), s.name, s.mask};
        // Stricter than viewerSeries, since an entry lacking a name or mask is dropped instead of
        // completed. The folder is tested after the backslash removal, so a path that is empty
        // only then goes too. Whether the folder exists is not checked.
        if (entry.folder.isEmpty() || entry.name.isEmpty() || entry.mask.isEmpty())
            continue;
        list.append(entry);
    }
    return list;
}

QString projectPrefix()
{
    return QStringLiteral("[Projekt]\\");
}

QString removeProjectPrefix(const QString &text)
{
    // The match is exact in case and only at the start: "[Projekt]\Bilder\a.ico" gives
    // "Bilder\a.ico", and text without the prefix comes back unchanged.
    return text.startsWith(projectPrefix(), Qt::CaseSensitive) ? text.mid(projectPrefix().size()) : text;
}

QString addProjectPrefix(const QString &relativePath)
{
    // An empty path stays empty, so that "nothing chosen" does not turn into a bare prefix.
    return relativePath.isEmpty() ? relativePath : projectPrefix() + relativePath;
}

std::optional<QByteArray> projectFileBytes(const ProjectConfig &c, QString *error)
{
    QStringList lines;
    auto add = [&lines](const QString &line) { lines.append(line); };

    add(QStringLiteral("; Automatically generated with Lumerando Creator for Lumerando, Version 1.4"));
    add(QStringLiteral("; Lumerando and Lumerando Creator are made by Varenta"));
    add(QStringLiteral("; Do not modify this file manually!"));
    add(QString());

    add(QStringLiteral("[General]"));
    add(QStringLiteral("Label=") + c.Label);
    // Paths are stored without the prefix, and reading does not add it, so both forms are accepted
    // here and written alike.
    add(QStringLiteral("Icon=") + removeProjectPrefix(c.Icon));
    add(QString());

    add(QStringLiteral("[Homepage]"));
    if (c.HomepageShow) {
        add(QStringLiteral("Show=yes"));
        add(QStringLiteral("Name=") + c.HomepageName);
        add(QStringLiteral("Address=") + c.HomepageAddress);
    } else {
        // Name and address are left out when the section is off, so they are empty after the next
        // read.
        add(QStringLiteral("Show=no"));
    }
    add(QString());

    add(QStringLiteral("[E-Mail]"));
    if (c.EMailShow) {
        add(QStringLiteral("Show=yes"));
        add(QStringLiteral("Name=") + c.EMailName);
        add(QStringLiteral("Address=") + c.EMailAddress);
        add(QStringLiteral("Subject=") + c.EMailSubject);
    } else {
        add(QStringLiteral("Show=no"));
    }
    add(QString());

    add(QStringLiteral("[Information]"));
    if (c.InformationShow) {
        add(QStringLiteral("Show=yes"));
        const QString image = removeProjectPrefix(c.InformationImage);
        // The splash settings depend on an image. Without one neither key is written, and the file
        // reads back with the splash screen off and the time at "3".
        if (!image.isEmpty()) {
            add(QStringLiteral("Image=") + image);
            if (c.Splashscreen) {
                add(QStringLiteral("Splashscreen=yes"));
                add(QStringLiteral("SplashscreenTime=") + c.SplashscreenTime);
            } else {
                add(QStringLiteral("Splashscreen=no"));
            }
        }
        const QString text = removeProjectPrefix(c.Textfile);
        if (!text.isEmpty())
            add(QStringLiteral("Textfile=") + text);
    } else {
        add(QStringLiteral("Show=no"));
    }
    add(QString());

    auto addSeries = [&](const QString &kind, const SeriesList &series) {
        for (qsizetype i = 0; i < series.size(); ++i) {
            const SeriesEntry &e = series.at(i);
            // Numbers start at 1 and have no gaps, which storedSeries relies on: a skipped number
            // would hide every later series of that kind.
            add(QLatin1Char('[') + kind + QString::number(i + 1) + QLatin1Char(']'));
            add(QStringLiteral("Path=") + removeProjectPrefix(e.folder));
            add(QStringLiteral("Alias=") + e.name);
            // An empty mask or the display text for all files is written as "*.*", so the
            // creator's form does not reach the file.
            add(QStringLiteral("Mask=") + storedMask(e.mask));
            add(QString());
        }
    };
    addSeries(kImages, c.Images);
    addSeries(kMiscellaneous, c.Miscellaneous);

    // A line break inside a value would start a new line in the file and a NUL would cut
    // the value short on reading: refuse rather than write something else than was asked.
    qsizetype bad = -1;
    std::optional<QByteArray> bytes = encodeIniLines(lines, &bad);
    if (!bytes && error) {
        *error = QStringLiteral("the line \"%1\" holds a line break, a NUL or a character without a Windows-1252 form")
                     .arg(lines.value(bad));
    }
    return bytes;
}

bool writeProjectFile(const QString &path, const ProjectConfig &config, QString *error)
{
    // The whole content is encoded before the path is touched, so a value that cannot be encoded
    // leaves an existing file as it was.
    const std::optional<QByteArray> bytes = projectFileBytes(config, error);
    if (!bytes)
        return false;
    return writeFileAtomically(path, *bytes, error);
}

} // namespace lum
