#pragma once

// The settings of a project as the wizard holds them, and their way to and from the
// project's Lumerando.dat. Paths are in project notation ("[Projekt]\Info\Logo.jpg"); the
// file holds them relative to the project folder.

#include <QString>

#include "common/series.h"

namespace lum {

struct ProjectSettings {
    QString label;
    QString icon;

    bool showInformation = false;
    QString textFile;
    QString imageFile;
    bool imageAsStartLogo = false;
    QString startLogoSeconds = QStringLiteral("3");  // as typed; written as it stands

    bool showHomepage = false;
    QString homepageName;
    QString homepageAddress;

    bool showEMail = false;
    QString emailName;
    QString emailAddress;
    QString emailSubject;

    // Rows of the two series lists: name, folder in project notation, and the filter, which
    // is "Alle Dateien" or the masks joined by ';'.
    SeriesList imageSeries;
    SeriesList otherSeries;

    bool operator==(const ProjectSettings &) const = default;
};

enum class ProjectLoad { Loaded, Missing, Unreadable };

// Reads configPath into settings (which is left as it was unless Loaded). Flags count as on
// when their value is "yes" in any case; a start-logo time outside 1..99 or not a number
// reads as 3; a series is kept only when its path, name and masks are all given, and
// reading stops at the first missing section number.
ProjectLoad loadProjectSettings(const QString &configPath, ProjectSettings &settings);

// Writes the whole file to configPath through a temporary file; an earlier file stays as it
// was when writing fails. error, when given, receives a reason for developers.
bool saveProjectSettings(const QString &configPath, const ProjectSettings &settings, QString *error = nullptr);

} // namespace lum
