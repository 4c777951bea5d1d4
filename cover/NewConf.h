#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include "cover/coverprint.h"
#include "cover/coversettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace lum {

class AddressListEditor;
class TEtuiMain;

// One label on a preview sheet: an outline (with or without frame and fold lines) or a
// disc, and the slot's picture one pixel inside it.
class PreviewLabel : public QWidget {
public:
    enum class Kind { Front, Back, Double, Disc, Case };
    PreviewLabel(Kind kind, QSize size, QWidget *parent);

    void setFrame(bool frame, bool folds);
    void setPictures(const QImage &first, const QImage &second = {});

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Kind m_kind;
    bool m_frame = true;
    bool m_folds = false;
    QImage m_first, m_second;
};

// The settings dialog "Einstellungen": every cover setting on nine pages, previews of where
// each label lands, the layout templates, the address list and the test prints. Edits a copy
// of the settings; only "&Speichern" stores it.
class TCDSetup : public QDialog {
    Q_OBJECT
public:
    explicit TCDSetup(TEtuiMain &window, QWidget *parent = nullptr);
    ~TCDSetup() override;

    // The values the dialog holds (what "&Speichern" stores and a test print uses).
    CoverSettings &settings() { return m_settings; }

    // The print routines, normal or test, with this dialog's values.
    void PrintFrontBack(bool test);
    void PrintDouble(bool test);
    void PrintCdLabels(bool test);
    void PrintDvd(bool test);
    void PrintVhs(bool test);

    // Templates: the list of the template folder, the selected entry (-1: none), writing.
    void LoadFileList();
    int SelItem() const;
    bool SaveFileVariables(const QString &fileName);

    // Puts the model's values into the controls.
    void ShowSettings();

    // pages and controls, named as designed
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsAllgemeines = nullptr, *tsVorderRueck = nullptr, *tsDoppelseite = nullptr, *tsCD = nullptr,
            *tsDVD = nullptr, *tsVHS = nullptr, *tsVorlagen = nullptr, *tsURL = nullptr, *tsMasse = nullptr;
    QLineEdit *eDaten = nullptr, *eLabels = nullptr, *eUrl = nullptr;
    QToolButton *sbDaten = nullptr, *sbLabels = nullptr;
    QCheckBox *cbSelPrinter = nullptr, *cbAutoFormat = nullptr, *cbAutosave = nullptr;
    QSpinBox *spTop = nullptr, *spLeft = nullptr, *spTop2 = nullptr, *spLeft2 = nullptr, *spTop2Front = nullptr,
             *spLeft2front = nullptr, *spDTop = nullptr, *spDleft = nullptr, *spCDTop = nullptr, *spCDLeft = nullptr,
             *spCDTop2 = nullptr, *spCDLeft2 = nullptr, *spDVDTop = nullptr, *spDVDLeft = nullptr,
             *spVHSTop = nullptr, *spVHSLeft = nullptr;
    QSpinBox *spMV = nullptr, *spMRB = nullptr, *spMRH = nullptr, *spMKB = nullptr, *spMDB = nullptr,
             *spMDH = nullptr, *spMCD = nullptr, *spMDVDB = nullptr, *spMDVDH = nullptr, *spMVHSB = nullptr,
             *spMVHSH = nullptr;
    QCheckBox *cbUFront = nullptr, *cbUBack = nullptr, *cbSecFront = nullptr, *cbKnickTrennVR = nullptr,
              *cbUDouble = nullptr, *cbKnickTrennD = nullptr, *cbSecImg = nullptr, *cbUDVD = nullptr,
              *cbUVHS = nullptr, *cbMVorlagen = nullptr;
    QPushButton *bMasse1 = nullptr, *bMasse2 = nullptr, *bMasse3 = nullptr, *bMasse4 = nullptr, *bMasse5 = nullptr;
    QListWidget *lvVorlagen = nullptr;
    QMenu *pmVorlagen = nullptr;
    QPushButton *bLaden = nullptr, *bVSpeichern = nullptr, *bAktualisieren = nullptr, *bEntfernen = nullptr;
    QListWidget *ListBox = nullptr;
    QPushButton *bNeu = nullptr, *bAendern = nullptr, *bLoeschen = nullptr, *bAlleLoeschen = nullptr;
    QPushButton *bStandard = nullptr;
    QPushButton *bSave = nullptr, *bTestdruck = nullptr, *bAbbruch = nullptr;
    QWidget *pnlSheet1 = nullptr, *pnlSheet2 = nullptr, *pnlSheet3 = nullptr, *pnlSheet4 = nullptr, *pnlSheet5 = nullptr;
    PreviewLabel *imFront = nullptr, *imBack = nullptr, *imDouble = nullptr, *imCD1 = nullptr, *imCD2 = nullptr,
                 *imDVD = nullptr, *imVHS = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // handlers
    void FormActivate();
    void PageControl1Change(int index);
    void bSaveClick();
    void bTestdruckClick();
    void sbDatenClick();
    void sbLabelsClick();
    void eDatenChange();
    void cbSelPrinterClick();
    void cbAutosaveClick();
    void cbAutoFormatClick();
    void cbSecFrontClick();
    void cbSecImgClick();
    void cbUBackClick();
    void cbUDoubleClick();
    void bMasseClick(QSpinBox *size);
    void bStandardClick();
    void lvVorlagenSelectionChange();
    void bLadenClick();
    void bVSpeichernClick();
    void bAktualisierenClick();
    void bEntfernenClick();

    void BuildControls();
    QRect scaled(const QRect &design) const;
    QSpinBox *spin(QWidget *page, const QString &label, SpinValue CoverSettings::*member, int top, int left = 8,
                   int labelWidth = 150, const QString &unit = QStringLiteral("mm"));
    QCheckBox *check(QWidget *page, const QString &caption, bool CoverSettings::*member, QRect geometry,
                     const QString &hint = {});
    QPushButton *button(QWidget *page, const QString &caption, QRect geometry);
    QWidget *sheet(QWidget *page, bool portrait, QPoint at);
    void UpdatePreviews();
    void UpdateFoldEnabling();
    QString FolderDialog(const QString &title);
    QString TemplatePathOf(int index) const;

    TEtuiMain &m_window;
    CoverSettings m_settings;
    AddressListEditor *m_addresses = nullptr;
    double m_scale = 1.0;
    bool m_showing = false;   // ShowSettings is putting values into the controls
    bool m_activated = false;
    // Spin edits and the member each one edits.
    QList<QPair<QSpinBox *, SpinValue CoverSettings::*>> m_spins;
    QList<QPair<QCheckBox *, bool CoverSettings::*>> m_checks;
};

// Fills the main window's settings command with this dialog.
void installSettingsHook();

} // namespace lum
