/*
 * Runs the main window of a program that prints covers: two picture slots, the commands that fill
 * them and the switches that choose the layout. Commands change a model first (m_layout for
 * switches and geometry, m_slots for pictures); ApplyLayout then copies the model into the widgets
 * and ends in ApplySlots, which refreshes pictures, status texts and command states. Choosing or
 * dropping files goes through LoadIntoSlots, which reads them on a worker into a copy of the
 * slots. Start must follow construction: it reads the stored settings, shows the window and calls
 * FormActivate, which also runs again after dialogs to bring the window back in line with the
 * stored values.
 */
#include "cover/Unit1.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "cover/covericons.h"
#include "cover/filelist.h"
#include "cover/systemprinters.h"
#include "cover/workerjob.h"
#include "platform/dialogrunner.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/shellopen.h"
#include "platform/winpath.h"

namespace lum {

namespace {

const QString kCaption = QStringLiteral("Etuidruck von Tesmarin");

// The font the window was designed with is 13 pixels high at 96 dpi.
constexpr double kDesignFontHeight = 13.0;

// Holds the replaceable file chooser. While it is empty, OpenFileList falls back to
// choosePictureFiles.
FileListChooser &fileListChooser()
{
    static FileListChooser c;
    return c;
}

// Gives the text as it appears on screen, for measuring. A doubled ampersand stands for a real
// one, so it is parked as \x01 while the single ones are removed: "Do&ppelseite" becomes
// "Doppelseite" and "A && B" becomes "A & B".
QString withoutAccelerator(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Returns the local files among the URLs in their given order, whatever their extension. Clipboard
// code adds isPictureFileName to tell pictures from other files. Null data or data without URLs
// gives an empty list.
QStringList localPictureFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// Goes by the name alone and does not open the file. The suffix is what follows the last dot, in
// lower case, so "Cover.JPG" is looked up as "jpg"; the extension list has to be in that form.
bool isPictureFileName(const QString &path)
{
    return coverPictureExtensions().contains(QFileInfo(path).suffix().toLower());
}

} // namespace

void showCoverMessage(const QString &text, MsgIcon icon)
{
    MessageRequest r;
    r.caption = kCaption;
    r.text = text;
    r.icon = icon;
    showMessage(r);
}

// One shared set of callbacks for windows and actions that live outside this class. Callers test a
// hook at the moment it is needed, so it may be filled after the window has been built, and an
// empty one makes its command do nothing.
CoverHooks &coverHooks()
{
    static CoverHooks hooks;
    return hooks;
}

void setFileListChooser(FileListChooser chooser)
{
    fileListChooser() = std::move(chooser);
}

// ------------------------------------------------------------------ slot widgets

SlotImage::SlotImage(QWidget *parent) : QWidget(parent)
{
    // Lets clicks fall through to the SlotPanel below, which handles double clicks and the context
    // menu.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SlotImage::setPicture(const QImage &image)
{
    // Copies of a QImage share one cache key until one of them is changed. ApplySlots passes both
    // pictures on each refresh, and this test spares a rescale and repaint when the slot still
    // shows the same one.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    // Has to be dropped here: paintEvent compares sizes only and would go on showing the old
    // picture when the new one fills the same slot.
    m_scaled = QImage();
    update();
}

void SlotImage::resizeEvent(QResizeEvent *)
{
    m_scaled = QImage();
}

void SlotImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;  // the panel's background shows
    const qreal dpr = devicePixelRatioF();
    // The picture is scaled to device pixels: a slot of 100 x 100 at a ratio of 1.5 gets an image
    // of 150 x 150.
    const QSize device(qRound(width() * dpr), qRound(height() * dpr));
    if (m_scaled.size() != device) {
        // Stretched over the whole slot, as the cover will be printed; scaled once per size
        // with filtering so that it stays sharp.
        m_scaled = m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Makes the painter treat the image as its logical size again. Without it the 150 pixel
        // image from a 100 pixel slot would be drawn 150 units wide and be cut off.
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_scaled);
}

DiscOverlay::DiscOverlay(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DiscOverlay::draw()
{
    // Counts requests, not paint events, because Qt may merge several updates into one painting.
    ++m_drawings;
    update();
}

void DiscOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so half a pixel is taken off each edge. In a widget 100
    // pixels wide the ellipse runs from 0.5 to 99.5 and its line covers 0 to 100 without being
    // clipped.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

SlotPanel::SlotPanel(int side, TEtuiMain *window, QWidget *parent) : QFrame(parent), m_side(side), m_window(window)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAcceptDrops(true);
    // Makes Qt emit customContextMenuRequested, which the main window connects to pmPopup with
    // this panel's side.
    setContextMenuPolicy(Qt::CustomContextMenu);
    image = new SlotImage(this);
    // Created after the image and therefore stacked above it. It stays hidden until ApplyLayout
    // shows it.
    overlay = new DiscOverlay(this);
    overlay->hide();
}

void SlotPanel::resizeEvent(QResizeEvent *)
{
    // The slot fills the panel inside its frame.
    const QRect inner = contentsRect();
    image->setGeometry(inner);
    overlay->setGeometry(inner);
}

// The event stays accepted, so the double click does not travel on to the client widget, where it
// would open the print counter window as well.
void SlotPanel::mouseDoubleClickEvent(QMouseEvent *)
{
    m_window->OpenFileList(m_side);
}

// Without the accept Qt sends this panel no move or drop events, so a drag without local files is
// refused here. The list is kept for dragMoveEvent, which tests it instead of reading the data
// again, and as the reserve for dropEvent.
void SlotPanel::dragEnterEvent(QDragEnterEvent *event)
{
    m_dragged = localPictureFiles(event->mimeData());
    if (!m_dragged.isEmpty()) {
        // Answers with a copy even if the source proposes a move, so that the source does not
        // remove the files after the drop.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void SlotPanel::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dragged.clear();
}

void SlotPanel::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dragged.isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

// The deferred call owns its copy of the file list, because m_dragged is cleared and the event is
// gone by the time it runs. With the window as the timer's context, the call is dropped if the
// window is destroyed first.
void SlotPanel::dropEvent(QDropEvent *event)
{
    QStringList files = localPictureFiles(event->mimeData());
    // When the data can no longer be had at the drop (a source that has ended already), the
    // list read when the drag entered is the same drag's.
    if (files.isEmpty())
        files = m_dragged;
    m_dragged.clear();
    if (files.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drag source waits for the answer; the pictures load after it has it.
    QTimer::singleShot(0, m_window, [w = m_window, files, side = m_side] { w->DropFiles(files, side); });
}

// ------------------------------------------------------------------ main window

TEtuiMain::TEtuiMain(CoverSession &session, SystemPrinters *printers, const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint),
      m_session(session),
      m_printers(printers),
      m_settings(session, printers),
      m_layout(session),
      m_arguments(arguments)
{
    setObjectName(QStringLiteral("EtuiMain"));
    setWindowTitle(kCaption);
    setWindowIcon(coverIcon(CoverIcon::Program));
    // The three build steps must come before ApplyLayout. It places the controls and ends in
    // UpdateCommandStates, which uses the print action, the tool buttons and the entries of both
    // context menus.
    BuildMenu();
    BuildControls();
    BuildShortcutMenus();
    ApplyLayout();
    // Start: bins and printing wait for a picture; the clipboard decides its buttons.
    UpdateCommandStates();
    UpdateClipboardCommands();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TEtuiMain::UpdateClipboardCommands);
}

TEtuiMain::~TEtuiMain() = default;

// Converts design pixels to window pixels. At a scale of 1.25, tool buttons with edges at 8, 31,
// 54 and 77 get edges at 10, 38, 67 and 96, so their widths are 28, 29 and 29 and they touch.
// Scaling the width 23 by itself would give 28 each time and leave gaps of a pixel.
QRect TEtuiMain::scaled(const QRect &design) const
{
    // Edges are scaled, not sizes, so that neighbours stay neighbours.
    const auto s = [this](int v) { return int(std::floor(v * m_scale + 1e-9)); };
    const int left = s(design.left()), top = s(design.top());
    return QRect(left, top, s(design.left() + design.width()) - left, s(design.top() + design.height()) - top);
}

// Starts from the ratio of font heights and raises it for each text that would not fit; the
// largest demand wins and the result is never below 1. A font 16 pixels high gives 16 / 13 = 1.23,
// but a caption needing 100 pixels in a control 70 wide raises that to 1.43. Measured once, from
// the captions the model holds while the controls are being built.
double TEtuiMain::ComputeScale() const
{
    // The desktop's font is usually larger than the one of the design: the whole window
    // grows with it, by the same factor everywhere, until every text fits.
    const QFontMetrics fm(font());
    double f = std::max(1.0, fm.height() / kDesignFontHeight);
    QStyle *st = style();
    // The room a check box needs besides its text: the indicator, the style's gap and a small
    // reserve.
    const int boxExtra = st->pixelMetric(QStyle::PM_IndicatorWidth) + st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 3;
    const auto need = [&](const QString &text, int width, int extra) {
        f = std::max(f, (fm.horizontalAdvance(withoutAccelerator(text)) + extra) / double(width));
    };
    for (const CoverControl *c : {&m_layout.cbSecFront, &m_layout.cbDouble, &m_layout.cbCD, &m_layout.cbDVD,
                                  &m_layout.cbVHS, &m_layout.cbSecIMG})
        need(c->caption, c->geometry.width(), boxExtra);
    for (const char *c : {"&Vorderseite", "Do&ppelseite", "&1. Seite", "CD &1", "D&VD", "&VHS", "&Rückseite",
                          "&2. Vorderseite", "&2. Seite", "CD &2"})
        need(QString::fromUtf8(c), 89, 8);
    // Texts must fit the height of their controls too (17 design pixels).
    f = std::max(f, (fm.height() + 2) / 17.0);
    return f;
}

void TEtuiMain::BuildMenu()
{
    QMenu *datei = menuBar()->addMenu(QStringLiteral("D&atei"));
    miEinstellungen = datei->addAction(QStringLiteral("Ein&stellungen"), this, &TEtuiMain::SettingsCommand);
    miBeenden = datei->addAction(QStringLiteral("&Beenden"), this, &TEtuiMain::sbCloseClick);
    QMenu *druck = menuBar()->addMenu(QStringLiteral("Druck &Menü"));
    miDrucken = druck->addAction(QStringLiteral("Dr&ucken"), this, &TEtuiMain::PrintCommand);
    miDruckerKonfiguration = druck->addAction(QStringLiteral("Drucker &Konfiguration"), this,
                                              &TEtuiMain::PrinterSetupCommand);
    using C = CoverWindowLayout::Command;
    QMenu *erstellen = menuBar()->addMenu(QStringLiteral("&Erstellen"));
    miVorderseite = erstellen->addAction(QStringLiteral("&Vorderseite"), this, [this] { LayoutCommand(C::Front); });
    miRueckseite = erstellen->addAction(QStringLiteral("&Rückseite"), this, [this] { LayoutCommand(C::Back); });
    // The menu sends MenuDouble where the tool button sends Double, so the model can tell the two
    // apart.
    miDoppelseite = erstellen->addAction(QStringLiteral("&Doppelseite"), this, [this] { LayoutCommand(C::MenuDouble); });
    miCD = erstellen->addAction(QStringLiteral("&CD"), this, [this] { LayoutCommand(C::CD); });
    miDVD = erstellen->addAction(QStringLiteral("D&VD"), this, [this] { LayoutCommand(C::DVD); });
    // Has no command of its own; the tool bar's VHS button makes the VHS layout.
    miVHS = erstellen->addAction(QStringLiteral("V&HS"));
    QMenu *hilfe = menuBar()->addMenu(QStringLiteral("H&ilfe"));
    miHilfe = hilfe->addAction(QStringLiteral("&Hilfe"), this, [this] {
        if (coverHooks().help)
            coverHooks().help(*this);
    });
    miInfo = hilfe->addAction(QStringLiteral("&Info"), this, [this] {
        if (coverHooks().informationWindow)
            coverHooks().informationWindow(*this);
    });
    miInternet = hilfe->addAction(QStringLiteral("Im Internet suchen"), this, [this] {
        if (coverHooks().linksWindow)
            coverHooks().linksWindow(*this);
    });
}

void TEtuiMain::BuildControls()
{
    // Must come first, since scaled() multiplies by this factor for everything placed below.
    m_scale = ComputeScale();
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(scaled(QRect(QPoint(0, 0), kCoverClientSize)).size());
    // Without tracking, Qt reports mouse moves only while a button is held down. The event filter
    // needs the plain moves to recheck the clipboard.
    client->setMouseTracking(true);
    client->installEventFilter(this);
    setCentralWidget(client);

    ToolBar1 = new QFrame(client);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ToolBar1->setGeometry(scaled({0, 0, 617, 33}));
    ToolBar1->setMouseTracking(true);
    ToolBar1->installEventFilter(this);

    const auto toolButton = [this](QToolButton *&b, const char *name, CoverIcon icon, const QString &hint, int index) {
        // The buttons are children of the client, not of ToolBar1, so their positions are client
        // coordinates. Being created after the bar, they are stacked above it.
        b = new QToolButton(client);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setIcon(coverIcon(icon));
        b->setIconSize(scaled({0, 0, 16, 16}).size());
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        // Places the buttons edge to edge: index 3 starts at 8 + 3 * 23 = 77 and ends at 100,
        // where index 4 starts.
        b->setGeometry(scaled({8 + index * 23, 5, 23, 23}));
    };
    using C = CoverWindowLayout::Command;
    toolButton(sbClose, "sbClose", CoverIcon::Close, QStringLiteral("Beenden"), 0);
    toolButton(sbKonfig, "sbKonfig", CoverIcon::Settings, QStringLiteral("Einstellungen"), 1);
    toolButton(sbPrint, "sbPrint", CoverIcon::Print, QStringLiteral("Drucken"), 2);
    toolButton(sbFront, "sbFront", CoverIcon::Front, QStringLiteral("Vorderseite erstellen"), 3);
    toolButton(sbBack, "sbBack", CoverIcon::Back, QStringLiteral("Rückseite erstellen"), 4);
    toolButton(sbDouble, "sbDouble", CoverIcon::Double, QStringLiteral("Doppelseitiges Frontlayout"), 5);
    toolButton(sbCD, "sbCD", CoverIcon::CD, QStringLiteral("CD mit Vorlagenblatt"), 6);
    toolButton(spDVD, "spDVD", CoverIcon::DVD, QStringLiteral("DVD Layout"), 7);
    toolButton(spVHS, "spVHS", CoverIcon::VHS, QStringLiteral("VHS Layout"), 8);
    toolButton(sbClipbrd1, "sbClipbrd1", CoverIcon::Clipboard1,
               QStringLiteral("Einfügen aus der Zwischenablage (ALT+DRUCK) für die Vorderseite"), 9);
    toolButton(sbClipbrd2, "sbClipbrd2", CoverIcon::Clipboard2,
               QStringLiteral("Einfügen aus der Zwischenablage (ALT+DRUCK) für die Rückseite"), 10);
    toolButton(sbChange, "sbChange", CoverIcon::Change, QStringLiteral("Bilder tauschen"), 11);
    toolButton(sbClear, "sbClear", CoverIcon::ClearClipboard, QStringLiteral("Inhalt der Zwischenablage löschen"), 12);
    connect(sbClose, &QToolButton::clicked, this, &TEtuiMain::sbCloseClick);
    connect(sbKonfig, &QToolButton::clicked, this, &TEtuiMain::SettingsCommand);
    connect(sbPrint, &QToolButton::clicked, this, &TEtuiMain::PrintCommand);
    connect(sbFront, &QToolButton::clicked, this, [this] { LayoutCommand(C::Front); });
    connect(sbBack, &QToolButton::clicked, this, [this] { LayoutCommand(C::Back); });
    connect(sbDouble, &QToolButton::clicked, this, [this] { LayoutCommand(C::Double); });
    connect(sbCD, &QToolButton::clicked, this, [this] { LayoutCommand(C::CD); });
    connect(spDVD, &QToolButton::clicked, this, [this] { LayoutCommand(C::DVD); });
    connect(spVHS, &QToolButton::clicked, this, [this] { LayoutCommand(C::VHS); });
    connect(sbClipbrd1, &QToolButton::clicked, this, [this] { PasteInto(1); });
    connect(sbClipbrd2, &QToolButton::clicked, this, [this] { PasteInto(2); });
    connect(sbChange, &QToolButton::clicked, this, &TEtuiMain::SwapPictures);
    connect(sbClear, &QToolButton::clicked, this, &TEtuiMain::EmptyClipboard);

    const auto checkBox = [this](QCheckBox *&b, const char *name) {
        b = new QCheckBox(client);
        b->setObjectName(QLatin1String(name));
        // Reached by its accelerator, not by Tab.
        b->setFocusPolicy(Qt::ClickFocus);
        // clicked is emitted for the user's action but not for setChecked, so ApplyLayout can set
        // the boxes without coming back here. b refers to the member, and capturing it by value
        // copies the pointer just assigned.
        connect(b, &QCheckBox::clicked, this, [this, b] { cbSwitchClick(b); });
    };
    checkBox(cbSecIMG, "cbSecIMG");
    checkBox(cbSecFront, "cbSecFront");
    checkBox(cbDouble, "cbDouble");
    checkBox(cbCD, "cbCD");
    checkBox(cbDVD, "cbDVD");
    checkBox(cbVHS, "cbVHS");

    const auto pushButton = [this](QPushButton *&b, const char *name) {
        b = new QPushButton(client);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::ClickFocus);
        b->setAutoDefault(false);
    };
    pushButton(bFront, "bFront");
    pushButton(bBack, "bBack");
    connect(bFront, &QPushButton::clicked, this, &TEtuiMain::bFrontClick);
    connect(bBack, &QPushButton::clicked, this, &TEtuiMain::bBackClick);

    const auto bin = [this](QToolButton *&b, const char *name) {
        b = new QToolButton(client);
        b->setObjectName(QLatin1String(name));
        b->setIcon(coverIcon(CoverIcon::Trash));
        b->setIconSize(scaled({0, 0, 16, 16}).size());
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
    };
    bin(sbTrash1, "sbTrash1");
    bin(sbTrash2, "sbTrash2");
    connect(sbTrash1, &QToolButton::clicked, this, &TEtuiMain::sbTrash1Click);
    connect(sbTrash2, &QToolButton::clicked, this, &TEtuiMain::sbTrash2Click);

    // The number given here is the slot number that the panel hands back with double clicks and
    // drops; slots are counted from 1.
    Panel1 = new SlotPanel(1, this, client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new SlotPanel(2, this, client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // These members only alias widgets the panels own. The numbers do not follow the sides: Image1
    // and Image3 are the picture and outline of Panel1, Image2 and Image4 those of Panel2.
    Image1 = Panel1->image;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image3 = Panel1->overlay;
    Image3->setObjectName(QStringLiteral("Image3"));
    Image2 = Panel2->image;
    Image2->setObjectName(QStringLiteral("Image2"));
    Image4 = Panel2->overlay;
    Image4->setObjectName(QStringLiteral("Image4"));
    connect(Panel1, &QWidget::customContextMenuRequested, this, [this] { pmPopup(1); });
    connect(Panel2, &QWidget::customContextMenuRequested, this, [this] { pmPopup(2); });

    StatusBar = new QFrame(client);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setGeometry(scaled({0, 316, 620, 25}));
    StatusBar->setFocusPolicy(Qt::ClickFocus);
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanels[i]->setTextFormat(Qt::PlainText);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }

    // The check boxes lie over the tool bar.
    for (QWidget *w : {static_cast<QWidget *>(cbSecIMG), static_cast<QWidget *>(cbSecFront),
                       static_cast<QWidget *>(cbDouble), static_cast<QWidget *>(cbCD), static_cast<QWidget *>(cbDVD),
                       static_cast<QWidget *>(cbVHS)})
        w->raise();

    // Ties the window to the size its layout asks for. With the fixed size of the client, the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TEtuiMain::BuildShortcutMenus()
{
    // The position in items matters, separators included: 1 is swap, 2 copy, 4 and 5 empty one or
    // both, 7 print, 9 paste and 10 recognition. UpdateCommandStates and UpdateClipboardCommands
    // use these numbers, so an entry inserted in between means changing them there too.
    const auto build = [this](QMenu *&menu, QList<QAction *> &items, int side) {
        menu = new QMenu(this);
        menu->setObjectName(side == 1 ? QStringLiteral("pmFront") : QStringLiteral("pmBack"));
        items << menu->addAction(QStringLiteral("Bild laden"), this, [this, side] { OpenFileList(side); });
        items << menu->addAction(QStringLiteral("Bilder tauschen"), this, &TEtuiMain::SwapPictures);
        items << menu->addAction(side == 1 ? QStringLiteral("Kopieren ->") : QStringLiteral("<- Kopieren"), this,
                                 [this, side] { CopyPicture(side); });
        items << menu->addSeparator();
        items << menu->addAction(QStringLiteral("Löschen"), this, [this, side] { EmptySlot(side); });
        items << menu->addAction(QStringLiteral("Beide löschen"), this, &TEtuiMain::EmptyBoth);
        items << menu->addSeparator();
        items << menu->addAction(QStringLiteral("Drucken"), this, &TEtuiMain::PrintCommand);
        items << menu->addSeparator();
        items << menu->addAction(QStringLiteral("Einfügen aus Zwischenablage"), this, [this, side] { PasteInto(side); });
        items << menu->addAction(QStringLiteral("Bilderkennung"), this, &TEtuiMain::ToggleRecognition);
        // Qt flips the mark of the clicked entry by itself. ToggleRecognition ends in
        // UpdateCommandStates, which then sets the mark in both menus from the session.
        items.last()->setCheckable(true);
        items << menu->addAction(QStringLiteral("Einstellungen"), this, &TEtuiMain::SettingsCommand);
    };
    build(pmFront, pmFrontItems, 1);
    build(pmBack, pmBackItems, 2);
}

// Maps a widget to its entry in the model. Whatever matches none of the tests is taken for cbVHS,
// so a further check box needs a test of its own.
CoverControl &TEtuiMain::modelControl(QCheckBox *box)
{
    if (box == cbSecIMG)
        return m_layout.cbSecIMG;
    if (box == cbSecFront)
        return m_layout.cbSecFront;
    if (box == cbDouble)
        return m_layout.cbDouble;
    if (box == cbCD)
        return m_layout.cbCD;
    if (box == cbDVD)
        return m_layout.cbDVD;
    return m_layout.cbVHS;
}

// Recognises the switch by its address, so box must be the member of m_layout itself; a copy would
// match no branch. The change goes through the model's setters instead of writing checked, and
// ApplyLayout then shows whatever else a setter changed.
void TEtuiMain::SetSwitch(CoverControl &box, bool on)
{
    if (&box == &m_layout.cbSecFront)
        m_layout.setSecFront(on);
    else if (&box == &m_layout.cbSecIMG)
        m_layout.setSecIMG(on);
    else if (&box == &m_layout.cbDouble)
        m_layout.setDouble(on);
    else if (&box == &m_layout.cbCD)
        m_layout.setCD(on);
    else if (&box == &m_layout.cbDVD)
        m_layout.setDVD(on);
    else if (&box == &m_layout.cbVHS)
        m_layout.setVHS(on);
    ApplyLayout();
}

// Copies the whole model into the widgets and can be repeated at any time after the controls
// exist. Widgets hold no state of their own that counts: a box whose change the model did not take
// over is set back here.
void TEtuiMain::ApplyLayout()
{
    const auto applyBox = [this](QCheckBox *w, const CoverControl &c) {
        // Keeps setChecked from emitting toggled or stateChanged while the model is being copied.
        const QSignalBlocker block(w);
        w->setGeometry(scaled(c.geometry));
        w->setText(c.caption);
        w->setToolTip(c.hint);
        w->setChecked(c.checked);
        w->setVisible(c.visible);
    };
    applyBox(cbSecFront, m_layout.cbSecFront);
    applyBox(cbDouble, m_layout.cbDouble);
    applyBox(cbCD, m_layout.cbCD);
    applyBox(cbDVD, m_layout.cbDVD);
    applyBox(cbVHS, m_layout.cbVHS);
    applyBox(cbSecIMG, m_layout.cbSecIMG);
    const auto apply = [this](QWidget *w, const CoverControl &c) {
        w->setGeometry(scaled(c.geometry));
        w->setToolTip(c.hint);
        w->setVisible(c.visible);
    };
    apply(bFront, m_layout.bFront);
    bFront->setText(m_layout.bFront.caption);
    apply(bBack, m_layout.bBack);
    bBack->setText(m_layout.bBack.caption);
    apply(sbTrash1, m_layout.sbTrash1);
    apply(sbTrash2, m_layout.sbTrash2);
    apply(Panel1, m_layout.Panel1);
    apply(Panel2, m_layout.Panel2);
    Image2->setVisible(m_layout.Image2Visible);
    Image3->setVisible(m_layout.Image3Visible);
    Image4->setVisible(m_layout.Image4Visible);
    sbClipbrd2->setVisible(m_layout.sbClipbrd2Visible);
    // The panels were created after the bins and would otherwise be stacked above them.
    for (QWidget *w : {static_cast<QWidget *>(sbTrash1), static_cast<QWidget *>(sbTrash2)})
        w->raise();

    const QRect bar = StatusBar->rect();
    const int first = scaled({0, 0, m_layout.statusPanelWidths[0], 0}).width();
    // As in scaled(), the right edge is scaled and the first width taken off. Widths of 100 and
    // 101 at 1.25 give 125 and 251 - 125 = 126. The third panel takes what is left of the bar, and
    // widths that would be negative become 0.
    const int second = scaled({0, 0, m_layout.statusPanelWidths[0] + m_layout.statusPanelWidths[1], 0}).width() - first;
    StatusPanels[0]->setGeometry(0, 0, first, bar.height());
    StatusPanels[1]->setGeometry(first, 0, std::max(0, second), bar.height());
    StatusPanels[2]->setGeometry(first + std::max(0, second), 0, std::max(0, bar.width() - first - second),
                                 bar.height());

    // The model counts its focus requests and the window remembers the last count it acted on. The
    // focus therefore moves once after a new request and not on each ApplyLayout; several requests
    // in between are answered together.
    if (m_layout.focusRequests != m_appliedFocusRequests) {
        m_appliedFocusRequests = m_layout.focusRequests;
        StatusBar->setFocus(Qt::OtherFocusReason);
    }
    for (int i = 0; i < 2; ++i) {
        // The same counting as for the focus, separately for each of the two disc outlines.
        if (m_layout.discOutlineRequests[i] != m_appliedDiscRequests[i]) {
            m_appliedDiscRequests[i] = m_layout.discOutlineRequests[i];
            (i == 0 ? Image3 : Image4)->draw();
        }
    }
    // Comes after the status panels have their sizes, because the paths are shortened to fit those
    // widths.
    ApplySlots();
}

void TEtuiMain::ApplySlots()
{
    Image1->setPicture(m_slots.slot(1).picture.screenImage());
    Image2->setPicture(m_slots.slot(2).picture.screenImage());
    for (int side = 1; side <= 2; ++side) {
        // Slot numbers serve directly as panel indexes here, so the texts go to panels 1 and 2 and
        // panel 0 is left alone.
        QLabel *panel = StatusPanels[side];
        const QString &text = m_slots.slot(side).status;
        // Long paths keep their beginning and their file name.
        panel->setText(panel->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(0, panel->width() - 8)));
        // The tool tip keeps the full text, which the panel may show shortened.
        panel->setToolTip(text);
    }
    UpdateCommandStates();
    // Sent last, so that receivers find pictures, texts and command states already in step with
    // the slots.
    emit stateApplied();
}

// Enables commands by what the slots hold: swapping and printing need a picture in either slot,
// copying and emptying one need it in their own. Pasting depends on the clipboard and is left to
// UpdateClipboardCommands.
void TEtuiMain::UpdateCommandStates()
{
    const bool any = m_slots.anyPicture();
    const bool front = m_slots.slot(1).hasPicture();
    const bool back = m_slots.slot(2).hasPicture();
    sbChange->setEnabled(any);
    sbPrint->setEnabled(any);
    miDrucken->setEnabled(any);
    sbTrash1->setEnabled(front);
    sbTrash2->setEnabled(back);
    for (QList<QAction *> *items : {&pmFrontItems, &pmBackItems}) {
        const bool own = items == &pmFrontItems ? front : back;
        (*items)[1]->setEnabled(any);
        (*items)[2]->setEnabled(own);
        (*items)[4]->setEnabled(own);
        (*items)[5]->setEnabled(front || back);
        (*items)[7]->setEnabled(any);
        (*items)[10]->setEnabled(m_layout.recognitionEnabled);
        (*items)[10]->setChecked(m_session.recognitionMark);
    }
}

// Accepts what PasteInto can use, and the two must stay alike: image data, or copied files of
// which the first has a picture extension. A text file followed by a picture counts as no picture.
bool TEtuiMain::clipboardHasPicture()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    if (mime->hasImage())
        return true;
    const QStringList files = localPictureFiles(mime);
    return !files.isEmpty() && isPictureFileName(files.first());
}

// Needs both context menus to be built, as it reaches into their entries by index; index 9 is the
// paste entry.
void TEtuiMain::UpdateClipboardCommands()
{
    const bool has = clipboardHasPicture();
    sbClipbrd1->setEnabled(has);
    sbClear->setEnabled(has);
    sbClipbrd2->setEnabled(has);
    pmFrontItems[9]->setEnabled(has);
    pmBackItems[9]->setEnabled(has);
}

void TEtuiMain::Start()
{
    // An error is reported but does not stop the start.
    ReportRegistryError(m_settings.ReadRegistry());
    ApplyLayout();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Gives the window its final size first; frameGeometry would otherwise centre it by an
        // outdated one.
        adjustSize();
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    FormActivate();
}

// Brings the window back to the stored state. It is called directly, at the start, after a dialog
// run by RunOwnWindow and after the settings command, so each step has to bear repetition.
void TEtuiMain::FormActivate()
{
    // 1. help only when its page exists
    const QString help = resolveWindowsPath(QCoreApplication::applicationDirPath(), QStringLiteral("Help\\Help.htm"));
    miHilfe->setVisible(QFileInfo(help).isFile());
    // 2. to 5. and 7.: the start folder and the clipboard commands
    sbClear->setEnabled(false);
    // A folder that is not set or no longer exists leaves the previous start folder in place.
    if (!m_session.pictureFolder.isEmpty() && QFileInfo(m_session.pictureFolder).isDir())
        m_fileList.startFolder = m_session.pictureFolder;
    // value(0) gives an empty string when there are no arguments, where at(0) would fail.
    if (m_arguments.value(0) == QLatin1String("open"))
        shellOpen(m_session.pictureFolder);
    UpdateClipboardCommands();
    // 6. and 8.: the switches return to what is stored
    m_layout.setSecIMG(false);
    RegistryKey key(kCoverRegistryKey);
    CoverWindowSwitches stored;
    // A read error is reported, and the switches are then applied with whatever stored holds.
    ReportRegistryError(readWindowSwitches(key, &stored));
    m_layout.applyStoredSwitches(stored);
    // 9.
    m_session.recognitionMark = m_settings.cbAutoFormat;
    ApplyLayout();
    // Last, so that waiting files are loaded under the restored switches.
    ProcessPendingFiles();
}

// Runs a dialog and then repeats the activation, so that changes it stored show in the window.
int TEtuiMain::RunOwnWindow(QDialog &dialog)
{
    const int result = runDialog(dialog);
    FormActivate();
    return result;
}

// Files go through the queue even when nothing is in the way, so those that arrive during a load
// or a dialog keep their order.
void TEtuiMain::OpenFiles(const QStringList &files)
{
    m_pendingFiles += files;
    ProcessPendingFiles();
}

void TEtuiMain::ProcessPendingFiles()
{
    if (m_pendingFiles.isEmpty())
        return;
    // Tries again after 250 ms until the way is free. Several such timers may be waiting at once;
    // the first to get through empties the queue and the others stop at the test above.
    if (m_loading || QApplication::activeModalWidget()) {
        // A dialog of ours is open, or pictures are being read: these wait.
        QTimer::singleShot(250, this, &TEtuiMain::ProcessPendingFiles);
        return;
    }
    // The queue is emptied before loading starts, so a timer that fires during the load does not
    // find the same files again.
    DropFiles(std::exchange(m_pendingFiles, {}), 1);
}

void TEtuiMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // A modal dialog blocks the window, so it is raised after it; otherwise the window could cover
    // the dialog that has to be answered.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->show();
        modal->raise();
        modal->activateWindow();
    }
}

void TEtuiMain::closeEvent(QCloseEvent *event)
{
    // A failed write is reported but does not keep the window open.
    FormDestroy();
    event->accept();
}

// Stores the six switches, and only with automatic saving on; otherwise the registry keeps its
// earlier values.
void TEtuiMain::FormDestroy()
{
    if (!m_session.autoSave)
        return;
    RegistryKey key(kCoverRegistryKey);
    ReportRegistryError(writeWindowSwitches(key, m_layout.cbSecFront.checked, m_layout.cbSecIMG.checked,
                                            m_layout.cbDouble.checked, m_layout.cbCD.checked, m_layout.cbDVD.checked,
                                            m_layout.cbVHS.checked));
}

void TEtuiMain::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // Does not lead to endless repainting, because Qt ignores setEnabled and setChecked calls that
    // change nothing.
    UpdateCommandStates();
}

// Only watches: the result of the base class is returned, so the widgets still get their events.
// Double clicks count on the client alone, mouse moves on the tool bar too.
bool TEtuiMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client || watched == ToolBar1) {
        if (event->type() == QEvent::MouseButtonDblClick && watched == client)
            FormDblClick();
        else if (event->type() == QEvent::MouseMove)
            FormMouseMove();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TEtuiMain::FormDblClick()
{
    if (coverHooks().printCounterWindow)
        coverHooks().printCounterWindow(*this);
}

void TEtuiMain::FormMouseMove()
{
    // A second way to notice a new clipboard content, for when no dataChanged signal has arrived.
    UpdateClipboardCommands();
}

void TEtuiMain::sbCloseClick()
{
    close();
}

void TEtuiMain::cbSwitchClick(QCheckBox *box)
{
    CoverControl &c = modelControl(box);
    // The box already has its new state when clicked arrives, so that state is passed on as it is,
    // not inverted.
    SetSwitch(c, box->isChecked());
}

void TEtuiMain::bFrontClick()
{
    OpenFileList(1);
}

void TEtuiMain::bBackClick()
{
    OpenFileList(2);
}

void TEtuiMain::sbTrash1Click()
{
    EmptySlot(1);
}

void TEtuiMain::sbTrash2Click()
{
    EmptySlot(2);
}

// Refreshes both sets of states before opening, so the entries match the slots and the clipboard
// at this moment.
void TEtuiMain::pmPopup(int side)
{
    UpdateCommandStates();
    UpdateClipboardCommands();
    QMenu *menu = side == 1 ? pmFront : pmBack;
    menu->popup(QCursor::pos());
}

// The model switches the layout and answers with the slot to fill. The layout is applied before
// the chooser opens, so it stays even if the user picks no file.
void TEtuiMain::LayoutCommand(CoverWindowLayout::Command command)
{
    const int side = m_layout.command(command);
    ApplyLayout();
    OpenFileList(side);
}

void TEtuiMain::OpenFileList(int side)
{
    m_fileList.chosen.clear();
    const QStringList files = fileListChooser() ? fileListChooser()(this, side, m_fileList)
                                                : choosePictureFiles(this, m_fileList);
    // A cancelled choice ends here and leaves the start folder as it was.
    if (files.isEmpty())
        return;
    m_fileList.chosen = files;
    m_fileList.startFolder = QFileInfo(files.first()).absolutePath();
    // Whether recognition applies is decided here, before the worker starts, and captured by value
    // along with the files, so the job does not read the window's model from another thread.
    LoadIntoSlots([files, side, recognise = m_layout.recognitionApplies()](CoverSlots &into) {
        into.loadChosen(files, side, recognise);
    });
}

void TEtuiMain::DropFiles(const QStringList &files, int side)
{
    if (files.isEmpty())
        return;
    m_fileList.startFolder = m_session.pictureFolder;
    // With two or more files the second name is proposed, with one file that one: a.jpg and b.jpg
    // give b.jpg.
    m_fileList.proposedName = files.size() >= 2 ? files.at(1) : files.first();
    LoadIntoSlots([files, side, recognise = m_layout.recognitionApplies()](CoverSlots &into) {
        into.loadDropped(files, side, recognise);
    });
}

void TEtuiMain::LoadIntoSlots(std::function<void(CoverSlots &)> load)
{
    // The pictures are read on a worker into a copy of the slots (their pictures share
    // their data), which replaces the slots when it is complete; a cancel drops it.
    auto copy = std::make_shared<CoverSlots>(m_slots);
    WorkerJob job;
    job.label = QStringLiteral("Das Bild wird gelesen …");
    job.cancellable = true;
    // The job and this method share ownership of the copy: the job fills it and the method takes
    // it over afterwards.
    job.work = [copy, load = std::move(load)](std::atomic<int> &) { load(*copy); };
    setBusyCursor();
    // Holds back ProcessPendingFiles while the worker runs, so no second load begins on top of
    // this one.
    m_loading = true;
    const bool complete = runWorkerJob(this, std::move(job));
    m_loading = false;
    // The copy replaces the slots as a whole, so a change made to m_slots during the job would be
    // lost. After a cancel, pictures and noted failures stay as they were before.
    if (complete)
        m_slots = std::move(*copy);
    ApplySlots();
    // Comes after ApplySlots, so the pictures that could be read already show behind the messages.
    ReportFailures();
}

void TEtuiMain::PasteInto(int side)
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // Image data takes precedence over file URLs. It is already in memory and goes straight into
    // the slot without a worker.
    if (mime->hasImage()) {
        m_slots.paste(side, qvariant_cast<QImage>(mime->imageData()));
    } else {
        // A picture file copied in a file manager: its picture, into this slot.
        const QStringList files = localPictureFiles(mime);
        if (files.isEmpty() || !isPictureFileName(files.first()))
            return;
        // LoadIntoSlots refreshes the window and reports failures itself, hence the return right
        // after it.
        LoadIntoSlots([file = files.first(), side](CoverSlots &into) { into.load(file, side, false); });
        return;
    }
    ApplySlots();
    ReportFailures();
}

void TEtuiMain::EmptyClipboard()
{
    QGuiApplication::clipboard()->clear();
    // Switched off at once, without waiting for the clipboard's signal. The paste entries of the
    // context menus are checked again by pmPopup before they are shown.
    sbClear->setEnabled(false);
    sbClipbrd1->setEnabled(false);
    sbClipbrd2->setEnabled(false);
}

void TEtuiMain::SwapPictures()
{
    m_slots.swap();
    ApplySlots();
}

// from is the slot copied out of; each context menu passes its own side.
void TEtuiMain::CopyPicture(int from)
{
    m_slots.copy(from);
    ApplySlots();
}

void TEtuiMain::EmptySlot(int side)
{
    m_slots.empty(side);
    ApplySlots();
}

void TEtuiMain::EmptyBoth()
{
    m_slots.emptyBoth();
    ApplySlots();
}

// Applies to the running session in any case, but is written to the registry only with automatic
// saving on.
void TEtuiMain::ToggleRecognition()
{
    SetRecognition(!m_session.autoFormat);
    if (m_session.autoSave) {
        RegistryKey key(kCoverRegistryKey);
        ReportRegistryError(writeFlagNow(key, QStringLiteral("AutoFormat"), m_session.autoFormat));
    }
}

void TEtuiMain::SetRecognition(bool on)
{
    m_session.autoFormat = on;
    m_session.recognitionMark = on;
    // The activation puts the marks back to the model's switch: it must say the same.
    m_settings.cbAutoFormat = on;
    UpdateCommandStates();
}

void TEtuiMain::SettingsCommand()
{
    if (coverHooks().settingsDialog)
        coverHooks().settingsDialog(*this);
    // The picture folder may have changed in the dialog. The mark is refreshed from the session as
    // well, and FormActivate afterwards sets it from m_settings.
    m_fileList.startFolder = m_session.pictureFolder;
    m_session.recognitionMark = m_session.autoFormat;
    UpdateCommandStates();
    FormActivate();
}

// Counts the print, rereads the settings, applies the layout and then hands over to the print
// hook. A registry error in either of the first two steps ends the command. The count comes first,
// so a print given up inside the hook has already been counted.
void TEtuiMain::PrintCommand()
{
    RegistryKey key(kCoverRegistryKey);
    if (ReportRegistryError(countPrint(key, &m_printCounter)))
        return;
    if (ReportRegistryError(m_settings.ReadRegistry()))
        return;
    // The settings just read may change the layout, and the window should match the one passed to
    // the hook.
    ApplyLayout();
    if (coverHooks().print)
        coverHooks().print(*this, m_layout.layout());
}

void TEtuiMain::PrinterSetupCommand()
{
    if (!m_printers)
        return;
    // Works on the shared printer object, so an accepted choice holds for later uses of it.
    QPrintDialog dialog(&m_printers->printer(), this);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    // Empty options switch off the dialog's optional parts, such as the page range and printing to
    // a file.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    // QPrintDialog offers no access to its buttons, so they are searched for. A native dialog has
    // no such box, and the text then stays as it is.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    m_session.printerName = m_printers->printer().printerName();
    RegistryKey key(kCoverRegistryKey);
    // Written whether or not automatic saving is on, unlike the switches.
    ReportRegistryError(writeStringNow(key, QStringLiteral("PrinterName"), m_session.printerName));
}

// Shows one message per failed file. Damaged and oversized pictures have their own texts; other
// errors are reported as unreadable files.
void TEtuiMain::ReportFailures()
{
    for (const CoverSlots::Failure &f : m_slots.takeFailures()) {
        const QString name = QDir::toNativeSeparators(f.path);
        switch (f.error) {
        case PictureError::Damaged:
            showCoverMessage(QStringLiteral("Die Bilddaten der Datei „%1“ sind beschädigt.").arg(name), MsgIcon::Warning);
            break;
        case PictureError::TooLarge:
            showCoverMessage(QStringLiteral("Das Bild „%1“ ist zu groß.").arg(name), MsgIcon::Warning);
            break;
        default:
            showCoverMessage(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(name), MsgIcon::Warning);
            break;
        }
    }
}

// Shows the message for a registry result and returns true if the operation failed, so callers can
// stop on it. A damaged settings file is announced once per window and is not a failure by itself:
// with Kind::None the result is still false.
bool TEtuiMain::ReportRegistryError(const CoverRegistryError &error)
{
    if (!error.damagedCopy.isEmpty() && !m_damagedReported) {
        m_damagedReported = true;
        showCoverMessage(QStringLiteral("Die gespeicherten Einstellungen waren teilweise unlesbar. Die alte Datei wurde als "
                               "„%1“ aufbewahrt.")
                    .arg(error.damagedCopy),
                MsgIcon::Warning);
    }
    switch (error.kind) {
    case CoverRegistryError::Kind::None:
        return false;
    case CoverRegistryError::Kind::WrongType:
        showCoverMessage(QStringLiteral("Der gespeicherte Wert „%1“ hat nicht den erwarteten Datentyp.").arg(error.valueName),
                MsgIcon::Error);
        return true;
    case CoverRegistryError::Kind::WriteFailed:
        showCoverMessage(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.\n%1").arg(error.detail),
                MsgIcon::Error);
        return true;
    }
    return true;
}

} // namespace lum
