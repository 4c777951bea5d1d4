// The wizard's two series pages: the lists, their commands and the leave check of the
// image-series page. What the rows hold and how they change is SeriesRows' (serieslist.h);
// here the list windows mirror it and the commands talk to the user.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "creator/creatorimages.h"
#include "creator/lmcDateien.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/lmcSerie.h"
#include "creator/seriescheck.h"
#include "platform/dialogrunner.h"

namespace lum {

namespace {

// Puts the same value in place of each "%s"; the texts in this file therefore carry a single
// value.
QString fill(const char *text, const QString &value)
{
    return QString::fromUtf8(text).replace(QLatin1String("%s"), value);
}

// The rows keep folders in the project's own notation; disk checks need the native path, while
// messages go on showing the notation.
QString nativeFolder(const QString &folderNotation)
{
    return nativeProjectPath(Globals.ProjectFolder, folderNotation);
}

// A folder no series may use: the creator neither makes, fills nor deletes it.
bool unusable(const QString &folderNotation)
{
    return seriesFolderProblem(folderNotation) != SeriesFolderProblem::None;
}

// The order is shared: ShowRows lists an item's texts in it, and the widths in BuildSeriesPage
// follow it. A new column also means raising the literal 4 used in both places.
enum Column { ColName = 0, ColFolder = 1, ColCount = 2, ColFilter = 3 };

} // namespace

// Builds the page for list 0 (image series) or 1 (other files) and fills the SeriesPage that the
// other methods index by the same number. It has to run before ConnectSeriesPage and ShowRows,
// which use these pointers unchecked. Buttons and menu items get object names here but no
// captions.
void TfrmMain::BuildSeriesPage(int list)
{
    SeriesPage &p = m_series[list];
    QWidget *page = list == 0 ? tsBildserien : tsSonstigeDateien;
    const QString prefix = list == 0 ? QStringLiteral("Bildserien") : QStringLiteral("SonstigeDateien");
    const QString listName = list == 0 ? QStringLiteral("lvBildserienBildserien") : QStringLiteral("lvSonstigeDateienSerien");
    const QString itemPrefix = list == 0 ? QStringLiteral("miBildserienBildserien") : QStringLiteral("miSonstigeDateienSerien");

    p.list = new QTreeWidget(page);
    p.list->setObjectName(listName);
    p.list->setColumnCount(4);
    p.list->setRootIsDecorated(false);
    p.list->setItemsExpandable(false);
    p.list->setUniformRowHeights(true);
    // The position in the window doubles as the index into SeriesRows, so the window must not
    // reorder the items by itself.
    p.list->setSortingEnabled(false);
    p.list->setAllColumnsShowFocus(true);
    // SeriesRows holds one selected index, so the window may not offer more than one selected row.
    p.list->setSelectionMode(QAbstractItemView::SingleSelection);
    p.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.list->setContextMenuPolicy(Qt::CustomContextMenu);
    p.list->setIconSize(QSize(px(16), px(16)));
    p.list->setTextElideMode(Qt::ElideMiddle);
    QHeaderView *header = p.list->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    p.list->headerItem()->setTextAlignment(ColCount, Qt::AlignRight | Qt::AlignVCenter);
    // Unscaled widths; px() adapts them to the display, as it does for the other sizes here.
    const int widths[] = {165, 165, 100, 100};
    for (int c = 0; c < 4; ++c)
        p.list->setColumnWidth(c, px(widths[c]));
    // Lets eventFilter see Delete and the Alt+arrow keys before the tree handles them.
    p.list->installEventFilter(this);

    // Composes the object name from page and command: "btn" + "Bildserien" + "Neu" gives
    // btnBildserienNeu.
    const auto button = [&](QPushButton *&b, const char *name) {
        b = new QPushButton(page);
        b->setObjectName(QStringLiteral("btn") + prefix + QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(px(96));
    };
    button(p.neu, "Neu");
    button(p.bearbeiten, "Bearbeiten");
    button(p.loeschen, "Loeschen");
    button(p.nachOben, "NachOben");
    button(p.nachUnten, "NachUnten");
    button(p.dateien, "Dateien");

    p.menu = new QMenu(this);
    p.menu->setObjectName(list == 0 ? QStringLiteral("pmBildserienBildserien") : QStringLiteral("pmSonstigeDateienSerien"));
    const auto item = [&](QAction *&a, const char *name) {
        a = p.menu->addAction(QString());
        a->setObjectName(itemPrefix + QLatin1String(name));
    };
    item(p.miNeu, "Neu");
    item(p.miBearbeiten, "Bearbeiten");
    item(p.miLoeschen, "Loeschen");
    p.menu->addSeparator();
    item(p.miNachOben, "NachOben");
    item(p.miNachUnten, "NachUnten");
    p.menu->addSeparator();
    item(p.miDateien, "Dateien");
    p.menu->addSeparator();
    item(p.miSchliessen, "KontextmenueSchliessen");
    // The default item matches the double click, which also leads to SeriesEdit.
    p.menu->setDefaultAction(p.miBearbeiten);

    // The named members are second pointers to the same objects, not copies. Code that works by
    // list index uses SeriesPage, code that means one page uses the names, as BildserienLeaveCheck
    // does.
    if (list == 0) {
        lvBildserienBildserien = p.list;
        btnBildserienNeu = p.neu;
        btnBildserienBearbeiten = p.bearbeiten;
        btnBildserienLoeschen = p.loeschen;
        btnBildserienNachOben = p.nachOben;
        btnBildserienNachUnten = p.nachUnten;
        btnBildserienDateien = p.dateien;
        pmBildserienBildserien = p.menu;
        miBildserienBildserienNeu = p.miNeu;
        miBildserienBildserienBearbeiten = p.miBearbeiten;
        miBildserienBildserienLoeschen = p.miLoeschen;
        miBildserienBildserienNachOben = p.miNachOben;
        miBildserienBildserienNachUnten = p.miNachUnten;
        miBildserienBildserienDateien = p.miDateien;
        miBildserienBildserienKontextmenueSchliessen = p.miSchliessen;
    } else {
        lvSonstigeDateienSerien = p.list;
        btnSonstigeDateienNeu = p.neu;
        btnSonstigeDateienBearbeiten = p.bearbeiten;
        btnSonstigeDateienLoeschen = p.loeschen;
        btnSonstigeDateienNachOben = p.nachOben;
        btnSonstigeDateienNachUnten = p.nachUnten;
        btnSonstigeDateienDateien = p.dateien;
        pmSonstigeDateienSerien = p.menu;
        miSonstigeDateienSerienNeu = p.miNeu;
        miSonstigeDateienSerienBearbeiten = p.miBearbeiten;
        miSonstigeDateienSerienLoeschen = p.miLoeschen;
        miSonstigeDateienSerienNachOben = p.miNachOben;
        miSonstigeDateienSerienNachUnten = p.miNachUnten;
        miSonstigeDateienSerienDateien = p.miDateien;
        miSonstigeDateienSerienKontextmenueSchliessen = p.miSchliessen;
    }

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(px(4));
    buttons->addWidget(p.neu);
    buttons->addWidget(p.bearbeiten);
    buttons->addWidget(p.loeschen);
    buttons->addSpacing(px(12));
    buttons->addWidget(p.nachOben);
    buttons->addWidget(p.nachUnten);
    buttons->addSpacing(px(12));
    buttons->addWidget(p.dateien);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(px(10), px(10), px(10), px(10));
    layout->setSpacing(px(8));
    // The stretch factor gives extra width to the list; the button column keeps its size.
    layout->addWidget(p.list, 1);
    layout->addLayout(buttons);
}

// Call once per list, after BuildSeriesPage. A second call would double the connections, and one
// click on "NachOben" would move a row by two places.
void TfrmMain::ConnectSeriesPage(int list)
{
    SeriesPage &p = m_series[list];
    // The inner lambdas copy list and handler because they run long after this function has
    // returned; capturing by reference would leave them dangling.
    const auto both = [&](QPushButton *b, QAction *a, void (TfrmMain::*handler)(int)) {
        connect(b, &QPushButton::clicked, this, [this, list, handler] { (this->*handler)(list); });
        connect(a, &QAction::triggered, this, [this, list, handler] { (this->*handler)(list); });
    };
    both(p.neu, p.miNeu, &TfrmMain::SeriesNew);
    both(p.bearbeiten, p.miBearbeiten, &TfrmMain::SeriesEdit);
    both(p.loeschen, p.miLoeschen, &TfrmMain::SeriesDelete);
    both(p.nachOben, p.miNachOben, &TfrmMain::SeriesMoveUp);
    both(p.nachUnten, p.miNachUnten, &TfrmMain::SeriesMoveDown);
    both(p.dateien, p.miDateien, &TfrmMain::SeriesFiles);
    // "Kontextmenü schließen" only closes the menu, which any item does.
    connect(p.list, &QTreeWidget::itemSelectionChanged, this, [this, list] { SeriesSelectionChange(list); });
    connect(p.list, &QTreeWidget::itemDoubleClicked, this, [this, list] { SeriesEdit(list); });
    connect(p.list, &QTreeWidget::customContextMenuRequested, this,
            [this, list](const QPoint &pos) { SeriesContextMenu(list, pos); });
}

// Key commands for the two lists. Other events, other widgets and other keys go on to the base
// class untouched.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int list : {0, 1}) {
            if (watched != m_series[list].list)
                continue;
            const auto *key = static_cast<QKeyEvent *>(event);
            // Qt marks number pad keys with KeypadModifier; masking it out lets Delete and the
            // arrows there work like the main ones.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
            // The modifiers are compared for equality, so Shift+Delete or Ctrl+Delete does not
            // delete a series.
            if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete) {
                SeriesDelete(list);
                return true;
            }
            if (mods == Qt::AltModifier && key->key() == Qt::Key_Up) {
                SeriesMoveUp(list);
                // True ends the event here; otherwise the tree would also act on the arrow key and
                // shift its current row after the move.
                return true;
            }
            if (mods == Qt::AltModifier && key->key() == Qt::Key_Down) {
                SeriesMoveDown(list);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// One editor serves both lists and is kept between uses. SeriesNew and SeriesEdit therefore set
// the fields anew before running it, or the values of the previous series would show.
TfrmSerie &TfrmMain::SeriesEditor()
{
    if (!frmSerie)
        frmSerie = new TfrmSerie(this);
    return *frmSerie;
}

// Returns -1 on pages without a series list; check for that before using the result as an index
// into m_series.
int TfrmMain::ListOfPage() const
{
    switch (currentPage()) {
    case PageBildserien:
        return 0;
    case PageSonstigeDateien:
        return 1;
    }
    return -1;
}

// Rebuilds the window from SeriesRows after rows were added, changed, moved or removed. The wanted
// selection must already stand in the rows, because the last step reads it from there.
void TfrmMain::ShowRows(int list)
{
    SeriesPage &p = m_series[list];
    {
        // clear() can emit a selection change, and SeriesSelectionChange would then store -1 in
        // the rows, losing the selection that is to be restored below.
        const QSignalBlocker blocker(p.list);
        p.list->clear();
        const QIcon image = creatorImage(list == 0 ? CreatorImage::ImageSeries : CreatorImage::OtherSeries);
        QList<QTreeWidgetItem *> items;
        for (const SeriesRow &r : p.rows.rows()) {
            auto *item = new QTreeWidgetItem({r.entry.name, r.entry.folder, fileCountText(r.count), r.entry.mask});
            item->setIcon(ColName, image);
            item->setTextAlignment(ColCount, Qt::AlignRight | Qt::AlignVCenter);
            // Narrow columns elide their text in the middle; the tooltip gives it in full.
            for (int c = 0; c < 4; ++c)
                item->setToolTip(c, item->text(c));
            items << item;
        }
        // Inserted in one call instead of one by one; from here on the tree owns the items.
        p.list->addTopLevelItems(items);
    }
    SelectRow(list, p.rows.selected());
}

// Changes just the count texts in place, so selection and scroll position survive, which a rebuild
// by ShowRows would not ensure.
void TfrmMain::ShowCounts(int list)
{
    SeriesPage &p = m_series[list];
    // Both bounds are tested, so a window that holds fewer items than the rows is not read past
    // its end.
    for (int i = 0; i < p.rows.size() && i < p.list->topLevelItemCount(); ++i) {
        const QString text = fileCountText(p.rows.at(i).count);
        p.list->topLevelItem(i)->setText(ColCount, text);
        p.list->topLevelItem(i)->setToolTip(ColCount, text);
    }
}

void TfrmMain::RefreshCounts(int list)
{
    // Without a project folder there is nothing to count against.
    if (Globals.ProjectFolder.isEmpty())
        return;
    // An empty result from refreshCounts skips the update of the window.
    if (!m_series[list].rows.refreshCounts(Globals.ProjectFolder).isEmpty())
        ShowCounts(list);
}

// Both lists are counted because a series in one may use the same folder as a series in the other.
void TfrmMain::RefreshCounts()
{
    RefreshCounts(0);
    RefreshCounts(1);
}

// The way for code to select a row: the rows first, then the window, then the buttons. The window
// follows rows.selected() and not the argument, so it shows what select() accepted.
void TfrmMain::SelectRow(int list, int row)
{
    SeriesPage &p = m_series[list];
    p.rows.select(row);
    {
        // Unblocked, clearSelection() would call back into SeriesSelectionChange. With row 2
        // wanted, that would store -1, the lookup below would find no item, and nothing would end
        // up selected.
        const QSignalBlocker blocker(p.list);
        p.list->clearSelection();
        // topLevelItem gives null for -1 or an index past the end, which leaves the list without a
        // selection.
        if (QTreeWidgetItem *item = p.list->topLevelItem(p.rows.selected())) {
            p.list->setCurrentItem(item);
            item->setSelected(true);
            p.list->scrollToItem(item);
        }
    }
    // Needed explicitly, since the blocked signal did not bring the buttons up to date.
    UpdateSeriesButtons(list);
}

// The opposite direction to SelectRow: the user's click or key in the window is carried into the
// rows. An empty selection becomes -1, which the commands take as "nothing to do".
void TfrmMain::SeriesSelectionChange(int list)
{
    SeriesPage &p = m_series[list];
    const QList<QTreeWidgetItem *> selected = p.list->selectedItems();
    p.rows.select(selected.isEmpty() ? -1 : p.list->indexOfTopLevelItem(selected.first()));
    UpdateSeriesButtons(list);
}

void TfrmMain::UpdateSeriesButtons()
{
    UpdateSeriesButtons(0);
    UpdateSeriesButtons(1);
}

// Button and menu item of a command get the same state from one source, SeriesRows::buttons(). A
// new series is possible without a selection, so "Neu" stays enabled.
void TfrmMain::UpdateSeriesButtons(int list)
{
    SeriesPage &p = m_series[list];
    const SeriesButtons b = p.rows.buttons();
    p.neu->setEnabled(true);
    p.miNeu->setEnabled(true);
    p.bearbeiten->setEnabled(b.edit);
    p.miBearbeiten->setEnabled(b.edit);
    p.loeschen->setEnabled(b.remove);
    p.miLoeschen->setEnabled(b.remove);
    p.nachOben->setEnabled(b.up);
    p.miNachOben->setEnabled(b.up);
    p.nachUnten->setEnabled(b.down);
    p.miNachUnten->setEnabled(b.down);
    p.dateien->setEnabled(b.files);
    p.miDateien->setEnabled(b.files);
}

// Entering the page selects the first row, replacing a selection from an earlier visit; an empty
// list gets -1.
void TfrmMain::SeriesPageEntry(int list)
{
    SeriesPage &p = m_series[list];
    p.list->setFocus();
    RefreshCounts(list);
    SelectRow(list, p.rows.isEmpty() ? -1 : 0);
}

void TfrmMain::SeriesContextMenu(int list, const QPoint &pos)
{
    SeriesPage &p = m_series[list];
    UpdateSeriesButtons(list);
    // The position of this signal refers to the viewport, not to the tree with its header; mapping
    // from the tree would open the menu too high. popup() returns at once, and the chosen action
    // arrives through its own signal.
    p.menu->popup(p.list->viewport()->mapToGlobal(pos));
}

// Files may have been added or deleted in another program meanwhile, so the counts are read again
// when the application comes to the front.
void TfrmMain::ApplicationStateChange(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        RefreshCounts();
}

bool TfrmMain::BildserienLeaveCheck()
{
    if (!m_series[0].rows.isEmpty())
        return true;
    // The check also runs from the finish button, so the page with the problem is brought up
    // before the message appears.
    ShowPage(PageBildserien);
    creatorNotice(QStringLiteral("Es muss mindestens eine Bildserie vorhanden sein!"));
    lvBildserienBildserien->setFocus();
    return false;
}

namespace {

// Turns the editor's fields into a row entry. With "all files" checked the filter lines are
// ignored, even if filled. The folder gets the project prefix back that SeriesEdit strips for
// display.
SeriesEntry editorEntry(const TfrmSerie &d)
{
    const QString mask = d.rbSerieAlleDateienAnzeigen->isChecked() ? allFilesMask() : filterLinesToMaskList(d.filterLines());
    return {addProjectPrefix(d.edtSerieOrdnerFestlegen->text()), d.edtSerieNameFestlegen->text(), displayMask(mask)};
}

} // namespace

void TfrmMain::SeriesNew(int list)
{
    TfrmSerie &d = SeriesEditor();
    d.setMode(SerieMode::New);
    // Names of this list alone; the other list's names are not passed on.
    d.setExistingNames(m_series[list].rows.names());
    d.edtSerieNameFestlegen->setText(QStringLiteral("Neue Serie"));
    d.edtSerieOrdnerFestlegen->setText(QStringLiteral("Neuer Ordner"));
    d.cbSerieOrdnerErstellen->setChecked(true);
    d.rbSerieAlleDateienAnzeigen->setChecked(true);
    // Offered as a starting point in case the user switches to the filter; while "all files" is
    // checked, editorEntry does not use them.
    d.setFilterLines({QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("bmp")});
    d.setWindowTitle(QStringLiteral("Neue Serie"));
    if (runDialog(d) != QDialog::Accepted)
        return;
    SeriesPage &p = m_series[list];
    // The count starts as kNoSeriesFolder, and SeriesAfterEditor has it determined once the folder
    // may have been created.
    const int row = p.rows.append({editorEntry(d), kNoSeriesFolder});
    // Has to come before ShowRows, which restores the selection recorded in the rows; otherwise
    // the previously selected series would stay marked.
    p.rows.select(row);
    ShowRows(list);
    SeriesAfterEditor(list, row, d.cbSerieOrdnerErstellen->isChecked());
}

// Also reached by double click, so it tests the selection itself and does not rely on a disabled
// button. Cancelling the dialog leaves the row as it was.
void TfrmMain::SeriesEdit(int list)
{
    SeriesPage &p = m_series[list];
    const int row = p.rows.selected();
    if (row < 0)
        return;
    const SeriesEntry current = p.rows.at(row).entry;
    TfrmSerie &d = SeriesEditor();
    d.setMode(SerieMode::Edit);
    d.setExistingNames(p.rows.names());
    d.edtSerieNameFestlegen->setText(current.name);
    d.edtSerieOrdnerFestlegen->setText(removeProjectPrefix(current.folder));
    d.cbSerieOrdnerErstellen->setChecked(true);
    // Compared with the display text, because editorEntry stores the mask in its displayed form.
    if (current.mask != allFilesText()) {
        d.setFilterLines(maskListToFilterLines(current.mask));
        d.rbSerieDateifilterAnwenden->setChecked(true);
    } else {
        d.setFilterLines({});
        d.rbSerieAlleDateienAnzeigen->setChecked(true);
    }
    d.setWindowTitle(QStringLiteral("Serie bearbeiten"));
    if (runDialog(d) != QDialog::Accepted)
        return;
    p.rows.replace(row, editorEntry(d));
    ShowRows(list);
    SeriesAfterEditor(list, row, d.cbSerieOrdnerErstellen->isChecked());
}

// Shared ending of SeriesNew and SeriesEdit; row must be valid. The order counts: the folder is
// created first, then counted, and the count then decides whether to offer adding files.
void TfrmMain::SeriesAfterEditor(int list, int row, bool createFolderToo)
{
    const QString folder = m_series[list].rows.at(row).entry.folder;
    const QString native = nativeFolder(folder);
    // A folder no series may use is passed over without a message here; SeriesFiles explains the
    // reason when the user asks for its files. The result of createFolder is not needed, as the
    // directory test below shows whether the folder exists.
    if (createFolderToo && !unusable(folder) && !QFileInfo(native).isDir())
        createFolder(folder, native);
    RefreshCounts();
    Globals.SettingsModified = true;
    // Offered when the folder exists and holds no counted files. A missing folder gets no such
    // question, since there would be nowhere to put the files.
    if (m_series[list].rows.at(row).count == 0 && QFileInfo(native).isDir()
        && creatorQuestion(fill(R"(Der Ordner "%s" enthält noch keine Dateien. Wollen Sie dem Ordner jetzt Dateien hinzufügen?)", folder)))
        OpenFileManager(folder);
}

// The folder goes first and the row last, so that cancelling, or failing to remove the folder,
// keeps the series in the list. The other order could leave a folder behind that no row refers to.
void TfrmMain::SeriesDelete(int list)
{
    SeriesPage &p = m_series[list];
    const int row = p.rows.selected();
    if (row < 0)
        return;
    const QString folder = p.rows.at(row).entry.folder;
    const QString native = nativeFolder(folder);
    // A folder the viewer's own files take, or one outside the project, is never the
    // series' to delete.
    if (!unusable(folder) && QFileInfo(native).isDir()) {
        // Yes deletes folder and series, No the series alone, Cancel neither.
        const MsgResult answer = creatorQuestionThreeWay(fill(R"(Die Serie, die gelöscht werden soll, bezieht sich auf den Ordner "%s". Soll der Ordner jetzt auch gelöscht werden?)", folder));
        if (answer == MsgResult::Cancel)
            return;
        if (answer == MsgResult::Yes) {
            if (!removeFolder(folder, native))
                return;
            // Other series, in this list or the other, may have used the deleted folder and now
            // need a new count.
            RefreshCounts();
        }
    }
    p.rows.remove(row);
    ShowRows(list);
    p.list->setFocus();
    Globals.SettingsModified = true;
}

// The rows do the move and keep track of the selection; the window is rebuilt just when moveUp()
// reports a change.
void TfrmMain::SeriesMoveUp(int list)
{
    SeriesPage &p = m_series[list];
    if (p.rows.selected() < 0)
        return;
    if (p.rows.moveUp())
        ShowRows(list);
    // After a click on the button the focus returns to the list, so Alt+Up and Alt+Down work from
    // there.
    p.list->setFocus();
    Globals.SettingsModified = true;
}

void TfrmMain::SeriesMoveDown(int list)
{
    SeriesPage &p = m_series[list];
    if (p.rows.selected() < 0)
        return;
    if (p.rows.moveDown())
        ShowRows(list);
    p.list->setFocus();
    Globals.SettingsModified = true;
}

// Opens the file window for the selected series. An unusable folder ends with a notice that points
// to "Bearbeiten...", a missing one is created after a question, and declining or failing to
// create it ends the command.
void TfrmMain::SeriesFiles(int list)
{
    SeriesPage &p = m_series[list];
    const int row = p.rows.selected();
    if (row < 0)
        return;
    const QString folder = p.rows.at(row).entry.folder;
    switch (seriesFolderProblem(folder)) {
    case SeriesFolderProblem::None:
        break;
    case SeriesFolderProblem::Reserved:
        creatorNotice(fill(R"(Der Ordner "%s" ist für die Dateien von Lumerando reserviert! Bitte wählen Sie mit "Bearbeiten..." einen anderen Ordner für die Serie.)", folder));
        return;
    case SeriesFolderProblem::DotsPart:
        creatorNotice(fill(R"(Der Ordner "%s" enthält einen Ordnernamen aus Punkten! Bitte wählen Sie mit "Bearbeiten..." einen anderen Ordner für die Serie.)", folder));
        return;
    }
    const QString native = nativeFolder(folder);
    if (!QFileInfo(native).isDir()) {
        if (!creatorQuestion(fill(R"(Der Ordner "%s" ist nicht vorhanden! Soll der Ordner jetzt erstellt werden?)", folder)))
            return;
        if (!createFolder(folder, native))
            return;
    }
    OpenFileManager(folder);
}

// Expects a folder that exists and may be used; SeriesFiles and SeriesAfterEditor see to that
// beforehand.
void TfrmMain::OpenFileManager(const QString &folderNotation)
{
    if (Globals.DragDropHintPending) {
        // Cleared before the notice, so the hint comes up once and not with each opening.
        Globals.DragDropHintPending = false;
        creatorNotice(QStringLiteral("Bitte beachten Sie, dass Dateien mit Drag&Drop direkt verschoben werden, sobald der Quell- und Zieldatenträger identisch sind. Um die Dateien zu kopieren, halten Sie bitte während des gesamten Drag&Drop-Vorgangs die Strg-Taste gedrückt, so dass am Mauszeiger ein Plussymbol zu sehen ist."));
    }
    {
        // Made anew for each opening, unlike the series editor, and destroyed at the end of this
        // block, before the counts are taken.
        TfrmDateien dialog(this);
        dialog.setSeriesFolder(nativeFolder(folderNotation), folderNotation);
        runDialog(dialog);
    }
    // The user may have added or removed files in the dialog, and series in both lists can refer
    // to this folder.
    RefreshCounts();
}

} // namespace lum
