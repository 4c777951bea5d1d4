#pragma once

#include <functional>

#include <QIcon>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "common/series.h"
#include "platform/picture.h"
#include "viewer/commandstates.h"
#include "viewer/dialogs.h"
#include "viewer/history.h"
#include "viewer/mainlayout.h"
#include "viewer/pictureloader.h"
#include "viewer/seriesbrowser.h"
#include "viewer/slideshow.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace lum {

struct ViewerConfig;
class FirstPicture;
class PictureArea;

// The viewer's main window: series catalogue, picture display and navigation, details bar,
// clock, slideshow and history. Controls carry their designed names as object names.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // Reads the series of config's Lumerando.dat and shows the first picture of series 1.
    // first, when given, may hold that series' file list and first picture, prepared while
    // the program started; it must outlive the window, which asks it for the first picture
    // only and releases it then. With it the next picture is prepared only once the window
    // has been painted, so that at start nothing else competes for the disc and the
    // processor.
    explicit TfrmMain(ViewerConfig &config, QWidget *parent = nullptr, FirstPicture *first = nullptr);
    ~TfrmMain() override;

    void OpenSeries(int seriesIndex, const QString &fileName);
    // Shows entry index of the file list: its name and position at once, the picture as
    // soon as it is decoded (on a worker; the window goes on taking keys meanwhile).
    void ShowPicture(int index);
    // The picture ShowPicture asked for, or the picture on screen decoded again for a larger
    // area, has not arrived yet.
    bool pictureLoading() const { return m_loading || m_refitting; }
    // The first picture is still decoded by the start's worker.
    bool firstPicturePending() const { return m_firstPending; }
    void First();
    void Previous();
    void Next();
    void Last();
    void UpdateCommandStates();
    void SetTitle(const QString &seriesName);
    void TitleBarActive();
    void TitleBarInactive();

    // Error state with the given status text.
    void ShowErrorState(const QString &text);
    // For the top-level handler: a picture too large or too complex to display.
    bool ShowTooLargeState();

    // The toolbar honours use-as-default; the context entry (Ctrl+S) always asks.
    void StartSlideshow(slideshow::StartTrigger trigger);
    void StopSlideshow();

    int currentSeries() const { return m_browser.currentSeries(); }
    int pictureIndex() const { return m_browser.index(); }
    const QStringList &fileList() const { return m_browser.files(); }
    const SeriesBrowser &browser() const { return m_browser; }
    const History &history() const { return m_history; }
    const SeriesList &pictureSeries() const { return m_browser.series(); }
    const SeriesList &otherSeries() const { return m_otherSeries; }
    bool slideshowRunning() const { return m_slideshowRunning; }
    SlideshowSettings &slideshowSettings() { return m_slideshow; }
    bool detailsVisible() const { return m_detailsVisible; }
    int headerHeight() const;
    static int headerHeightFor(bool detailsVisible);
    // The picture area, in device pixels, of a main window just created on a screen of
    // that size: the size ShowPicture asks the reader for at start.
    static QSize startPictureArea(QSize screen, double devicePixelRatio);
    // The picture area in logical pixels and what is drawn in it.
    QRect pictureAreaRect() const;
    QImage shownImage() const;
    QRect shownTarget() const;
    PictureLoader &pictureLoader() { return m_loader; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // handlers
    void FormShow();
    void FormKeyDown(QKeyEvent *event);
    void FormMouseWheel(QWheelEvent *event);
    void FormResize();
    void tbBildserieClick();
    void tbSonstigeClick();
    void tbErstesClick();
    void tbVorherigesClick();
    void tbNaechstesClick();
    void tbLetztesClick();
    void tbStoppenClick();
    void tbStartenClick();
    void tbHomepageClick();
    void tbEMailClick();
    void tbDetailsClick();
    void tbInfoClick();
    void tbBeendenClick();
    void kmnOeffnenBildserieClick();
    void kmnOeffnenSonstigeDateienClick();
    void kmnAutomatischerBildwechselStartenClick();
    void kmnHomepageClick();
    void kmnEMailClick();
    void kmnDetailsEinblendenClick();
    void kmnInformationenAnzeigenClick();
    void pmBildserienItemClick(int seriesIndex);
    void pmVerlaufPopup();
    void kmnVerlaufPopup();
    void pmVerlaufItemClick(int k);
    void kmnVerlaufItemClick(int k);
    void sbKreuzClick();
    void sbProgramminformationenClick();
    void sbUhrzeitDatumClick();
    void tmrUhrzeitDatumTimer();
    void TimerTimer();
    void imBildDblClick();

    // actions behind the handlers
    void PlayStartSound();
    void OpenPictureSeriesDialog();
    void OpenOtherFilesDialog();
    void OpenHomepage();
    void OpenEMail();
    void ShowInformation();
    void Quit();
    void Go(SeriesBrowser::Step step);
    // What the commands may do now, as UpdateCommandStates shows it on the controls.
    CommandStates commandStates() const;
    // Shows a modal window between an inactive and an active title bar.
    void ShowModal(const std::function<void()> &show);
    void SetDetailsVisible(bool visible);
    void ShowNoFilesState();
    // The state of a picture on its way: its texts, and the picture area cleared.
    void ShowOpeningState();
    void ShowOpeningTexts();
    // While held, the picture area and the details bar are not painted (at most the
    // opening delay long, or until the picture arrives).
    void HoldPicturePaint(bool hold);
    void Fit();
    HeaderLayout currentLayout() const;
    void LayoutWindow();
    void LayoutTitleBar();
    void PlaceTitleBar(const HeaderLayout &layout);
    void LayoutToolbar();
    void PlaceFitIndicator();
    void SetFileNameText(const QString &text);
    void SetStatus(const QIcon &icon, const QString &text);
    void PrepareNeighbour();
    void ReleaseNeighbour();
    // The picture of m_picturePath decoded for area: shown (or, when it was a refit of the
    // picture on screen, put in its place).
    void PictureDecoded(const QString &path, QSize area, const PictureResult &picture);
    void FirstPictureReady();
    void ReleaseFirst();
    void RefreshHistoryMenu(const QList<QAction *> &items);
    QRect dialogGeometry() const;

    void BuildTitleBar();
    void BuildToolbar();
    void BuildDetailsBar();
    void BuildContextMenu();
    void BuildSeriesMenu();
    void HideAbsentCommands();
    void LoadProgramIcon();

    ViewerConfig &m_config;
    SeriesBrowser m_browser;
    SeriesList m_otherSeries;
    History m_history;
    OpenDialogState m_openState;
    SlideshowSettings m_slideshow;
    bool m_slideshowRunning = false;
    bool m_detailsVisible = false;
    bool m_errorShown = false;
    int m_wheelAccumulator = 0;
    QIcon m_driveIcon;
    QString m_fileNameText;  // what lblDateiname shows when it is wide enough

    PictureResult m_picture;        // the picture on screen
    QString m_picturePath;          // the picture shown or asked for
    QSize m_pictureArea;            // the area it was asked for
    bool m_loading = false;         // asked for, not arrived
    bool m_refitting = false;       // the picture on screen, asked for again for a larger area
    PictureLoader m_loader;
    FirstPicture *m_first = nullptr;  // until the first picture has arrived
    bool m_firstPending = false;      // m_first still decodes the picture asked for
    // A picture that has to be decoded first leaves what is on screen this long before its
    // opening state is painted: a quick decode then shows in one paint, without a black frame.
    QTimer *m_openingDelay = nullptr;
    bool m_paintHeld = false;
    bool m_holdNeighbour = false;     // until the first paint

public:
    // controls, named as designed
    QFrame *pnlRahmen = nullptr;
    QWidget *pnlTitelleiste = nullptr;
    QLabel *lblTitel = nullptr;
    QLabel *lblUhrzeitDatum = nullptr;
    QToolButton *sbUhrzeitDatum = nullptr;
    QToolButton *sbProgramminformationen = nullptr;
    QToolButton *sbKreuz = nullptr;
    QWidget *tbToolbar = nullptr;
    QToolButton *tbBildserie = nullptr;
    QToolButton *tbSonstige = nullptr;
    QToolButton *tbErstes = nullptr;
    QToolButton *tbVorheriges = nullptr;
    QToolButton *tbNaechstes = nullptr;
    QToolButton *tbLetztes = nullptr;
    QToolButton *tbStoppen = nullptr;
    QToolButton *tbStarten = nullptr;
    QToolButton *tbVerlauf = nullptr;
    QToolButton *tbHomepage = nullptr;
    QToolButton *tbEMail = nullptr;
    QToolButton *tbDetails = nullptr;
    QToolButton *tbInfo = nullptr;
    QToolButton *tbBeenden = nullptr;
    QFrame *tbSeparator1 = nullptr;
    QFrame *tbSeparator2 = nullptr;
    QFrame *tbSeparator3 = nullptr;
    QFrame *tbSeparator4 = nullptr;
    QFrame *tbSeparator5 = nullptr;
    QFrame *bvlTrenner = nullptr;
    QWidget *pnlDetails = nullptr;
    QLabel *imStatus = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblDateiname = nullptr;  // shortened in the middle to its width
    QWidget *pnlGroesse = nullptr;
    QLabel *lblGroesse = nullptr;
    QLabel *imMonitor = nullptr;
    QLabel *lblPosition = nullptr;
    PictureArea *imBild = nullptr;
    QMenu *pmBildserien = nullptr;
    QMenu *pmVerlauf = nullptr;
    QList<QAction *> kmnVerlaufDatei;          // kmnVerlaufDatei1..10 of pmVerlauf
    QMenu *pmKontextmenue = nullptr;
    QMenu *kmnOeffnen = nullptr;
    QAction *kmnOeffnenBildserie = nullptr;
    QAction *kmnOeffnenSonstigeDateien = nullptr;
    QMenu *kmnAnzeigen = nullptr;
    QAction *kmnErstesBild = nullptr;
    QAction *kmnVorherigesBild = nullptr;
    QAction *kmnNaechstesBild = nullptr;
    QAction *kmnLetztesBild = nullptr;
    QMenu *kmnAutomatischerBildwechsel = nullptr;
    QAction *kmnAutomatischerBildwechselStoppen = nullptr;
    QAction *kmnAutomatischerBildwechselStarten = nullptr;
    QMenu *kmnVerlauf = nullptr;
    QList<QAction *> kmnVerlaufVerlaufDatei;  // kmnVerlaufVerlaufDatei1..10
    QAction *kmnHomepage = nullptr;
    QAction *kmnEMail = nullptr;
    QAction *kmnDetailsEinblenden = nullptr;
    QAction *kmnInformationenAnzeigen = nullptr;
    QAction *kmnProgrammBeenden = nullptr;
    QAction *kmnKontextmenueSchliessen = nullptr;
    QTimer *Timer = nullptr;
    QTimer *tmrUhrzeitDatum = nullptr;
};

} // namespace lum
