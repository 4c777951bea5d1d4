/*
 * Builds and runs the settings dialog, in which print offsets, cover sizes, folders, templates and
 * addresses are edited. The values live in m_settings: ReadRegistry fills it, ShowSettings copies
 * it into the controls, and the controls' signals write the user's changes back and redraw the
 * previews. While ShowSettings fills the boxes, m_showing keeps half-shown values from being
 * written back or switching the main window. Some choices reach the session and the main window at
 * once, whereas WriteRegistry waits for bSaveClick. FormActivate follows at the first show and
 * lays the main window's present switches over the stored ones.
 */
#include "cover/NewConf.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "cover/Unit1.h"
#include "platform/dialogrunner.h"
#include "cover/addresslist.h"
#include "cover/coverprinting.h"
#include "cover/labtemplate.h"
#include "cover/systemprinters.h"
#include "platform/messagebox.h"

namespace lum {

namespace {

// Design sizes of the preview labels (one preview pixel stands for 2 mm of the defaults).
constexpr QSize kFrontLabel{60, 60}, kBackLabel{76, 59}, kDoubleLabel{120, 60}, kDiscLabel{58, 58},
    kDvdLabel{136, 92}, kVhsLabel{132, 95};

// The sheet symbol beside a template name: yellow for the selected row, white for the others. It
// is painted in code, so the list needs no image files.
QIcon templateIcon(bool selected)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(selected ? QColor(255, 226, 120) : QColor(Qt::white));
    p.drawRect(2, 1, 11, 13);
    p.setPen(QColor(120, 120, 120));
    // Gives three text lines, at y = 4, 7 and 10; the next step, 13, lies past the limit of 11.
    for (int y = 4; y <= 11; y += 3)
        p.drawLine(4, y, 11, y);
    return QIcon(pm);
}

} // namespace

// The label only shows a state, so mouse events pass through it to the sheet on which it lies.
PreviewLabel::PreviewLabel(Kind kind, QSize size, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    resize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// folds asks for the fold lines, which paintEvent draws for Back and Double only; a disc is
// finished before either flag is read. That folds appear only together with a frame is the
// caller's rule and is not checked here.
void PreviewLabel::setFrame(bool frame, bool folds)
{
    m_frame = frame;
    m_folds = folds;
    update();
}

// A null image stands for no picture. With both null the label gets a plain fill; with second null
// a double page stretches first over its whole width. second matters for Kind::Double alone.
void PreviewLabel::setPictures(const QImage &first, const QImage &second)
{
    m_first = first;
    m_second = second;
    update();
}

void PreviewLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // With a pen one pixel wide drawRect covers one pixel more than the rectangle's width and
    // height, so r is one shorter to keep the right and bottom lines inside the widget. inner
    // leaves a border of one pixel, so that picture and frame do not overlap.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (m_kind == Kind::Double && !m_second.isNull()) {
        // For an odd width the right half takes the spare pixel: an inner width of 119 gives 59
        // and 60, so no gap remains at the right edge.
        const int half = inner.width() / 2;
        p.drawImage(QRect(inner.left(), inner.top(), half, inner.height()), m_first);
        p.drawImage(QRect(inner.left() + half, inner.top(), inner.width() - half, inner.height()), m_second);
    } else if (!m_first.isNull()) {
        p.drawImage(inner, m_first);
    } else if (m_kind == Kind::Disc) {
        p.fillRect(inner, QColor(235, 240, 250));
    } else {
        p.fillRect(inner, QColor(245, 245, 245));
    }
    // A disc gets its round outline whatever the frame flag says and has no folds, hence the early
    // return.
    if (m_kind == Kind::Disc) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    // Without frame the label's place is only hinted at.
    p.setPen(m_frame ? QPen(Qt::black, 1) : QPen(QColor(170, 170, 170), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (m_folds) {
        p.setPen(QPen(Qt::black, 1));
        if (m_kind == Kind::Back) {
            // The fold lines follow the label's width but stay at least 2 pixels from the edge. At
            // a width of 76 the distance is 76 * 7 / 152 = 3 in whole numbers, so the lines stand
            // at x = 3 and x = 72.
            const int d = std::max(2, width() * 7 / 152);
            p.drawLine(d, 0, d, height());
            p.drawLine(width() - 1 - d, 0, width() - 1 - d, height());
        } else if (m_kind == Kind::Double) {
            p.drawLine(width() / 2, 0, width() / 2, height());
        }
    }
}

// The order of the steps matters: BuildControls needs m_scale and the limits held in m_settings,
// the connections need the controls, and ShowSettings needs m_addresses. Without a parent of its
// own the dialog belongs to the main window.
TCDSetup::TCDSetup(TEtuiMain &window, QWidget *parent)
    : QDialog(parent ? parent : &window), m_window(window), m_settings(window.session(), window.printers()),
      m_scale(window.scale())
{
    setObjectName(QStringLiteral("CDSetup"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    BuildControls();
    // The nine tabs stay in one row and in view: where the desktop's font makes them wider
    // than the designed page control, the dialog grows to the right instead of hiding tabs
    // behind scroll arrows.
    QTabBar *tabs = PageControl1->tabBar();
    tabs->setElideMode(Qt::ElideNone);
    PageControl1->setUsesScrollButtons(false);
    // extra is 0 when the tabs fit. At scale 1 with tabs 430 wide it is 430 + 8 - 414 = 24: the
    // page control and the dialog become 24 wider, and the three buttons move 24 to the right.
    const int extra = std::max(0, tabs->sizeHint().width() + int(std::ceil(8 * m_scale)) - PageControl1->width());
    PageControl1->resize(PageControl1->width() + extra, PageControl1->height());
    for (QPushButton *b : {bSave, bTestdruck, bAbbruch})
        b->move(b->x() + extra, b->y());
    setFixedSize(scaled(QRect(0, 0, 426, 325)).size() + QSize(extra, 0));

    connect(PageControl1, &QTabWidget::currentChanged, this, &TCDSetup::PageControl1Change);
    connect(bSave, &QPushButton::clicked, this, &TCDSetup::bSaveClick);
    connect(bTestdruck, &QPushButton::clicked, this, &TCDSetup::bTestdruckClick);
    connect(bAbbruch, &QPushButton::clicked, this, &TCDSetup::reject);
    connect(sbDaten, &QToolButton::clicked, this, &TCDSetup::sbDatenClick);
    connect(sbLabels, &QToolButton::clicked, this, &TCDSetup::sbLabelsClick);
    connect(eDaten, &QLineEdit::textChanged, this, &TCDSetup::eDatenChange);
    connect(eLabels, &QLineEdit::textChanged, this, [this] {
        if (!m_showing)
            m_settings.eLabels = eLabels->text();
    });
    // These three boxes react to clicked, which setChecked does not emit, so ShowSettings can fill
    // them without running their handlers. The four after them react to toggled, which setChecked
    // emits on a change; their handlers therefore look at m_showing.
    connect(cbSelPrinter, &QCheckBox::clicked, this, &TCDSetup::cbSelPrinterClick);
    connect(cbAutosave, &QCheckBox::clicked, this, &TCDSetup::cbAutosaveClick);
    connect(cbAutoFormat, &QCheckBox::clicked, this, &TCDSetup::cbAutoFormatClick);
    connect(cbSecFront, &QCheckBox::toggled, this, &TCDSetup::cbSecFrontClick);
    connect(cbSecImg, &QCheckBox::toggled, this, &TCDSetup::cbSecImgClick);
    connect(cbUBack, &QCheckBox::toggled, this, &TCDSetup::cbUBackClick);
    connect(cbUDouble, &QCheckBox::toggled, this, &TCDSetup::cbUDoubleClick);
    // Each button leads to one box on the page tsMasse; for the double page, DVD and VHS, which
    // have a width and a height, that is the width.
    for (auto [button, size] : {std::pair{bMasse1, spMV}, std::pair{bMasse2, spMDB}, std::pair{bMasse3, spMCD},
                                std::pair{bMasse4, spMDVDB}, std::pair{bMasse5, spMVHSB}})
        connect(button, &QPushButton::clicked, this, [this, size = size] { bMasseClick(size); });
    connect(bStandard, &QPushButton::clicked, this, &TCDSetup::bStandardClick);
    connect(lvVorlagen, &QListWidget::itemSelectionChanged, this, &TCDSetup::lvVorlagenSelectionChange);
    connect(lvVorlagen, &QListWidget::itemDoubleClicked, this, &TCDSetup::bLadenClick);
    connect(bLaden, &QPushButton::clicked, this, &TCDSetup::bLadenClick);
    connect(bVSpeichern, &QPushButton::clicked, this, &TCDSetup::bVSpeichernClick);
    connect(bAktualisieren, &QPushButton::clicked, this, &TCDSetup::bAktualisierenClick);
    connect(bEntfernen, &QPushButton::clicked, this, &TCDSetup::bEntfernenClick);
    // Scroll areas such as this list report the menu position in coordinates of their viewport, so
    // the viewport and not the list has to translate it to the screen.
    connect(lvVorlagen, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmVorlagen->popup(lvVorlagen->viewport()->mapToGlobal(at)); });
    // The editor works on the controls of the address page, so it is made after BuildControls, and
    // before ShowSettings, which calls its reload.
    m_addresses = new AddressListEditor(m_settings, eUrl, ListBox, bNeu, bAendern, bLoeschen, bAlleLoeschen, this);
    // Each box writes to its setting through the member pointer stored beside it, so a new box
    // made with spin needs no handler of its own. Nothing is written back while ShowSettings fills
    // the boxes, so a value that a box has to clamp does not replace the one in m_settings.
    for (const auto &[box, member] : m_spins) {
        connect(box, &QSpinBox::valueChanged, this, [this, member = member](int v) {
            if (m_showing)
                return;
            m_settings.*member = v;
            UpdatePreviews();
        });
    }
    // Qt calls slots in the order of their connection, and these come after the named handlers
    // above. cbUBackClick thus runs while m_settings still holds the old value, which is why
    // UpdateFoldEnabling copies the boxes itself; the handler here then redraws the previews.
    for (const auto &[box, member] : m_checks) {
        connect(box, &QCheckBox::toggled, this, [this, member = member](bool on) {
            if (m_showing)
                return;
            m_settings.*member = on;
            UpdatePreviews();
        });
    }

    // Created: read the settings at once, as every instance does.
    m_window.ReportRegistryError(m_settings.ReadRegistry());
    // FormActivate reads and shows everything once more at the first show; this pass fills the
    // controls as soon as the object exists.
    ShowSettings();
}

TCDSetup::~TCDSetup() = default;

// Scales the edges and takes the size from their difference, so that rectangles which touch in the
// design also touch on the screen. At scale 1.5 a top of 29 and a height of 23 give 43 and 78,
// thus a height of 35; scaling the height alone would give 34.
QRect TCDSetup::scaled(const QRect &design) const
{
    // The small addend catches products that fall just below a whole number: 100 * 1.15 is
    // 114.99999999999999 in floating point and would be cut to 114 instead of 115.
    const auto s = [this](int v) { return int(std::floor(v * m_scale + 1e-9)); };
    const int left = s(design.left()), top = s(design.top());
    return QRect(left, top, s(design.left() + design.width()) - left, s(design.top() + design.height()) - top);
}

// Puts caption, box and unit in one row and enters the box in m_spins, which ShowSettings and the
// constructor's loop walk through. With left 8 and labelWidth 130 the box reaches from 138 to 195
// and the unit begins at 199.
QSpinBox *TCDSetup::spin(QWidget *page, const QString &label, SpinValue CoverSettings::*member, int top, int left,
                         int labelWidth, const QString &unit)
{
    auto *box = new QSpinBox(page);
    const SpinValue &v = m_settings.*member;
    // A QSpinBox left alone allows only 0 to 99 and would clamp larger or negative values, so a
    // setting without limits gets a range wide enough not to matter.
    if (v.limited())
        box->setRange(v.min(), v.max());
    else
        box->setRange(-99999, 99999);
    box->setGeometry(scaled({left + labelWidth, top, 57, 22}));
    auto *caption = new QLabel(label, page);
    caption->setGeometry(scaled({left, top + 3, labelWidth - 4, 17}));
    caption->setBuddy(box);
    auto *mm = new QLabel(unit, page);
    mm->setGeometry(scaled({left + labelWidth + 61, top + 3, 36, 17}));
    m_spins.append({box, member});
    return box;
}

QCheckBox *TCDSetup::check(QWidget *page, const QString &caption, bool CoverSettings::*member, QRect geometry,
                           const QString &hint)
{
    auto *box = new QCheckBox(caption, page);
    box->setGeometry(scaled(geometry));
    if (!hint.isEmpty())
        box->setToolTip(hint);
    // Boxes without a member pointer stay out of m_checks. The three on the first page pass null,
    // because their own handlers also have to tell the session or the main window.
    if (member)
        m_checks.append({box, member});
    return box;
}

QPushButton *TCDSetup::button(QWidget *page, const QString &caption, QRect geometry)
{
    auto *b = new QPushButton(caption, page);
    b->setGeometry(scaled(geometry));
    return b;
}

// The preview labels become children of this sheet, so their positions count from its corner and
// whatever lies beyond its edge is cut off. A plain QWidget does not fill its background by
// itself, hence the autofill with a white palette.
QWidget *TCDSetup::sheet(QWidget *page, bool portrait, QPoint at)
{
    auto *w = new QWidget(page);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setGeometry(scaled(QRect(at, portrait ? QSize(115, 161) : QSize(161, 115))));
    return w;
}

// Makes and places the controls; apart from the context menu's actions the signals are connected
// later in the constructor, so setting values here runs no handler. All positions are design units
// that scaled turns into pixels.
void TCDSetup::BuildControls()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(scaled({6, 6, 414, 276}));
    const auto page = [this](QWidget *&w, const char *name, const QString &caption) {
        w = new QWidget;
        w->setObjectName(QLatin1String(name));
        PageControl1->addTab(w, caption);
    };
    // The order of these calls fixes the page numbers 0 to 8. FormActivate, PageControl1Change and
    // bTestdruckClick work with these numbers, so a page put in between means adapting all three.
    page(tsAllgemeines, "tsAllgemeines", QStringLiteral("Allgemeines"));
    page(tsVorderRueck, "tsVorderRueck", QStringLiteral("Vorder/Rückseite"));
    page(tsDoppelseite, "tsDoppelseite", QStringLiteral("Doppelseite"));
    page(tsCD, "tsCD", QStringLiteral("CD Layout"));
    page(tsDVD, "tsDVD", QStringLiteral("DVD"));
    page(tsVHS, "tsVHS", QStringLiteral("VHS"));
    page(tsVorlagen, "tsVorlagen", QStringLiteral("Vorlagen"));
    page(tsURL, "tsURL", QStringLiteral("URL's  "));
    page(tsMasse, "tsMasse", QStringLiteral("Maße"));

    // 0: folders and general switches
    auto *lDaten = new QLabel(QStringLiteral("An&fangsverzeichnis"), tsAllgemeines);
    lDaten->setGeometry(scaled({12, 12, 300, 17}));
    eDaten = new QLineEdit(tsAllgemeines);
    eDaten->setGeometry(scaled({12, 30, 350, 21}));
    eDaten->setToolTip(QStringLiteral("Ablageordner für die Bilder"));
    lDaten->setBuddy(eDaten);
    sbDaten = new QToolButton(tsAllgemeines);
    sbDaten->setText(QStringLiteral("…"));
    sbDaten->setGeometry(scaled({366, 29, 25, 23}));
    sbDaten->setToolTip(QStringLiteral("Wählen Sie einen Ablageorder für die Bilder"));
    auto *lLabels = new QLabel(QStringLiteral("&Vorlagenverzeichnis"), tsAllgemeines);
    lLabels->setGeometry(scaled({12, 62, 300, 17}));
    eLabels = new QLineEdit(tsAllgemeines);
    eLabels->setGeometry(scaled({12, 80, 350, 21}));
    eLabels->setToolTip(QStringLiteral("Ablageordner für die Vorlagen"));
    lLabels->setBuddy(eLabels);
    sbLabels = new QToolButton(tsAllgemeines);
    sbLabels->setText(QStringLiteral("…"));
    sbLabels->setGeometry(scaled({366, 79, 25, 23}));
    sbLabels->setToolTip(QStringLiteral("Wählen Sie einen Ablageorder für die Vorlagen"));
    cbSelPrinter = check(tsAllgemeines, QStringLiteral("Vor dem Drucken immer den &Drucker auswählen"), nullptr,
                         {12, 122, 380, 17});
    cbAutoFormat = check(tsAllgemeines, QStringLiteral("Automatische &Bildgrößenkennung"), nullptr, {12, 148, 380, 17},
                         QStringLiteral("Erkennt hierbei die Größe der Vorder und Rückseite der gewählten Bilder. Bei Doppelseiten  keine Änderung"));
    cbAutosave = check(tsAllgemeines, QStringLiteral("&Einstellungen sichern beim beenden"), nullptr, {12, 174, 380, 17},
                       QStringLiteral("Alle veränderten Einstellungen im System werden automatisch gesichert"));

    // 1: front and back
    spTop = spin(tsVorderRueck, QStringLiteral("A&bstand Front von oben"), &CoverSettings::spTop, 10);
    spLeft = spin(tsVorderRueck, QStringLiteral("Abs&tand Front von links"), &CoverSettings::spLeft, 38);
    spTop2 = spin(tsVorderRueck, QStringLiteral("Absta&nd Back von oben"), &CoverSettings::spTop2, 66);
    spLeft2 = spin(tsVorderRueck, QStringLiteral("Abstand Back von &links"), &CoverSettings::spLeft2, 94);
    // The second front's pair takes the back's places while the second front is on; the
    // labels are the back's.
    spTop2Front = new QSpinBox(tsVorderRueck);
    // Made by hand because spin would lay a second caption and unit over the back's. Range and the
    // entry in m_spins, which spin otherwise provides, must therefore be set here; without the
    // entry the box would neither be filled nor write its value.
    spTop2Front->setRange(-99999, 99999);
    spTop2Front->setGeometry(spTop2->geometry());
    m_spins.append({spTop2Front, &CoverSettings::spTop2Front});
    spLeft2front = new QSpinBox(tsVorderRueck);
    spLeft2front->setRange(-99999, 99999);
    spLeft2front->setGeometry(spLeft2->geometry());
    m_spins.append({spLeft2front, &CoverSettings::spLeft2front});
    cbUFront = check(tsVorderRueck, QStringLiteral("&Umrahmung Vorderseite"), &CoverSettings::cbUFront, {8, 126, 230, 17});
    cbUBack = check(tsVorderRueck, QStringLiteral("Umrahmung &Rückseite"), &CoverSettings::cbUBack, {8, 148, 230, 17});
    cbSecFront = check(tsVorderRueck, QStringLiteral("2. &Vorderseite"), &CoverSettings::cbSecFront, {8, 170, 230, 17},
                       QStringLiteral("Wenn statt der Rückseite eine 2. Vorderseite erstellt werden soll"));
    cbKnickTrennVR = check(tsVorderRueck, QStringLiteral("&Knickhilfe Trennstrich"), &CoverSettings::cbKnickTrennVR,
                           {8, 192, 230, 17}, QStringLiteral("Knickhilfe der Rückseite"));
    bMasse1 = button(tsVorderRueck, QStringLiteral("&Maße"), {8, 218, 75, 25});
    pnlSheet1 = sheet(tsVorderRueck, true, {280, 8});
    imFront = new PreviewLabel(PreviewLabel::Kind::Front, scaled(QRect(QPoint(), kFrontLabel)).size(), pnlSheet1);
    imBack = new PreviewLabel(PreviewLabel::Kind::Back, scaled(QRect(QPoint(), kBackLabel)).size(), pnlSheet1);

    // 2: double page
    spDTop = spin(tsDoppelseite, QStringLiteral("A&bstand von oben"), &CoverSettings::spDTop, 10, 8, 130);
    spDTop->setToolTip(QStringLiteral("Abstand der Doppelseite von oben im Querformat"));
    spDleft = spin(tsDoppelseite, QStringLiteral("Abs&tand von links"), &CoverSettings::spDleft, 38, 8, 130);
    spDleft->setToolTip(QStringLiteral("Abstand der Doppelseite von links im Querformat"));
    cbUDouble = check(tsDoppelseite, QStringLiteral("&Umrahmung Doppelseite"), &CoverSettings::cbUDouble, {8, 72, 220, 17},
                      QStringLiteral("Umrandung für eine Doppelseite, Inlay"));
    cbKnickTrennD = check(tsDoppelseite, QStringLiteral("&Knickhilfe Trennstrich"), &CoverSettings::cbKnickTrennD,
                          {8, 94, 220, 17});
    cbSecImg = check(tsDoppelseite, QStringLiteral("&2 Seiten als Doppelseite"), &CoverSettings::cbSecImg,
                     {8, 116, 220, 17}, QStringLiteral("Wenn zwei einzelne Bilder eine Doppelseite ergeben soll"));
    bMasse2 = button(tsDoppelseite, QStringLiteral("&Maße"), {8, 218, 75, 25});
    pnlSheet2 = sheet(tsDoppelseite, false, {236, 8});
    imDouble = new PreviewLabel(PreviewLabel::Kind::Double, scaled(QRect(QPoint(), kDoubleLabel)).size(), pnlSheet2);

    // 3: CD labels
    spCDTop = spin(tsCD, QStringLiteral("A&bstand 1. CD oben"), &CoverSettings::spCDTop, 10);
    spCDLeft = spin(tsCD, QStringLiteral("Abs&tand 1. CD links"), &CoverSettings::spCDLeft, 38);
    spCDTop2 = spin(tsCD, QStringLiteral("Absta&nd 2. Cd oben"), &CoverSettings::spCDTop2, 66);
    spCDLeft2 = spin(tsCD, QStringLiteral("Abstand 2. CD &links"), &CoverSettings::spCDLeft2, 94);
    bMasse3 = button(tsCD, QStringLiteral("&Maße"), {8, 218, 75, 25});
    pnlSheet3 = sheet(tsCD, true, {280, 8});
    imCD1 = new PreviewLabel(PreviewLabel::Kind::Disc, scaled(QRect(QPoint(), kDiscLabel)).size(), pnlSheet3);
    imCD2 = new PreviewLabel(PreviewLabel::Kind::Disc, scaled(QRect(QPoint(), kDiscLabel)).size(), pnlSheet3);

    // 4 and 5: DVD and VHS
    spDVDTop = spin(tsDVD, QStringLiteral("A&bstand von oben"), &CoverSettings::spDVDTop, 10, 8, 130);
    spDVDLeft = spin(tsDVD, QStringLiteral("Abs&tand von links"), &CoverSettings::spDVDLeft, 38, 8, 130);
    cbUDVD = check(tsDVD, QStringLiteral("&Umrandung DVD"), &CoverSettings::cbUDVD, {8, 72, 220, 17});
    bMasse4 = button(tsDVD, QStringLiteral("&Maße"), {8, 218, 75, 25});
    pnlSheet4 = sheet(tsDVD, false, {236, 8});
    imDVD = new PreviewLabel(PreviewLabel::Kind::Case, scaled(QRect(QPoint(), kDvdLabel)).size(), pnlSheet4);
    spVHSTop = spin(tsVHS, QStringLiteral("A&bstand von oben"), &CoverSettings::spVHSTop, 10, 8, 130);
    spVHSLeft = spin(tsVHS, QStringLiteral("Abs&tand von links"), &CoverSettings::spVHSLeft, 38, 8, 130);
    cbUVHS = check(tsVHS, QStringLiteral("&Umrandung VHS"), &CoverSettings::cbUVHS, {8, 72, 220, 17});
    bMasse5 = button(tsVHS, QStringLiteral("&Maße"), {8, 218, 75, 25});
    pnlSheet5 = sheet(tsVHS, false, {236, 8});
    imVHS = new PreviewLabel(PreviewLabel::Kind::Case, scaled(QRect(QPoint(), kVhsLabel)).size(), pnlSheet5);
    for (QPushButton *b : {bMasse1, bMasse2, bMasse3, bMasse4, bMasse5})
        b->setToolTip(QStringLiteral("Zur Maßeinstellung"));

    // 6: templates
    lvVorlagen = new QListWidget(tsVorlagen);
    lvVorlagen->setObjectName(QStringLiteral("lvVorlagen"));
    lvVorlagen->setGeometry(scaled({8, 8, 296, 232}));
    lvVorlagen->setViewMode(QListView::ListMode);
    // Sorting makes the rows independent of the order of insertion, so a template's file is found
    // through the item's text and not through its place in templateNames.
    lvVorlagen->setSortingEnabled(true);
    lvVorlagen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvVorlagen->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu's actions stay enabled when no row is selected, unlike the buttons. That is why the
    // slots for loading, updating and removing test the selection themselves.
    pmVorlagen = new QMenu(lvVorlagen);
    pmVorlagen->addAction(QStringLiteral("Laden"), this, &TCDSetup::bLadenClick);
    pmVorlagen->addAction(QStringLiteral("Speichern"), this, &TCDSetup::bVSpeichernClick);
    pmVorlagen->addAction(QStringLiteral("Aktualisieren"), this, &TCDSetup::bAktualisierenClick);
    pmVorlagen->addAction(QStringLiteral("Entfernen"), this, &TCDSetup::bEntfernenClick);
    bLaden = button(tsVorlagen, QStringLiteral("&Laden"), {314, 8, 85, 25});
    bVSpeichern = button(tsVorlagen, QStringLiteral("S&peichern"), {314, 40, 85, 25});
    bAktualisieren = button(tsVorlagen, QStringLiteral("A&ktualisieren"), {314, 72, 85, 25});
    bEntfernen = button(tsVorlagen, QStringLiteral("&Entfernen"), {314, 104, 85, 25});

    // 7: addresses
    eUrl = new QLineEdit(tsURL);
    eUrl->setGeometry(scaled({8, 12, 296, 21}));
    eUrl->setToolTip(QStringLiteral("Geben Sie die Adresse einer Internetseite oder einen Ordner ein"));
    ListBox = new QListWidget(tsURL);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(scaled({8, 42, 296, 198}));
    ListBox->setToolTip(QStringLiteral("Wählen Sie einen Eintrag zum ändern oder löschen"));
    bNeu = button(tsURL, QStringLiteral("&Neu"), {314, 12, 85, 25});
    bAendern = button(tsURL, QStringLiteral("Ände&rn"), {314, 62, 85, 25});
    bLoeschen = button(tsURL, QStringLiteral("&Löschen"), {314, 112, 85, 25});
    bAlleLoeschen = button(tsURL, QStringLiteral("Alle &löschen"), {314, 162, 85, 25});

    // 8: sizes
    spMV = spin(tsMasse, QStringLiteral("Maße Vorderseite"), &CoverSettings::spMV, 8, 8, 100, QStringLiteral("mm2"));
    auto *square = new QLabel(QStringLiteral("Quadratisch"), tsMasse);
    square->setGeometry(scaled({8, 30, 100, 15}));
    spMRB = spin(tsMasse, QStringLiteral("Breite Rückseite"), &CoverSettings::spMRB, 50, 8, 100);
    spMRH = spin(tsMasse, QStringLiteral("Höhe Rückseite"), &CoverSettings::spMRH, 78, 8, 100);
    spMKB = spin(tsMasse, QStringLiteral("Knickhilfe Rücks."), &CoverSettings::spMKB, 106, 8, 100);
    spMCD = spin(tsMasse, QStringLiteral("Maße CD"), &CoverSettings::spMCD, 148, 8, 100, QStringLiteral("mm D"));
    spMDB = spin(tsMasse, QStringLiteral("Breite Doppelseite"), &CoverSettings::spMDB, 8, 212, 100);
    spMDH = spin(tsMasse, QStringLiteral("Höhe Doppelseite"), &CoverSettings::spMDH, 36, 212, 100);
    spMDVDB = spin(tsMasse, QStringLiteral("Breite DVD"), &CoverSettings::spMDVDB, 78, 212, 100);
    spMDVDH = spin(tsMasse, QStringLiteral("Höhe DVD"), &CoverSettings::spMDVDH, 106, 212, 100);
    spMVHSB = spin(tsMasse, QStringLiteral("Breite VHS"), &CoverSettings::spMVHSB, 148, 212, 100);
    spMVHSH = spin(tsMasse, QStringLiteral("Höhe VHS"), &CoverSettings::spMVHSH, 176, 212, 100);
    cbMVorlagen = check(tsMasse, QStringLiteral("Maße in &Vorlagen speichern"), &CoverSettings::cbMVorlagen,
                        {8, 190, 190, 17}, QStringLiteral("Sollen die Maße auch in den Vorlagen gespeichert ?"));
    bStandard = button(tsMasse, QStringLiteral("S&tandard Werte"), {8, 214, 110, 25});
    bStandard->setToolTip(QStringLiteral("Standard Werte, falls mal alles verstellt ist"));

    // below the pages
    bSave = new QPushButton(QStringLiteral("&Speichern"), this);
    bSave->setGeometry(scaled({170, 290, 75, 25}));
    bSave->setToolTip(QStringLiteral("Änderungen übernehmen"));
    bTestdruck = new QPushButton(QStringLiteral("Test&druck"), this);
    bTestdruck->setGeometry(scaled({256, 290, 75, 25}));
    bAbbruch = new QPushButton(QStringLiteral("&Abbruch"), this);
    bAbbruch->setGeometry(scaled({342, 290, 75, 25}));
    bAbbruch->setToolTip(QStringLiteral("Ohne Änderung beenden"));
    // Push buttons in a QDialog are automatic defaults unless told otherwise; switched off, none
    // of these three is pressed by Enter in an edit field.
    bSave->setAutoDefault(false);
    bTestdruck->setAutoDefault(false);
    bAbbruch->setAutoDefault(false);

    const std::pair<QObject *, const char *> names[] = {
        {eDaten, "eDaten"}, {eLabels, "eLabels"}, {sbDaten, "sbDaten"}, {sbLabels, "sbLabels"},
        {cbSelPrinter, "cbSelPrinter"}, {cbAutoFormat, "cbAutoFormat"}, {cbAutosave, "cbAutosave"},
        {spTop, "spTop"}, {spLeft, "spLeft"}, {spTop2, "spTop2"}, {spLeft2, "spLeft2"}, {spTop2Front, "spTop2Front"},
        {spLeft2front, "spLeft2front"}, {spDTop, "spDTop"}, {spDleft, "spDleft"}, {spCDTop, "spCDTop"},
        {spCDLeft, "spCDLeft"}, {spCDTop2, "spCDTop2"}, {spCDLeft2, "spCDLeft2"}, {spDVDTop, "spDVDTop"},
        {spDVDLeft, "spDVDLeft"}, {spVHSTop, "spVHSTop"}, {spVHSLeft, "spVHSLeft"}, {spMV, "spMV"}, {spMRB, "spMRB"},
        {spMRH, "spMRH"}, {spMKB, "spMKB"}, {spMDB, "spMDB"}, {spMDH, "spMDH"}, {spMCD, "spMCD"},
        {spMDVDB, "spMDVDB"}, {spMDVDH, "spMDVDH"}, {spMVHSB, "spMVHSB"}, {spMVHSH, "spMVHSH"},
        {cbUFront, "cbUFront"}, {cbUBack, "cbUBack"}, {cbSecFront, "cbSecFront"}, {cbKnickTrennVR, "cbKnickTrennVR"},
        {cbUDouble, "cbUDouble"}, {cbKnickTrennD, "cbKnickTrennD"}, {cbSecImg, "cbSecImg"}, {cbUDVD, "cbUDVD"},
        {cbUVHS, "cbUVHS"}, {cbMVorlagen, "cbMVorlagen"}, {bLaden, "bLaden"}, {bVSpeichern, "bVSpeichern"},
        {bAktualisieren, "bAktualisieren"}, {bEntfernen, "bEntfernen"}, {eUrl, "eUrl"}, {bNeu, "bNeu"},
        {bAendern, "bAendern"}, {bLoeschen, "bLoeschen"}, {bAlleLoeschen, "bAlleLoeschen"},
        {bStandard, "bStandard"}, {bSave, "bSave"}, {bTestdruck, "bTestdruck"}, {bAbbruch, "bAbbruch"},
        {bMasse1, "bMasse1"}, {bMasse2, "bMasse2"}, {bMasse3, "bMasse3"}, {bMasse4, "bMasse4"}, {bMasse5, "bMasse5"},
        {pnlSheet1, "pnlSheet1"}, {pnlSheet2, "pnlSheet2"}, {pnlSheet3, "pnlSheet3"}, {pnlSheet4, "pnlSheet4"},
        {pnlSheet5, "pnlSheet5"}, {imFront, "imFront"}, {imBack, "imBack"}, {imDouble, "imDouble"},
        {imCD1, "imCD1"}, {imCD2, "imCD2"}, {imDVD, "imDVD"}, {imVHS, "imVHS"}};
    // Qt's findChild locates a control by this name. A control that is neither in the table nor
    // named where it is made has an empty object name.
    for (const auto &[object, name] : names)
        object->setObjectName(QLatin1String(name));
}

// Copies m_settings into all controls and then brings everything derived from them up to date. It
// is called after each change of m_settings that does not come from a control: reading the
// registry, loading a template, restoring the standard sizes.
void TCDSetup::ShowSettings()
{
    m_showing = true;
    const CoverSettings &s = m_settings;
    eDaten->setText(s.eDaten);
    eLabels->setText(s.eLabels);
    // The printer choice comes from the session and not from m_settings, since the session holds
    // the state in use.
    cbSelPrinter->setChecked(s.session().selectPrinter);
    cbAutoFormat->setChecked(s.cbAutoFormat);
    cbAutosave->setChecked(s.cbAutosave);
    for (const auto &[box, member] : m_spins)
        box->setValue((s.*member).value());
    for (const auto &[box, member] : m_checks)
        box->setChecked(s.*member);
    // Must be cleared before the calls below: UpdateFoldEnabling returns at once while it is set,
    // and the fold boxes would keep their old enabling.
    m_showing = false;
    m_addresses->reload();
    // Both pairs lie on the same place, so exactly one may be visible. cbSecFrontClick also sees
    // to that, but toggled is not emitted when the box already has the right state, as with an
    // unchecked box at the first filling.
    spTop2->setVisible(!cbSecFront->isChecked());
    spLeft2->setVisible(!cbSecFront->isChecked());
    spTop2Front->setVisible(cbSecFront->isChecked());
    spLeft2front->setVisible(cbSecFront->isChecked());
    UpdateFoldEnabling();
    UpdatePreviews();
}

void TCDSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show activates the dialog. Showing it again after hiding would otherwise read
    // the registry once more and drop what the user has changed since.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

// The tooltip names the session's current printer, which loading a template can change while the
// dialog is open, so the text is renewed with each painting.
void TCDSetup::paintEvent(QPaintEvent *event)
{
    bTestdruck->setToolTip(QStringLiteral("Bei einem Testdruck wird nur eine Umrandung in Grösse des Labels auf ")
                           + m_settings.session().printerName + QStringLiteral(" gedruckt"));
    QDialog::paintEvent(event);
}

// Brings the dialog in line with the main window as it stands now and opens the page that belongs
// to its layout.
void TCDSetup::FormActivate()
{
    m_window.ReportRegistryError(m_settings.ReadRegistry());
    CoverWindowLayout &layout = m_window.layoutState();
    // These three come from the session and the main window, not from the registry. They must
    // follow ReadRegistry, which would overwrite them, and precede ShowSettings, which puts them
    // into the boxes.
    m_settings.cbAutoFormat = m_settings.session().recognitionMark;
    m_settings.cbSecFront = layout.cbSecFront.checked;
    m_settings.cbSecImg = layout.cbSecIMG.checked;
    ShowSettings();
    int pageIndex = 1;
    switch (layout.layout()) {
    case CoverLayout::VHS: pageIndex = 5; break;
    case CoverLayout::DVD: pageIndex = 4; break;
    case CoverLayout::CD: pageIndex = 3; break;
    case CoverLayout::Double: pageIndex = 2; break;
    case CoverLayout::FrontBack: pageIndex = 1; break;
    }
    // currentChanged is emitted only when the page really changes, so the handler is also called
    // directly. Running it twice does no harm, as for pages 1 to 5 it only sets the enabling of
    // bTestdruck.
    PageControl1->setCurrentIndex(pageIndex);
    PageControl1Change(pageIndex);
    LoadFileList();
}

// Pages 1 to 5 each have a cover to print; the others have none, so bTestdruck is off there. The
// template list is read again on every visit to page 6, because the folder may have been changed
// on page 0 in the meantime.
void TCDSetup::PageControl1Change(int index)
{
    bTestdruck->setEnabled(index >= 1 && index <= 5);
    if (index == 6)
        LoadFileList();
    if (index == 7) {
        bNeu->setEnabled(false);
        eUrl->setFocus();
    }
}

// m_settings already holds the values of the controls, so nothing is collected here. When
// ReportRegistryError returns true the dialog stays open and the user's entries are kept.
void TCDSetup::bSaveClick()
{
    if (m_window.ReportRegistryError(m_settings.WriteRegistry()))
        return;
    accept();
}

// The page numbers match the range for which PageControl1Change enables the button; the default
// branch covers the pages without a cover.
void TCDSetup::bTestdruckClick()
{
    switch (PageControl1->currentIndex()) {
    case 1: PrintFrontBack(true); break;
    case 2: PrintDouble(true); break;
    case 3: PrintCdLabels(true); break;
    case 4: PrintDvd(true); break;
    case 5: PrintVhs(true); break;
    default: break;
    }
}

// Like the four methods after it, this hands printCover the dialog's own m_settings, so a print
// uses the values as they stand in the boxes, saved or not.
void TCDSetup::PrintFrontBack(bool test)
{
    printCover(this, m_window, m_settings, CoverPage::FrontBack, test);
}

void TCDSetup::PrintDouble(bool test)
{
    printCover(this, m_window, m_settings, CoverPage::Double, test);
}

void TCDSetup::PrintCdLabels(bool test)
{
    printCover(this, m_window, m_settings, CoverPage::CdLabels, test);
}

void TCDSetup::PrintDvd(bool test)
{
    printCover(this, m_window, m_settings, CoverPage::Dvd, test);
}

void TCDSetup::PrintVhs(bool test)
{
    printCover(this, m_window, m_settings, CoverPage::Vhs, test);
}

// Returns the chosen folder with the platform's separators, or an empty text when the user
// cancels; the callers then leave their edit as it is.
QString TCDSetup::FolderDialog(const QString &title)
{
    // The folder choice starts at the desktop, whatever the edit holds.
    QFileDialog dialog(this, title, QDir::homePath() + QStringLiteral("/Desktop"));
    // Not every system has a folder named Desktop in the home folder; the home folder itself then
    // serves as the start.
    if (!QFileInfo(dialog.directory().path()).isDir())
        dialog.setDirectory(QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// Setting the text emits textChanged, and eDatenChange stores the folder, so nothing more is
// needed here. sbLabelsClick relies in the same way on the handler of eLabels.
void TCDSetup::sbDatenClick()
{
    const QString folder = FolderDialog(QStringLiteral("Anfangsverzeichnis wählen"));
    if (!folder.isEmpty())
        eDaten->setText(folder);
}

void TCDSetup::sbLabelsClick()
{
    const QString folder = FolderDialog(QStringLiteral("Labelverzeichnis wählen"));
    if (!folder.isEmpty())
        eLabels->setText(folder);
}

// Also runs when ShowSettings puts a new text into the edit, as it does not look at m_showing. It
// then writes the same text back to m_settings and passes the folder on to the session.
void TCDSetup::eDatenChange()
{
    m_settings.eDaten = eDaten->text();
    m_settings.session().pictureFolder = eDaten->text();
}

// The value is kept twice: in m_settings for WriteRegistry and in the session, where it counts at
// once. cbAutosaveClick does the same.
void TCDSetup::cbSelPrinterClick()
{
    m_settings.cbSelPrinter = cbSelPrinter->isChecked();
    m_settings.session().selectPrinter = cbSelPrinter->isChecked();
}

void TCDSetup::cbAutosaveClick()
{
    m_settings.cbAutosave = cbAutosave->isChecked();
    m_settings.session().autoSave = cbAutosave->isChecked();
}

// Here the main window is told through SetRecognition instead of a plain session field;
// FormActivate later reads the state back as recognitionMark.
void TCDSetup::cbAutoFormatClick()
{
    m_settings.cbAutoFormat = cbAutoFormat->isChecked();
    m_window.SetRecognition(cbAutoFormat->isChecked());
}

// Swaps the back's two offset boxes for those of the second front, which lie on the same place,
// and passes the switch on to the main window.
void TCDSetup::cbSecFrontClick()
{
    const bool on = cbSecFront->isChecked();
    m_settings.cbSecFront = on;
    spTop2->setVisible(!on);
    spLeft2->setVisible(!on);
    spTop2Front->setVisible(on);
    spLeft2front->setVisible(on);
    // Only a change by the user may switch the main window. While ShowSettings fills the boxes,
    // for instance with the registry's value in the constructor, the window's layout has to stay
    // as it is.
    if (!m_showing)
        m_window.SetSwitch(m_window.layoutState().cbSecFront, on);
    UpdateFoldEnabling();
    UpdatePreviews();
}

// As with cbSecFrontClick, the main window's switch follows only a change by the user, not the
// filling of the boxes.
void TCDSetup::cbSecImgClick()
{
    m_settings.cbSecImg = cbSecImg->isChecked();
    if (!m_showing)
        m_window.SetSwitch(m_window.layoutState().cbSecIMG, cbSecImg->isChecked());
    UpdatePreviews();
}

// The setting itself and the previews are looked after by the box's entry in m_checks; only the
// enabling of the fold box is left to do here. The same holds for cbUDoubleClick.
void TCDSetup::cbUBackClick()
{
    UpdateFoldEnabling();
}

void TCDSetup::cbUDoubleClick()
{
    UpdateFoldEnabling();
}

void TCDSetup::UpdateFoldEnabling()
{
    // While ShowSettings puts the values into the boxes one after the other, the boxes not
    // reached yet still show the old values: the values are right, and ShowSettings sets
    // the enabling once every box shows them.
    if (m_showing)
        return;
    // The three values are taken from the boxes because the handler that stores them may not have
    // run yet. updateFoldEnabling then works out from m_settings which fold boxes may be used.
    m_settings.cbUBack = cbUBack->isChecked();
    m_settings.cbUDouble = cbUDouble->isChecked();
    m_settings.cbSecFront = cbSecFront->isChecked();
    m_settings.updateFoldEnabling();
    cbKnickTrennVR->setEnabled(m_settings.cbKnickTrennVREnabled);
    cbKnickTrennD->setEnabled(m_settings.cbKnickTrennDEnabled);
}

// The page is brought to the front before its box gets the focus, so the user can type the size at
// once.
void TCDSetup::bMasseClick(QSpinBox *size)
{
    PageControl1->setCurrentWidget(tsMasse);
    size->setFocus();
}

// Changes m_settings only; ShowSettings carries the values into the boxes and previews, and the
// registry keeps the earlier sizes until bSaveClick.
void TCDSetup::bStandardClick()
{
    m_settings.setStandardSizes();
    ShowSettings();
}

// Redraws all five sheets from m_settings, whichever page is open. The labels keep their design
// sizes whatever the size boxes hold; only offsets, frames, folds and pictures follow the
// settings.
void TCDSetup::UpdatePreviews()
{
    const CoverSettings &s = m_settings;
    CoverWindowLayout &layout = m_window.layoutState();
    const CoverLayout current = layout.layout();
    // The offset is halved in whole numbers before scaling, so an odd millimetre is lost: a left
    // of 15 gives 7, and at scale 1.5 that becomes floor(10.5) = 10 pixels.
    const auto at = [this](PreviewLabel *label, int left, int top) {
        // One preview pixel for 2 mm, counted from the sheet's corner.
        label->move(int(std::floor((left / 2) * m_scale)), int(std::floor((top / 2) * m_scale)));
    };
    // A picture appears only on the sheet of the main window's present layout, because the slots
    // hold the pictures of that layout alone. Other sheets and empty slots get a null image and
    // thus the plain fill.
    const auto picture = [&](CoverLayout wanted, int side) {
        const CoverSlots::Slot &slot = m_window.pictureSlots().slot(side);
        return current == wanted && slot.hasPicture() ? slot.picture.screenImage() : QImage();
    };

    at(imFront, s.spLeft, s.spTop);
    imFront->setFrame(s.cbUFront, false);
    imFront->setPictures(picture(CoverLayout::FrontBack, 1));
    // With a second front the back's label takes over the front's size, frame switch and own pair
    // of offsets, without folds. The other branch must set the size again, since the label may
    // still have the front's size from before.
    if (s.cbSecFront) {
        imBack->resize(imFront->size());
        at(imBack, s.spLeft2front, s.spTop2Front);
        imBack->setFrame(s.cbUFront, false);
    } else {
        imBack->resize(scaled(QRect(QPoint(), kBackLabel)).size());
        at(imBack, s.spLeft2, s.spTop2);
        imBack->setFrame(s.cbUBack, s.cbUBack && s.cbKnickTrennVR);
    }
    imBack->setPictures(picture(CoverLayout::FrontBack, 2));

    at(imDouble, s.spDleft, s.spDTop);
    // Fold lines need the frame switch as well, so a fold setting left on has no effect once the
    // frame is off; the back above follows the same rule.
    imDouble->setFrame(s.cbUDouble, s.cbUDouble && s.cbKnickTrennD);
    // The second picture is held back unless two pages form the double page. paintEvent then finds
    // a null second image and stretches the first over both halves.
    imDouble->setPictures(picture(CoverLayout::Double, 1), s.cbSecImg ? picture(CoverLayout::Double, 2) : QImage());

    at(imCD1, s.spCDLeft, s.spCDTop);
    at(imCD2, s.spCDLeft2, s.spCDTop2);
    // The discs get no setFrame call because their outline is drawn in any case.
    imCD1->setPictures(picture(CoverLayout::CD, 1));
    imCD2->setPictures(picture(CoverLayout::CD, 2));

    at(imDVD, s.spDVDLeft, s.spDVDTop);
    imDVD->setFrame(s.cbUDVD, false);
    imDVD->setPictures(picture(CoverLayout::DVD, 1));
    at(imVHS, s.spVHSLeft, s.spVHSTop);
    imVHS->setFrame(s.cbUVHS, false);
    imVHS->setPictures(picture(CoverLayout::VHS, 1));
}

// Templates

void TCDSetup::LoadFileList()
{
    // The list is rebuilt from the folder named in the edit, saved or not, and the selection is
    // lost with the old items.
    lvVorlagen->clear();
    for (const QString &name : templateNames(eLabels->text())) {
        auto *item = new QListWidgetItem(templateIcon(false), name);
        lvVorlagen->addItem(item);
    }
    // Called directly because adding items selects nothing and so emits no signal; after the very
    // first filling the three buttons would otherwise stay enabled without a selected template.
    lvVorlagenSelectionChange();
}

// The row of the selected template, or -1 when none is selected. Callers must test for -1 before
// they pass the row on.
int TCDSetup::SelItem() const
{
    const auto selected = lvVorlagen->selectedItems();
    return selected.isEmpty() ? -1 : lvVorlagen->row(selected.constLast());
}

// index must be a valid row: for any other number item returns null, which is used here without a
// test.
QString TCDSetup::TemplatePathOf(int index) const
{
    return templatePath(eLabels->text(), lvVorlagen->item(index)->text());
}

// Moves the yellow symbol to the selected row and ties the three buttons to the selection. Without
// one, selected is -1 and matches no row, so every symbol turns white.
void TCDSetup::lvVorlagenSelectionChange()
{
    const int selected = SelItem();
    for (int i = 0; i < lvVorlagen->count(); ++i)
        lvVorlagen->item(i)->setIcon(templateIcon(i == selected));
    bLaden->setEnabled(selected >= 0);
    bAktualisieren->setEnabled(selected >= 0);
    bEntfernen->setEnabled(selected >= 0);
}

// Reached from the button, a double click and the context menu. The template goes into m_settings,
// the session and the main window; the registry is left alone until bSaveClick.
void TCDSetup::bLadenClick()
{
    const int selected = SelItem();
    if (selected < 0)
        return;
    const QString path = TemplatePathOf(selected);
    // The list may be older than the folder's content; a template deleted in the meantime is
    // passed over without changing anything.
    if (!QFileInfo::exists(path))
        return;
    // Takes what a template holds beyond CoverSettings: the printer, whether to ask for it, and
    // two switches of the main window.
    TemplateExtras extras;
    loadTemplate(path, m_settings, &extras);
    CoverSession &session = m_settings.session();
    session.selectPrinter = extras.selectPrinter;
    m_settings.cbSelPrinter = extras.selectPrinter;
    session.printerName = extras.printer;
    // The switches of the main window change its layout as their own clicks would.
    CoverWindowLayout &layout = m_window.layoutState();
    m_window.SetSwitch(layout.cbSecFront, m_settings.cbSecFront);
    m_window.SetSwitch(layout.cbDouble, extras.cbDouble);
    m_window.SetSwitch(layout.cbCD, extras.cbCD);
    m_window.SetSwitch(layout.cbSecIMG, m_settings.cbSecImg);
    session.autoSave = m_settings.cbAutosave;
    // After the switches: leaving the DVD or VHS layout turns recognition on by itself.
    m_window.SetRecognition(m_settings.cbAutoFormat);
    // Comes last, so that the boxes show the loaded values and m_showing keeps their filling from
    // setting the window's switches a second time.
    ShowSettings();
}

// The counterpart of bLadenClick: gathers the same extras from the main window and the session and
// writes them together with m_settings. On failure it shows a message itself, so callers need not
// report anything.
bool TCDSetup::SaveFileVariables(const QString &fileName)
{
    TemplateExtras extras;
    CoverWindowLayout &layout = m_window.layoutState();
    extras.cbDouble = layout.cbDouble.checked;
    extras.cbCD = layout.cbCD.checked;
    extras.selectPrinter = m_settings.session().selectPrinter;
    extras.printer = m_settings.session().printerName;
    QString error;
    if (saveTemplate(fileName, m_settings, extras, &error))
        return true;
    showCoverMessage(QStringLiteral("Die Vorlage „%1“ konnte nicht gespeichert werden.").arg(QFileInfo(fileName).fileName()),
                     MsgIcon::Error);
    return false;
}

void TCDSetup::bVSpeichernClick()
{
    const QString folder = eLabels->text();
    // The program's own template folder is made on first use.
    if (!folder.isEmpty() && folder == CoverSettings::defaultTemplateFolder())
        QDir().mkpath(folder);
    // An empty folder text would leave the starting place to Qt, so the root is named instead.
    QFileDialog dialog(this, QStringLiteral("Vorlage speichern"), folder.isEmpty() ? QStringLiteral("/") : folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("lab"));
    dialog.setNameFilter(QStringLiteral("Labeldateien (*.lab)"));
    // The dialog does not ask before an existing template is chosen as the target.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveFileVariables(dialog.selectedFiles().constFirst());
    // Read from the folder again, so a new template shows up and, after a failed save, only what
    // is really there.
    LoadFileList();
}

// Overwrites the selected template's file with the present settings. The name stays the same, so
// the list need not be read again.
void TCDSetup::bAktualisierenClick()
{
    const int selected = SelItem();
    if (selected >= 0)
        SaveFileVariables(TemplatePathOf(selected));
}

// Asks first and removes the file only on an explicit Yes; any other result leaves it in place.
void TCDSetup::bEntfernenClick()
{
    const int selected = SelItem();
    if (selected < 0)
        return;
    const QString name = lvVorlagen->item(selected)->text();
    MessageRequest r;
    r.caption = QStringLiteral("Bestätigung");
    r.text = QStringLiteral("Möchten Sie die Vorlage : ") + name + QStringLiteral(" wirklich löschen?");
    r.buttons = MsgButtons::YesNo;
    r.icon = MsgIcon::Question;
    r.defaultButton = MsgResult::Yes;
    if (showMessage(r) != MsgResult::Yes)
        return;
    QFile::remove(TemplatePathOf(selected));
    // The list shows the folder's real content, so a template whose file could not be removed
    // simply appears again.
    LoadFileList();
}

// Registers the dialog with the main window's hooks, so that the window can open it by calling
// settingsDialog without knowing this class.
void installSettingsHook()
{
    // Each call builds a new dialog that reads the registry afresh and is destroyed when runDialog
    // returns, so no dialog state survives from one opening to the next.
    coverHooks().settingsDialog = [](TEtuiMain &window) {
        TCDSetup dialog(window);
        runDialog(dialog);
    };
}

} // namespace lum
