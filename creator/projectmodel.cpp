/*
 * Copies a project's settings field by field between ProjectSettings, which the wizard edits, and
 * the ProjectConfig that the project file is read into and written from. Loading puts the project
 * prefix before the paths and turns the masks into their display form; saving hands the values
 * over as they stand. A field added to ProjectSettings must be entered in both directions, or a
 * load followed by a save loses it.
 */
#include "creator/projectmodel.h"

#include "common/masks.h"
#include "common/projectfile.h"

namespace lum {

namespace {

// Only the entries that creatorSeries lets through become rows, in the order it gives them.
SeriesList rowsFromFile(const SeriesList &stored)
{
    SeriesList rows;
    for (const SeriesEntry &e : creatorSeries(stored))
        rows.append({addProjectPrefix(e.folder), e.name, displayMask(e.mask)});
    return rows;
}

} // namespace

ProjectLoad loadProjectSettings(const QString &configPath, ProjectSettings &settings)
{
    const ProjectFileRead read = readProjectFile(configPath);
    switch (read.status) {
    case ProjectFileStatus::Ok:
        break;
    case ProjectFileStatus::NotFound:
        return ProjectLoad::Missing;
    case ProjectFileStatus::Unreadable:
        return ProjectLoad::Unreadable;
    }
    const ProjectConfig &c = read.config;
    ProjectSettings s;
    s.label = c.Label;
    s.icon = addProjectPrefix(c.Icon);
    s.showHomepage = c.HomepageShow;
    s.homepageName = c.HomepageName;
    s.homepageAddress = c.HomepageAddress;
    s.showEMail = c.EMailShow;
    s.emailName = c.EMailName;
    s.emailAddress = c.EMailAddress;
    s.emailSubject = c.EMailSubject;
    s.showInformation = c.InformationShow;
    s.imageFile = addProjectPrefix(c.InformationImage);
    s.textFile = addProjectPrefix(c.Textfile);
    s.imageAsStartLogo = c.Splashscreen;
    // Goes through a number, so the typed form is not kept: "05" is saved as typed but comes back
    // as "5".
    s.startLogoSeconds = QString::number(c.splashscreenSeconds());
    s.imageSeries = rowsFromFile(c.Images);
    s.otherSeries = rowsFromFile(c.Miscellaneous);
    // Assigned last and as a whole, so the early returns above leave the caller's settings
    // untouched.
    settings = s;
    return ProjectLoad::Loaded;
}

bool saveProjectSettings(const QString &configPath, const ProjectSettings &s, QString *error)
{
    ProjectConfig c;
    c.Label = s.label;
    c.Icon = s.icon;
    c.HomepageShow = s.showHomepage;
    c.HomepageName = s.homepageName;
    c.HomepageAddress = s.homepageAddress;
    c.EMailShow = s.showEMail;
    c.EMailName = s.emailName;
    c.EMailAddress = s.emailAddress;
    c.EMailSubject = s.emailSubject;
    c.InformationShow = s.showInformation;
    c.InformationImage = s.imageFile;
    c.Splashscreen = s.imageAsStartLogo;
    c.SplashscreenTime = s.startLogoSeconds;
    c.Textfile = s.textFile;
    c.Images = s.imageSeries;
    c.Miscellaneous = s.otherSeries;
    return writeProjectFile(configPath, c, error);
}

} // namespace lum
