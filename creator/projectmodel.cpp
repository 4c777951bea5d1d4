#include "creator/projectmodel.h"

#include <QFileInfo>

#include "common/projectfile.h"
#include "platform/ini.h"

namespace lum {

namespace {

SeriesList rowsFromFile(const SeriesList &stored)
{
    SeriesList rows;
    rows.reserve(stored.size());
    for (const SeriesEntry &e : stored) {
        SeriesEntry row;
        row.name = e.name;
        row.folder = addProjectPrefix(e.folder);
        row.mask = e.mask == QLatin1String("*.*") ? allFilesText() : e.mask;
        rows.append(row);
    }
    return rows;
}

} // namespace

ProjectLoad loadProjectSettings(const QString &configPath, ProjectSettings &settings)
{
    if (!QFileInfo(configPath).isFile())
        return ProjectLoad::Missing;
    IniFile ini;
    if (!ini.load(configPath))
        return ProjectLoad::Unreadable;

    const GlobalSettings g = readGlobalSettings(ini);
    ProjectSettings s;
    s.label = g.label;
    s.icon = addProjectPrefix(g.icon);
    s.showHomepage = g.homepageShow;
    s.homepageName = g.homepageName;
    s.homepageAddress = g.homepageAddress;
    s.showEMail = g.emailShow;
    s.emailName = g.emailName;
    s.emailAddress = g.emailAddress;
    s.emailSubject = g.emailSubject;
    s.showInformation = g.informationShow;
    s.imageFile = addProjectPrefix(g.informationImage);
    s.textFile = addProjectPrefix(g.textfile);
    s.imageAsStartLogo = g.splashscreen;
    s.startLogoSeconds = QString::number(g.splashscreenTime);
    s.imageSeries = rowsFromFile(readCreatorSeries(ini, SeriesKind::Images));
    s.otherSeries = rowsFromFile(readCreatorSeries(ini, SeriesKind::Miscellaneous));
    settings = s;
    return ProjectLoad::Loaded;
}

bool saveProjectSettings(const QString &configPath, const ProjectSettings &s, QString *error)
{
    ProjectFileContent c;
    c.label = s.label;
    c.icon = s.icon;
    c.homepageShow = s.showHomepage;
    c.homepageName = s.homepageName;
    c.homepageAddress = s.homepageAddress;
    c.emailShow = s.showEMail;
    c.emailName = s.emailName;
    c.emailAddress = s.emailAddress;
    c.emailSubject = s.emailSubject;
    c.informationShow = s.showInformation;
    c.informationImage = s.imageFile;
    c.splashscreen = s.imageAsStartLogo;
    c.splashscreenTime = s.startLogoSeconds;
    c.textfile = s.textFile;
    c.images = s.imageSeries;
    c.others = s.otherSeries;
    return writeProjectFile(configPath, c, error);
}

} // namespace lum
