// Finishing a project: the check, the finishing dialog, and what turns the project folder
// into a disc's content (the viewer, Lumerando.dat, the autorun files), then the chosen
// after-action. The long steps run off the window thread (backgroundwork.h).

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "common/disclayout.h"
#include "common/strings.h"
#include "creator/backgroundwork.h"
#include "creator/autorun.h"
#include "creator/discimage.h"
#include "creator/lmcFertigstellen.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/projectcheck.h"
#include "creator/viewercopy.h"
#include "platform/dialogrunner.h"
#include "platform/isoimage.h"
#include "platform/shellopen.h"

namespace lum {

namespace {

// Replaces each "%s" in the UTF-8 text with the same value. A message with two different values
// therefore has to go through fillEach, as the success messages in FinishProject do.
QString fill(const char *text, const QString &value)
{
    return QString::fromUtf8(text).replace(QLatin1String("%s"), value);
}

// Drops one trailing slash: "/home/a/Projekt/" becomes "/home/a/Projekt". A bare "/" has size 1
// and stays, as an empty string would name no folder.
QString shown(const QString &folder)
{
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

// Reads the failure state that a ViewerCopy keeps after run(), so it has to be called while that
// object is still alive and its run has ended.
QString copyFailureText(const ViewerCopy &copy)
{
    const QString program = Globals.AppFolder + viewerProgramName();
    // The program itself is named unless a case below knows a more exact path.
    QString source = program;
    QString detail;
    switch (copy.failure()) {
    case ViewerCopy::Failure::ViewerMissing:
        source = copy.failedPath();
        detail = QStringLiteral("Installieren Sie Lumerando neu, um das Problem zu beheben.");
        break;
    case ViewerCopy::Failure::Blocked:
        detail = fill(R"(Im Projektordner befindet sich bereits ein Objekt mit dem Namen "%s", das Lumerando selbst benötigt. Bitte benennen Sie es um.)",
                      QFileInfo(copy.failedPath()).fileName());
        break;
    // The message speaks of the file being copied, so the failed path is taken over just when it
    // starts with the program folder and is thus a source. A path on the target side leaves the
    // program's name in place.
    case ViewerCopy::Failure::Transfer:
        if (copy.failedPath().startsWith(Globals.AppFolder))
            source = copy.failedPath();
        // The disk-full hint needs a path in the transfer failure as well; without one, the
        // general sentence stands alone.
        if (copy.transferFailure().error == TransferError::DiskFull && !copy.transferFailure().path.isEmpty())
            detail = QStringLiteral("Auf dem Datenträger des Projektordners ist nicht genügend Speicherplatz frei.");
        break;
    case ViewerCopy::Failure::Replace:
    case ViewerCopy::Failure::None:
        break;
    }
    QString text = fill(R"(Beim Kopieren der Datei "%s" ist ein Fehler aufgetreten!)", source);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    return text;
}

// The autorun file that could not be removed, as its name stands in the project folder.
QString leftoverAutorunFile()
{
    // entryList leaves hidden and system files out unless asked for them, and such a file could
    // then not be named in the message.
    const QStringList entries = QDir(Globals.ProjectFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Comparing without regard to case and returning the directory entry shows the user the
    // spelling that is on the disk. If both files remain, the first name in this list wins.
    for (const QString &name : {autorunFileName(), linuxAutostartFileName()}) {
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return entry;
        }
    }
    // Nothing matched, perhaps because the folder could not be listed; the message still needs a
    // name.
    return autorunFileName();
}

} // namespace

// Built on first request and kept, so widget states that ShowFindings does not set carry over to
// the next finishing attempt.
TfrmFertigstellen &TfrmMain::FinishingDialog()
{
    if (!frmFertigstellen)
        frmFertigstellen = new TfrmFertigstellen(this, m_factor);
    return *frmFertigstellen;
}

// The leave checks run left to right and stop at the first that fails, so the user deals with one
// problem at a time.
void TfrmMain::btnFertigstellenClick()
{
    if (!BildserienLeaveCheck() || !DarstellungLeaveCheck() || !InternetLeaveCheck())
        return;
    // Judged by what is on the disk now, not by what the lists showed when last refreshed.
    RefreshCounts();
    TfrmFertigstellen &dialog = FinishingDialog();
    dialog.ShowFindings(checkProject(CollectSettings(), m_series[0].rows.rows(), m_series[1].rows.rows(),
                                     Globals.ProjectFolder),
                        Globals.ProjectName);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog object outlives its run, which is why its choices can still be read here.
    FinishProject(dialog.action(), dialog.cbFertigstellenAutorun->isChecked());
}

// Returns true once the steps and the action are through and the window has been told to close. On
// false the window stays open, and earlier steps are not rolled back: if WriteAutorun fails, the
// viewer is already copied and the settings are saved.
bool TfrmMain::FinishProject(FinishAction action, bool autorun)
{
    const QString image = discImagePath(Globals.ProjectFolder);
    // Asked before the first step, so that a "no" costs nothing; asked later, it would come after
    // the long copy.
    if (action == FinishAction::DiscImage && QFileInfo::exists(image)
        && !creatorQuestionCareful(fill(R"(Die Datei "%s" ist bereits vorhanden! Soll die Datei jetzt ersetzt werden?)", image)))
        return false;
    // The short circuit matters: a failed or cancelled copy leaves the settings unsaved and the
    // modified flag as it was.
    if (!CopyViewer() || !SaveSettings())
        return false;
    // Everything the pages hold is in the file now: leaving loses nothing.
    Globals.SettingsModified = false;
    // Has to precede the action, because the disc image is written from the project folder and
    // takes in the autorun state found there.
    if (!WriteAutorun(autorun))
        return false;

    switch (action) {
    case FinishAction::Summary:
        creatorMessage(fillEach(R"(Das Projekt "%s" wurde erfolgreich erstellt. Verwenden Sie nachfolgend eine Software Ihrer Wahl, um alle Objekte im Ordner "%s" auf einen CD- bzw. DVD-Rohling zu brennen.)",
                                {Globals.ProjectName, shown(Globals.ProjectFolder)}));
        break;
    case FinishAction::Explorer:
        shellOpenOrReport(Globals.ProjectFolder, Program::Creator);
        break;
    case FinishAction::Viewer:
        // Follows the ShellExecute convention, where values above 32 mean success and 2, for
        // example, means file not found. A failed start is reported, but the project is complete,
        // so the window closes all the same.
        if (const int result = startProgram(Globals.ProjectFolder + viewerProgramName()); result <= 32)
            shellLaunchMessage(quint8(result), Program::Creator);
        break;
    case FinishAction::DiscImage:
        if (!WriteDiscImage(image))
            return false;
        creatorMessage(fillEach(R"(Das Projekt "%s" wurde erfolgreich erstellt. Das ISO-Abbild "%s" enthält alle Objekte des Projektordners und kann jetzt mit einer Software Ihrer Wahl auf einen CD- bzw. DVD-Rohling gebrannt werden.)",
                                {Globals.ProjectName, image}));
        break;
    }
    // The modified flag was cleared above, once SaveSettings had succeeded, so closing without a
    // question drops no edits.
    CloseWithoutQuestions();
    return true;
}

bool TfrmMain::CopyViewer()
{
    ViewerCopy copy(Globals.AppFolder, Globals.ProjectFolder);
    // Starts as Failed so that work which never sets it cannot pass for a success. The lambdas
    // refer to this variable and to the copy on the stack, so runInBackground must not return
    // before the work has ended.
    ViewerCopy::Result result = ViewerCopy::Result::Failed;
    runInBackground(
        this, {QStringLiteral("Lumerando kopieren"), QStringLiteral("Lumerando wird in den Projektordner kopiert …")},
        [&](const ProgressSink &progress) {
            copy.setProgressHandler(progress);
            result = copy.run();
        },
        [&] { copy.cancel(); });
    switch (result) {
    case ViewerCopy::Result::Copied:
        return true;
    // No message here: the user asked for the cancellation. The caller just stops.
    case ViewerCopy::Result::Cancelled:
        return false;
    case ViewerCopy::Result::Failed:
        break;
    }
    creatorError(copyFailureText(copy));
    return false;
}

// Works in both directions: without autorun, files left by an earlier finishing run have to go, or
// the disc would still start by itself. Errors are reported here, so the caller needs no message
// of its own.
bool TfrmMain::WriteAutorun(bool autorun)
{
    QString error;
    if (autorun) {
        if (writeAutorunFiles(Globals.ProjectFolder, edtDarstellungProgrammsymbolFestlegen->text(), &error))
            return true;
        creatorError(fill(R"(Die Konfigurationssdatei "%s" konnte nicht erstellt werden!)", autorunFileName()));
        return false;
    }
    if (removeAutorunFiles(Globals.ProjectFolder, &error))
        return true;
    creatorError(fill(R"(Die Datei "%s" konnte nicht gelöscht werden!)", leftoverAutorunFile()));
    return false;
}

bool TfrmMain::WriteDiscImage(const QString &imagePath)
{
    IsoImageWriter writer;
    writer.setVolumeLabel(discVolumeLabel(edtDarstellungBeschriftungFestlegen->text(), Globals.ProjectName));
    IsoImageWriter::Result result = IsoImageWriter::Result::Failed;
    runInBackground(
        this, {QStringLiteral("ISO-Abbild erstellen"), fill(R"(Das ISO-Abbild "%s" wird erstellt …)", QFileInfo(imagePath).fileName())},
        [&](const ProgressSink &progress) {
            writer.setProgressHandler(progress);
            // The source is passed without its trailing slash, the target as the full path that
            // FinishProject has already cleared with the user.
            result = writer.write(shown(Globals.ProjectFolder), imagePath);
        },
        [&] { writer.cancel(); });
    switch (result) {
    case IsoImageWriter::Result::Written:
        return true;
    case IsoImageWriter::Result::Cancelled:
        return false;
    case IsoImageWriter::Result::Failed:
        break;
    }
    // A source failure names the unreadable file, the other cases name the image, since that is
    // where the user has to look.
    switch (writer.failure()) {
    case IsoImageWriter::Failure::Source:
        creatorError(fill(R"(Das ISO-Abbild konnte nicht erstellt werden, da die Datei "%s" nicht gelesen werden kann!)", writer.failedPath()));
        break;
    case IsoImageWriter::Failure::NoSpace:
        creatorError(fill(R"(Das ISO-Abbild "%s" konnte nicht erstellt werden, da auf dem Datenträger nicht genügend Speicherplatz frei ist!)", imagePath));
        break;
    case IsoImageWriter::Failure::Target:
    case IsoImageWriter::Failure::None:
        creatorError(fill(R"(Das ISO-Abbild "%s" konnte nicht erstellt werden!)", imagePath));
        break;
    }
    return false;
}

} // namespace lum
