#pragma once

#include <QWidget>

#include "creator/projectmodel.h"
#include "creator/wizardflow.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lum {

class TfrmSerie;
class WizardPageControl;

// The creator's wizard: a fixed window with a white header band, the five pages and the
// navigation buttons. Controls carry their designed names as object names. Designed
// positions and sizes are at 96 pixels per inch and scaled by screenFactor (pixels per inch
// / 96).
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr, double screenFactor = 0);

    // The page showing (0..4).
    int currentPage() const { return m_flow.current(); }
    // Leaves the page showing for page, running its leave check first; false when refused.
    bool GoToPage(int page);
    // Shows page without running any check (for a check that sends the user to a page).
    void ShowPage(int page);
    // A project has been chosen on the first page (which is locked from then on).
    bool ProjectChosen() const;

    // The project's settings: defaults for a new project, read from or written to
    // Globals.ProjectConfigPath / Globals.ProjectFolder + "Lumerando.dat". Load and save show
    // their own error boxes.
    void ResetSettings();
    bool LoadSettings();
    bool SaveSettings();
    // What the pages hold, and filling the pages.
    ProjectSettings CollectSettings() const;
    void ApplySettings(const ProjectSettings &settings);

    // Ends the creator without the close question and without offering to delete an empty
    // project folder (after finishing).
    void CloseWithoutQuestions();

    // Leave check of the first page: chooses or creates the project.
    bool ProjektLeaveCheck();
    // Chooses the listed project name on the first page for opening (a project folder the
    // creator was started with); any other name changes nothing.
    void PreselectProject(const QString &name);

    // The series editor, made once at the start of the program and reused.
    TfrmSerie *frmSerie = nullptr;

    // frame
    QFrame *pnlKopf = nullptr;
    QLabel *imKopf = nullptr;
    QLabel *lblUeberschrift = nullptr;
    QLabel *lblBeschreibung = nullptr;
    WizardPageControl *PageControl = nullptr;
    QWidget *tsProjekt = nullptr;
    QWidget *tsBildserien = nullptr;
    QWidget *tsSonstigeDateien = nullptr;
    QWidget *tsDarstellung = nullptr;
    QWidget *tsInternet = nullptr;
    QLabel *lblProgramminformationen = nullptr;
    QLabel *lblProjektablage = nullptr;
    QPushButton *btnZurueck = nullptr;
    QPushButton *btnWeiter = nullptr;
    QPushButton *btnFertigstellen = nullptr;
    QPushButton *btnAbbrechen = nullptr;

    // first page
    QRadioButton *rbProjektNeuesProjekt = nullptr;
    QLabel *lblProjektProjektName = nullptr;
    QLineEdit *edtProjektProjektName = nullptr;
    QRadioButton *rbProjektProjektOeffnen = nullptr;
    QLabel *lblProjektProjektAuswaehlen = nullptr;
    QComboBox *icProjektProjektAuswaehlen = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // handlers
    void FormShow();
    void FormCloseQuery(bool &canClose);
    void FormClose();
    void btnZurueckClick();
    void btnWeiterClick();
    void btnFertigstellenClick();
    void btnAbbrechenClick();
    void PageControlPageRequested(int page);
    void rbProjektNeuesProjektClick();
    void rbProjektProjektOeffnenClick();

    void BuildFrame();
    void BuildProjektPage();
    void SetCaptions();
    void FillProjectList();
    void RadioSwitch();
    void LockProjektPage();
    void SetProjectTabCaption(const QString &caption);
    void UpdatePage();
    void FitDescription();
    bool LeavePage(int page);
    void PageEntry(int page);
    int px(int designed) const;

    // The pages after the first. Their controls and rules come with the series, presentation
    // and internet pages; until then the settings they would hold are kept as loaded.
    bool BildserienLeaveCheck();
    bool DarstellungLeaveCheck();
    bool InternetLeaveCheck();
    void UpdateSeriesButtons();
    void UpdatePresentationEnabling();
    void UpdateInternetEnabling();

    double m_factor;
    WizardFlow m_flow;
    bool m_shown = false;
    bool m_closeWithoutQuestions = false;
    ProjectSettings m_pageSettings;
};

} // namespace lum
