#pragma once

#include <QWidget>

#include "creator/projectmodel.h"
#include "creator/serieslist.h"
#include "creator/wizardflow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lum {

class TfrmFertigstellen;
class TfrmSerie;
class UpDown;
class WizardPageControl;
enum class FinishAction;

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

    // The series editor and the finishing dialog, made once at the start of the program and
    // reused (made on first use when nobody made them).
    TfrmSerie *frmSerie = nullptr;
    TfrmFertigstellen *frmFertigstellen = nullptr;

    // The rows behind the two series lists (0 image series, 1 other series).
    const SeriesRows &seriesRows(int list) const { return m_series[list].rows; }
    // Counts the files of every series of both lists anew and shows them.
    void RefreshCounts();

    // Finishing after the dialog was confirmed: copies the viewer, saves, writes or removes
    // the autorun files and runs the after-action; then ends the creator. False (the wizard
    // stays open) when a step failed or the user stopped it.
    bool FinishProject(FinishAction action, bool autorun);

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

    // image-series page
    QTreeWidget *lvBildserienBildserien = nullptr;
    QPushButton *btnBildserienNeu = nullptr;
    QPushButton *btnBildserienBearbeiten = nullptr;
    QPushButton *btnBildserienLoeschen = nullptr;
    QPushButton *btnBildserienNachOben = nullptr;
    QPushButton *btnBildserienNachUnten = nullptr;
    QPushButton *btnBildserienDateien = nullptr;
    QMenu *pmBildserienBildserien = nullptr;
    QAction *miBildserienBildserienNeu = nullptr;
    QAction *miBildserienBildserienBearbeiten = nullptr;
    QAction *miBildserienBildserienLoeschen = nullptr;
    QAction *miBildserienBildserienNachOben = nullptr;
    QAction *miBildserienBildserienNachUnten = nullptr;
    QAction *miBildserienBildserienDateien = nullptr;
    QAction *miBildserienBildserienKontextmenueSchliessen = nullptr;

    // other-series page
    QTreeWidget *lvSonstigeDateienSerien = nullptr;
    QPushButton *btnSonstigeDateienNeu = nullptr;
    QPushButton *btnSonstigeDateienBearbeiten = nullptr;
    QPushButton *btnSonstigeDateienLoeschen = nullptr;
    QPushButton *btnSonstigeDateienNachOben = nullptr;
    QPushButton *btnSonstigeDateienNachUnten = nullptr;
    QPushButton *btnSonstigeDateienDateien = nullptr;
    QMenu *pmSonstigeDateienSerien = nullptr;
    QAction *miSonstigeDateienSerienNeu = nullptr;
    QAction *miSonstigeDateienSerienBearbeiten = nullptr;
    QAction *miSonstigeDateienSerienLoeschen = nullptr;
    QAction *miSonstigeDateienSerienNachOben = nullptr;
    QAction *miSonstigeDateienSerienNachUnten = nullptr;
    QAction *miSonstigeDateienSerienDateien = nullptr;
    QAction *miSonstigeDateienSerienKontextmenueSchliessen = nullptr;

    // presentation page
    QLabel *lblDarstellungBeschriftungFestlegen = nullptr;
    QLabel *lblDarstellungBeschriftungFestlegenKommentar = nullptr;
    QLineEdit *edtDarstellungBeschriftungFestlegen = nullptr;
    QPushButton *btnDarstellungProjektnameEinfuegen = nullptr;
    QLabel *imDarstellungBeschriftungFestlegenHilfe = nullptr;
    QLabel *lblDarstellungBeschriftungFestlegenHilfe = nullptr;
    QLabel *lblDarstellungProgrammsymbolFestlegen = nullptr;
    QLabel *lblDarstellungProgrammsymbolFestlegenKommentar = nullptr;
    QLineEdit *edtDarstellungProgrammsymbolFestlegen = nullptr;
    QPushButton *btnDarstellungProgrammsymbolDurchsuchen = nullptr;
    QPushButton *btnDarstellungProgrammsymbolLoeschen = nullptr;
    QLabel *imDarstellungProgrammsymbolFestlegenHilfe = nullptr;
    QLabel *lblDarstellungProgrammsymbolFestlegenHilfe = nullptr;
    QCheckBox *cbDarstellungEigeneInformationenAnzeigen = nullptr;
    QLabel *lblDarstellungTextdateiFestlegen = nullptr;
    QLineEdit *edtDarstellungTextdateiFestlegen = nullptr;
    QPushButton *btnDarstellungTextdateiDurchsuchen = nullptr;
    QPushButton *btnDarstellungTextdateiLoeschen = nullptr;
    QLabel *imDarstellungTextdateiFestlegenHilfe = nullptr;
    QLabel *lblDarstellungTextdateiFestlegenHilfe = nullptr;
    QLabel *lblDarstellungBilddateiFestlegen = nullptr;
    QLineEdit *edtDarstellungBilddateiFestlegen = nullptr;
    QPushButton *btnDarstellungBilddateiDurchsuchen = nullptr;
    QPushButton *btnDarstellungBilddateiLoeschen = nullptr;
    QLabel *imDarstellungBilddateiFestlegenHilfe = nullptr;
    QLabel *lblDarstellungBilddateiFestlegenHilfe = nullptr;
    QCheckBox *cbDarstellungAlsStartlogoAnzeigen = nullptr;
    QLineEdit *edtDarstellungAlsStartlogoSekunden = nullptr;
    UpDown *udDarstellungAlsStartlogoSekunden = nullptr;
    QLabel *lblDarstellungAlsStartlogoSekunden = nullptr;

    // internet page
    QCheckBox *cbInternetEigeneHomepageAnzeigen = nullptr;
    QLabel *lblInternetEigeneHomepageName = nullptr;
    QLineEdit *edtInternetEigeneHomepageName = nullptr;
    QLabel *lblInternetEigeneHomepageAdresse = nullptr;
    QLineEdit *edtInternetEigeneHomepageAdresse = nullptr;
    QLabel *imInternetEigeneHomepageHilfe = nullptr;
    QLabel *lblInternetEigeneHomepageHilfe = nullptr;
    QCheckBox *cbInternetEigeneEMailAnzeigen = nullptr;
    QLabel *lblInternetEigeneEMailName = nullptr;
    QLineEdit *edtInternetEigeneEMailName = nullptr;
    QLabel *lblInternetEigeneEMailAdresse = nullptr;
    QLineEdit *edtInternetEigeneEMailAdresse = nullptr;
    QLabel *lblInternetEigeneEMailBetreff = nullptr;
    QLineEdit *edtInternetEigeneEMailBetreff = nullptr;
    QLabel *imInternetEigeneEMailHilfe = nullptr;
    QLabel *lblInternetEigeneEMailHilfe = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    void rbProjektNeuesProjektClick(bool checked);
    void rbProjektProjektOeffnenClick(bool checked);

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

    // series pages (lmcMainSerien.cpp); list 0 is the image-series list, 1 the other one
    struct SeriesPage {
        QTreeWidget *list = nullptr;
        QPushButton *neu = nullptr, *bearbeiten = nullptr, *loeschen = nullptr, *nachOben = nullptr,
                    *nachUnten = nullptr, *dateien = nullptr;
        QMenu *menu = nullptr;
        QAction *miNeu = nullptr, *miBearbeiten = nullptr, *miLoeschen = nullptr, *miNachOben = nullptr,
                *miNachUnten = nullptr, *miDateien = nullptr, *miSchliessen = nullptr;
        SeriesRows rows;
    };
    void BuildSeriesPage(int list);
    void ConnectSeriesPage(int list);
    bool BildserienLeaveCheck();
    void UpdateSeriesButtons();
    void UpdateSeriesButtons(int list);
    void SeriesPageEntry(int list);
    void ShowRows(int list);
    void ShowCounts(int list);
    void RefreshCounts(int list);
    void SelectRow(int list, int row);
    int ListOfPage() const;
    void SeriesNew(int list);
    void SeriesEdit(int list);
    void SeriesDelete(int list);
    void SeriesMoveUp(int list);
    void SeriesMoveDown(int list);
    void SeriesFiles(int list);
    void SeriesAfterEditor(int list, int row, bool createFolder);
    void OpenFileManager(const QString &folderNotation);
    void SeriesSelectionChange(int list);
    void SeriesContextMenu(int list, const QPoint &pos);
    void ApplicationStateChange(Qt::ApplicationState state);
    TfrmSerie &SeriesEditor();

    // presentation and internet pages (lmcMainDarstellung.cpp)
    void BuildDarstellungPage();
    void BuildInternetPage();
    void ConnectDarstellungPage();
    void ConnectInternetPage();
    bool DarstellungLeaveCheck();
    bool InternetLeaveCheck();
    void UpdatePresentationEnabling();
    void UpdateInternetEnabling();
    void btnDarstellungProjektnameEinfuegenClick();
    void btnDarstellungProgrammsymbolDurchsuchenClick();
    void btnDarstellungProgrammsymbolLoeschenClick();
    void btnDarstellungTextdateiDurchsuchenClick();
    void btnDarstellungTextdateiLoeschenClick();
    void btnDarstellungBilddateiDurchsuchenClick();
    void btnDarstellungBilddateiLoeschenClick();
    void cbDarstellungEigeneInformationenAnzeigenClick();
    void cbDarstellungAlsStartlogoAnzeigenClick();
    void cbInternetEigeneHomepageAnzeigenClick();
    void cbInternetEigeneEMailAnzeigenClick();
    void ChooseFile(QLineEdit *field, const QString &title, const QString &filter, const QString &suffix);
    void FieldChange();

    // finishing (lmcMainFertigstellen.cpp)
    TfrmFertigstellen &FinishingDialog();
    bool CopyViewer();
    bool WriteAutorun(bool autorun);
    bool WriteDiscImage(const QString &imagePath);

    double m_factor;
    WizardFlow m_flow;
    bool m_shown = false;
    bool m_closeWithoutQuestions = false;
    bool m_filling = false;  // while ApplySettings fills the pages: no edit of the user's
    SeriesPage m_series[2];
};

} // namespace lum
