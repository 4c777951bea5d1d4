#include "viewer/lmMain.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "common/messages.h"
#include "common/projectfile.h"
#include "platform/screen.h"
#include "platform/folderlist.h"
#include "viewer/clock.h"
#include "viewer/commandstates.h"
#include "viewer/driveicon.h"
#include "viewer/filelist.h"
#include "viewer/firstpicture.h"
#include "viewer/fit.h"
#include "viewer/icons.h"
#include "viewer/lmGlobal.h"
#include "common/weblinks.h"
#include "viewer/picturearea.h"
#include "viewer/titlebar.h"
#include "viewer/starttrace.h"
#include "viewer/viewerapp.h"

namespace lum {

namespace {

// About three frames: a decode that ends sooner looks instant anyway.
constexpr int kOpeningDelayMs = 50;


// Replaces each "%s" of text by the next argument, as the designed format strings read.
QString formatS(QString text, std::initializer_list<QString> args)
{
    qsizetype from = 0;
    for (const QString &a : args) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, a);
        from = at + a.size();
    }
    return text;
}

// A name shown in a menu caption: '&' stands for itself, not for an accelerator.
QString menuText(QString name)
{
    return name.replace(QLatin1Char('&'), QLatin1String("&&"));
}

ViewerIcon driveViewerIcon(DriveIcon icon)
{
    switch (icon) {
    case DriveIcon::Floppy: return ViewerIcon::DriveFloppy;
    case DriveIcon::HardDisk: return ViewerIcon::DriveHardDisk;
    case DriveIcon::Network: return ViewerIcon::DriveNetwork;
    case DriveIcon::Cd: return ViewerIcon::DriveCd;
    }
    return ViewerIcon::DriveCd;
}

QFrame *makeSeparator(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

TfrmMain::TfrmMain(ViewerConfig &config, QWidget *parent, FirstPicture *first)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_config(config), m_first(first), m_holdNeighbour(first != nullptr)
{
    traceStart("main window begins");
    setObjectName(QStringLiteral("frmMain"));
    setFocusPolicy(Qt::StrongFocus);
    // Header and picture area cover the window; the picture area paints the black itself.

    pnlRahmen = new QFrame(this);
    pnlRahmen->setObjectName(QStringLiteral("pnlRahmen"));
    pnlRahmen->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlRahmen->setLineWidth(kHeaderBevelWidth);
    pnlRahmen->setAutoFillBackground(true);
    imBild = new PictureArea(this);

    BuildTitleBar();
    BuildToolbar();
    BuildDetailsBar();
    BuildContextMenu();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    tmrUhrzeitDatum = new QTimer(this);
    tmrUhrzeitDatum->setObjectName(QStringLiteral("tmrUhrzeitDatum"));
    tmrUhrzeitDatum->setInterval(10000);
    m_openingDelay = new QTimer(this);
    m_openingDelay->setObjectName(QStringLiteral("openingDelay"));
    m_openingDelay->setSingleShot(true);
    m_openingDelay->setInterval(kOpeningDelayMs);
    connect(m_openingDelay, &QTimer::timeout, this, [this] { HoldPicturePaint(false); });

    // signals
    connect(tbBildserie, &QToolButton::clicked, this, &TfrmMain::tbBildserieClick);
    connect(tbSonstige, &QToolButton::clicked, this, &TfrmMain::tbSonstigeClick);
    connect(tbErstes, &QToolButton::clicked, this, &TfrmMain::tbErstesClick);
    connect(tbVorheriges, &QToolButton::clicked, this, &TfrmMain::tbVorherigesClick);
    connect(tbNaechstes, &QToolButton::clicked, this, &TfrmMain::tbNaechstesClick);
    connect(tbLetztes, &QToolButton::clicked, this, &TfrmMain::tbLetztesClick);
    connect(tbStoppen, &QToolButton::clicked, this, &TfrmMain::tbStoppenClick);
    connect(tbStarten, &QToolButton::clicked, this, &TfrmMain::tbStartenClick);
    connect(tbHomepage, &QToolButton::clicked, this, &TfrmMain::tbHomepageClick);
    connect(tbEMail, &QToolButton::clicked, this, &TfrmMain::tbEMailClick);
    connect(tbDetails, &QToolButton::clicked, this, &TfrmMain::tbDetailsClick);
    connect(tbInfo, &QToolButton::clicked, this, &TfrmMain::tbInfoClick);
    connect(tbBeenden, &QToolButton::clicked, this, &TfrmMain::tbBeendenClick);
    connect(sbKreuz, &QToolButton::clicked, this, &TfrmMain::sbKreuzClick);
    connect(sbProgramminformationen, &QToolButton::clicked, this, &TfrmMain::sbProgramminformationenClick);
    connect(sbUhrzeitDatum, &QToolButton::clicked, this, &TfrmMain::sbUhrzeitDatumClick);
    connect(kmnOeffnenBildserie, &QAction::triggered, this, &TfrmMain::kmnOeffnenBildserieClick);
    connect(kmnOeffnenSonstigeDateien, &QAction::triggered, this, &TfrmMain::kmnOeffnenSonstigeDateienClick);
    connect(kmnErstesBild, &QAction::triggered, this, &TfrmMain::First);
    connect(kmnVorherigesBild, &QAction::triggered, this, &TfrmMain::Previous);
    connect(kmnNaechstesBild, &QAction::triggered, this, &TfrmMain::Next);
    connect(kmnLetztesBild, &QAction::triggered, this, &TfrmMain::Last);
    connect(kmnAutomatischerBildwechselStoppen, &QAction::triggered, this, &TfrmMain::StopSlideshow);
    connect(kmnAutomatischerBildwechselStarten, &QAction::triggered, this,
            &TfrmMain::kmnAutomatischerBildwechselStartenClick);
    connect(kmnHomepage, &QAction::triggered, this, &TfrmMain::kmnHomepageClick);
    connect(kmnEMail, &QAction::triggered, this, &TfrmMain::kmnEMailClick);
    connect(kmnDetailsEinblenden, &QAction::triggered, this, &TfrmMain::kmnDetailsEinblendenClick);
    connect(kmnInformationenAnzeigen, &QAction::triggered, this, &TfrmMain::kmnInformationenAnzeigenClick);
    connect(kmnProgrammBeenden, &QAction::triggered, this, &TfrmMain::Quit);
    connect(pmVerlauf, &QMenu::aboutToShow, this, &TfrmMain::pmVerlaufPopup);
    // The menu held the pointer while it was open, so its button never learnt that the
    // pointer left; without this it stays drawn raised until the pointer passes again.
    for (QToolButton *b : {tbBildserie, tbVerlauf}) {
        connect(b->menu(), &QMenu::aboutToHide, b, [b] {
            QTimer::singleShot(0, b, [b] {
                const bool under = b->isVisible() && b->rect().contains(b->mapFromGlobal(QCursor::pos()));
                if (b->testAttribute(Qt::WA_UnderMouse) != under) {
                    b->setAttribute(Qt::WA_UnderMouse, under);
                    b->update();
                }
            });
        });
    }
    connect(kmnVerlauf, &QMenu::aboutToShow, this, &TfrmMain::kmnVerlaufPopup);
    for (int k = 1; k <= History::kMenuItems; ++k) {
        connect(kmnVerlaufDatei[k - 1], &QAction::triggered, this, [this, k] { pmVerlaufItemClick(k); });
        connect(kmnVerlaufVerlaufDatei[k - 1], &QAction::triggered, this, [this, k] { kmnVerlaufItemClick(k); });
    }
    connect(&m_loader, &PictureLoader::delivered, this, &TfrmMain::PictureDecoded);
    connect(Timer, &QTimer::timeout, this, &TfrmMain::TimerTimer);
    connect(tmrUhrzeitDatum, &QTimer::timeout, this, &TfrmMain::tmrUhrzeitDatumTimer);
    imBild->onDoubleClick = [this] { imBildDblClick(); };
    if (m_holdNeighbour)
        imBild->onFirstPaint = [this] { ReleaseNeighbour(); };

    traceStart("main window controls built");
    // creation order
    lblUhrzeitDatum->hide();
    LoadProgramIcon();
    m_driveIcon = viewerIcon(driveViewerIcon(driveIconFor(driveKindOf(m_config.ViewerFolder))), 16);
    m_config.Title = m_config.Label.isEmpty() ? QStringLiteral("Lumerando") : m_config.Label;
    SetTitle(QString());
    setGeometry(QRect(QPoint(0, 0), screenSize()));
    TitleBarActive();
    m_browser.setSeries(viewerSeries(m_config.Images, m_config.ViewerFolder));
    BuildSeriesMenu();
    m_otherSeries = viewerSeries(m_config.Miscellaneous, m_config.ViewerFolder);
    HideAbsentCommands();
    traceStart("series read");
    m_detailsVisible = false;
    LayoutWindow();
    UpdateCommandStates();

    if (auto *app = qobject_cast<ViewerApplication *>(QCoreApplication::instance()))
        app->setPictureFailureHandler([this] { return ShowTooLargeState(); });

    if (!m_browser.series().isEmpty())
        OpenSeries(0, QString());
    if (!m_firstPending)
        ReleaseFirst();
}

TfrmMain::~TfrmMain()
{
    ReleaseFirst();
    if (auto *app = qobject_cast<ViewerApplication *>(QCoreApplication::instance()))
        app->setPictureFailureHandler({});
}

// ---------------------------------------------------------------- building

void TfrmMain::BuildTitleBar()
{
    pnlTitelleiste = new QWidget(pnlRahmen);
    pnlTitelleiste->setObjectName(QStringLiteral("pnlTitelleiste"));
    pnlTitelleiste->setAutoFillBackground(true);
    lblTitel = new QLabel(pnlTitelleiste);
    lblTitel->setObjectName(QStringLiteral("lblTitel"));
    lblUhrzeitDatum = new QLabel(pnlTitelleiste);
    lblUhrzeitDatum->setObjectName(QStringLiteral("lblUhrzeitDatum"));
    const auto titleButton = [this](const char *name, ViewerIcon icon, const QString &hint) {
        auto *b = new QToolButton(pnlTitelleiste);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(viewerIcon(icon, 12));
        b->setIconSize(QSize(12, 12));
        b->setToolTip(hint);
        return b;
    };
    sbUhrzeitDatum = titleButton("sbUhrzeitDatum", ViewerIcon::Clock, QStringLiteral("Uhrzeit und Datum kurz einblenden"));
    sbProgramminformationen = titleButton("sbProgramminformationen", ViewerIcon::ProgramInfo, QStringLiteral("Programminformationen anzeigen"));
    sbKreuz = titleButton("sbKreuz", ViewerIcon::Cross, QStringLiteral("Programm beenden"));
}

void TfrmMain::BuildToolbar()
{
    tbToolbar = new QWidget(pnlRahmen);
    tbToolbar->setObjectName(QStringLiteral("tbToolbar"));
    const auto button = [this](const char *name, const QString &caption, const QString &hint, ViewerIcon icon) {
        auto *b = new QToolButton(tbToolbar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(viewerIcon(icon, 24));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(kToolButtonWidth, kToolButtonHeight);
        return b;
    };
    tbBildserie = button("tbBildserie", QStringLiteral("Bildserie"), QStringLiteral("Bildserie öffnen"), ViewerIcon::OpenSeries);
    tbSonstige = button("tbSonstige", QStringLiteral("Sonstige"), QStringLiteral("Sonstige Dateien öffnen"), ViewerIcon::OpenOther);
    tbSeparator1 = makeSeparator(tbToolbar, "tbSeparator1");
    tbErstes = button("tbErstes", QStringLiteral("Erstes"), QStringLiteral("Erstes Bild anzeigen"), ViewerIcon::First);
    tbVorheriges = button("tbVorheriges", QStringLiteral("Vorheriges"), QStringLiteral("Vorheriges Bild anzeigen"), ViewerIcon::Previous);
    tbNaechstes = button("tbNaechstes", QStringLiteral("Nächstes"), QStringLiteral("Nächstes Bild anzeigen"), ViewerIcon::Next);
    tbLetztes = button("tbLetztes", QStringLiteral("Letztes"), QStringLiteral("Letztes Bild anzeigen"), ViewerIcon::Last);
    tbSeparator2 = makeSeparator(tbToolbar, "tbSeparator2");
    tbStoppen = button("tbStoppen", QStringLiteral("Stoppen"), QStringLiteral("Automatischen Bildwechsel stoppen"), ViewerIcon::Stop);
    tbStarten = button("tbStarten", QStringLiteral("Starten"), QStringLiteral("Automatischen Bildwechsel starten"), ViewerIcon::Start);
    tbVerlauf = button("tbVerlauf", QStringLiteral("Verlauf"), QStringLiteral("Verlauf anzeigen"), ViewerIcon::History);
    tbSeparator3 = makeSeparator(tbToolbar, "tbSeparator3");
    tbHomepage = button("tbHomepage", QStringLiteral("Homepage"), formatS(QStringLiteral(R"(Homepage von "%s" öffnen)"), {m_config.HomepageName}), ViewerIcon::Homepage);
    tbEMail = button("tbEMail", QStringLiteral("E-Mail"), formatS(QStringLiteral(R"(E-Mail an "%s" erstellen)"), {m_config.EMailName}), ViewerIcon::EMail);
    tbSeparator4 = makeSeparator(tbToolbar, "tbSeparator4");
    tbDetails = button("tbDetails", QStringLiteral("Details"), QStringLiteral("Details einblenden"), ViewerIcon::Details);
    tbDetails->setCheckable(true);
    tbInfo = button("tbInfo", QStringLiteral("Info"), QStringLiteral("Informationen anzeigen"), ViewerIcon::Info);
    tbSeparator5 = makeSeparator(tbToolbar, "tbSeparator5");
    tbBeenden = button("tbBeenden", QStringLiteral("Beenden"), QStringLiteral("Programm beenden"), ViewerIcon::Quit);

    pmBildserien = new QMenu(this);
    pmBildserien->setObjectName(QStringLiteral("pmBildserien"));
    tbBildserie->setMenu(pmBildserien);
    tbBildserie->setPopupMode(QToolButton::MenuButtonPopup);
    tbBildserie->setFixedSize(kToolButtonWidth + kDropDownExtra, kToolButtonHeight);

    pmVerlauf = new QMenu(this);
    pmVerlauf->setObjectName(QStringLiteral("pmVerlauf"));
    for (int k = 1; k <= History::kMenuItems; ++k) {
        QAction *a = pmVerlauf->addAction(QString());
        a->setObjectName(QStringLiteral("kmnVerlaufDatei%1").arg(k));
        a->setVisible(false);
        kmnVerlaufDatei.append(a);
    }
    tbVerlauf->setMenu(pmVerlauf);
    tbVerlauf->setPopupMode(QToolButton::MenuButtonPopup);
    tbVerlauf->setFixedSize(kToolButtonWidth + kDropDownExtra, kToolButtonHeight);
    // The history button has nothing to do but open its list.
    connect(tbVerlauf, &QToolButton::clicked, tbVerlauf, &QToolButton::showMenu);
}

void TfrmMain::BuildDetailsBar()
{
    bvlTrenner = new QFrame(pnlRahmen);
    bvlTrenner->setObjectName(QStringLiteral("bvlTrenner"));
    bvlTrenner->setFrameShape(QFrame::HLine);
    bvlTrenner->setFrameShadow(QFrame::Sunken);
    pnlDetails = new QWidget(pnlRahmen);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    const auto field = [this](QWidget *parent, const char *name) {
        auto *l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    imStatus = field(pnlDetails, "imStatus");
    imStatus->setAlignment(Qt::AlignCenter);
    imStatus->setToolTip(QStringLiteral("Status"));
    lblStatus = field(pnlDetails, "lblStatus");
    lblDateiname = field(pnlDetails, "lblDateiname");
    pnlGroesse = new QFrame(pnlDetails);
    pnlGroesse->setObjectName(QStringLiteral("pnlGroesse"));
    static_cast<QFrame *>(pnlGroesse)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblGroesse = new QLabel(pnlGroesse);
    lblGroesse->setObjectName(QStringLiteral("lblGroesse"));
    lblGroesse->setTextFormat(Qt::PlainText);
    imMonitor = new QLabel(pnlGroesse);
    imMonitor->setObjectName(QStringLiteral("imMonitor"));
    imMonitor->setPixmap(viewerIcon(ViewerIcon::Monitor, 16).pixmap(16, 16));
    imMonitor->setFixedSize(16, 16);
    imMonitor->setToolTip(QStringLiteral("An Bildschirmgröße angepasst"));
    imMonitor->hide();
    lblPosition = field(pnlDetails, "lblPosition");
    bvlTrenner->hide();
    pnlDetails->hide();
}

void TfrmMain::BuildContextMenu()
{
    pmKontextmenue = new QMenu(this);
    pmKontextmenue->setObjectName(QStringLiteral("pmKontextmenue"));
    const auto entry = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);  // the keys work window-wide, not only while the menu is open
        }
        return a;
    };
    const auto submenu = [this](const char *name, const QString &caption) {
        QMenu *m = pmKontextmenue->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    kmnOeffnen = submenu("kmnOeffnen", QStringLiteral("Öffnen"));
    kmnOeffnenBildserie = entry(kmnOeffnen, "kmnOeffnenBildserie", QStringLiteral("Bildserie..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    kmnOeffnenSonstigeDateien = entry(kmnOeffnen, "kmnOeffnenSonstigeDateien", QStringLiteral("Sonstige Dateien..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    kmnOeffnen->setDefaultAction(kmnOeffnenBildserie);
    kmnAnzeigen = submenu("kmnAnzeigen", QStringLiteral("Anzeigen"));
    kmnErstesBild = entry(kmnAnzeigen, "kmnErstesBild", QStringLiteral("Erstes Bild"), QKeySequence(Qt::Key_F5));
    kmnVorherigesBild = entry(kmnAnzeigen, "kmnVorherigesBild", QStringLiteral("Vorheriges Bild"), QKeySequence(Qt::Key_F6));
    kmnNaechstesBild = entry(kmnAnzeigen, "kmnNaechstesBild", QStringLiteral("Nächstes Bild"), QKeySequence(Qt::Key_F7));
    kmnLetztesBild = entry(kmnAnzeigen, "kmnLetztesBild", QStringLiteral("Letztes Bild"), QKeySequence(Qt::Key_F8));
    kmnAutomatischerBildwechsel = submenu("kmnAutomatischerBildwechsel", QStringLiteral("Automatischer Bildwechsel"));
    kmnAutomatischerBildwechselStoppen = entry(kmnAutomatischerBildwechsel, "kmnAutomatischerBildwechselStoppen", QStringLiteral("Stoppen"), {});
    kmnAutomatischerBildwechselStarten = entry(kmnAutomatischerBildwechsel, "kmnAutomatischerBildwechselStarten", QStringLiteral("Starten..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    kmnVerlauf = submenu("kmnVerlauf", QStringLiteral("Verlauf"));
    for (int k = 1; k <= History::kMenuItems; ++k) {
        QAction *a = kmnVerlauf->addAction(QString());
        a->setObjectName(QStringLiteral("kmnVerlaufVerlaufDatei%1").arg(k));
        a->setVisible(false);
        kmnVerlaufVerlaufDatei.append(a);
    }
    pmKontextmenue->addSeparator();
    kmnHomepage = entry(pmKontextmenue, "kmnHomepage", formatS(QStringLiteral(R"(Homepage von "%s" öffnen)"), {menuText(m_config.HomepageName)}), QKeySequence(Qt::Key_F9));
    kmnEMail = entry(pmKontextmenue, "kmnEMail", formatS(QStringLiteral(R"(E-Mail an "%s" erstellen)"), {menuText(m_config.EMailName)}), QKeySequence(Qt::Key_F10));
    pmKontextmenue->addSeparator();
    kmnDetailsEinblenden = entry(pmKontextmenue, "kmnDetailsEinblenden", QStringLiteral("Details einblenden"), QKeySequence(Qt::Key_F11));
    kmnDetailsEinblenden->setCheckable(true);
    kmnInformationenAnzeigen = entry(pmKontextmenue, "kmnInformationenAnzeigen", QStringLiteral("Informationen anzeigen"), QKeySequence(Qt::Key_F12));
    pmKontextmenue->addSeparator();
    kmnProgrammBeenden = entry(pmKontextmenue, "kmnProgrammBeenden", QStringLiteral("Programm beenden"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    pmKontextmenue->addSeparator();
    kmnKontextmenueSchliessen = entry(pmKontextmenue, "kmnKontextmenueSchliessen", QStringLiteral("Kontextmenü schließen"), {});
}

void TfrmMain::BuildSeriesMenu()
{
    const QIcon image14 = viewerIcon(ViewerIcon::SeriesPicture, 16);
    const SeriesList &series = m_browser.series();
    for (int i = 0; i < series.size(); ++i) {
        QAction *a = pmBildserien->addAction(image14, menuText(series.at(i).name));
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { pmBildserienItemClick(i); });
    }
}

void TfrmMain::HideAbsentCommands()
{
    const bool others = !m_otherSeries.isEmpty();
    tbSonstige->setVisible(others);
    kmnOeffnenSonstigeDateien->setVisible(others);
    tbHomepage->setVisible(m_config.HomepageShow);
    kmnHomepage->setVisible(m_config.HomepageShow);
    tbEMail->setVisible(m_config.EMailShow);
    kmnEMail->setVisible(m_config.EMailShow);
    tbSeparator4->setVisible(m_config.HomepageShow || m_config.EMailShow);
    tbInfo->setVisible(m_config.InformationShow);
    kmnInformationenAnzeigen->setVisible(m_config.InformationShow);
    // setVisible on a child of a hidden window only records the wish; the layout asks isHidden().
    LayoutToolbar();
}

void TfrmMain::LoadProgramIcon()
{
    const QIcon icon = programIcon(m_config, QApplication::windowIcon());
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
}

// ---------------------------------------------------------------- layout

int TfrmMain::headerHeight() const
{
    return lum::headerHeight(m_detailsVisible);
}

int TfrmMain::headerHeightFor(bool detailsVisible)
{
    return lum::headerHeight(detailsVisible);
}

QSize TfrmMain::startPictureArea(QSize screen, double devicePixelRatio)
{
    // The details bar is hidden at creation.
    const int top = lum::headerHeight(false);
    return deviceArea(QSize(screen.width(), std::max(0, screen.height() - top)), devicePixelRatio);
}

QRect TfrmMain::pictureAreaRect() const
{
    return currentLayout().picture;
}

HeaderLayout TfrmMain::currentLayout() const
{
    HeaderLayoutInput in;
    in.window = size();
    in.detailsVisible = m_detailsVisible;
    in.factor = m_config.ScreenFactor;
    in.clockWidth = lblUhrzeitDatum->width();
    // The widest texts the two fields ever show, at the largest picture accepted; a frame of
    // a few pixels around each.
    const QFontMetrics fm(lblGroesse->font());
    const int frame = 2 * static_cast<const QFrame *>(pnlGroesse)->frameWidth() + 2;
    in.sizeFieldMinimum = 3 + fm.horizontalAdvance(QStringLiteral("Originalgröße: 99999 x 99999 Pixel"))
                          + scaledGap(m_config, 3) + imMonitor->width() + 2 + frame;
    in.positionFieldMinimum = QFontMetrics(lblPosition->font()).horizontalAdvance(QStringLiteral("Position: 99999 von 99999"))
                              + 2 * lblPosition->frameWidth() + 6;
    int status = 0;
    for (const QString &text : {QStringLiteral("Automatischer Bildwechsel..."), QStringLiteral("Fehler beim Öffnen der Datei!"),
                                QStringLiteral("Bild zu groß oder zu komplex!"), QStringLiteral("Keine Dateien gefunden!"),
                                QStringLiteral("Datei wird geöffnet...")})
        status = std::max(status, QFontMetrics(lblStatus->font()).horizontalAdvance(text));
    in.statusFieldMinimum = status + 2 * lblStatus->frameWidth() + 6;
    return headerLayout(in);
}

void TfrmMain::LayoutWindow()
{
    lblUhrzeitDatum->adjustSize();
    const HeaderLayout l = currentLayout();
    pnlRahmen->setGeometry(l.frame);
    pnlTitelleiste->setGeometry(l.titleBar);
    tbToolbar->setGeometry(l.toolbar);
    bvlTrenner->setGeometry(l.separatorLine);
    pnlDetails->setGeometry(l.details);
    bvlTrenner->setVisible(m_detailsVisible);
    pnlDetails->setVisible(m_detailsVisible);
    imBild->setGeometry(l.picture);
    PlaceTitleBar(l);
    LayoutToolbar();
    imStatus->setGeometry(l.statusIcon);
    lblStatus->setGeometry(l.status);
    lblDateiname->setGeometry(l.fileName);
    SetFileNameText(m_fileNameText);
    pnlGroesse->setGeometry(l.size);
    lblPosition->setGeometry(l.position);
    PlaceFitIndicator();
}

void TfrmMain::LayoutTitleBar()
{
    lblUhrzeitDatum->adjustSize();
    PlaceTitleBar(currentLayout());
}

void TfrmMain::PlaceTitleBar(const HeaderLayout &l)
{
    sbKreuz->setGeometry(l.close);
    sbProgramminformationen->setGeometry(l.programInfo);
    sbUhrzeitDatum->setGeometry(l.clock);
    lblUhrzeitDatum->setGeometry(l.clockText);
    lblTitel->setGeometry(l.title);
}

void TfrmMain::LayoutToolbar()
{
    const auto place = [](const QList<QWidget *> &row, int y) {
        QList<ToolbarItem> items;
        for (QWidget *c : row)
            items.append({c->width(), qobject_cast<QFrame *>(c) && !qobject_cast<QToolButton *>(c), c->isHidden()});
        const QList<QRect> rects = toolbarRow(items, y);
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (items.at(i).hidden)
                continue;
            if (items.at(i).separator)
                row.at(i)->setGeometry(rects.at(i));
            else
                row.at(i)->move(rects.at(i).topLeft());
        }
    };
    place({tbBildserie, tbSonstige, tbSeparator1, tbErstes, tbVorheriges, tbNaechstes, tbLetztes, tbSeparator2,
           tbStoppen, tbStarten},
          0);
    place({tbVerlauf, tbSeparator3, tbHomepage, tbEMail, tbSeparator4, tbDetails, tbInfo, tbSeparator5, tbBeenden},
          kToolButtonHeight);
}

void TfrmMain::PlaceFitIndicator()
{
    lblGroesse->adjustSize();
    const int h = pnlGroesse->height();
    lblGroesse->setGeometry(3, 0, lblGroesse->width(), h);
    imMonitor->move(fitIndicatorLeft(lblGroesse->x(), lblGroesse->width(), m_config.ScreenFactor),
                    (h - imMonitor->height()) / 2);
}

void TfrmMain::resizeEvent(QResizeEvent *)
{
    FormResize();
}

void TfrmMain::FormResize()
{
    LayoutWindow();
    Fit();
}

// ---------------------------------------------------------------- operations

void TfrmMain::SetTitle(const QString &seriesName)
{
    const QString text = seriesName.isEmpty() ? m_config.Title : m_config.Title + QStringLiteral(" - ") + seriesName;
    setWindowTitle(text);
    lblTitel->setText(QLatin1Char(' ') + text);
}

void TfrmMain::TitleBarActive()
{
    paintTitleBar(pnlTitelleiste, {lblTitel, lblUhrzeitDatum}, true, m_config.TitleBarActive, m_config.TitleBarInactive);
    LayoutTitleBar();
    // Back from a modal window: the main window takes the keyboard again, also where no
    // window manager hands the focus back, so that its shortcuts keep working.
    if (isVisible())
        activateWindow();
}

void TfrmMain::TitleBarInactive()
{
    paintTitleBar(pnlTitelleiste, {lblTitel, lblUhrzeitDatum}, false, m_config.TitleBarActive, m_config.TitleBarInactive);
    LayoutTitleBar();
}

void TfrmMain::ShowModal(const std::function<void()> &show)
{
    TitleBarInactive();
    const auto active = qScopeGuard([this] { TitleBarActive(); });
    show();
}

void TfrmMain::OpenSeries(int seriesIndex, const QString &fileName)
{
    if (!m_browser.hasSeries(seriesIndex))
        return;
    const SeriesEntry s = m_browser.series().at(seriesIndex);
    SetTitle(s.name);
    std::optional<QStringList> early;
    if (m_first)
        early = m_first->takeFileList(s.folder, s.mask, QLocale::system());
    const int index = m_browser.open(seriesIndex, early ? std::move(*early) : buildFileList(s.folder, s.mask), fileName);
    traceStart("file list built");
    if (index < 0)
        ShowNoFilesState();
    else
        ShowPicture(index);
    UpdateCommandStates();
}

void TfrmMain::ShowPicture(int index)
{
    if (index < 0 || index >= m_browser.count())
        return;
    // Before the window is shown there is nothing to show the cursor on (loading the cursor
    // theme for it would only delay the start).
    if (isVisible())
        setBusyCursor(BusyKind::Hourglass);
    try {
        const QString path = m_browser.files().at(index);
        const QString name = QFileInfo(path).fileName();
        m_history.record(name, m_browser.current().name, index, m_browser.currentSeries());
        m_browser.setIndex(index);
        m_errorShown = false;

        m_picture = PictureResult();
        m_picturePath = path;
        m_refitting = false;

        const QSize area = deviceArea(pictureAreaRect().size(), imBild->devicePixelRatioF());
        m_pictureArea = area;
        const bool settled = !m_loading;
        m_loading = true;
        std::optional<PictureResult> ready;
        if (m_first) {
            const FirstPicture::Claim claim = m_first->claimPicture(path, area, [this] {
                QMetaObject::invokeMethod(this, &TfrmMain::FirstPictureReady, Qt::QueuedConnection);
            });
            m_firstPending = claim.state == FirstPicture::Claim::Pending;
            if (claim.state == FirstPicture::Claim::Ready)
                ready = claim.picture;
            else if (!m_firstPending)
                ReleaseFirst();
        }
        if (!ready && !m_firstPending)
            ready = m_loader.request(path, area);
        else
            m_loader.cancelRequest();
        if (ready) {
            PictureDecoded(path, area, *ready);
        } else {
            // Until it arrives the window keeps taking keys; a key that moves on asks for
            // another picture, and this one is dropped. What is on screen stays a moment: the
            // opening state reaches the screen only when the decode really takes a while.
            if (settled && isVisible())
                HoldPicturePaint(true);
            ShowOpeningState();
        }
    } catch (const std::bad_alloc &) {
        m_loading = false;
        ShowErrorState(QStringLiteral("Bild zu groß oder zu komplex!"));
    } catch (const std::exception &) {
        m_loading = false;
        ShowErrorState(QStringLiteral("Fehler beim Öffnen der Datei!"));
    }
}

void TfrmMain::FirstPictureReady()
{
    if (!m_firstPending || !m_first)
        return;
    m_firstPending = false;
    const FirstPicture::Claim claim = m_first->claimPicture(m_picturePath, m_pictureArea);
    ReleaseFirst();
    if (claim.picture) {
        PictureDecoded(m_picturePath, m_pictureArea, *claim.picture);
    } else if (const std::optional<PictureResult> ready = m_loader.request(m_picturePath, m_pictureArea)) {
        PictureDecoded(m_picturePath, m_pictureArea, *ready);
    }
}

void TfrmMain::ReleaseFirst()
{
    m_firstPending = false;
    if (m_first) {
        m_first->release();
        m_first = nullptr;
    }
}

void TfrmMain::PictureDecoded(const QString &path, QSize area, const PictureResult &picture)
{
    if (path != m_picturePath)
        return;
    if (m_refitting) {
        // The picture on screen, decoded again for an area that grew meanwhile.
        m_refitting = false;
        if (picture.ok() && !m_loading) {
            m_picture = picture;
            m_pictureArea = area;
            m_loader.keep(path, area, picture);
            Fit();
        }
        PrepareNeighbour();
        return;
    }
    if (!m_loading)
        return;
    m_loading = false;
    try {
        traceStart("picture decoded");
        // Texts and picture reach the screen in the same paint.
        ShowOpeningTexts();
        if (!picture.ok()) {
            ShowErrorState(picture.error == PictureError::TooLarge ? QStringLiteral("Bild zu groß oder zu komplex!")
                                                                   : QStringLiteral("Fehler beim Öffnen der Datei!"));
            PrepareNeighbour();
            return;
        }
        if (m_slideshowRunning) {
            SetStatus(viewerIcon(ViewerIcon::StatusSlideshow, 16), QStringLiteral("Automatischer Bildwechsel..."));
            imStatus->setProperty("statusIcon", QStringLiteral("slideshow"));
        } else {
            SetStatus(viewerIcon(ViewerIcon::StatusDetails, 16), QStringLiteral("Bereit"));
            imStatus->setProperty("statusIcon", QStringLiteral("details"));
        }
        lblGroesse->setText(formatS(QStringLiteral("Originalgröße: %s x %s Pixel"),
                                    {QString::number(picture.originalSize.width()),
                                     QString::number(picture.originalSize.height())}));
        m_picture = picture;
        m_pictureArea = area;
        m_loader.keep(path, area, picture);
        Fit();
        HoldPicturePaint(false);
        PrepareNeighbour();
    } catch (const std::bad_alloc &) {
        ShowErrorState(QStringLiteral("Bild zu groß oder zu komplex!"));
    } catch (const std::exception &) {
        ShowErrorState(QStringLiteral("Fehler beim Öffnen der Datei!"));
    }
}

void TfrmMain::ReleaseNeighbour()
{
    m_holdNeighbour = false;
    PrepareNeighbour();
}

void TfrmMain::PrepareNeighbour()
{
    if (m_holdNeighbour || m_loading || m_refitting)
        return;
    const int next = m_browser.neighbour(m_slideshowRunning && m_slideshow.endless);
    if (next < 0)
        return;
    m_loader.prepare(m_browser.files().at(next), deviceArea(pictureAreaRect().size(), imBild->devicePixelRatioF()));
}

void TfrmMain::Fit()
{
    if (!m_picture.ok()) {
        imMonitor->hide();
        return;
    }
    const double dpr = imBild->devicePixelRatioF();
    const PictureFit fit = fitPicture(m_picture.originalSize, imBild->size(), dpr);
    if (fit.devicePixels.isEmpty())
        return;
    QImage img = m_picture.image;
    if (img.width() < fit.devicePixels.width() || img.height() < fit.devicePixels.height()) {
        // The area grew since the picture was decoded: it is decoded again for the new area
        // rather than enlarged, and shown enlarged until then.
        const QSize area = deviceArea(imBild->size(), dpr);
        if (!m_refitting || area != m_pictureArea) {
            m_refitting = true;
            m_pictureArea = area;
            if (const std::optional<PictureResult> ready = m_loader.request(m_picturePath, area)) {
                if (ready->ok() && ready->image.width() >= fit.devicePixels.width()
                    && ready->image.height() >= fit.devicePixels.height()) {
                    m_refitting = false;
                    m_picture = *ready;
                    img = ready->image;
                }
            }
        }
    }
    if (img.size() != fit.devicePixels)
        img = img.scaled(fit.devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    img.setDevicePixelRatio(dpr);
    imBild->showImage(img, fit.target);
    imMonitor->setVisible(fit.scaled);
    PlaceFitIndicator();
}

void TfrmMain::SetFileNameText(const QString &text)
{
    // A name longer than its field loses its middle, so that its start and its extension
    // stay in sight; the whole name is the field's hint.
    m_fileNameText = text;
    const int room = lblDateiname->contentsRect().width() - 2 * lblDateiname->margin() - 4;
    const QString shown = lblDateiname->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(0, room));
    lblDateiname->setText(shown);
    lblDateiname->setToolTip(shown == text ? QString() : text);
}

void TfrmMain::SetStatus(const QIcon &icon, const QString &text)
{
    imStatus->setPixmap(icon.pixmap(16, 16));
    lblStatus->setText(text);
}

void TfrmMain::ShowOpeningTexts()
{
    SetStatus(m_driveIcon, QStringLiteral("Datei wird geöffnet..."));
    imStatus->setProperty("statusIcon", QStringLiteral("drive"));
    SetFileNameText(QStringLiteral("Dateiname: ") + shellDisplayName(QFileInfo(m_picturePath).fileName()));
    lblPosition->setText(QStringLiteral("Position: ") + QString::number(m_browser.index() + 1) + QStringLiteral(" von ")
                         + QString::number(m_browser.count()));
}

void TfrmMain::ShowOpeningState()
{
    ShowOpeningTexts();
    imBild->clear();
}

void TfrmMain::HoldPicturePaint(bool hold)
{
    if (hold == m_paintHeld) {
        if (!hold)
            m_openingDelay->stop();
        return;
    }
    m_paintHeld = hold;
    // Held, the picture area and the details bar keep what they showed; let go, they show
    // what they hold now, the opening state or the next picture, in one paint.
    imBild->setUpdatesEnabled(!hold);
    pnlDetails->setUpdatesEnabled(!hold);
    if (hold)
        m_openingDelay->start();
    else
        m_openingDelay->stop();
}

void TfrmMain::ShowErrorState(const QString &text)
{
    HoldPicturePaint(false);
    m_loader.cancelRequest();
    m_loading = m_refitting = false;
    m_picture = PictureResult();
    m_errorShown = true;
    imBild->showSymbol();
    SetStatus(viewerIcon(ViewerIcon::StatusError, 16), text);
    imStatus->setProperty("statusIcon", QStringLiteral("error"));
    imMonitor->hide();
    lblGroesse->setText(QStringLiteral("Originalgröße unbekannt"));
    PlaceFitIndicator();
    SetDetailsVisible(true);
}

bool TfrmMain::ShowTooLargeState()
{
    // Only failures of the main window itself; a dialog's failure is not a picture's.
    if (QApplication::activeModalWidget())
        return false;
    ShowErrorState(QStringLiteral("Bild zu groß oder zu komplex!"));
    return true;
}

void TfrmMain::ShowNoFilesState()
{
    HoldPicturePaint(false);
    m_loader.cancelRequest();
    m_loading = m_refitting = false;
    if (m_first)
        ReleaseFirst();
    m_picture = PictureResult();
    m_picturePath.clear();
    imBild->clear();
    SetStatus(viewerIcon(ViewerIcon::StatusError, 16), QStringLiteral("Keine Dateien gefunden!"));
    imStatus->setProperty("statusIcon", QStringLiteral("error"));
    SetFileNameText(QString());
    lblGroesse->clear();
    lblPosition->clear();
    imMonitor->hide();
    SetDetailsVisible(true);
}

void TfrmMain::SetDetailsVisible(bool visible)
{
    const bool changed = visible != m_detailsVisible;
    m_detailsVisible = visible;
    tbDetails->setChecked(visible);
    kmnDetailsEinblenden->setChecked(visible);
    if (changed) {
        LayoutWindow();
        Fit();
    }
}

void TfrmMain::Go(SeriesBrowser::Step step)
{
    const int index = m_browser.step(step);
    if (index < 0)
        return;
    ShowPicture(index);
    UpdateCommandStates();
}

void TfrmMain::First()
{
    Go(SeriesBrowser::Step::First);
}

void TfrmMain::Previous()
{
    Go(SeriesBrowser::Step::Previous);
}

void TfrmMain::Next()
{
    Go(SeriesBrowser::Step::Next);
}

void TfrmMain::Last()
{
    Go(SeriesBrowser::Step::Last);
}

CommandStates TfrmMain::commandStates() const
{
    CommandInput in;
    in.pictureSeriesCount = int(m_browser.series().size());
    in.fileCount = m_browser.count();
    in.pictureIndex = m_browser.index();
    in.historyCount = m_history.count();
    in.slideshowRunning = m_slideshowRunning;
    in.detailsVisible = m_detailsVisible;
    return lum::commandStates(in);
}

void TfrmMain::UpdateCommandStates()
{
    const CommandStates s = commandStates();
    tbBildserie->setEnabled(s.openSeries);
    kmnOeffnenBildserie->setEnabled(s.openSeries);
    tbSonstige->setEnabled(s.openOther);
    kmnOeffnenSonstigeDateien->setEnabled(s.openOther);
    tbErstes->setEnabled(s.first);
    kmnErstesBild->setEnabled(s.first);
    tbVorheriges->setEnabled(s.previous);
    kmnVorherigesBild->setEnabled(s.previous);
    tbNaechstes->setEnabled(s.next);
    kmnNaechstesBild->setEnabled(s.next);
    tbLetztes->setEnabled(s.last);
    kmnLetztesBild->setEnabled(s.last);
    tbStoppen->setEnabled(s.stop);
    kmnAutomatischerBildwechselStoppen->setEnabled(s.stop);
    tbStarten->setEnabled(s.start);
    kmnAutomatischerBildwechselStarten->setEnabled(s.start);
    tbVerlauf->setEnabled(s.history);
    kmnVerlauf->menuAction()->setEnabled(s.history);
    for (QAction *a : std::as_const(kmnVerlaufDatei))
        a->setEnabled(s.history);
    for (QAction *a : std::as_const(kmnVerlaufVerlaufDatei))
        a->setEnabled(s.history);
    tbDetails->setEnabled(s.details);
    kmnDetailsEinblenden->setEnabled(s.details);
    tbDetails->setChecked(s.detailsChecked);
    kmnDetailsEinblenden->setChecked(s.detailsChecked);
}

QImage TfrmMain::shownImage() const
{
    return imBild->image();
}

QRect TfrmMain::shownTarget() const
{
    return imBild->target();
}

// ---------------------------------------------------------------- slideshow

void TfrmMain::StartSlideshow(slideshow::StartTrigger trigger)
{
    if (m_slideshowRunning || m_browser.count() < 2)
        return;
    const slideshow::StartPlan plan = slideshow::requestStart(
        m_slideshow, trigger, m_browser.index(), m_browser.count(), [this](SlideshowSettings &chosen) {
            bool ok = false;
            ShowModal([&] { ok = showStartDialog(this, chosen); });
            return ok;
        });
    if (plan.cancelled)
        return;
    if (plan.goToFirst)
        First();
    if (plan.run) {
        Timer->start(plan.intervalMs);
        m_slideshowRunning = true;
        SetStatus(viewerIcon(ViewerIcon::StatusSlideshow, 16), QStringLiteral("Automatischer Bildwechsel..."));
        imStatus->setProperty("statusIcon", QStringLiteral("slideshow"));
        PrepareNeighbour();
    } else if (plan.beep) {
        QApplication::beep();
    }
    UpdateCommandStates();
}

void TfrmMain::StopSlideshow()
{
    if (!m_slideshowRunning)
        return;
    Timer->stop();
    m_slideshowRunning = false;
    // A picture that failed keeps its error text: "Bereit" would report it as shown; one
    // that is still on its way keeps "Datei wird geöffnet...".
    if (!m_errorShown && !m_loading) {
        SetStatus(viewerIcon(ViewerIcon::StatusDetails, 16), QStringLiteral("Bereit"));
        imStatus->setProperty("statusIcon", QStringLiteral("details"));
    }
    UpdateCommandStates();
}

void TfrmMain::TimerTimer()
{
    if (!m_slideshowRunning)
        return;
    const slideshow::TickPlan t = slideshow::planTick(m_slideshow.endless, m_browser.index(), m_browser.count());
    if (t.showIndex >= 0) {
        m_browser.moveForward();
        ShowPicture(t.showIndex);
    }
    if (t.stop)
        StopSlideshow();
    else
        UpdateCommandStates();
}

// ---------------------------------------------------------------- handlers

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMain::FormShow()
{
    TitleBarActive();
    raise();
    activateWindow();
    setFocus();
}

void TfrmMain::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
}

void TfrmMain::FormKeyDown(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_slideshowRunning)
            StopSlideshow();
        else
            Quit();
        break;
    case Qt::Key_Home:
    case Qt::Key_Up:
        if (commandStates().first)
            First();
        break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        if (commandStates().previous)
            Previous();
        break;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        if (commandStates().next)
            Next();
        break;
    case Qt::Key_End:
    case Qt::Key_Down:
        if (commandStates().last)
            Last();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void TfrmMain::wheelEvent(QWheelEvent *event)
{
    FormMouseWheel(event);
}

void TfrmMain::FormMouseWheel(QWheelEvent *event)
{
    // One step per notch; fine-grained wheels and touch pads add up to a notch first.
    m_wheelAccumulator += event->angleDelta().y();
    while (m_wheelAccumulator >= 120) {
        m_wheelAccumulator -= 120;
        if (commandStates().previous)
            Previous();
    }
    while (m_wheelAccumulator <= -120) {
        m_wheelAccumulator += 120;
        if (commandStates().next)
            Next();
    }
    event->accept();
}

void TfrmMain::contextMenuEvent(QContextMenuEvent *event)
{
    pmKontextmenue->popup(event->globalPos());
}

void TfrmMain::PlayStartSound()
{
    playStartSound(m_config);
}

void TfrmMain::tbBildserieClick()
{
    PlayStartSound();
    OpenPictureSeriesDialog();
}

void TfrmMain::kmnOeffnenBildserieClick()
{
    OpenPictureSeriesDialog();
}

void TfrmMain::imBildDblClick()
{
    OpenPictureSeriesDialog();
}

void TfrmMain::tbSonstigeClick()
{
    PlayStartSound();
    OpenOtherFilesDialog();
}

void TfrmMain::kmnOeffnenSonstigeDateienClick()
{
    OpenOtherFilesDialog();
}

QRect TfrmMain::dialogGeometry() const
{
    const QSize screen = screenSize();
    const int header = headerHeight();
    return QRect(10, header + 10, screen.width() - 20, screen.height() - header - 20);
}

void TfrmMain::OpenPictureSeriesDialog()
{
    if (m_browser.series().isEmpty() || m_slideshowRunning)
        return;
    PictureChoice choice;
    ShowModal([&] {
        choice = showOpenPictureSeries(this, m_browser.series(), m_browser.currentSeries(), dialogGeometry(), m_openState);
    });
    if (choice.accepted)
        OpenSeries(choice.series, choice.fileName);
}

void TfrmMain::OpenOtherFilesDialog()
{
    if (m_otherSeries.isEmpty() || m_slideshowRunning)
        return;
    ShowModal([&] { showOpenOtherFiles(this, m_otherSeries, dialogGeometry(), m_openState); });
}

void TfrmMain::tbErstesClick()
{
    PlayStartSound();
    First();
}

void TfrmMain::tbVorherigesClick()
{
    PlayStartSound();
    Previous();
}

void TfrmMain::tbNaechstesClick()
{
    PlayStartSound();
    Next();
}

void TfrmMain::tbLetztesClick()
{
    PlayStartSound();
    Last();
}

void TfrmMain::tbStoppenClick()
{
    StopSlideshow();
}

void TfrmMain::tbStartenClick()
{
    PlayStartSound();
    StartSlideshow(slideshow::StartTrigger::Toolbar);
}

void TfrmMain::kmnAutomatischerBildwechselStartenClick()
{
    StartSlideshow(slideshow::StartTrigger::ContextEntry);
}

void TfrmMain::tbHomepageClick()
{
    PlayStartSound();
    OpenHomepage();
}

void TfrmMain::kmnHomepageClick()
{
    OpenHomepage();
}

void TfrmMain::OpenHomepage()
{
    if (!m_config.HomepageShow)
        return;
    setBusyCursor(BusyKind::ArrowHourglass);
    // Web addresses only: anything else on a disc (a local file, a script, a share, a
    // custom scheme) is reported as the shell reports a target it cannot find.
    if (const std::optional<QString> target = homepageTarget(m_config.HomepageAddress))
        shellOpenOrReport(*target);
    else
        shellLaunchMessage(2);
}

void TfrmMain::tbEMailClick()
{
    PlayStartSound();
    OpenEMail();
}

void TfrmMain::kmnEMailClick()
{
    OpenEMail();
}

void TfrmMain::OpenEMail()
{
    if (!m_config.EMailShow)
        return;
    setBusyCursor(BusyKind::ArrowHourglass);
    shellOpenOrReport(mailtoTarget(m_config.EMailAddress, m_config.EMailSubject));
}

void TfrmMain::tbDetailsClick()
{
    PlayStartSound();
    SetDetailsVisible(!m_detailsVisible);
}

void TfrmMain::kmnDetailsEinblendenClick()
{
    SetDetailsVisible(!m_detailsVisible);
}

void TfrmMain::tbInfoClick()
{
    PlayStartSound();
    ShowInformation();
}

void TfrmMain::kmnInformationenAnzeigenClick()
{
    ShowInformation();
}

void TfrmMain::ShowInformation()
{
    if (!m_config.InformationShow)
        return;
    // Asked for before the start windows were made (they follow the first picture).
    if (!userInformationExists())
        createStartWindows(this, m_config);
    ShowModal([this] { showUserInformation(this); });
}

void TfrmMain::tbBeendenClick()
{
    Quit();
}

void TfrmMain::sbKreuzClick()
{
    PlayStartSound();
    Quit();
}

void TfrmMain::Quit()
{
    close();
    QCoreApplication::quit();
}

void TfrmMain::sbProgramminformationenClick()
{
    PlayStartSound();
    ShowModal([this] { showProgramInformation(this); });
}

void TfrmMain::sbUhrzeitDatumClick()
{
    PlayStartSound();
    lblUhrzeitDatum->setText(clockText(QDateTime::currentDateTime()));
    lblUhrzeitDatum->show();
    LayoutTitleBar();
    // A second click only refreshes the text; the ten seconds keep running.
    if (!tmrUhrzeitDatum->isActive())
        tmrUhrzeitDatum->start();
}

void TfrmMain::tmrUhrzeitDatumTimer()
{
    tmrUhrzeitDatum->stop();
    lblUhrzeitDatum->hide();
    lblUhrzeitDatum->clear();
}

void TfrmMain::pmBildserienItemClick(int seriesIndex)
{
    PlayStartSound();
    OpenSeries(seriesIndex, QString());
}

void TfrmMain::RefreshHistoryMenu(const QList<QAction *> &items)
{
    for (int k = 1; k <= items.size(); ++k) {
        QAction *a = items.at(k - 1);
        a->setVisible(m_history.menuItemVisible(k));
        a->setText(menuText(shellDisplayName(m_history.menuCaption(k, m_browser.currentSeries()))));
    }
}

void TfrmMain::pmVerlaufPopup()
{
    RefreshHistoryMenu(kmnVerlaufDatei);
}

void TfrmMain::kmnVerlaufPopup()
{
    RefreshHistoryMenu(kmnVerlaufVerlaufDatei);
}

void TfrmMain::pmVerlaufItemClick(int k)
{
    PlayStartSound();
    kmnVerlaufItemClick(k);
}

void TfrmMain::kmnVerlaufItemClick(int k)
{
    if (!m_history.menuItemVisible(k) || m_slideshowRunning)
        return;
    const History::Entry e = m_history.entry(k);  // a copy: opening records into the history
    OpenSeries(e.seriesIndex, e.fileName);
}

} // namespace lum
