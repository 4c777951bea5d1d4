/*
 * Tests the folder list shown to the user: FolderListModel reads, filters, sorts and describes a
 * folder's entries, and FolderView shows that model in an icon view and a details view with one
 * selection between them. Two configurations are covered, the default one that behaves like a file
 * manager and the series list set up by seriesOptions. The tests fill a temporary folder, point a
 * model or view at it, change the disk or the settings and compare rows, texts, icons or
 * selection. Folder changes and finished thumbnails arrive through the event loop, so those checks
 * wait with the QTRY macros.
 */
#include <QtTest>

#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeView>
#include <QMimeData>
#include <QSignalSpy>

#include "platform/fileops.h"
#include "platform/folderlist.h"
#include "platform/folderview.h"
#include "platform/thumbnails.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// An mtime of 0 means "leave the time as written". The file is reopened because setFileTime needs
// an open file, and with ReadWrite because WriteOnly alone would truncate the bytes just written.
void touch(const QString &path, const QByteArray &bytes = "x", qint64 mtime = 0)
{
    QVERIFY(test::writeFile(path, bytes));
    QFile f(path);
    if (mtime)
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::fromSecsSinceEpoch(mtime), QFileDevice::FileModificationTime));
}

// Names in row order, so comparing the result checks the sorting as well as the contents.
QStringList names(const FolderListModel &m)
{
    QStringList out;
    for (int r = 0; r < m.count(); ++r)
        out << m.entry(r).name;
    return out;
}

// Folders marked with a trailing '/'.
QStringList marked(const FolderListModel &m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i)
        out << (m.entry(i).folder ? m.entry(i).name + '/' : m.entry(i).name);
    return out;
}

// A series list as the viewer's open dialog shows one: the paging order, kilobytes.
FolderListOptions seriesOptions(bool folders = false, bool emptyFiles = true)
{
    // Watching is off, so a test with these options has to call refresh() to see a change on disk.
    // The order and look differ from the defaults too, which is why texts such as the folder type
    // differ between displayTexts and classicColumns.
    FolderListOptions o;
    o.order = FolderOrder::Paging;
    o.look = FolderLook::Classic;
    o.folders = folders;
    o.emptyFiles = emptyFiles;
    o.watching = false;
    return o;
}

// Looks the row up by name on each call, since rows may move. Asking for the decoration is also
// what requests a thumbnail, so thumbnails() sometimes calls this and drops the result.
QIcon iconOf(const FolderListModel &m, const QString &name)
{
    return m.data(m.index(m.rowOf(name), 0), Qt::DecorationRole).value<QIcon>();
}

} // namespace

class tst_FolderList : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test function and before each data row, so every run starts
    // with an empty folder.
    void init();
    void listsAsFileManagers_data();
    void listsAsFileManagers();
    void displayTexts();
    void followsDisk();
    void selectionSurvivesChanges();
    void thumbnails();
    void dragOffersFiles();
    void viewStyles();
    // A series as the viewer's open dialog lists it.
    void seriesContents_data();
    void seriesContents();
    void classicColumns();
    void stylesShareTheSelection();
    void displayName_data();
    void displayName();
    void controlCharactersStayOnOneRow();

private:
    void makeSeriesFolder();

    // Replacing the pointer in init() destroys the previous QTemporaryDir, which removes its
    // folder from disk. Views and models are locals of the tests, so they are gone by then.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void tst_FolderList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The expected lists belong to the files that listsAsFileManagers creates. Folders stay on top in
// every row, and descending order reverses each group by itself. By size, .versteckt with 0 bytes
// leads, the three files of 1 byte follow in name order, and "bild 10.JPG" with 5 bytes is last.
// The name order reads numbers as numbers, so 2 comes before 10.
void tst_FolderList::listsAsFileManagers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name: folders first, numbers as numbers, case ignored")
        << int(FolderListModel::ColName) << int(Qt::AscendingOrder)
        << QStringList({"Ordner", "zweiter Ordner", ".versteckt", "Ähre.png", "Bild 2.jpg", "bild 10.JPG", "Zebra.txt"});
    QTest::newRow("name descending keeps folders first")
        << int(FolderListModel::ColName) << int(Qt::DescendingOrder)
        << QStringList({"zweiter Ordner", "Ordner", "Zebra.txt", "bild 10.JPG", "Bild 2.jpg", "Ähre.png", ".versteckt"});
    QTest::newRow("size, then name")
        << int(FolderListModel::ColSize) << int(Qt::AscendingOrder)
        << QStringList({"Ordner", "zweiter Ordner", ".versteckt", "Ähre.png", "Bild 2.jpg", "Zebra.txt", "bild 10.JPG"});
    QTest::newRow("modified")
        << int(FolderListModel::ColModified) << int(Qt::AscendingOrder)
        << QStringList({"Ordner", "zweiter Ordner", "Zebra.txt", "Ähre.png", "bild 10.JPG", "Bild 2.jpg", ".versteckt"});
}

void tst_FolderList::listsAsFileManagers()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    QDir(m_dir->path()).mkdir("Ordner");
    QDir(m_dir->path()).mkdir("zweiter Ordner");
    touch(path("bild 10.JPG"), "12345", 1500000000);
    touch(path("Bild 2.jpg"), "1", 1600000000);
    touch(path("Zebra.txt"), "1", 1200000000);
    touch(path("Ähre.png"), "1", 1300000000);
    touch(path(".versteckt"), "", 1700000000);
    // No expected list contains this name: a partial copy has to stay out of the listing, although
    // the hidden file .versteckt is shown.
    touch(path(".Bild 2.jpg.part-a1b2c3"), "halb");  // a copy still under way

    FolderListModel m;
    QVERIFY(m.setFolder(m_dir->path()));
    m.sort(column, Qt::SortOrder(order));
    QCOMPARE(names(m), expected);
}

void tst_FolderList::displayTexts()
{
    touch(path("a.jpg"), QByteArray(1536, 'x'));
    touch(path("b"), QByteArray(100, 'x'));
    QDir(m_dir->path()).mkdir("Ordner");
    FolderListModel m;
    m.setFolder(m_dir->path());
    // Row 0 is the folder, because folders come first; a.jpg and b follow as rows 1 and 2.
    QCOMPARE(m.data(m.index(0, FolderListModel::ColType)).toString(), QStringLiteral("Ordner"));
    QCOMPARE(m.data(m.index(0, FolderListModel::ColSize)).toString(), QString());
    // 1536 / 1024 = 1.5, written with a decimal comma. The 100-byte file in the next row stays
    // below one kilobyte and is given in bytes.
    QCOMPARE(m.data(m.index(1, FolderListModel::ColSize)).toString(), QStringLiteral("1,5 kB"));
    QCOMPARE(m.data(m.index(2, FolderListModel::ColSize)).toString(), QStringLiteral("100 Bytes"));
    QVERIFY(!m.data(m.index(1, FolderListModel::ColName), Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(m.data(m.index(1, 0), FolderListModel::PathRole).toString(), path("a.jpg"));
    // Changing to a folder that can't be listed returns false and also drops the old rows, so the
    // model never shows entries of a folder it has left.
    QVERIFY(!m.setFolder(path("fehlt")));
    QCOMPARE(m.count(), 0);
}

void tst_FolderList::followsDisk()
{
    touch(path("a.jpg"));
    FolderListModel m;
    m.setFolder(m_dir->path());
    // Attached after the first listing, so that the count below is about the later changes.
    QSignalSpy filled(&m, &FolderListModel::filled);
    touch(path("b.jpg"));
    // The wait runs the event loop, without which no change notice would arrive. It also has to
    // finish before a.jpg is removed: otherwise both changes could be picked up in one go, and the
    // check for at least two fills would fail.
    QTRY_COMPARE_WITH_TIMEOUT(names(m), QStringList({"a.jpg", "b.jpg"}), 5000);
    QFile::remove(path("a.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(names(m), QStringList({"b.jpg"}), 5000);
    QVERIFY(filled.count() >= 2);

    QSignalSpy gone(&m, &FolderListModel::folderGone);
    // Removing the watched folder itself must be announced once and leave the model empty.
    QVERIFY(m_dir->remove());
    QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, 5000);
    QCOMPARE(m.count(), 0);
}

void tst_FolderList::selectionSurvivesChanges()
{
    for (int i = 0; i < 10; ++i)
        touch(path(QStringLiteral("f%1.jpg").arg(i)));
    FolderView view;
    view.setFolder(m_dir->path());
    view.selectNames({"f3.jpg", "f7.jpg"});
    // A few new files go in place; very many replace the list at once: both keep the selection.
    for (int n : {3, 800}) {
        for (int i = 0; i < n; ++i)
            touch(path(QStringLiteral("neu%1-%2.jpg").arg(n).arg(i)));
        // Reads the folder at once instead of waiting for the change notice, so the selection can
        // be checked straight away.
        view.model()->refresh();
        QStringList selected;
        for (const QString &p : view.selectedPaths())
            selected << QFileInfo(p).fileName();
        // Compared by name and not by row, in the order the view lists them.
        QCOMPARE(selected, QStringList({"f3.jpg", "f7.jpg"}));
    }
    // Sorting moves the selected rows far down: the 803 new files now come first, which puts
    // f7.jpg at row 805 and f3.jpg at row 809. The selection has to follow the entries, not the
    // row numbers.
    view.model()->sort(FolderListModel::ColName, Qt::DescendingOrder);
    QCOMPARE(view.selectedCount(), 2);
}

void tst_FolderList::thumbnails()
{
    QVERIFY(test::writePicture(path("rot.png"), QSize(200, 100), Qt::red));
    QVERIFY(test::writePicture(path("ohne Endung"), QSize(200, 100), Qt::red));
    touch(path("kaputt.jpg"), "kein Bild");
    FolderListModel m;
    m.setFolder(m_dir->path());
    // Both icons are fetched before a thumbnail size is set, so they are the plain type icons.
    // Their cache keys serve as the reference for "no thumbnail" further down.
    const QIcon typeIcon = iconOf(m, "kaputt.jpg");
    const QIcon plainIcon = iconOf(m, "rot.png");
    m.setThumbnailSize(QSize(64, 64));
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    // These calls only place the requests. The icons they return are not the finished thumbnails
    // yet.
    iconOf(m, "kaputt.jpg");
    iconOf(m, "rot.png");
    iconOf(m, "ohne Endung");
    ThumbnailMaker::instance().waitForDone();
    // waitForDone covers the making of the pictures, but the model announces them through the
    // event loop, so a second wait is needed.
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 2, 5000);
    const QImage thumb = iconOf(m, "rot.png").pixmap(64, 64).toImage();
    // The picture of 200 x 100 shrinks to 64 x 32 and is centred in the 64 x 64 square, with 16
    // empty rows above and below. Pixel (32, 32) therefore hits the picture and (32, 5) lies above
    // it.
    QCOMPARE(thumb.size(), QSize(64, 64));
    QCOMPARE(QColor(thumb.pixel(32, 32)), QColor(Qt::red));
    QCOMPARE(thumb.pixelColor(32, 5).alpha(), 0);  // the picture is 2:1, so the top stays empty
    // A file that is no picture keeps its type icon; so does a picture whose name does not
    // say so, unless the list asks for every file.
    QCOMPARE(iconOf(m, "kaputt.jpg").cacheKey(), typeIcon.cacheKey());
    // The absence of a 64 x 64 size shows that the icon is still the type icon. The content is a
    // valid picture; only the name lacks an extension.
    QVERIFY(!iconOf(m, "ohne Endung").availableSizes().contains(QSize(64, 64)));
    FolderListOptions anyName;
    anyName.thumbnailsOfAnyName = true;
    m.setOptions(anyName);
    iconOf(m, "ohne Endung");
    ThumbnailMaker::instance().waitForDone();
    QTRY_VERIFY_WITH_TIMEOUT(iconOf(m, "ohne Endung").availableSizes().contains(QSize(64, 64)), 5000);

    // A picture replaced on disk gets a new thumbnail, not the one kept of the old file.
    QVERIFY(test::writePicture(path("rot.png"), QSize(100, 100), Qt::blue));
    QFile f(path("rot.png"));
    // The time is put a minute ahead so that it surely differs from that of the first file, even
    // where both were written within one tick of the file system's clock.
    QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    m.refresh();
    iconOf(m, "rot.png");
    ThumbnailMaker::instance().waitForDone();
    // The new picture is square and fills all 64 rows, so (32, 5) is now blue. In the old
    // thumbnail that pixel was transparent, which tells the two apart.
    QTRY_COMPARE_WITH_TIMEOUT(QColor(iconOf(m, "rot.png").pixmap(64, 64).toImage().pixel(32, 5)), QColor(Qt::blue), 5000);

    // Off again: the type icons are back.
    m.setThumbnailSize(QSize());
    // An invalid size switches thumbnails off, and the very icon from before must return, not just
    // one that looks alike.
    QCOMPARE(iconOf(m, "rot.png").cacheKey(), plainIcon.cacheKey());
}

void tst_FolderList::dragOffersFiles()
{
    touch(path("a b.jpg"));
    QDir(m_dir->path()).mkdir("Unter");
    FolderListModel m;
    m.setFolder(m_dir->path());
    // Two of the three indexes are cells of the same row, as a selection in the details view
    // delivers them, yet the file must be offered once. The caller owns the returned object, hence
    // the unique_ptr.
    std::unique_ptr<QMimeData> data(m.mimeData({m.index(0, 0), m.index(1, 0), m.index(1, 2)}));
    QCOMPARE(offeredFiles(*data).paths, QStringList({path("Unter"), path("a b.jpg")}));
    // Files can be dropped onto a folder row but not onto a file row.
    QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsDropEnabled);
    QVERIFY(!(m.flags(m.index(1, 0)) & Qt::ItemIsDropEnabled));
}

void tst_FolderList::viewStyles()
{
    QDir(m_dir->path()).mkdir("Unter");
    touch(path("a.jpg"));
    FolderView view;
    view.setFolder(m_dir->path());
    view.setViewStyle(FolderViewStyle::Details);
    QCOMPARE(view.currentView(), static_cast<QAbstractItemView *>(view.detailsView()));
    view.setViewStyle(FolderViewStyle::LargeIcons);
    QCOMPARE(view.currentView(), static_cast<QAbstractItemView *>(view.iconView()));
    QCOMPARE(view.model()->thumbnailSize(), QSize(64, 64));
    view.selectAll();
    QCOMPARE(view.selectedCount(), 2);
    view.setViewStyle(FolderViewStyle::List);
    QCOMPARE(view.selectedCount(), 2);  // one selection for every style

    // Every style drags and takes drops (switching the icon styles once turned both off),
    // unless the list is only for picking.
    const auto dragAndDrop = [](QAbstractItemView *v) { return v->dragEnabled() && v->viewport()->acceptDrops(); };
    for (FolderViewStyle style : {FolderViewStyle::LargeIcons, FolderViewStyle::SmallIcons, FolderViewStyle::List,
                                  FolderViewStyle::Details}) {
        view.setViewStyle(style);
        QVERIFY2(dragAndDrop(view.currentView()), qPrintable(QString::number(int(style))));
    }
    view.setFileCommands(false);
    // The style is set again after file commands are turned off, because a change of style must
    // not bring dragging back.
    view.setViewStyle(FolderViewStyle::List);
    QVERIFY(!dragAndDrop(view.iconView()) && !dragAndDrop(view.detailsView()));
    view.setFileCommands(true);

    // Activating a folder opens it only in a list that navigates.
    QSignalSpy changed(&view, &FolderView::folderChanged);
    view.setNavigates(false);
    // Emitting the signal stands in for a double click. Row 0 is the folder Unter, since folders
    // come first.
    emit view.currentView()->activated(view.model()->index(0, 0));
    QCOMPARE(view.folder(), m_dir->path());
    view.setNavigates(true);
    emit view.currentView()->activated(view.model()->index(0, 0));
    QCOMPARE(view.folder(), path("Unter"));
    // One signal for two activations: the one that was ignored must not announce a change.
    QCOMPARE(changed.count(), 1);
}

// One folder is named like a picture, so that patterns can be seen to apply to folders, and one
// file is empty, so that the emptyFiles option has something to leave out. The 2000 bytes of the
// others show up as "2 KB" in classicColumns.
void tst_FolderList::makeSeriesFolder()
{
    for (const char *name : {"b.jpg", "A.JPG", ".versteckt.jpg"})
        touch(path(name), QByteArray(2000, 'x'));
    touch(path("leer.txt"), "");
    QVERIFY(QDir(m_dir->path()).mkdir("Zeta"));
    QVERIFY(QDir(m_dir->path()).mkdir("alpha.jpg"));
}

void tst_FolderList::seriesContents_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<bool>("emptyFiles");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("files only, case ignored, hidden and empty files kept")
        << QStringList{"*.*"} << false << true << QStringList{".versteckt.jpg", "A.JPG", "b.jpg", "leer.txt"};
    QTest::newRow("folders first, each group in name order")
        << QStringList{"*.*"} << true << true << QStringList{"alpha.jpg/", "Zeta/", ".versteckt.jpg", "A.JPG", "b.jpg", "leer.txt"};
    QTest::newRow("patterns apply to folders too")
        << QStringList{"*.jpg"} << true << true << QStringList{"alpha.jpg/", ".versteckt.jpg", "A.JPG", "b.jpg"};
    QTest::newRow("non-empty files: what the viewer pages through")
        << QStringList{"*.*"} << false << false << QStringList{".versteckt.jpg", "A.JPG", "b.jpg"};
}

void tst_FolderList::seriesContents()
{
    QFETCH(QStringList, patterns);
    QFETCH(bool, folders);
    QFETCH(bool, emptyFiles);
    makeSeriesFolder();
    FolderListModel m;
    m.setOptions(seriesOptions(folders, emptyFiles));
    // Passed with a final slash, but folder() must return the path without it.
    QVERIFY(m.setFolder(m_dir->path() + '/', patterns));
    QTEST(marked(m), "expected");
    QCOMPARE(m.folder(), m_dir->path());

    // A refresh sees what changed in the folder meanwhile.
    touch(path("c.jpg"));
    // Needed because these options turn watching off; without the call c.jpg would never show up.
    m.refresh();
    QVERIFY(names(m).contains("c.jpg"));
}

void tst_FolderList::classicColumns()
{
    makeSeriesFolder();
    FolderListModel m;
    m.setOptions(seriesOptions(true));
    // Patterns without wildcards pick single entries by name, so the rows are known: the folder at
    // 0, the file at 1.
    m.setFolder(m_dir->path(), {"Zeta", "b.jpg"});
    QCOMPARE(marked(m), (QStringList{"Zeta/", "b.jpg"}));
    QCOMPARE(m.data(m.index(0, FolderListModel::ColSize)).toString(), QString());
    QCOMPARE(m.data(m.index(0, FolderListModel::ColType)).toString(), QStringLiteral("Dateiordner"));
    // Kilobytes are rounded up: 2000 / 1024 is about 1.95 and gives 2. Likewise 1 byte gives 1 KB,
    // only 0 bytes give 0 KB, and one byte more than 1234 KB gives 1235, written with a dot
    // between the thousands.
    QCOMPARE(m.data(m.index(1, FolderListModel::ColSize)).toString(), QStringLiteral("2 KB"));
    QCOMPARE(m.filePath(1), path("b.jpg"));
    QCOMPARE(kilobyteSizeText(0), QStringLiteral("0 KB"));
    QCOMPARE(kilobyteSizeText(1), QStringLiteral("1 KB"));
    QCOMPARE(kilobyteSizeText(1024 * 1234 + 1), QStringLiteral("1.235 KB"));
}

void tst_FolderList::stylesShareTheSelection()
{
    makeSeriesFolder();
    FolderView view;
    view.model()->setOptions(seriesOptions());
    view.setFolder(m_dir->path(), {"*.*"});
    // Row 2 is b.jpg, after .versteckt.jpg and A.JPG.
    view.selectRow(2);
    // Three styles share the icon view and only Details has a view of its own. The steps go from
    // one view to the other and then stay in the icon view, so the current row has to survive both
    // kinds of change.
    const struct {
        FolderViewStyle style;
        QWidget *shown;
    } steps[] = {{FolderViewStyle::Details, view.detailsView()},
                 {FolderViewStyle::LargeIcons, view.iconView()},
                 {FolderViewStyle::SmallIcons, view.iconView()},
                 {FolderViewStyle::List, view.iconView()}};
    for (const auto &step : steps) {
        view.setViewStyle(step.style);
        QCOMPARE(view.viewStyle(), step.style);
        QCOMPARE(view.currentWidget(), step.shown);
        QCOMPARE(view.currentView(), step.shown);
        QCOMPARE(view.currentRow(), 2);
    }
    // Checks the state after the last step, List, in which entries run down a column before the
    // next one begins.
    QCOMPARE(view.iconView()->flow(), QListView::TopToBottom);
    // The reason the row survived above: both views work on one selection model. Giving either
    // view its own would break that.
    QCOMPARE(view.detailsView()->selectionModel(), view.iconView()->selectionModel());
    // With the folder gone from the list there is no row left to be current, which is reported as
    // -1.
    view.setFolder(path("fehlt"), {"*.*"});
    QCOMPARE(view.currentRow(), -1);
}

void tst_FolderList::displayName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("Bild 1.jpg") << QStringLiteral("Bild 1.jpg");
    QTest::newRow("umlauts and no-break space stay") << QStringLiteral("Gr\u00fc\u00dfe\u00a0.jpg") << QStringLiteral("Gr\u00fc\u00dfe\u00a0.jpg");
    // ASCII control characters become their visible symbols from U+2400 on: newline 0x0A gives
    // U+240A and escape 0x1B gives U+241B. DEL, 0x7F, has its symbol at U+2421. Control characters
    // beyond ASCII and the line separator have no such symbol and become U+FFFD. One character
    // replaces one, so the length stays the same.
    QTest::newRow("newline") << QStringLiteral("a\nb.jpg") << QStringLiteral("a\u240ab.jpg");
    QTest::newRow("CR and tab") << QStringLiteral("a\r\tb") << QStringLiteral("a\u240d\u2409b");
    QTest::newRow("escape and DEL") << QStringLiteral("\x1b[0m\x7f") << QStringLiteral("\u241b[0m\u2421");
    QTest::newRow("C1 control and line separator") << QStringLiteral("a\u0085b\u2028c") << QStringLiteral("a\ufffdb\ufffdc");
}

void tst_FolderList::displayName()
{
    QFETCH(QString, name);
    QTEST(shellDisplayName(name), "shown");
}

void tst_FolderList::controlCharactersStayOnOneRow()
{
    // A name with a newline was drawn over its neighbours: every row must be as high as
    // the others, in every style.
    for (const char *name : {"a.jpg", "b\nzweite Zeile.jpg", "c.jpg"})
        touch(path(QString::fromUtf8(name)));
    FolderView view;
    view.model()->setOptions(seriesOptions());
    view.resize(600, 400);
    view.setFolder(m_dir->path(), {"*.*"});
    const FolderListModel &m = *view.model();
    QCOMPARE(m.count(), 3);
    // The stored name keeps the newline, since a path built from the altered text would not find
    // the file. Only the displayed text is changed.
    QCOMPARE(m.entry(1).name, QStringLiteral("b\nzweite Zeile.jpg"));  // the real name for opening
    QVERIFY(!m.data(m.index(1, FolderListModel::ColName)).toString().contains(u'\n'));
    view.show();
    for (FolderViewStyle style : {FolderViewStyle::SmallIcons, FolderViewStyle::List, FolderViewStyle::Details}) {
        view.setViewStyle(style);
        QAbstractItemView *v = view.currentView();
        // Row 0, a.jpg, sets the normal height for the current style. A newline that got through
        // to the view would make the hint for row 1 taller.
        const int plain = v->sizeHintForIndex(m.index(0, 0)).height();
        QCOMPARE(v->sizeHintForIndex(m.index(1, 0)).height(), plain);
    }
}

// Views, icons and pixmaps need a full widget application, so the variant without a GUI can't be
// used here.
QTEST_MAIN(tst_FolderList)
#include "tst_folderlist.moc"
