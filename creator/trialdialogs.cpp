/*
 * Opens the series editor or the file manager according to the command-line arguments and turns
 * the outcome into an exit code. "--serie" is tested first and wins if both switches are given;
 * the result -1 tells the caller that neither was present.
 */
#include "creator/trialdialogs.h"

#include <cstdio>

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "common/masks.h"
#include "creator/lmcDateien.h"
#include "creator/transferdialog.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcSerie.h"
#include "platform/dialogrunner.h"

namespace lum {

int runTrialDialogs(const QStringList &arguments)
{
    if (arguments.contains(QLatin1String("--serie"))) {
        TfrmSerie dialog;
        dialog.setMode(SerieMode::New);
        dialog.edtSerieNameFestlegen->setText(QStringLiteral("Neue Serie"));
        dialog.edtSerieOrdnerFestlegen->setText(QStringLiteral("Neuer Ordner"));
        dialog.cbSerieOrdnerErstellen->setChecked(true);
        dialog.rbSerieAlleDateienAnzeigen->setChecked(true);
        dialog.setFilterLines({QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("bmp")});
        dialog.setWindowTitle(QStringLiteral("Neue Serie"));
        // Cancelling the editor gives exit code 1 and prints nothing; accepting it gives 0 and
        // three lines: name, folder and mask.
        if (runDialog(dialog) != QDialog::Accepted)
            return 1;
        // The filter lines are used only if the choice of all files was switched off in the
        // dialog.
        const QString mask = dialog.rbSerieAlleDateienAnzeigen->isChecked() ? allFilesMask()
                                                                            : filterLinesToMaskList(dialog.filterLines());
        std::printf("%s\n%s\n%s\n", qUtf8Printable(dialog.edtSerieNameFestlegen->text()),
                    qUtf8Printable(dialog.edtSerieOrdnerFestlegen->text()), qUtf8Printable(mask));
        return 0;
    }
    const qsizetype at = arguments.indexOf(QLatin1String("--dateien"));
    if (at < 0)
        return -1;
    const QString folder = QFileInfo(arguments.value(at + 1)).absoluteFilePath();
    // The third argument is optional, and the global is set before the dialog is constructed.
    if (arguments.size() > at + 2)
        Globals.FileManagerLastFolder = QFileInfo(arguments.at(at + 2)).absoluteFilePath();
    const QString notation = projectNotation(folder, Globals.ProjectFolder);
    TfrmDateien dialog;
    // If the folder has no project notation, its absolute path is passed in that place.
    dialog.setSeriesFolder(folder, notation.isEmpty() ? folder : notation);
    runDialog(dialog);
    return 0;
}

} // namespace lum
