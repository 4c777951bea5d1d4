#pragma once

// The finishing dialog: the result of the project check and what happens after finishing.
// Made once at the start of the program and reused, so that its choices keep their state
// within a run.

#include <QDialog>
#include <QList>

#include "creator/projectcheck.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace lum {

enum class FinishAction { Summary, Explorer, Viewer, DiscImage };

class TfrmFertigstellen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFertigstellen(QWidget *parent = nullptr, double screenFactor = 0);

    // Fills the status list with the findings (or the all-clear for projectName) and names
    // the cancel button after them: "Korrigieren" when there is something to correct.
    void ShowFindings(const QList<ProjectFinding> &findings, const QString &projectName);

    FinishAction action() const;

    QLabel *lblFertigstellenUeberpruefungsstatus = nullptr;
    QTreeWidget *lvFertigstellenStatus = nullptr;
    QLabel *lblFertigstellenAktionNachFertigstellen = nullptr;
    QRadioButton *rbFertigstellenAktionMeldung = nullptr;
    QRadioButton *rbFertigstellenAktionExplorer = nullptr;
    QRadioButton *rbFertigstellenAktionLumerando = nullptr;
    QRadioButton *rbFertigstellenAktionIsoAbbild = nullptr;
    QCheckBox *cbFertigstellenAutorun = nullptr;
    QPushButton *btnFertigstellenFertigstellen = nullptr;
    QPushButton *btnFertigstellenAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void SetCaptions();
    void AddStatus(ProjectFinding::Severity severity, const QString &text);
    int px(int designed) const;

    double m_factor;
};

// The status list's text of a finding.
QString findingText(const ProjectFinding &finding);

} // namespace lum
