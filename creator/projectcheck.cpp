/*
 * Checks the settings of a project and returns what it finds as values, leaving the settings
 * unchanged. checkInternetFields stops at the first problem, so that one field can be pointed out,
 * while checkProject collects its findings on series, icon and information files in one list. Each
 * finding derives its severity from its kind.
 */
#include "creator/projectcheck.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "common/disclayout.h"
#include "common/projectfile.h"
#include "common/strings.h"
#include "common/weblinks.h"
#include "creator/projectpaths.h"
#include "creator/seriescheck.h"
#include "creator/textchecks.h"

namespace lum {

namespace {

// A folder of that name does not count as a file.
bool fileExists(const QString &projectFolder, const QString &field)
{
    return QFileInfo(nativeProjectPath(projectFolder, field)).isFile();
}

// A count of kNoSeriesFolder means that there is no folder to count in, unlike 0 for a folder
// without files. Only in the first case is the folder text examined for a more exact reason; if
// none turns up, the kind stays SeriesNoFolder.
void checkSeries(const QList<SeriesRow> &rows, QList<ProjectFinding> &out)
{
    using Kind = ProjectFinding::Kind;
    for (const SeriesRow &r : rows) {
        if (r.count == kNoSeriesFolder) {
            Kind kind = Kind::SeriesNoFolder;
            switch (seriesFolderProblem(r.entry.folder)) {
            case SeriesFolderProblem::None:
                break;
            case SeriesFolderProblem::DotsPart:
                kind = Kind::SeriesDotsFolder;
                break;
            case SeriesFolderProblem::Reserved:
                kind = Kind::SeriesReservedFolder;
                break;
            }
            out.append({kind, r.entry.name, r.entry.folder});
        } else if (r.count == 0) {
            out.append({Kind::SeriesEmpty, r.entry.name, r.entry.folder});
        }
    }
}

} // namespace

FieldProblem checkSecondsField(const QString &text)
{
    if (text.isEmpty())
        return FieldProblem::Empty;
    return isSecondsText(text) ? FieldProblem::None : FieldProblem::NotSeconds;
}

// Fields of a part that is switched off are not checked, so they may stay empty. The order decides
// which problem is reported: homepage before e-mail, name before address, and the missing prefix
// before the more general NoWebPage.
InternetCheck checkInternetFields(const ProjectSettings &s)
{
    if (s.showHomepage) {
        if (s.homepageName.isEmpty())
            return {InternetField::HomepageName, FieldProblem::Empty};
        if (s.homepageAddress.isEmpty())
            return {InternetField::HomepageAddress, FieldProblem::Empty};
        if (!hasUrlPrefix(s.homepageAddress))
            return {InternetField::HomepageAddress, FieldProblem::NoUrlPrefix};
        // The viewer's homepage button opens only what this gives.
        if (!homepageTarget(s.homepageAddress))
            return {InternetField::HomepageAddress, FieldProblem::NoWebPage};
    }
    if (s.showEMail) {
        if (s.emailName.isEmpty())
            return {InternetField::EMailName, FieldProblem::Empty};
        if (s.emailAddress.isEmpty())
            return {InternetField::EMailAddress, FieldProblem::Empty};
    }
    return {};
}

// Whatever is not set here keeps its default from PresentationEnabling; with showInformation off
// that goes for everything but iconClear.
PresentationEnabling presentationEnabling(const ProjectSettings &s)
{
    PresentationEnabling e;
    e.iconClear = !s.icon.isEmpty();
    if (s.showInformation) {
        e.textFile = e.imageFile = true;
        e.textFileClear = !s.textFile.isEmpty();
        e.imageFileClear = !s.imageFile.isEmpty();
        e.startLogo = !s.imageFile.isEmpty();
        e.startLogoSeconds = s.imageAsStartLogo;
    }
    return e;
}

ProjectFinding::Severity ProjectFinding::severity() const
{
    switch (kind) {
    case Kind::SeriesEmpty:
    case Kind::TextFileNotSet:
    case Kind::ImageFileNotSet:
        return Severity::Warning;
    // A new kind counts as an error unless it is listed above.
    default:
        return Severity::Error;
    }
}

QList<ProjectFinding> checkProject(const ProjectSettings &s, const QList<SeriesRow> &imageSeries,
                                   const QList<SeriesRow> &otherSeries, const QString &projectFolder)
{
    using Kind = ProjectFinding::Kind;
    QList<ProjectFinding> out;
    checkSeries(imageSeries, out);
    checkSeries(otherSeries, out);
    // An icon is optional, so an empty field is no finding. Existence is tested first because
    // isIconFile also returns false for a file it cannot open.
    if (!s.icon.isEmpty()) {
        const QString full = nativeProjectPath(projectFolder, s.icon);
        if (!QFileInfo(full).isFile())
            out.append({Kind::IconMissing, QString(), s.icon});
        else if (!isIconFile(full))
            out.append({Kind::IconInvalid, QString(), s.icon});
    }
    // Text and image are judged separately, so both can be reported. A field left empty gives only
    // a warning, a named file that is missing gives an error.
    if (s.showInformation) {
        if (s.textFile.isEmpty())
            out.append({Kind::TextFileNotSet, QString(), QString()});
        else if (!fileExists(projectFolder, s.textFile))
            out.append({Kind::TextFileMissing, QString(), s.textFile});
        if (s.imageFile.isEmpty())
            out.append({Kind::ImageFileNotSet, QString(), QString()});
        else if (!fileExists(projectFolder, s.imageFile))
            out.append({Kind::ImageFileMissing, QString(), s.imageFile});
    }
    return out;
}

// Checks the structure only: the 6-byte header, the directory with 16 bytes per image, and the
// first 8 bytes of each image. The pixels are not decoded, so a damaged picture can still pass.
bool isIconFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(6);
    if (header.size() != 6)
        return false;
    const auto word = [](const char *p) { return qFromLittleEndian<quint16>(p); };
    const auto dword = [](const char *p) { return qFromLittleEndian<quint32>(p); };
    // At most 65535, so 16 * count fits into an int.
    const int count = word(header.constData() + 4);
    if (word(header.constData()) != 0 || word(header.constData() + 2) != 1 || count == 0)
        return false;
    const QByteArray directory = file.read(16 * count);
    if (directory.size() != 16 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        const char *entry = directory.constData() + 16 * i;
        // Held in 64 bits so that the sum below cannot overflow: 4000000000 + 1000000000 would not
        // fit into 32.
        const qint64 bytes = dword(entry + 8);
        const qint64 offset = dword(entry + 12);
        // An image must lie behind the directory and end within the file. With two images the
        // directory ends at 6 + 32 = 38, so an offset of 37 is refused. At least 8 bytes are
        // needed for the read that follows.
        if (bytes < 8 || offset < 6 + 16 * count || offset + bytes > size || !file.seek(offset))
            return false;
        const QByteArray start = file.read(8);
        const bool png = start.startsWith("\x89PNG\r\n\x1a\n");
        // A bitmap image starts with the size of its own header. After a short read the value is
        // 0, which matches none of the sizes below.
        const quint32 infoSize = start.size() == 8 ? dword(start.constData()) : 0;
        // BITMAPCOREHEADER, BITMAPINFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER
        const bool bitmap = infoSize == 12 || infoSize == 40 || infoSize == 108 || infoSize == 124;
        if (!png && !bitmap)
            return false;
    }
    return true;
}

} // namespace lum
