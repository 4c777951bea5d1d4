// The wizard's presentation and internet pages: label, icon, own information window, start
// logo, homepage and e-mail; their enabling, the file choices and the leave checks. Which
// control is in use and what a check finds is decided in projectcheck.h.

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/disclayout.h"
#include "creator/creatorimages.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/projectcheck.h"
#include "creator/updown.h"
#include "platform/dialogrunner.h"

namespace lum {

namespace {

// Puts value in place of each "%s" in a UTF-8 text. The inserted value is not searched again, so a
// file name that itself contains "%s" stays as it is. With name "logo.ico", the text `Die Datei
// "%s"` becomes `Die Datei "logo.ico"`.
QString fill(const char *text, const QString &value)
{
    return QString::fromUtf8(text).replace(QLatin1String("%s"), value);
}

// Works on a copy of the widget's font and sets it back, because font() gives read access only.
// Family and size are kept, and just the weight changes.
void setBold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// Creates a control as a child of parent, which then owns and deletes it, so the pointers kept in
// TfrmMain must not be deleted by hand. The object name is the designed name, the one by which
// findChild or a style sheet can reach the control.
template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The picture formats the viewer shows.
QString imageFileFilter()
{
    // Every mask needs the "*." form, since the masks go into the dialog's filter text unchanged.
    // Files that match none of them can still be picked through the "Alle Dateien" filter that
    // ChooseFile adds.
    static const char *const masks[] = {"*.rla", "*.rpf", "*.cel", "*.pic",  "*.cut", "*.eps", "*.jfif", "*.jpe",
                                        "*.jpg", "*.jpeg", "*.pcd", "*.psp", "*.pdd", "*.psd", "*.pbm", "*.pgm",
                                        "*.ppm", "*.png", "*.bw",  "*.rgb",  "*.rgba", "*.sgi", "*.fax", "*.tif",
                                        "*.tiff", "*.icb", "*.tga", "*.vda", "*.vst", "*.bmp", "*.dib", "*.rle",
                                        "*.ico", "*.emf", "*.wmf", "*.pcc", "*.pcx", "*.scr"};
    QStringList list;
    for (const char *m : masks)
        list << QLatin1String(m);
    // Gives "Bilddateien (*.rla *.rpf ... *.scr)". QFileDialog reads the masks from between the
    // brackets and expects blanks between them, so another separator would break the filter.
    return QStringLiteral("Bilddateien (") + list.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Switches a help line between in use and greyed. The icon gets a different picture instead of
// being disabled, so its look comes from helpSign alone, while the text is greyed by Qt through
// its enabled state.
void setHelp(QLabel *icon, QLabel *text, bool active)
{
    icon->setPixmap(helpSign(active));
    text->setEnabled(active);
}

// Shared by the leave checks of both pages, so an empty field gets the same wording on either one.
const QString kEmpty = QStringLiteral("Das Eingabefeld muss einen Wert enthalten!");

} // namespace

// Creates the controls first, then sets their common properties, then lays them out. Qt's default
// tab order follows creation, not position in the layout, so moving a creation line can change the
// order in which Tab visits the controls. Labels, buttons and check boxes get no captions here;
// the only text set is the starting value of the seconds field. The page must already exist, and
// this must run before ConnectDarstellungPage and UpdatePresentationEnabling, which use the
// pointers filled in here.
void TfrmMain::BuildDarstellungPage()
{
    QWidget *page = tsDarstellung;
    lblDarstellungBeschriftungFestlegen = named<QLabel>(page, "lblDarstellungBeschriftungFestlegen");
    setBold(lblDarstellungBeschriftungFestlegen);
    lblDarstellungBeschriftungFestlegenKommentar = named<QLabel>(page, "lblDarstellungBeschriftungFestlegenKommentar");
    edtDarstellungBeschriftungFestlegen = named<QLineEdit>(page, "edtDarstellungBeschriftungFestlegen");
    // The limit holds for text set by code as well: QLineEdit cuts a longer string to its first
    // 100 characters.
    edtDarstellungBeschriftungFestlegen->setMaxLength(100);
    // The buddy receives the focus when the user presses the label's shortcut, provided its
    // caption defines one with "&". The labels of the read-only file fields have no buddy.
    lblDarstellungBeschriftungFestlegen->setBuddy(edtDarstellungBeschriftungFestlegen);
    btnDarstellungProjektnameEinfuegen = named<QPushButton>(page, "btnDarstellungProjektnameEinfuegen");
    imDarstellungBeschriftungFestlegenHilfe = named<QLabel>(page, "imDarstellungBeschriftungFestlegenHilfe");
    lblDarstellungBeschriftungFestlegenHilfe = named<QLabel>(page, "lblDarstellungBeschriftungFestlegenHilfe");

    lblDarstellungProgrammsymbolFestlegen = named<QLabel>(page, "lblDarstellungProgrammsymbolFestlegen");
    setBold(lblDarstellungProgrammsymbolFestlegen);
    lblDarstellungProgrammsymbolFestlegenKommentar = named<QLabel>(page, "lblDarstellungProgrammsymbolFestlegenKommentar");
    edtDarstellungProgrammsymbolFestlegen = named<QLineEdit>(page, "edtDarstellungProgrammsymbolFestlegen");
    btnDarstellungProgrammsymbolDurchsuchen = named<QPushButton>(page, "btnDarstellungProgrammsymbolDurchsuchen");
    btnDarstellungProgrammsymbolLoeschen = named<QPushButton>(page, "btnDarstellungProgrammsymbolLoeschen");
    imDarstellungProgrammsymbolFestlegenHilfe = named<QLabel>(page, "imDarstellungProgrammsymbolFestlegenHilfe");
    lblDarstellungProgrammsymbolFestlegenHilfe = named<QLabel>(page, "lblDarstellungProgrammsymbolFestlegenHilfe");

    cbDarstellungEigeneInformationenAnzeigen = named<QCheckBox>(page, "cbDarstellungEigeneInformationenAnzeigen");
    setBold(cbDarstellungEigeneInformationenAnzeigen);
    lblDarstellungTextdateiFestlegen = named<QLabel>(page, "lblDarstellungTextdateiFestlegen");
    edtDarstellungTextdateiFestlegen = named<QLineEdit>(page, "edtDarstellungTextdateiFestlegen");
    btnDarstellungTextdateiDurchsuchen = named<QPushButton>(page, "btnDarstellungTextdateiDurchsuchen");
    btnDarstellungTextdateiLoeschen = named<QPushButton>(page, "btnDarstellungTextdateiLoeschen");
    imDarstellungTextdateiFestlegenHilfe = named<QLabel>(page, "imDarstellungTextdateiFestlegenHilfe");
    lblDarstellungTextdateiFestlegenHilfe = named<QLabel>(page, "lblDarstellungTextdateiFestlegenHilfe");
    lblDarstellungBilddateiFestlegen = named<QLabel>(page, "lblDarstellungBilddateiFestlegen");
    edtDarstellungBilddateiFestlegen = named<QLineEdit>(page, "edtDarstellungBilddateiFestlegen");
    btnDarstellungBilddateiDurchsuchen = named<QPushButton>(page, "btnDarstellungBilddateiDurchsuchen");
    btnDarstellungBilddateiLoeschen = named<QPushButton>(page, "btnDarstellungBilddateiLoeschen");
    imDarstellungBilddateiFestlegenHilfe = named<QLabel>(page, "imDarstellungBilddateiFestlegenHilfe");
    lblDarstellungBilddateiFestlegenHilfe = named<QLabel>(page, "lblDarstellungBilddateiFestlegenHilfe");

    cbDarstellungAlsStartlogoAnzeigen = named<QCheckBox>(page, "cbDarstellungAlsStartlogoAnzeigen");
    edtDarstellungAlsStartlogoSekunden = named<QLineEdit>(page, "edtDarstellungAlsStartlogoSekunden");
    // Two characters are enough for the largest value, 99, but letters or an empty field are still
    // possible. That is why DarstellungLeaveCheck tests the text again.
    edtDarstellungAlsStartlogoSekunden->setMaxLength(2);
    edtDarstellungAlsStartlogoSekunden->setText(QStringLiteral("3"));
    edtDarstellungAlsStartlogoSekunden->setAlignment(Qt::AlignRight);
    edtDarstellungAlsStartlogoSekunden->setFixedWidth(px(30));
    // Takes the field it belongs to, the limits 1 and 99 and the starting value 3. The limits must
    // agree with the message in DarstellungLeaveCheck, and the 3 with the text set above.
    udDarstellungAlsStartlogoSekunden = new UpDown(edtDarstellungAlsStartlogoSekunden, 1, 99, 3, page);
    udDarstellungAlsStartlogoSekunden->setObjectName(QStringLiteral("udDarstellungAlsStartlogoSekunden"));
    // Takes its height from the field's size hint so that the two line up as one control. The hint
    // depends on the font, so a fixed number would not fit every system.
    udDarstellungAlsStartlogoSekunden->setFixedSize(px(16), edtDarstellungAlsStartlogoSekunden->sizeHint().height());
    lblDarstellungAlsStartlogoSekunden = named<QLabel>(page, "lblDarstellungAlsStartlogoSekunden");
    lblDarstellungAlsStartlogoSekunden->setBuddy(edtDarstellungAlsStartlogoSekunden);

    // The user cannot type into the file fields; a path gets in through ChooseFile or when code
    // fills the page. Read-only does not block setText or clear, and the text can still be
    // selected and copied.
    for (QLineEdit *e : {edtDarstellungProgrammsymbolFestlegen, edtDarstellungTextdateiFestlegen, edtDarstellungBilddateiFestlegen})
        e->setReadOnly(true);
    for (QLineEdit *e : {edtDarstellungBeschriftungFestlegen, edtDarstellungProgrammsymbolFestlegen,
                         edtDarstellungTextdateiFestlegen, edtDarstellungBilddateiFestlegen})
        e->setFixedWidth(px(360));
    for (QPushButton *b : {btnDarstellungProjektnameEinfuegen, btnDarstellungProgrammsymbolDurchsuchen,
                           btnDarstellungProgrammsymbolLoeschen, btnDarstellungTextdateiDurchsuchen,
                           btnDarstellungTextdateiLoeschen, btnDarstellungBilddateiDurchsuchen,
                           btnDarstellungBilddateiLoeschen}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(px(96));
    }
    for (QLabel *icon : {imDarstellungBeschriftungFestlegenHilfe, imDarstellungProgrammsymbolFestlegenHilfe,
                         imDarstellungTextdateiFestlegenHilfe, imDarstellungBilddateiFestlegenHilfe}) {
        // The fixed size keeps the rows from shifting when setHelp changes the picture later. All
        // four icons start as active; those of the label and the program icon stay so, because
        // UpdatePresentationEnabling does not touch them.
        icon->setFixedSize(px(16), px(16));
        icon->setPixmap(helpSign(true));
    }

    // Builds one left-aligned line of controls. The stretch at the end takes up the spare width,
    // so controls are not pulled apart in a wider page. The new layout has no parent until
    // addLayout hands it to the page's layout, so each result must be added there or it leaks.
    const auto row = [this](std::initializer_list<QWidget *> widgets, int indent = 0) {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(indent, 0, 0, 0);
        h->setSpacing(px(6));
        for (QWidget *w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        return h;
    };
    // Moves the rows that depend on the check box to the right, so they read as its subordinate
    // settings. Like the other measures it is given at 96 pixels per inch: with a screenFactor of
    // 1.5, a designed width of 360 becomes 540.
    const int indent = px(18);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(px(12), px(8), px(12), px(6));
    layout->setSpacing(px(2));
    layout->addWidget(lblDarstellungBeschriftungFestlegen);
    layout->addWidget(lblDarstellungBeschriftungFestlegenKommentar);
    layout->addLayout(row({edtDarstellungBeschriftungFestlegen, btnDarstellungProjektnameEinfuegen}));
    layout->addLayout(row({imDarstellungBeschriftungFestlegenHilfe, lblDarstellungBeschriftungFestlegenHilfe}));
    layout->addSpacing(px(6));
    layout->addWidget(lblDarstellungProgrammsymbolFestlegen);
    layout->addWidget(lblDarstellungProgrammsymbolFestlegenKommentar);
    layout->addLayout(row({edtDarstellungProgrammsymbolFestlegen, btnDarstellungProgrammsymbolDurchsuchen,
                           btnDarstellungProgrammsymbolLoeschen}));
    layout->addLayout(row({imDarstellungProgrammsymbolFestlegenHilfe, lblDarstellungProgrammsymbolFestlegenHilfe}));
    layout->addSpacing(px(6));
    layout->addWidget(cbDarstellungEigeneInformationenAnzeigen);
    layout->addLayout(row({lblDarstellungTextdateiFestlegen}, indent));
    layout->addLayout(row({edtDarstellungTextdateiFestlegen, btnDarstellungTextdateiDurchsuchen,
                           btnDarstellungTextdateiLoeschen}, indent));
    layout->addLayout(row({imDarstellungTextdateiFestlegenHilfe, lblDarstellungTextdateiFestlegenHilfe}, indent));
    layout->addSpacing(px(3));
    layout->addLayout(row({lblDarstellungBilddateiFestlegen}, indent));
    layout->addLayout(row({edtDarstellungBilddateiFestlegen, btnDarstellungBilddateiDurchsuchen,
                           btnDarstellungBilddateiLoeschen}, indent));
    layout->addLayout(row({imDarstellungBilddateiFestlegenHilfe, lblDarstellungBilddateiFestlegenHilfe}, indent));
    layout->addSpacing(px(3));
    // The start-logo line needs uneven gaps: the up-down control must touch its field, while check
    // box and label keep a distance. It therefore starts as a normal row and is rearranged by
    // position.
    auto *logo = row({cbDarstellungAlsStartlogoAnzeigen, edtDarstellungAlsStartlogoSekunden}, indent);
    // The row holds check box (0), field (1) and stretch (2), so position 2 puts the up-down
    // control directly behind the field and before the stretch.
    logo->insertWidget(2, udDarstellungAlsStartlogoSekunden);
    logo->setSpacing(0);
    // Each insertion moves what follows, so the order of these three calls matters. After the gap
    // at 1 the row is check box, gap, field, up-down, stretch. The gap at 4 then lands behind the
    // up-down control and the label at 5 behind that gap, with the stretch still last.
    logo->insertSpacing(1, px(6));
    logo->insertSpacing(4, px(6));
    logo->insertWidget(5, lblDarstellungAlsStartlogoSekunden);
    layout->addLayout(logo);
    layout->addStretch(1);
}

// Same pattern as the presentation page, with two independent blocks for homepage and e-mail, each
// headed by its check box. The fields are not disabled here; that is left to
// UpdateInternetEnabling, which has to run before the page matches its check boxes.
void TfrmMain::BuildInternetPage()
{
    QWidget *page = tsInternet;
    cbInternetEigeneHomepageAnzeigen = named<QCheckBox>(page, "cbInternetEigeneHomepageAnzeigen");
    setBold(cbInternetEigeneHomepageAnzeigen);
    lblInternetEigeneHomepageName = named<QLabel>(page, "lblInternetEigeneHomepageName");
    edtInternetEigeneHomepageName = named<QLineEdit>(page, "edtInternetEigeneHomepageName");
    lblInternetEigeneHomepageAdresse = named<QLabel>(page, "lblInternetEigeneHomepageAdresse");
    edtInternetEigeneHomepageAdresse = named<QLineEdit>(page, "edtInternetEigeneHomepageAdresse");
    imInternetEigeneHomepageHilfe = named<QLabel>(page, "imInternetEigeneHomepageHilfe");
    lblInternetEigeneHomepageHilfe = named<QLabel>(page, "lblInternetEigeneHomepageHilfe");
    cbInternetEigeneEMailAnzeigen = named<QCheckBox>(page, "cbInternetEigeneEMailAnzeigen");
    setBold(cbInternetEigeneEMailAnzeigen);
    lblInternetEigeneEMailName = named<QLabel>(page, "lblInternetEigeneEMailName");
    edtInternetEigeneEMailName = named<QLineEdit>(page, "edtInternetEigeneEMailName");
    lblInternetEigeneEMailAdresse = named<QLabel>(page, "lblInternetEigeneEMailAdresse");
    edtInternetEigeneEMailAdresse = named<QLineEdit>(page, "edtInternetEigeneEMailAdresse");
    lblInternetEigeneEMailBetreff = named<QLabel>(page, "lblInternetEigeneEMailBetreff");
    edtInternetEigeneEMailBetreff = named<QLineEdit>(page, "edtInternetEigeneEMailBetreff");
    imInternetEigeneEMailHilfe = named<QLabel>(page, "imInternetEigeneEMailHilfe");
    lblInternetEigeneEMailHilfe = named<QLabel>(page, "lblInternetEigeneEMailHilfe");

    lblInternetEigeneHomepageName->setBuddy(edtInternetEigeneHomepageName);
    lblInternetEigeneHomepageAdresse->setBuddy(edtInternetEigeneHomepageAdresse);
    lblInternetEigeneEMailName->setBuddy(edtInternetEigeneEMailName);
    lblInternetEigeneEMailAdresse->setBuddy(edtInternetEigeneEMailAdresse);
    lblInternetEigeneEMailBetreff->setBuddy(edtInternetEigeneEMailBetreff);
    for (QLineEdit *e : {edtInternetEigeneHomepageName, edtInternetEigeneHomepageAdresse, edtInternetEigeneEMailName,
                         edtInternetEigeneEMailAdresse, edtInternetEigeneEMailBetreff}) {
        // All five fields share this limit, which also cuts longer text set by code.
        e->setMaxLength(100);
        e->setFixedWidth(px(420));
    }
    for (QLabel *icon : {imInternetEigeneHomepageHilfe, imInternetEigeneEMailHilfe}) {
        icon->setFixedSize(px(16), px(16));
        // Starts inactive because a new check box is unchecked, unlike the presentation page,
        // where the icons start active.
        icon->setPixmap(helpSign(false));
    }

    const int indent = px(18);
    // Unlike the row helper of the presentation page, the indent is fixed here, since every row on
    // this page sits below one of the two check boxes.
    const auto row = [this, indent](std::initializer_list<QWidget *> widgets) {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(indent, 0, 0, 0);
        h->setSpacing(px(6));
        for (QWidget *w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        return h;
    };
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(px(12), px(10), px(12), px(8));
    layout->setSpacing(px(2));
    layout->addWidget(cbInternetEigeneHomepageAnzeigen);
    layout->addSpacing(px(2));
    layout->addLayout(row({lblInternetEigeneHomepageName}));
    layout->addLayout(row({edtInternetEigeneHomepageName}));
    layout->addSpacing(px(3));
    layout->addLayout(row({lblInternetEigeneHomepageAdresse}));
    layout->addLayout(row({edtInternetEigeneHomepageAdresse}));
    layout->addLayout(row({imInternetEigeneHomepageHilfe, lblInternetEigeneHomepageHilfe}));
    layout->addSpacing(px(14));
    layout->addWidget(cbInternetEigeneEMailAnzeigen);
    layout->addSpacing(px(2));
    layout->addLayout(row({lblInternetEigeneEMailName}));
    layout->addLayout(row({edtInternetEigeneEMailName}));
    layout->addSpacing(px(3));
    layout->addLayout(row({lblInternetEigeneEMailAdresse}));
    layout->addLayout(row({edtInternetEigeneEMailAdresse}));
    layout->addSpacing(px(3));
    layout->addLayout(row({lblInternetEigeneEMailBetreff}));
    layout->addLayout(row({edtInternetEigeneEMailBetreff}));
    layout->addLayout(row({imInternetEigeneEMailHilfe, lblInternetEigeneEMailHilfe}));
    layout->addStretch(1);
}

// Check boxes are connected twice on purpose. clicked comes only from the user and refreshes the
// enabling; toggled, like textChanged, also fires when code changes the value and marks the
// project as modified. Code that calls setChecked must therefore refresh the enabling itself, as
// btnDarstellungBilddateiLoeschenClick does. Call this once, after the page is built: a second
// call would run every handler twice.
void TfrmMain::ConnectDarstellungPage()
{
    connect(btnDarstellungProjektnameEinfuegen, &QPushButton::clicked, this, &TfrmMain::btnDarstellungProjektnameEinfuegenClick);
    connect(btnDarstellungProgrammsymbolDurchsuchen, &QPushButton::clicked, this,
            &TfrmMain::btnDarstellungProgrammsymbolDurchsuchenClick);
    connect(btnDarstellungProgrammsymbolLoeschen, &QPushButton::clicked, this, &TfrmMain::btnDarstellungProgrammsymbolLoeschenClick);
    connect(btnDarstellungTextdateiDurchsuchen, &QPushButton::clicked, this, &TfrmMain::btnDarstellungTextdateiDurchsuchenClick);
    connect(btnDarstellungTextdateiLoeschen, &QPushButton::clicked, this, &TfrmMain::btnDarstellungTextdateiLoeschenClick);
    connect(btnDarstellungBilddateiDurchsuchen, &QPushButton::clicked, this, &TfrmMain::btnDarstellungBilddateiDurchsuchenClick);
    connect(btnDarstellungBilddateiLoeschen, &QPushButton::clicked, this, &TfrmMain::btnDarstellungBilddateiLoeschenClick);
    connect(cbDarstellungEigeneInformationenAnzeigen, &QCheckBox::clicked, this,
            &TfrmMain::cbDarstellungEigeneInformationenAnzeigenClick);
    connect(cbDarstellungAlsStartlogoAnzeigen, &QCheckBox::clicked, this, &TfrmMain::cbDarstellungAlsStartlogoAnzeigenClick);
    for (QLineEdit *e : {edtDarstellungBeschriftungFestlegen, edtDarstellungProgrammsymbolFestlegen,
                         edtDarstellungTextdateiFestlegen, edtDarstellungBilddateiFestlegen,
                         edtDarstellungAlsStartlogoSekunden})
        connect(e, &QLineEdit::textChanged, this, &TfrmMain::FieldChange);
    for (QCheckBox *c : {cbDarstellungEigeneInformationenAnzeigen, cbDarstellungAlsStartlogoAnzeigen})
        connect(c, &QCheckBox::toggled, this, &TfrmMain::FieldChange);
}

// Follows the same split between clicked and toggled as the presentation page. The text fields
// only mark a modification, because typing does not change which controls are in use.
void TfrmMain::ConnectInternetPage()
{
    connect(cbInternetEigeneHomepageAnzeigen, &QCheckBox::clicked, this, &TfrmMain::cbInternetEigeneHomepageAnzeigenClick);
    connect(cbInternetEigeneEMailAnzeigen, &QCheckBox::clicked, this, &TfrmMain::cbInternetEigeneEMailAnzeigenClick);
    for (QLineEdit *e : {edtInternetEigeneHomepageName, edtInternetEigeneHomepageAdresse, edtInternetEigeneEMailName,
                         edtInternetEigeneEMailAdresse, edtInternetEigeneEMailBetreff})
        connect(e, &QLineEdit::textChanged, this, &TfrmMain::FieldChange);
    for (QCheckBox *c : {cbInternetEigeneHomepageAnzeigen, cbInternetEigeneEMailAnzeigen})
        connect(c, &QCheckBox::toggled, this, &TfrmMain::FieldChange);
}

// Receives the change signals of both pages; Qt drops their arguments because this slot takes
// none. The signals also fire while ApplySettings fills the fields, and without the m_filling test
// a project would count as modified as soon as it is loaded. The flag is only ever set here, not
// cleared.
void TfrmMain::FieldChange()
{
    if (!m_filling)
        Globals.SettingsModified = true;
}

// Derives the state from what the pages show at this moment, through CollectSettings, not from
// stored settings. It has to be called after every change to a file field or check box, since
// nothing here listens to textChanged for this purpose. It sets every dependent control anew, so
// repeated calls do no harm. The enabled state of the seconds field also decides whether
// DarstellungLeaveCheck tests it.
void TfrmMain::UpdatePresentationEnabling()
{
    const PresentationEnabling e = presentationEnabling(CollectSettings());
    btnDarstellungProgrammsymbolLoeschen->setEnabled(e.iconClear);
    // The list type is spelled out because labels, fields and buttons have different pointer
    // types, from which the compiler cannot deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{lblDarstellungTextdateiFestlegen, edtDarstellungTextdateiFestlegen,
                                                       btnDarstellungTextdateiDurchsuchen})
        w->setEnabled(e.textFile);
    // The clear button has its own flag, separate from that of the field and its browse button, so
    // that it can be off while choosing a file is possible.
    btnDarstellungTextdateiLoeschen->setEnabled(e.textFileClear);
    setHelp(imDarstellungTextdateiFestlegenHilfe, lblDarstellungTextdateiFestlegenHilfe, e.textFile);
    for (QWidget *w : std::initializer_list<QWidget *>{lblDarstellungBilddateiFestlegen, edtDarstellungBilddateiFestlegen,
                                                       btnDarstellungBilddateiDurchsuchen})
        w->setEnabled(e.imageFile);
    btnDarstellungBilddateiLoeschen->setEnabled(e.imageFileClear);
    setHelp(imDarstellungBilddateiFestlegenHilfe, lblDarstellungBilddateiFestlegenHilfe, e.imageFile);
    cbDarstellungAlsStartlogoAnzeigen->setEnabled(e.startLogo);
    for (QWidget *w : std::initializer_list<QWidget *>{edtDarstellungAlsStartlogoSekunden, udDarstellungAlsStartlogoSekunden,
                                                       lblDarstellungAlsStartlogoSekunden})
        w->setEnabled(e.startLogoSeconds);
}

// Reads the two check boxes directly, as each block depends on its own box alone. Disabling leaves
// the texts in the fields, so unchecking and checking again brings back what was typed.
void TfrmMain::UpdateInternetEnabling()
{
    const bool homepage = cbInternetEigeneHomepageAnzeigen->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblInternetEigeneHomepageName, edtInternetEigeneHomepageName,
                                                       lblInternetEigeneHomepageAdresse, edtInternetEigeneHomepageAdresse})
        w->setEnabled(homepage);
    setHelp(imInternetEigeneHomepageHilfe, lblInternetEigeneHomepageHilfe, homepage);
    const bool email = cbInternetEigeneEMailAnzeigen->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblInternetEigeneEMailName, edtInternetEigeneEMailName,
                                                       lblInternetEigeneEMailAdresse, edtInternetEigeneEMailAdresse,
                                                       lblInternetEigeneEMailBetreff, edtInternetEigeneEMailBetreff})
        w->setEnabled(email);
    setHelp(imInternetEigeneEMailHilfe, lblInternetEigeneEMailHilfe, email);
}

// Returns true when the page may be left. On a problem it shows the page, explains, puts the
// cursor into the seconds field and returns false, so the caller must stay.
bool TfrmMain::DarstellungLeaveCheck()
{
    // A disabled field is not in use, so its content must not hold the user up, whatever it is.
    // This relies on UpdatePresentationEnabling having run after the last change.
    if (!edtDarstellungAlsStartlogoSekunden->isEnabled())
        return true;
    QString warning;
    switch (checkSecondsField(edtDarstellungAlsStartlogoSekunden->text())) {
    case FieldProblem::None:
        return true;
    case FieldProblem::Empty:
        warning = kEmpty;
        break;
    default:
        warning = QStringLiteral("Das Eingabefeld muss einen ganzzahligen Wert zwischen 1 und 99 enthalten!");
        break;
    }
    // The page comes first because the check may run while another page is showing, and a field on
    // a hidden page cannot take the focus. ShowPage runs no leave check; GoToPage would run one
    // and could end up here again.
    ShowPage(PageDarstellung);
    creatorNotice(warning);
    edtDarstellungAlsStartlogoSekunden->setFocus();
    // With the wrong value selected, the next key typed replaces it.
    edtDarstellungAlsStartlogoSekunden->selectAll();
    return false;
}

// Checks the current field contents and reports one problem at a time; after correcting it, the
// user meets the next one on the following attempt. The first switch finds the field to return to,
// the second one the message.
bool TfrmMain::InternetLeaveCheck()
{
    const InternetCheck check = checkInternetFields(CollectSettings());
    QLineEdit *field = nullptr;
    // Each value of InternetField needs its own case here: field starts as null and is used
    // without a test at the end.
    switch (check.field) {
    case InternetField::None:
        return true;
    case InternetField::HomepageName:
        field = edtInternetEigeneHomepageName;
        break;
    case InternetField::HomepageAddress:
        field = edtInternetEigeneHomepageAdresse;
        break;
    case InternetField::EMailName:
        field = edtInternetEigeneEMailName;
        break;
    case InternetField::EMailAddress:
        field = edtInternetEigeneEMailAdresse;
        break;
    }
    ShowPage(PageInternet);
    switch (check.problem) {
    case FieldProblem::NoUrlPrefix:
        creatorNotice(QStringLiteral("Die Adresse (URL) für eine Homepage muss mit \"http://\", \"https://\" oder \"www.\" beginnen!"));
        break;
    case FieldProblem::NoWebPage:
        creatorNotice(QStringLiteral("Die Adresse (URL) für eine Homepage ist unvollständig oder ungültig!"));
        break;
    // Every problem other than the two address errors is reported as an empty field, so a new
    // FieldProblem value needs its own case to get a fitting text.
    default:
        creatorNotice(kEmpty);
        break;
    }
    field->setFocus();
    return false;
}

// Replaces the whole label with the project name instead of inserting at the cursor. The change
// reaches FieldChange through textChanged, so no flag has to be set here; if the text is already
// the same, Qt sends no signal and the project stays unmodified.
void TfrmMain::btnDarstellungProjektnameEinfuegenClick()
{
    edtDarstellungBeschriftungFestlegen->setText(Globals.ProjectName);
    edtDarstellungBeschriftungFestlegen->setFocus();
}

void TfrmMain::btnDarstellungProgrammsymbolDurchsuchenClick()
{
    ChooseFile(edtDarstellungProgrammsymbolFestlegen, QStringLiteral("Symboldatei auswählen"),
               QStringLiteral("Symboldateien (*.ico)"), QStringLiteral("ico"));
}

// Empties the field only; the icon file stays on disk. The refresh afterwards lets the clear
// button follow the now empty field.
void TfrmMain::btnDarstellungProgrammsymbolLoeschenClick()
{
    edtDarstellungProgrammsymbolFestlegen->clear();
    UpdatePresentationEnabling();
}

void TfrmMain::btnDarstellungTextdateiDurchsuchenClick()
{
    ChooseFile(edtDarstellungTextdateiFestlegen, QStringLiteral("Textdatei auswählen"),
               QStringLiteral("Textdateien (*.txt)"), QStringLiteral("txt"));
}

void TfrmMain::btnDarstellungTextdateiLoeschenClick()
{
    edtDarstellungTextdateiFestlegen->clear();
    UpdatePresentationEnabling();
}

void TfrmMain::btnDarstellungBilddateiDurchsuchenClick()
{
    ChooseFile(edtDarstellungBilddateiFestlegen, QStringLiteral("Bilddatei auswählen"), imageFileFilter(),
               QStringLiteral("jpg"));
}

void TfrmMain::btnDarstellungBilddateiLoeschenClick()
{
    edtDarstellungBilddateiFestlegen->clear();
    // A start logo needs the picture, so its check box goes off together with the file. setChecked
    // does not emit clicked, so the refresh has to be called explicitly, and only after both
    // changes, so that it sees the final state.
    cbDarstellungAlsStartlogoAnzeigen->setChecked(false);
    UpdatePresentationEnabling();
}

void TfrmMain::cbDarstellungEigeneInformationenAnzeigenClick()
{
    UpdatePresentationEnabling();
}

void TfrmMain::cbDarstellungAlsStartlogoAnzeigenClick()
{
    UpdatePresentationEnabling();
}

void TfrmMain::cbInternetEigeneHomepageAnzeigenClick()
{
    UpdateInternetEnabling();
}

void TfrmMain::cbInternetEigeneEMailAnzeigenClick()
{
    UpdateInternetEnabling();
}

// Lets the user pick a file and writes its project notation into field. A file that is outside the
// project, or in a reserved folder, has to be copied to a usable project folder first. An empty
// notation stands for "nothing usable" throughout: cancelling, declining the copy, choosing a
// reserved folder or a failed copy all leave field as it was.
void TfrmMain::ChooseFile(QLineEdit *field, const QString &title, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(this, title, Globals.ProjectFolder);
    dialog.setObjectName(QStringLiteral("dlgDateiAuswaehlen"));
    // Qt's own dialog: German like the rest, and the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Adds hidden files to the entries the dialog shows by default; setting QDir::Hidden alone
    // would drop the other flags.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setNameFilters({filter, QStringLiteral("Alle Dateien (*)")});
    // The text must be the same as the entry in the list above, which is why both use filter.
    // Since "Alle Dateien" can be chosen too, the result need not have the expected extension.
    dialog.selectNameFilter(filter);
    // Completes a name typed without an extension: with suffix "ico", "logo" becomes "logo.ico".
    dialog.setDefaultSuffix(suffix);
    QString chosen;
    // An accepted dialog is also tested for an empty selection, because constFirst must not be
    // called on an empty list.
    if (runDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().constFirst();

    // What lies in the viewer's own folders is replaced at every finishing: such a file
    // counts as outside the project, and no copy goes there.
    const auto usable = [](const QString &notation) {
        // The condition covers the whole "or": an empty notation or one outside the reserved
        // folders is returned unchanged, a reserved one becomes empty. The caller then has one
        // test for both cases, outside the project and reserved.
        return notation.isEmpty() || !isReservedProjectFolder(removeProjectPrefix(notation)) ? notation : QString();
    };
    QString notation;
    if (!chosen.isEmpty()) {
        notation = usable(projectNotation(chosen, Globals.ProjectFolder));
        if (notation.isEmpty()) {
            const QString name = QFileInfo(chosen).fileName();
            QString folder = Globals.ProjectFolder;
            // The second call runs only if the question is answered with yes, so declining shows
            // no folder dialog. folder starts as the project folder and receives the user's
            // choice.
            if (creatorQuestion(fill(R"(Die Datei "%s" befindet sich außerhalb des Projektordners. Wollen Sie die Datei jetzt in den Projektordner kopieren?)", name))
                && browseForFolder(fill(R"(Wählen Sie hier den Ordner aus, in den die Datei "%s" kopiert werden soll:)", name),
                                   Globals.ProjectFolder, folder)) {
                const QString target = QDir(folder).filePath(name);
                // The chosen folder is tested by the same rule as the file, before anything is
                // copied, because the user can pick a reserved folder here as well. notation is
                // set only after copyFile reports success, so the field cannot point to a copy
                // that was not made.
                if (usable(projectNotation(target, Globals.ProjectFolder)).isEmpty())
                    creatorNotice(fill(R"(Der Ordner "%s" ist für die Dateien von Lumerando reserviert! Bitte wählen Sie einen anderen Ordner.)",
                                       projectNotation(folder, Globals.ProjectFolder)));
                else if (copyFile(chosen, target, true))
                    notation = projectNotation(target, Globals.ProjectFolder);
            }
        }
    }
    // The previous entry survives when no usable file came out. A new value marks the project as
    // modified through textChanged.
    if (!notation.isEmpty())
        field->setText(notation);
    UpdatePresentationEnabling();
}

} // namespace lum
