/*
 * Runs the creator's wizard window: five tabbed pages between a heading and a row of buttons. The
 * constructor builds the widgets, writes their texts and then connects them. A step by button or
 * tab goes through GoToPage, where m_flow works with LeavePage, and on success UpdatePage renews
 * heading, focus and buttons. Leaving the project page settles the project: ProjektLeaveCheck
 * writes Globals, fills the pages from the project's settings and locks the choice.
 * CollectSettings and ApplySettings carry the settings between the widgets and a ProjectSettings
 * value. Closing goes through closeEvent, which asks about unsaved changes.
 */
#include "creator/lmcMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/projectfile.h"
#include "common/strings.h"
#include "creator/accelerators.h"
#include "creator/creatorimages.h"
#include "creator/lmcGlobal.h"
#include "creator/pagecontrol.h"
#include "creator/singleline.h"
#include "creator/updown.h"
#include "platform/screen.h"

namespace lum {

namespace {

QString fill(const char *text, const QString &value)
{
    return QString::fromUtf8(text).replace(QLatin1String("%s"), value);
}

// A folder as the user reads it in a message: without the trailing separator.
QString shown(const QString &folder)
{
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

// Gives the bold line above the page. A number without a case yields an empty string, so a new
// page needs an entry here and in description(), or its header stays blank.
QString headline(int page)
{
    switch (page) {
    case PageProjekt:
        return QStringLiteral("Willkommen bei Lumerando Creator");
    case PageBildserien:
        return QStringLiteral("Bildserien organisieren");
    case PageSonstigeDateien:
        return QStringLiteral("Serien mit sonstigen Dateien organisieren");
    case PageDarstellung:
        return QStringLiteral("Darstellung anpassen");
    case PageInternet:
        return QStringLiteral("Internet-Funktionen konfigurieren");
    }
    return QString();
}

QString description(int page)
{
    switch (page) {
    case PageProjekt:
        return QStringLiteral("Lumerando ist der kompakte Bildbetrachter für Ihre CD- und DVD-Produktionen unter Windows®. Der vorliegende Lumerando Creator unterstützt Sie Schritt für Schritt bei der Zusammenstellung und Konfiguration aller notwendigen Dateien. Sie können jetzt ein neues Projekt erstellen, oder ein bereits vorhandenes zur weiteren Bearbeitung öffnen. Wir wünschen Ihnen viel Spaß mit Lumerando!");
    case PageBildserien:
        return QStringLiteral("Lumerando ermöglicht das komfortable Betrachten von Bildern, die in einzelnen Serien zusammengefasst sind. Sie können für jede Bildserie einen sprechenden Namen vergeben und bei Bedarf einen Dateifilter setzen, der später die Ansicht in Lumerando einschränkt. Hier haben Sie die Möglichkeit, beliebige Bildserien zu erstellen und nach Ihren Vorstellungen zu organisieren.");
    case PageSonstigeDateien:
        return QStringLiteral("Zusätzlich können Sie Serien erstellen, die sonstige Dateien (mit nicht direkt unterstützen Dateiformaten) enthalten. Diese Dateien werden später in Lumerando mit der im Betriebssystem registrierten Verknüpfung geöffnet. Auf diesem Wege kann der Anwender z.B. Videofilme starten, ohne das er die gewohnte Oberfläche von Lumerando verlassen muss.");
    case PageDarstellung:
        return QStringLiteral("Sie können Lumerando so anpassen, dass es sich wie Ihr eigenes Produkt präsentiert. Bis auf ein kleines Informationssymbol am rechten oberen Bildschirmrand tritt der Produktname \"Lumerando\" vollkommen in den Hintergrund. Optional können Sie ein eigenes Informationsfenster anzeigen lassen, das sich aus einer Bild- und Textdatei zusammensetzt.");
    case PageInternet:
        return QStringLiteral("Sie besitzen bereits eine E-Mail-Adresse oder sind mit einer eigenen Homepage im Internet präsent? In diesem Fall können Sie Lumerando so konfigurieren, dass der Anwender mit einem Klick eine E-Mail an Sie erstellen, oder direkt Ihre Homepage öffnen kann. Bitte beachten Sie, dass für diese Funktionalität ein Mail-Client bzw. Internet-Browser installiert sein muss.");
    }
    return QString();
}

QString stepCaption(int page)
{
    // Pages count from 0 and the user's steps from 1, so page 2 reads "Schritt 3".
    return QStringLiteral("Lumerando Creator - ")
        + fillEach("Schritt %s von %s", {QString::number(page + 1), QString::number(kWizardPageCount)});
}

QFrame *line(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

void setBold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

// A screenFactor of 0 or less means that defaultScreenFactor() decides. The factor is set before
// the body runs because the layout is measured with px(). m_flow gets LeavePage as its callback,
// so a page's own check can refuse a step. The window flags leave out a maximize button, which
// fits the fixed size set in BuildFrame.
TfrmMain::TfrmMain(QWidget *parent, double screenFactor)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_factor(screenFactor > 0 ? screenFactor : defaultScreenFactor()),
      m_flow([this](int page) { return LeavePage(page); })
{
    setObjectName(QStringLiteral("frmMain"));
    // BuildFrame has to come first: it creates the tab pages that the other widgets are placed on,
    // such as tsProjekt. SetCaptions has to follow all the Build calls, since it writes through
    // the pointers they set. It also reads Globals.ProjectsFolder, which StartupCheck must have
    // filled by then.
    BuildFrame();
    BuildProjektPage();
    BuildSeriesPage(0);
    BuildSeriesPage(1);
    BuildDarstellungPage();
    BuildInternetPage();
    SetCaptions();
    // The list is filled before the signals are connected, so checking a radio button here neither
    // runs its slot nor moves the focus. RadioSwitch and the Update calls set the enabled states
    // directly instead.
    FillProjectList();
    RadioSwitch();
    UpdateSeriesButtons();
    UpdatePresentationEnabling();
    UpdateInternetEnabling();
    Globals.DragDropHintPending = true;

    connect(btnZurueck, &QPushButton::clicked, this, &TfrmMain::btnZurueckClick);
    connect(btnWeiter, &QPushButton::clicked, this, &TfrmMain::btnWeiterClick);
    connect(btnFertigstellen, &QPushButton::clicked, this, &TfrmMain::btnFertigstellenClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmMain::btnAbbrechenClick);
    connect(PageControl, &WizardPageControl::pageRequested, this, &TfrmMain::PageControlPageRequested);
    // toggled, not clicked: arrow keys and accelerators change the choice too.
    connect(rbProjektNeuesProjekt, &QRadioButton::toggled, this, &TfrmMain::rbProjektNeuesProjektClick);
    connect(rbProjektProjektOeffnen, &QRadioButton::toggled, this, &TfrmMain::rbProjektProjektOeffnenClick);
    ConnectSeriesPage(0);
    ConnectSeriesPage(1);
    ConnectDarstellungPage();
    ConnectInternetPage();
    checkButtonsOnAccelerator(this);
    keepEditsOnOneLine(this);
    // Files added in another program show at once when the user comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TfrmMain::ApplicationStateChange);
}

int TfrmMain::px(int designed) const
{
    return scaledGap(designed, m_factor);
}

void TfrmMain::BuildFrame()
{
    setFixedSize(px(692), px(513));
    // The window was laid out for an 8-point font; points follow the screen's pixels per
    // inch, as the layout does.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    pnlKopf = new QFrame(this);
    pnlKopf->setObjectName(QStringLiteral("pnlKopf"));
    pnlKopf->setFixedHeight(px(74));
    // A child widget lets its parent's background show through unless it fills its own, so the
    // white header needs this as well as the palette. The text colour is set along with it,
    // because a dark desktop theme would otherwise put light text on white.
    pnlKopf->setAutoFillBackground(true);
    QPalette white = pnlKopf->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    pnlKopf->setPalette(white);
    imKopf = new QLabel(pnlKopf);
    imKopf->setObjectName(QStringLiteral("imKopf"));
    imKopf->setGeometry(px(12), px(12), px(24), px(24));
    imKopf->setPixmap(creatorImage(CreatorImage::Header).pixmap(px(24), px(24)));
    lblUeberschrift = new QLabel(pnlKopf);
    lblUeberschrift->setObjectName(QStringLiteral("lblUeberschrift"));
    setBold(lblUeberschrift);
    lblUeberschrift->setGeometry(px(44), px(10), px(638), px(18));
    lblBeschreibung = new QLabel(pnlKopf);
    lblBeschreibung->setObjectName(QStringLiteral("lblBeschreibung"));
    lblBeschreibung->setWordWrap(true);
    lblBeschreibung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The header's widgets have fixed places and no layout. The description starts at 29 and is 43
    // high, so it ends at 72 of the header's 74; 44 + 638 = 682 leaves 10 free at the right of
    // 692. FitDescription fits the text to this box.
    lblBeschreibung->setGeometry(px(44), px(29), px(638), px(43));

    PageControl = new WizardPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setUsesScrollButtons(false);
    PageControl->setIconSize(QSize(px(16), px(16)));
    // The page is created without a parent; addTab takes it into the tab widget, which then owns
    // it. The order of the calls below sets the tab indexes, and these double as page numbers
    // (PageProjekt, PageBildserien and so on), so the two must agree. Captions stay empty until
    // SetCaptions.
    auto addPage = [this](QWidget *&page, const char *name, CreatorImage image) {
        page = new QWidget;
        page->setObjectName(QLatin1String(name));
        PageControl->addTab(page, creatorImage(image), QString());
    };
    addPage(tsProjekt, "tsProjekt", CreatorImage::Project);
    addPage(tsBildserien, "tsBildserien", CreatorImage::ImageSeries);
    addPage(tsSonstigeDateien, "tsSonstigeDateien", CreatorImage::OtherSeries);
    addPage(tsDarstellung, "tsDarstellung", CreatorImage::Presentation);
    addPage(tsInternet, "tsInternet", CreatorImage::Internet);

    lblProgramminformationen = new QLabel(this);
    lblProgramminformationen->setObjectName(QStringLiteral("lblProgramminformationen"));
    lblProjektablage = new QLabel(this);
    lblProjektablage->setObjectName(QStringLiteral("lblProjektablage"));
    for (QLabel *l : {lblProgramminformationen, lblProjektablage}) {
        QPalette grey = l->palette();
        grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
        l->setPalette(grey);
    }

    auto button = [this](QPushButton *&b, const char *name) {
        b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(px(80));
        // An auto-default button can take over the default role when it gets the focus. With this
        // off, the default is the one UpdatePage sets, and keyPressEvent relies on that for Enter.
        b->setAutoDefault(false);
    };
    button(btnZurueck, "btnZurueck");
    button(btnWeiter, "btnWeiter");
    button(btnFertigstellen, "btnFertigstellen");
    button(btnAbbrechen, "btnAbbrechen");

    auto *info = new QVBoxLayout;
    info->setSpacing(px(2));
    info->addStretch(1);
    info->addWidget(lblProgramminformationen);
    info->addWidget(lblProjektablage);
    info->addStretch(1);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(px(12), 0, px(12), 0);
    footer->setSpacing(0);
    // The stretch factor gives all spare width to the information texts and so pushes the buttons
    // to the right edge.
    footer->addLayout(info, 1);
    footer->addSpacing(px(8));
    footer->addWidget(btnZurueck);
    footer->addWidget(btnWeiter);
    footer->addSpacing(px(8));
    footer->addWidget(btnFertigstellen);
    footer->addSpacing(px(8));
    footer->addWidget(btnAbbrechen);

    auto *pages = new QVBoxLayout;
    pages->setContentsMargins(px(8), px(8), px(8), px(6));
    pages->addWidget(PageControl);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, px(10));
    layout->setSpacing(0);
    layout->addWidget(pnlKopf);
    layout->addWidget(line(this));
    layout->addLayout(pages, 1);
    layout->addWidget(line(this));
    layout->addSpacing(px(8));
    layout->addLayout(footer);
}

void TfrmMain::BuildProjektPage()
{
    // Both radio buttons have the parent tsProjekt, which makes Qt treat them as an exclusive
    // pair: checking one unchecks the other. Moving one into a container of its own would end this
    // without any error.
    rbProjektNeuesProjekt = new QRadioButton(tsProjekt);
    rbProjektNeuesProjekt->setObjectName(QStringLiteral("rbProjektNeuesProjekt"));
    setBold(rbProjektNeuesProjekt);
    lblProjektProjektName = new QLabel(tsProjekt);
    lblProjektProjektName->setObjectName(QStringLiteral("lblProjektProjektName"));
    edtProjektProjektName = new QLineEdit(tsProjekt);
    edtProjektProjektName->setObjectName(QStringLiteral("edtProjektProjektName"));
    edtProjektProjektName->setMaxLength(250);
    lblProjektProjektName->setBuddy(edtProjektProjektName);

    rbProjektProjektOeffnen = new QRadioButton(tsProjekt);
    rbProjektProjektOeffnen->setObjectName(QStringLiteral("rbProjektProjektOeffnen"));
    setBold(rbProjektProjektOeffnen);
    lblProjektProjektAuswaehlen = new QLabel(tsProjekt);
    lblProjektProjektAuswaehlen->setObjectName(QStringLiteral("lblProjektProjektAuswaehlen"));
    icProjektProjektAuswaehlen = new QComboBox(tsProjekt);
    icProjektProjektAuswaehlen->setObjectName(QStringLiteral("icProjektProjektAuswaehlen"));
    icProjektProjektAuswaehlen->setIconSize(QSize(px(16), px(16)));
    icProjektProjektAuswaehlen->setMaxVisibleItems(12);
    lblProjektProjektAuswaehlen->setBuddy(icProjektProjektAuswaehlen);

    edtProjektProjektName->setFixedWidth(px(320));
    icProjektProjektAuswaehlen->setFixedWidth(px(320));

    auto *layout = new QVBoxLayout(tsProjekt);
    layout->setContentsMargins(px(16), px(14), px(16), px(12));
    layout->setSpacing(px(4));
    // Sets a widget in from the radio button it belongs to. The row has no parent yet; addLayout
    // hands it to the page's layout, which then owns it.
    auto indented = [this](QWidget *w) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(px(18), 0, 0, 0);
        row->addWidget(w);
        row->addStretch(1);
        return row;
    };
    layout->addWidget(rbProjektNeuesProjekt);
    layout->addLayout(indented(lblProjektProjektName));
    layout->addLayout(indented(edtProjektProjektName));
    layout->addSpacing(px(16));
    layout->addWidget(rbProjektProjektOeffnen);
    layout->addLayout(indented(lblProjektProjektAuswaehlen));
    layout->addLayout(indented(icProjektProjektAuswaehlen));
    layout->addStretch(1);
}

void TfrmMain::SetCaptions()
{
    setWindowTitle(QStringLiteral("Lumerando Creator"));
    PageControl->setTabText(PageProjekt, QStringLiteral("Projekt"));
    PageControl->setTabText(PageBildserien, QStringLiteral("Bildserien"));
    PageControl->setTabText(PageSonstigeDateien, QStringLiteral("Sonstige Dateien"));
    PageControl->setTabText(PageDarstellung, QStringLiteral("Darstellung"));
    PageControl->setTabText(PageInternet, QStringLiteral("Internet"));

    rbProjektNeuesProjekt->setText(QStringLiteral("&Neues Projekt erstellen"));
    lblProjektProjektName->setText(QStringLiteral("Geben Sie hier einen Namen für das neue Projekt ein:"));
    rbProjektProjektOeffnen->setText(QStringLiteral("Vorhandenes Projekt &öffnen"));
    lblProjektProjektAuswaehlen->setText(QStringLiteral("Wählen Sie hier ein bereits vorhandenes Projekt aus:"));

    for (SeriesPage &p : m_series) {
        p.list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ordner"), QStringLiteral("Anzahl Dateien"),
                                 QStringLiteral("Dateifilter")});
        p.neu->setText(QStringLiteral("&Neu..."));
        p.bearbeiten->setText(QStringLiteral("B&earbeiten..."));
        p.loeschen->setText(QStringLiteral("Löschen"));
        p.nachOben->setText(QStringLiteral("Nach &oben"));
        p.nachUnten->setText(QStringLiteral("Nach &unten"));
        p.dateien->setText(QStringLiteral("&Dateien..."));
        p.miNeu->setText(QStringLiteral("&Neu..."));
        p.miBearbeiten->setText(QStringLiteral("B&earbeiten..."));
        p.miLoeschen->setText(QStringLiteral("&Löschen"));
        p.miNachOben->setText(QStringLiteral("Nach &oben"));
        p.miNachUnten->setText(QStringLiteral("Nach &unten"));
        p.miDateien->setText(QStringLiteral("&Dateien..."));
        p.miSchliessen->setText(QStringLiteral("Kontextmenü schließen"));
    }

    lblDarstellungBeschriftungFestlegen->setText(QStringLiteral("&Beschriftung festlegen"));
    lblDarstellungBeschriftungFestlegenKommentar->setText(QStringLiteral("Geben Sie hier eine Beschriftung ein, die programmweit erscheinen soll:"));
    btnDarstellungProjektnameEinfuegen->setText(QStringLiteral("&Projektname einfügen"));
    lblDarstellungBeschriftungFestlegenHilfe->setText(QStringLiteral("Lassen Sie das Eingabefeld frei, wenn Sie \"Lumerando\" als Beschriftung wünschen."));
    lblDarstellungProgrammsymbolFestlegen->setText(QStringLiteral("Programmsymbol festlegen"));
    lblDarstellungProgrammsymbolFestlegenKommentar->setText(QStringLiteral("Legen Sie hier ein Symbol fest, das während der Programmausführung angezeigt werden soll:"));
    btnDarstellungProgrammsymbolDurchsuchen->setText(QStringLiteral("&Durchsuchen..."));
    btnDarstellungProgrammsymbolLoeschen->setText(QStringLiteral("Eintrag löschen"));
    lblDarstellungProgrammsymbolFestlegenHilfe->setText(QStringLiteral("Lassen Sie die Zeile frei, wenn Sie das Symbol von Lumerando verwenden wollen."));
    cbDarstellungEigeneInformationenAnzeigen->setText(QStringLiteral("Schaltfläche für eigene &Informationen anzeigen"));
    lblDarstellungTextdateiFestlegen->setText(QStringLiteral("Legen Sie hier eine Textdatei fest, die in das Informationsfenster eingebunden werden soll:"));
    btnDarstellungTextdateiDurchsuchen->setText(QStringLiteral("D&urchsuchen..."));
    btnDarstellungTextdateiLoeschen->setText(QStringLiteral("Eintrag löschen"));
    lblDarstellungTextdateiFestlegenHilfe->setText(QStringLiteral("Die Datei sollte nur reinen Text ohne Formatierungen enthalten."));
    lblDarstellungBilddateiFestlegen->setText(QStringLiteral("Legen Sie hier eine Bilddatei fest, die in das Informationsfenster eingebunden werden soll:"));
    btnDarstellungBilddateiDurchsuchen->setText(QStringLiteral("Du&rchsuchen..."));
    btnDarstellungBilddateiLoeschen->setText(QStringLiteral("Eintrag löschen"));
    lblDarstellungBilddateiFestlegenHilfe->setText(QStringLiteral("Das Bild sollte ein Seitenverhältnis von 4:3 (z.B. 400 x 300 Pixel) haben."));
    cbDarstellungAlsStartlogoAnzeigen->setText(QStringLiteral("Bilddatei zusätzlich als &Startlogo anzeigen:"));
    lblDarstellungAlsStartlogoSekunden->setText(QStringLiteral("Sekunde(n) warten"));

    cbInternetEigeneHomepageAnzeigen->setText(QStringLiteral("Schaltfläche für eigene &Homepage anzeigen"));
    lblInternetEigeneHomepageName->setText(QStringLiteral("Geben Sie hier einen sprechenden &Namen für Ihre Homepage ein:"));
    lblInternetEigeneHomepageAdresse->setText(QStringLiteral("Geben Sie hier die &Adresse (URL) Ihrer Homepage ein:"));
    lblInternetEigeneHomepageHilfe->setText(QStringLiteral("Die Homepage wird mit dem standardmäßig verknüpften Internet-Browser geöffnet."));
    cbInternetEigeneEMailAnzeigen->setText(QStringLiteral("Schaltfläche für eigene &E-Mail-Adresse anzeigen"));
    lblInternetEigeneEMailName->setText(QStringLiteral("Geben Sie hier einen sprechenden Na&men für Ihre E-Mail-Adresse ein:"));
    lblInternetEigeneEMailAdresse->setText(QStringLiteral("Geben Sie hier die E-Mail-A&dresse ein:"));
    lblInternetEigeneEMailBetreff->setText(QStringLiteral("Hier können Sie optional einen &Betreff festlegen, der bei jeder Nachricht vorgegeben wird:"));
    lblInternetEigeneEMailHilfe->setText(QStringLiteral("Die E-Mail wird mit dem standardmäßig verknüpften Mail-Client erstellt."));

    lblProgramminformationen->setText(QStringLiteral("Lumerando Creator für Lumerando, Version 1.4"));
    const QString store = QDir::toNativeSeparators(shown(Globals.ProjectsFolder));
    const QString storeText = QStringLiteral("Projektablage: %s").replace(QStringLiteral("%s"), store);
    // A long path is shortened in the middle so that it does not crowd the buttons; the start and
    // the last folder stay readable, and the tool tip holds the full path.
    lblProjektablage->setText(lblProjektablage->fontMetrics().elidedText(storeText, Qt::ElideMiddle, px(320)));
    lblProjektablage->setToolTip(store);

    btnZurueck->setText(QStringLiteral("< &Zurück"));
    btnWeiter->setText(QStringLiteral("&Weiter >"));
    btnFertigstellen->setText(QStringLiteral("Fertigstellen"));
    btnAbbrechen->setText(QStringLiteral("Abbrechen"));
}

void TfrmMain::FillProjectList()
{
    icProjektProjektAuswaehlen->clear();
    const QIcon image = creatorImage(CreatorImage::Project);
    for (const QString &name : listProjects(Globals.ProjectsFolder))
        icProjektProjektAuswaehlen->addItem(image, name);
    // Without a project there is nothing to open, so a new project is the only way on. The
    // disabled radio button also makes RadioSwitch return early, which keeps the list disabled.
    if (icProjektProjektAuswaehlen->count() == 0) {
        rbProjektNeuesProjekt->setChecked(true);
        rbProjektProjektOeffnen->setEnabled(false);
        lblProjektProjektAuswaehlen->setEnabled(false);
        icProjektProjektAuswaehlen->setEnabled(false);
    } else {
        icProjektProjektAuswaehlen->setCurrentIndex(0);
        // A choice must be made; a new project is the likelier one.
        if (!rbProjektProjektOeffnen->isChecked())
            rbProjektNeuesProjekt->setChecked(true);
    }
}

// Makes the choice on the first page as if the user had picked the project. An empty or unlisted
// name, or a disabled open choice, leaves the page as it is. Case matters, so "urlaub" does not
// find "Urlaub".
void TfrmMain::PreselectProject(const QString &name)
{
    const int index = icProjektProjektAuswaehlen->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (name.isEmpty() || index < 0 || !rbProjektProjektOeffnen->isEnabled())
        return;
    icProjektProjektAuswaehlen->setCurrentIndex(index);
    rbProjektProjektOeffnen->setChecked(true);
    RadioSwitch();
}

// Enables the field that belongs to the checked radio button and disables the other one. If either
// radio button is disabled, nothing changes: that is so with an empty store and after
// LockProjektPage, and switching then would enable a locked field again.
void TfrmMain::RadioSwitch()
{
    if (!rbProjektNeuesProjekt->isEnabled() || !rbProjektProjektOeffnen->isEnabled())
        return;
    const bool fresh = rbProjektNeuesProjekt->isChecked();
    lblProjektProjektName->setEnabled(fresh);
    edtProjektProjektName->setEnabled(fresh);
    lblProjektProjektAuswaehlen->setEnabled(!fresh);
    icProjektProjektAuswaehlen->setEnabled(!fresh);
}

void TfrmMain::rbProjektNeuesProjektClick(bool checked)
{
    // toggled also reports the button that loses its mark; only the newly checked one acts.
    if (!checked)
        return;
    RadioSwitch();
    if (edtProjektProjektName->isEnabled())
        edtProjektProjektName->setFocus();
}

void TfrmMain::rbProjektProjektOeffnenClick(bool checked)
{
    if (!checked)
        return;
    RadioSwitch();
    if (icProjektProjektAuswaehlen->isEnabled())
        icProjektProjektAuswaehlen->setFocus();
}

// There is no separate flag: a project counts as chosen when both radio buttons are disabled,
// which LockProjektPage does. An empty store disables only the open choice and so does not count.
// Disabling both for another reason would also change ProjektLeaveCheck and the button states in
// UpdatePage.
bool TfrmMain::ProjectChosen() const
{
    return !rbProjektNeuesProjekt->isEnabled() && !rbProjektProjektOeffnen->isEnabled();
}

// Turns the choice on the first page into an open project: check the name or take the listed one,
// set the folder in Globals, create it if needed, load or reset the settings, lock the page. The
// lock follows all steps that can fail, so a failure returns false with the page still open for
// another try. Once locked, later calls end at the first test.
bool TfrmMain::ProjektLeaveCheck()
{
    if (ProjectChosen())
        return true;

    if (edtProjektProjektName->isEnabled()) {
        const QString name = edtProjektProjektName->text();
        QStringList listed;
        for (int i = 0; i < icProjektProjektAuswaehlen->count(); ++i)
            listed << icProjektProjektAuswaehlen->itemText(i);
        QString warning;
        switch (checkProjectName(name, listed)) {
        case ProjectNameProblem::None:
            break;
        case ProjectNameProblem::Empty:
            warning = QStringLiteral("Das Eingabefeld muss einen Wert enthalten!");
            break;
        case ProjectNameProblem::ForbiddenCharacters:
            warning = QStringLiteral(R"(Das Eingabefeld darf keines der folgenden Zeichen enthalten: \ / : * ? " < > |)");
            break;
        case ProjectNameProblem::OnlyDots:
            warning = QStringLiteral("Das Eingabefeld darf nicht nur aus Punkten und Leerzeichen bestehen!");
            break;
        case ProjectNameProblem::Duplicate:
            warning = fill(R"(Es ist bereits ein Projekt mit dem Namen "%s" vorhanden! Zum Öffnen wählen Sie es bitte aus der Liste der vorhanden Projekte aus.)", name);
            break;
        }
        // An empty warning stands for a usable name, so each problem needs a text in the switch
        // above. The page is brought up before the notice so that the field in question can be
        // seen and take the focus.
        if (!warning.isEmpty()) {
            ShowPage(PageProjekt);
            creatorNotice(warning);
            edtProjektProjektName->setFocus();
            return false;
        }
        Globals.ProjectName = name;
    } else if (icProjektProjektAuswaehlen->isEnabled()) {
        edtProjektProjektName->clear();
        Globals.ProjectName = icProjektProjektAuswaehlen->currentText();
    }

    Globals.ProjectFolder = projectFolderFor(Globals.ProjectsFolder, Globals.ProjectName);
    // The name is read back from the path so that it agrees with the folder's name. shown() has to
    // strip the final slash first: QFileInfo gives an empty fileName for "/ablage/Urlaub/" but
    // "Urlaub" for "/ablage/Urlaub".
    Globals.ProjectName = QFileInfo(shown(Globals.ProjectFolder)).fileName();
    if (!QFileInfo(Globals.ProjectFolder).isDir()) {
        if (!createFolder(shown(Globals.ProjectFolder), Globals.ProjectFolder))
            return false;
        creatorMessage(fill(R"(Der Projektordner "%s" wurde erfolgreich erstellt und kann während der nächsten Schritte mit weiteren Ordnern und Dateien gefüllt werden. Bitte beachten Sie, dass alle Einstellungen erst dann endgültig gespeichert werden, sobald Sie auf "Fertigstellen" klicken. Bereits erstellte Ordner und kopierte Dateien bleiben aber auch nach einem Abbruch auf dem Datenträger erhalten.)", Globals.ProjectName));
    }

    Globals.ProjectConfigPath = Globals.ProjectFolder + configFileName();
    // A project without a settings file, such as one just created, starts with the defaults. An
    // existing file that cannot be loaded stops the step instead, so that defaults do not take the
    // place of its contents.
    if (!QFileInfo::exists(Globals.ProjectConfigPath))
        ResetSettings();
    else if (!LoadSettings())
        return false;

    LockProjektPage();
    // Filling the pages is not an edit by the user, so the mark is cleared after it. Closing right
    // after opening a project then asks nothing about lost settings.
    Globals.SettingsModified = false;
    return true;
}

void TfrmMain::LockProjektPage()
{
    // The list type is spelled out because the widgets have different classes and C++ cannot
    // deduce a common one from the braces. Disabling the two radio buttons is what makes
    // ProjectChosen() true.
    for (QWidget *w : std::initializer_list<QWidget *>{rbProjektNeuesProjekt, rbProjektProjektOeffnen,
                                                       lblProjektProjektName, edtProjektProjektName,
                                                       lblProjektProjektAuswaehlen, icProjektProjektAuswaehlen})
        w->setEnabled(false);
    SetProjectTabCaption(QStringLiteral("Projekt: ") + Globals.ProjectName);
}

// A long project name would push the other tabs out of sight; its middle gives way.
void TfrmMain::SetProjectTabCaption(const QString &caption)
{
    QTabBar *bar = PageControl->tabBar();
    // The text is emptied first so that the tab's measured width is its bare frame, icon included.
    // The room for text is the control's width less the other tabs, that frame and a small
    // reserve, for example 676 - 400 - 50 - 8 = 218. A longer caption is shortened, but px(40) is
    // granted even when the room is smaller or negative.
    PageControl->setTabText(PageProjekt, QString());
    int others = 0;
    for (int i = 0; i < PageControl->count(); ++i) {
        if (i != PageProjekt)
            others += bar->tabRect(i).width();
    }
    const int frame = bar->tabRect(PageProjekt).width();
    const int room = PageControl->width() - others - frame - px(8);
    PageControl->setTabText(PageProjekt, bar->fontMetrics().elidedText(caption, Qt::ElideMiddle, std::max(room, px(40))));
    PageControl->setTabToolTip(PageProjekt, caption);
}

void TfrmMain::ResetSettings()
{
    ApplySettings(ProjectSettings());
}

// Reads into a local value and hands it to the widgets only when loaded, so a failed load changes
// nothing on the pages. Failures show their box here, and the caller just passes the false on.
// Missing can occur although ProjektLeaveCheck saw the file, if it disappears in between.
bool TfrmMain::LoadSettings()
{
    ProjectSettings settings;
    switch (loadProjectSettings(Globals.ProjectConfigPath, settings)) {
    case ProjectLoad::Loaded:
        ApplySettings(settings);
        return true;
    case ProjectLoad::Missing:
        creatorError(creatorConfigMissingText(Globals.ProjectConfigPath));
        return false;
    case ProjectLoad::Unreadable:
        break;
    }
    creatorError(creatorConfigOpenErrorText());
    return false;
}

bool TfrmMain::SaveSettings()
{
    if (saveProjectSettings(Globals.ProjectFolder + configFileName(), CollectSettings()))
        return true;
    creatorError(configWriteErrorText());
    return false;
}

// Reverse of ApplySettings: a setting added to one must be added to the other, or it is lost when
// the project is saved or opened. startLogoSeconds stays text, so what was typed is not altered by
// a conversion.
ProjectSettings TfrmMain::CollectSettings() const
{
    ProjectSettings s;
    s.label = edtDarstellungBeschriftungFestlegen->text();
    s.icon = edtDarstellungProgrammsymbolFestlegen->text();
    s.showInformation = cbDarstellungEigeneInformationenAnzeigen->isChecked();
    s.textFile = edtDarstellungTextdateiFestlegen->text();
    s.imageFile = edtDarstellungBilddateiFestlegen->text();
    s.imageAsStartLogo = cbDarstellungAlsStartlogoAnzeigen->isChecked();
    s.startLogoSeconds = edtDarstellungAlsStartlogoSekunden->text();
    s.showHomepage = cbInternetEigeneHomepageAnzeigen->isChecked();
    s.homepageName = edtInternetEigeneHomepageName->text();
    s.homepageAddress = edtInternetEigeneHomepageAdresse->text();
    s.showEMail = cbInternetEigeneEMailAnzeigen->isChecked();
    s.emailName = edtInternetEigeneEMailName->text();
    s.emailAddress = edtInternetEigeneEMailAdresse->text();
    s.emailSubject = edtInternetEigeneEMailBetreff->text();
    s.imageSeries = m_series[0].rows.entries();
    s.otherSeries = m_series[1].rows.entries();
    return s;
}

void TfrmMain::ApplySettings(const ProjectSettings &s)
{
    // m_filling is true while code sets the widgets, and the rollback restores the earlier value
    // on each way out, an exception included. It has to stand above the first setText to cover
    // them all.
    const QScopedValueRollback<bool> filling(m_filling, true);
    edtDarstellungBeschriftungFestlegen->setText(s.label);
    edtDarstellungProgrammsymbolFestlegen->setText(s.icon);
    cbDarstellungEigeneInformationenAnzeigen->setChecked(s.showInformation);
    edtDarstellungTextdateiFestlegen->setText(s.textFile);
    edtDarstellungBilddateiFestlegen->setText(s.imageFile);
    cbDarstellungAlsStartlogoAnzeigen->setChecked(s.imageAsStartLogo);
    edtDarstellungAlsStartlogoSekunden->setText(s.startLogoSeconds);
    // The up-down control needs a number, while the stored value is text. "5" gives position 5; an
    // empty text or "abc" fails in toInt and gives 3.
    bool number = false;
    const int seconds = s.startLogoSeconds.toInt(&number);
    udDarstellungAlsStartlogoSekunden->setPosition(number ? seconds : 3);
    cbInternetEigeneHomepageAnzeigen->setChecked(s.showHomepage);
    edtInternetEigeneHomepageName->setText(s.homepageName);
    edtInternetEigeneHomepageAdresse->setText(s.homepageAddress);
    cbInternetEigeneEMailAnzeigen->setChecked(s.showEMail);
    edtInternetEigeneEMailName->setText(s.emailName);
    edtInternetEigeneEMailAdresse->setText(s.emailAddress);
    edtInternetEigeneEMailBetreff->setText(s.emailSubject);
    m_series[0].rows.setEntries(s.imageSeries);
    m_series[1].rows.setEntries(s.otherSeries);
    // The entries must be in place before their counts are refreshed, and the counts before the
    // rows are shown. Globals.ProjectFolder must already name the project; ProjektLeaveCheck sets
    // it before the settings are loaded.
    for (int list : {0, 1}) {
        m_series[list].rows.refreshCounts(Globals.ProjectFolder);
        ShowRows(list);
    }
    UpdateSeriesButtons();
    UpdatePresentationEnabling();
    UpdateInternetEnabling();
}

// Callback of m_flow; true lets the user leave the page. A check that returns false has to tell
// the user why itself, since GoToPage shows no message.
bool TfrmMain::LeavePage(int page)
{
    switch (page) {
    case PageProjekt:
        return ProjektLeaveCheck();
    case PageBildserien:
        return BildserienLeaveCheck();
    case PageSonstigeDateien:
        return true;
    case PageDarstellung:
        return DarstellungLeaveCheck();
    case PageInternet:
        return InternetLeaveCheck();
    }
    return true;
}

// Gives the page's starting point the focus. Qt ignores setFocus on a disabled widget, so fields
// that can be switched off are tested first. With both Internet parts off, for instance, the
// homepage check box gets the focus, and from there that part can be switched on.
void TfrmMain::PageEntry(int page)
{
    switch (page) {
    case PageProjekt:
        if (edtProjektProjektName->isEnabled())
            edtProjektProjektName->setFocus();
        else if (icProjektProjektAuswaehlen->isEnabled())
            icProjektProjektAuswaehlen->setFocus();
        else
            btnWeiter->setFocus();
        break;
    case PageBildserien:
        SeriesPageEntry(0);
        break;
    case PageSonstigeDateien:
        SeriesPageEntry(1);
        break;
    case PageDarstellung:
        edtDarstellungBeschriftungFestlegen->setFocus();
        break;
    case PageInternet:
        if (edtInternetEigeneHomepageName->isEnabled())
            edtInternetEigeneHomepageName->setFocus();
        else if (edtInternetEigeneEMailName->isEnabled())
            edtInternetEigeneEMailName->setFocus();
        else
            cbInternetEigeneHomepageAnzeigen->setFocus();
        break;
    }
}

// The checked way to another page. m_flow is asked first; on refusal this method changes neither
// tab nor heading, as both follow only after moveTo has returned true.
bool TfrmMain::GoToPage(int page)
{
    if (!m_flow.moveTo(page))
        return false;
    PageControl->setCurrentIndex(page);
    UpdatePage();
    return true;
}

// The direct way to a page, with no result to test. ProjektLeaveCheck calls it from inside a page
// check. If flow and tab already agree on the page it returns at once, which spares another run of
// UpdatePage and its change of focus. After show() the tab follows m_flow.current(), so the two
// stay together.
void TfrmMain::ShowPage(int page)
{
    if (page == m_flow.current() && PageControl->currentIndex() == page)
        return;
    m_flow.show(page);
    PageControl->setCurrentIndex(m_flow.current());
    UpdatePage();
}

void TfrmMain::UpdatePage()
{
    const int page = m_flow.current();
    setWindowTitle(stepCaption(page));
    lblUeberschrift->setText(headline(page));
    lblBeschreibung->setText(description(page));
    // Measures the text now in the label, so it has to follow setText.
    FitDescription();
    PageEntry(page);

    const WizardButtons b = wizardButtons(page, ProjectChosen());
    btnZurueck->setEnabled(b.backEnabled);
    btnWeiter->setEnabled(b.nextEnabled);
    btnFertigstellen->setEnabled(b.finishEnabled);
    // One of the two buttons is the default after this, and the other is not, because both flags
    // come from one value. keyPressEvent looks for that button when Enter is pressed.
    btnWeiter->setDefault(b.nextIsDefault);
    btnFertigstellen->setDefault(!b.nextIsDefault);
}

// The descriptions were written for a narrower font than many desktops use; the text is
// made smaller rather than cut off.
void TfrmMain::FitDescription()
{
    // Starts from the window's font, not the label's, so a text made smaller on one page does not
    // shrink the next one too. From 8 points it tries 8, 7.5, 7, 6.5 and 6; if even 6 does not
    // fit, 6 stays.
    QFont f = font();
    const int width = lblBeschreibung->width();
    const int height = lblBeschreibung->height();
    const QString text = lblBeschreibung->text();
    for (double size = f.pointSizeF(); size >= 6.0; size -= 0.5) {
        f.setPointSizeF(size);
        // The label's width makes the text wrap as it will on screen, while the height of 10000
        // leaves room to measure it in full.
        const QRect needed = QFontMetrics(f).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
        if (needed.height() <= height)
            break;
    }
    lblBeschreibung->setFont(f);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. FormShow jumps to the first page and clears the change mark, so it must run only
    // once; m_shown also covers a window that is hidden and shown again.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Adding the screen's origin matters with several monitors: on one that starts at x = 1920
        // and is 1920 wide, a frame of 700 goes to 1920 + (1920 - 700) / 2 = 2530.
        move(s.x() + (s.width() - frameGeometry().width()) / 2, s.y() + (s.height() - frameGeometry().height()) / 2);
    }
    // ShowPage would not do here: it returns early when flow and tab already stand on the first
    // page, and heading and buttons would stay unfilled.
    m_flow.show(PageProjekt);
    PageControl->setCurrentIndex(PageProjekt);
    UpdatePage();
    Globals.SettingsModified = false;
}

// Cancel, Escape and the title bar's close button all end up here. Unsaved changes are asked about
// first; only when closing is settled does FormClose offer to delete an empty project folder.
// ignore() keeps the window open.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_closeWithoutQuestions) {
        event->accept();
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::FormCloseQuery(bool &canClose)
{
    // Without changes the left side is already true, so the window may close and no question
    // appears.
    canClose = !Globals.SettingsModified
        || creatorQuestionCareful(QStringLiteral("Wollen Sie Lumerando Creator wirklich abbrechen? Bitte beachten Sie, dass alle vorgenommenen Einstellungen verlorengehen. Bereits erstellte Ordner und kopierte Dateien bleiben aber auf dem Datenträger erhalten."));
}

void TfrmMain::FormClose()
{
    // A folder that is not there (its creation failed) has nothing to delete.
    if (Globals.ProjectName.isEmpty() || Globals.ProjectFolder.isEmpty() || !QFileInfo(Globals.ProjectFolder).isDir()
        || !folderIsEmpty(Globals.ProjectFolder))
        return;
    // removeFolder works with rmdir, so files that arrive while this question is open are not
    // deleted; the user gets its error box instead.
    if (creatorQuestion(fill(R"(Dem Projektordner "%s" wurden keine Objekte zugewiesen. Soll der Projektordner jetzt gelöscht werden?)", Globals.ProjectName)))
        removeFolder(shown(Globals.ProjectFolder), Globals.ProjectFolder);
}

void TfrmMain::CloseWithoutQuestions()
{
    // The flag must be set before close(), because close() runs closeEvent before it returns. The
    // question about changes and the offer to delete an empty folder are then both skipped.
    m_closeWithoutQuestions = true;
    close();
}

// This window is a plain QWidget, so it has to provide the Enter and Escape handling that a
// QDialog brings along. Keys that the focused widget leaves unused arrive here.
void TfrmMain::keyPressEvent(QKeyEvent *event)
{
    // Enter on the numeric keypad arrives with KeypadModifier set; unless that is masked out, mods
    // would differ from NoModifier and the key would be passed over. Shift, Ctrl and Alt stay in,
    // so such combinations go to the base class.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            btnAbbrechen->click();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter presses the button that has the focus, else the default button.
            if (auto *focused = qobject_cast<QPushButton *>(focusWidget()); focused && focused->isEnabled()) {
                focused->click();
                return;
            }
            // The default button counts only while it is enabled, so Enter cannot take a step that
            // the page does not offer at the moment. If neither button fits, the key goes on to
            // QWidget.
            for (QPushButton *b : {btnWeiter, btnFertigstellen}) {
                if (b->isDefault() && b->isEnabled()) {
                    b->click();
                    return;
                }
            }
            break;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void TfrmMain::btnZurueckClick()
{
    // A negative number means that there is no page to go to, and the click has no effect.
    const int page = m_flow.previousPage();
    if (page >= 0)
        GoToPage(page);
}

void TfrmMain::btnWeiterClick()
{
    const int page = m_flow.nextPage();
    if (page >= 0)
        GoToPage(page);
}

void TfrmMain::btnAbbrechenClick()
{
    // close() leads to closeEvent, which asks the questions, so none are asked here.
    close();
}

void TfrmMain::PageControlPageRequested(int page)
{
    // The request takes the same way as the step buttons, so the tab changes only after m_flow has
    // agreed.
    GoToPage(page);
}

} // namespace lum
