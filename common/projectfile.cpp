#include "common/projectfile.h"

#include <QFileInfo>

#include "common/strings.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/winpath.h"

namespace lum {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kHomepage = QStringLiteral("Homepage");
const QString kEMail = QStringLiteral("E-Mail");
const QString kInformation = QStringLiteral("Information");

bool isYes(const QString &value)
{
    return value.toLower() == QLatin1String("yes");
}

// Strictly decimal: the lenient C parsing would read "3x" as 3, which a file edited by
// hand should not get away with.
int secondsOrDefault(const QString &value)
{
    bool ok = false;
    const int n = value.toInt(&ok, 10);
    return ok && n >= 1 && n <= 99 ? n : 3;
}

} // namespace

QString configFileName()
{
    return QStringLiteral("Lumerando.dat");
}

QString projectPrefix()
{
    return QStringLiteral("[Projekt]\\");
}

QString removeProjectPrefix(const QString &text)
{
    return text.startsWith(projectPrefix(), Qt::CaseSensitive) ? text.mid(projectPrefix().size()) : text;
}

QString addProjectPrefix(const QString &relativePath)
{
    return relativePath.isEmpty() ? relativePath : projectPrefix() + relativePath;
}

GlobalSettings readGlobalSettings(const IniFile &ini)
{
    GlobalSettings s;
    s.label = ini.value(kGeneral, QStringLiteral("Label"));
    s.icon = ini.value(kGeneral, QStringLiteral("Icon"));

    s.homepageShow = isYes(ini.value(kHomepage, QStringLiteral("Show"), QStringLiteral("no")));
    s.homepageName = ini.value(kHomepage, QStringLiteral("Name"));
    s.homepageAddress = ini.value(kHomepage, QStringLiteral("Address"));

    s.emailShow = isYes(ini.value(kEMail, QStringLiteral("Show"), QStringLiteral("no")));
    s.emailName = ini.value(kEMail, QStringLiteral("Name"));
    s.emailAddress = ini.value(kEMail, QStringLiteral("Address"));
    s.emailSubject = ini.value(kEMail, QStringLiteral("Subject"));

    s.informationShow = isYes(ini.value(kInformation, QStringLiteral("Show"), QStringLiteral("no")));
    s.informationImage = ini.value(kInformation, QStringLiteral("Image"));
    s.splashscreen = isYes(ini.value(kInformation, QStringLiteral("Splashscreen"), QStringLiteral("no")));
    s.splashscreenTime = secondsOrDefault(ini.value(kInformation, QStringLiteral("SplashscreenTime"),
                                                    QStringLiteral("3")));
    s.textfile = ini.value(kInformation, QStringLiteral("Textfile"));
    return s;
}

QString seriesSectionName(SeriesKind kind, int number)
{
    return (kind == SeriesKind::Images ? QStringLiteral("Images") : QStringLiteral("Miscellaneous"))
        + QString::number(number);
}

SeriesList readViewerSeries(const IniFile &ini, SeriesKind kind, const QString &viewerFolder)
{
    SeriesList list;
    // Every number needs a section of its own, so the loop ends by itself; the bound only
    // documents that.
    const qsizetype maxSections = ini.sections().size();
    for (int n = 1; n <= maxSections; ++n) {
        const QString section = seriesSectionName(kind, n);
        if (!ini.hasSection(section))
            break;
        const QString path = ini.value(section, QStringLiteral("Path"));
        if (path.isEmpty())
            continue;
        QString folder = resolveWindowsPath(viewerFolder, removeLeadingBackslash(path));
        if (!QFileInfo(folder).isDir())
            continue;
        const QString alias = ini.value(section, QStringLiteral("Alias"));
        const QString mask = ini.value(section, QStringLiteral("Mask"));
        SeriesEntry entry;
        entry.name = alias.isEmpty() ? folder : alias;
        entry.folder = withTrailingSlash(folder);
        entry.mask = mask.isEmpty() ? QStringLiteral("*.*") : mask;
        list.append(entry);
    }
    return list;
}

SeriesList readViewerSeries(const QString &configPath, SeriesKind kind, const QString &viewerFolder)
{
    IniFile ini;
    if (!ini.load(configPath))
        return {};
    return readViewerSeries(ini, kind, viewerFolder);
}

SeriesList readCreatorSeries(const IniFile &ini, SeriesKind kind)
{
    SeriesList list;
    const qsizetype maxSections = ini.sections().size();
    for (int n = 1; n <= maxSections; ++n) {
        const QString section = seriesSectionName(kind, n);
        if (!ini.hasSection(section))
            break;
        SeriesEntry entry;
        entry.folder = removeLeadingBackslash(ini.value(section, QStringLiteral("Path")));
        entry.name = ini.value(section, QStringLiteral("Alias"));
        entry.mask = ini.value(section, QStringLiteral("Mask"));
        if (entry.folder.isEmpty() || entry.name.isEmpty() || entry.mask.isEmpty())
            continue;
        list.append(entry);
    }
    return list;
}

std::optional<QByteArray> projectFileBytes(const ProjectFileContent &c, QString *error)
{
    QStringList lines;
    auto add = [&lines](const QString &line) { lines.append(line); };

    add(QStringLiteral("; Automatically generated with Lumerando Creator for Lumerando, Version 1.4"));
    add(QStringLiteral("; Lumerando and Lumerando Creator are made by Varenta"));
    add(QStringLiteral("; Do not modify this file manually!"));
    add(QString());

    add(QStringLiteral("[General]"));
    add(QStringLiteral("Label=") + c.label);
    add(QStringLiteral("Icon=") + removeProjectPrefix(c.icon));
    add(QString());

    add(QStringLiteral("[Homepage]"));
    if (c.homepageShow) {
        add(QStringLiteral("Show=yes"));
        add(QStringLiteral("Name=") + c.homepageName);
        add(QStringLiteral("Address=") + c.homepageAddress);
    } else {
        add(QStringLiteral("Show=no"));
    }
    add(QString());

    add(QStringLiteral("[E-Mail]"));
    if (c.emailShow) {
        add(QStringLiteral("Show=yes"));
        add(QStringLiteral("Name=") + c.emailName);
        add(QStringLiteral("Address=") + c.emailAddress);
        add(QStringLiteral("Subject=") + c.emailSubject);
    } else {
        add(QStringLiteral("Show=no"));
    }
    add(QString());

    add(QStringLiteral("[Information]"));
    if (c.informationShow) {
        add(QStringLiteral("Show=yes"));
        const QString image = removeProjectPrefix(c.informationImage);
        if (!image.isEmpty()) {
            add(QStringLiteral("Image=") + image);
            if (c.splashscreen) {
                add(QStringLiteral("Splashscreen=yes"));
                add(QStringLiteral("SplashscreenTime=") + c.splashscreenTime);
            } else {
                add(QStringLiteral("Splashscreen=no"));
            }
        }
        const QString text = removeProjectPrefix(c.textfile);
        if (!text.isEmpty())
            add(QStringLiteral("Textfile=") + text);
    } else {
        add(QStringLiteral("Show=no"));
    }
    add(QString());

    auto addSeries = [&](SeriesKind kind, const SeriesList &series) {
        for (qsizetype i = 0; i < series.size(); ++i) {
            const SeriesEntry &e = series.at(i);
            add(QLatin1Char('[') + seriesSectionName(kind, int(i + 1)) + QLatin1Char(']'));
            add(QStringLiteral("Path=") + removeProjectPrefix(e.folder));
            add(QStringLiteral("Alias=") + e.name);
            add(QStringLiteral("Mask=") + storedMask(e.mask));
            add(QString());
        }
    };
    addSeries(SeriesKind::Images, c.images);
    addSeries(SeriesKind::Miscellaneous, c.others);

    // A line break inside a value would start a new line in the file and a NUL would cut
    // the value short on reading: refuse rather than write something else than was asked.
    for (const QString &line : std::as_const(lines)) {
        for (const QChar ch : line) {
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0)) {
                if (error)
                    *error = QStringLiteral("line break or NUL in the line \"%1\"").arg(line);
                return std::nullopt;
            }
        }
    }

    QByteArray bytes;
    for (const QString &line : std::as_const(lines)) {
        qsizetype bad = -1;
        const std::optional<QByteArray> encoded = encodeCp1252(line, &bad);
        if (!encoded) {
            if (error)
                *error = QStringLiteral("no Windows-1252 form for U+%1 in the line \"%2\"")
                             .arg(bad >= 0 && bad < line.size() ? line.at(bad).unicode() : 0, 4, 16,
                                  QLatin1Char('0'))
                             .arg(line);
            return std::nullopt;
        }
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

bool writeProjectFile(const QString &path, const ProjectFileContent &content, QString *error)
{
    const std::optional<QByteArray> bytes = projectFileBytes(content, error);
    if (!bytes)
        return false;
    return writeFileAtomically(path, *bytes, error);
}

} // namespace lum
