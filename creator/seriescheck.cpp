/*
 * Judges the folder, name and filter of a series from the strings alone, without looking at the
 * disk, and builds the file manager's status line. Two checks overlap on purpose in strictness:
 * seriesFolderProblem tolerates a "." part, while checkSeriesInput refuses it.
 */
#include "creator/seriescheck.h"

#include "common/disclayout.h"
#include "common/projectfile.h"
#include "common/strings.h"
#include "creator/textchecks.h"

namespace lum {

// The prefix and one leading backslash are removed first, so both notations are judged alike:
// "[Projekt]\Bilder\.." splits into "Bilder" and "..", and the second part gives DotsPart. Dots
// are reported before a reserved name.
SeriesFolderProblem seriesFolderProblem(const QString &folder)
{
    const QString relative = removeLeadingBackslash(removeProjectPrefix(folder));
    for (const QString &part : relative.split(QLatin1Char('\\')))
        if (part != QLatin1String(".") && isOnlyDotsAndBlanks(part))
            return SeriesFolderProblem::DotsPart;
    return isReservedProjectFolder(relative) ? SeriesFolderProblem::Reserved : SeriesFolderProblem::None;
}

// Stops at the first broken rule, so the order of the tests decides which problem is reported when
// several apply.
SeriesRule checkSeriesInput(const SeriesInput &in)
{
    if (in.name.isEmpty())
        return SeriesRule::NameEmpty;
    if (containsAmpersand(in.name))
        return SeriesRule::NameAmpersand;
    if (in.folder.isEmpty())
        return SeriesRule::FolderEmpty;
    if (containsForbiddenCharacters(in.folder, false))
        return SeriesRule::FolderForbidden;
    if (in.folder.startsWith(QLatin1Char('\\')))
        return SeriesRule::FolderLeadingBackslash;
    if (in.folder.startsWith(QLatin1String("[Projekt]\\"), Qt::CaseInsensitive))
        return SeriesRule::FolderProjectMarker;
    // Typed in, not even "." is taken: it would make the project folder a series folder.
    for (const QString &part : in.folder.split(QLatin1Char('\\')))
        if (isOnlyDotsAndBlanks(part))
            return SeriesRule::FolderDotsPart;
    if (isReservedProjectFolder(in.folder))
        return SeriesRule::FolderReserved;
    // Blanks and empty lines alone count as no filter; with the filter switched off the text is
    // not looked at.
    if (in.filterEnabled && in.filterText.trimmed().isEmpty())
        return SeriesRule::FilterEmpty;
    return SeriesRule::Valid;
}

bool seriesNameTaken(const QString &name, const QStringList &existing)
{
    for (const QString &e : existing)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString fileManagerStatusText(int count, int selected, const QString &folderNotation)
{
    QString text;
    if (count <= 0)
        text = QStringLiteral("Keine Objekte");
    else if (count == 1)
        text = QStringLiteral("1 Objekt");
    else
        text = QString::number(count) + QLatin1Char(' ') + QStringLiteral("Objekte");
    // Only the folder goes through arg(); the numbers are joined on, so a "%1" in a folder name
    // stays as it is. A count of 3 with 1 selected ends in "(1 markiert)".
    text += QLatin1Char(' ') + QStringLiteral("im Ordner \"%1\"").arg(folderNotation);
    if (selected > 0)
        text += QStringLiteral(" (") + QString::number(selected) + QLatin1Char(' ') + QStringLiteral("markiert") + QLatin1Char(')');
    return text;
}

} // namespace lum
