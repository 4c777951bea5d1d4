/*
 * Checks the folder listing, status text, column widths and geometry of an open dialog, mostly
 * from data tables: a _data slot adds rows, and Qt Test runs the slot of the same base name once
 * per row. The listing tests put real files in a temporary folder, give the model its options and
 * then its folder, and read the result back through names(). The status, column and layout tests
 * call free functions on plain values. One test holds the model against buildFileList to keep the
 * two lists in step.
 */
#include <QtTest>

#include "viewer/filelist.h"
#include "platform/folderlist.h"
#include "tests/support/testfiles.h"
#include "viewer/openlist.h"

using namespace lum;
using namespace lum::test;

namespace {

// Keeps the model's order, so comparing the result checks the sorting as well as the content.
QStringList names(const FolderListModel &m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i)
        out << m.entry(i).name;
    return out;
}

} // namespace

class tst_openlist : public QObject {
    Q_OBJECT
private slots:
    void listing_data();
    void listing();
    void missingFolderAndRefill();
    void mainWindowListDiffersOnlyInEmptyFiles();
    void statusText_data();
    void statusText();
    void detailsColumns_data();
    void detailsColumns();
    void layout_data();
    void layout();
};

void tst_openlist::listing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");

    const QStringList mixed{"b.jpg", "A.JPG", "c.png", "d.jpeg"};
    QTest::newRow("pattern matched without regard to case, sorted ignoring case")
        << mixed << "*.jpg" << QStringList{"A.JPG", "b.jpg"};
    QTest::newRow("two patterns that both match list a file once")
        << mixed << "*.jpg;*.JPG" << QStringList{"A.JPG", "b.jpg"};
    QTest::newRow("several patterns") << mixed << "*.png;*.jpeg" << QStringList{"c.png", "d.jpeg"};
    QTest::newRow("empty mask lists every file") << mixed << "" << QStringList{"A.JPG", "b.jpg", "c.png", "d.jpeg"};
    // The mask is split at the semicolon alone, so the second pattern starts with a blank and
    // matches only names that do too; c.png stays out.
    QTest::newRow("a pattern keeps its leading blank") << mixed << "*.jpg; *.png" << QStringList{"A.JPG", "b.jpg"};
    // In these entry names a trailing slash marks a folder and a trailing :0 an empty file.
    QTest::newRow("folders are never listed, even when they match")
        << QStringList{"x.jpg/", "y.jpg", "sub/"} << "*.*" << QStringList{"y.jpg"};
    QTest::newRow("empty files are still files") << QStringList{"leer.txt:0", "voll.txt"} << "*.txt"
                                                 << QStringList{"leer.txt", "voll.txt"};
}

void tst_openlist::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QString, mask);
    QTemporaryDir dir;
    QVERIFY(makeEntries(dir.path(), files));
    FolderListModel m;
    m.setOptions(openListOptions(false));
    // Attached after setOptions, so the single signal expected below has to come from setFolder.
    QSignalSpy filled(&m, &FolderListModel::filled);
    m.setFolder(dir.path(), splitMask(mask));
    QTEST(names(m), "expected");
    QCOMPARE(filled.count(), 1);
    QCOMPARE(m.rowCount(), m.count());
    if (m.count() > 0) {
        QCOMPARE(m.filePath(0), dir.path() + QLatin1Char('/') + m.entry(0).name);
        QCOMPARE(m.data(m.index(0, FolderListModel::ColName)).toString(), m.entry(0).name);
    }
}

void tst_openlist::missingFolderAndRefill()
{
    QTemporaryDir dir;
    QVERIFY(makeEntries(dir.path(), {"a.txt", "b.txt"}));
    FolderListModel m;
    m.setOptions(openListOptions(false));
    m.setFolder(dir.path(), {"*.*"});
    // There must be entries first, or the empty list further down would prove nothing.
    QCOMPARE(m.count(), 2);
    // Switching to a series whose folder has gone must not keep the old entries.
    m.setFolder(dir.path() + "/fehlt", {"*.*"});
    QCOMPARE(m.count(), 0);
    QCOMPARE(m.rowCount(), 0);
}

// The dialog and the main window list a series with the same patterns in the same order;
// only the main window leaves out empty files, which are no pictures but still files, and
// so does the dialog for a picture series.
void tst_openlist::mainWindowListDiffersOnlyInEmptyFiles()
{
    QTemporaryDir dir;
    QVERIFY(makeEntries(dir.path(), {"b.jpg", "a.jpg:0", "C.JPG", "ärger.jpg", "bild10.jpg", "bild2.jpg", "x.png"}));
    FolderListModel m;
    m.setOptions(openListOptions(false));
    m.setFolder(dir.path(), splitMask("*.jpg;*.JPG"));
    QStringList mainWindow;
    for (const QString &path : buildFileList(dir.path(), "*.jpg;*.JPG"))
        mainWindow << QFileInfo(path).fileName();

    // The ä sorts next to a, not behind z where its character code would put it. Digits compare
    // one by one, so bild10 precedes bild2, and with case ignored C.JPG comes last instead of
    // first.
    QCOMPARE(names(m), (QStringList{"a.jpg", "ärger.jpg", "b.jpg", "bild10.jpg", "bild2.jpg", "C.JPG"}));
    QStringList withoutEmpty = names(m);
    withoutEmpty.removeOne("a.jpg");
    QCOMPARE(mainWindow, withoutEmpty);
    // A picture series lists exactly what the main window pages through.
    m.setOptions(openListOptions(true));
    // No setFolder follows the new options: setOptions has to update the present list by itself,
    // here dropping a.jpg and leaving five names.
    QCOMPARE(names(m), mainWindow);
}

void tst_openlist::statusText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << "Keine Dateien in der Serie \"Urlaub 2026\"";
    QTest::newRow("one, singular") << 1 << "1 Datei in der Serie \"Urlaub 2026\"";
    QTest::newRow("two, plural") << 2 << "2 Dateien in der Serie \"Urlaub 2026\"";
    QTest::newRow("many") << 1234 << "1234 Dateien in der Serie \"Urlaub 2026\"";
}

void tst_openlist::statusText()
{
    QFETCH(int, count);
    QTEST(openStatusText(count, QStringLiteral("Urlaub 2026")), "expected");
}

void tst_openlist::detailsColumns_data()
{
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<QList<int>>("expected");
    // The columns share 500 of the 530 pixels as 2:1:1:1. Nine pixels more, as in the next row,
    // change nothing, because the fraction is dropped.
    QTest::newRow("exact tenth") << 530 << QList<int>{200, 100, 100, 100};
    QTest::newRow("fraction truncated") << 539 << QList<int>{200, 100, 100, 100};
    QTest::newRow("narrower than the margin gives no negative width") << 20 << QList<int>{0, 0, 0, 0};
}

void tst_openlist::detailsColumns()
{
    QFETCH(int, listWidth);
    QTEST(openDetailsColumnWidths(listWidth), "expected");
}

void tst_openlist::layout_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("96 dpi") << 1.0;
    QTest::newRow("144 dpi, gaps truncated") << 1.5;
    QTest::newRow("120 dpi") << 1.25;
}

void tst_openlist::layout()
{
    QFETCH(double, factor);
    // Each gap is scaled and cut on its own. At 1.5, g(11) is 16 but g(22) is 33, so the
    // full-width checks must use g(22) and not twice g(11).
    const auto g = [&](int n) { return int(n * factor); };
    OpenLayoutInput in;
    in.size = QSize(1000, 700);
    in.factor = factor;
    in.top = 0;
    in.labelWidth = 110;
    in.rowHeight = 24;
    // Control sizes go in as final pixels: the 96 turns up unscaled in the box width below, while
    // the gaps pass through g.
    in.viewPanel = QSize(96, 24);
    in.button = QSize(90, 25);
    in.statusHeight = 16;
    const OpenLayout l = openDialogLayout(in);

    // QRect::right() is left + width - 1, hence the + 1 to get the outer edge; bottom() works the
    // same way. At 1.5 the panel ends at 1000 - 16 = 984.
    QCOMPARE(l.viewPanel.right() + 1, 1000 - g(11));
    QCOMPARE(l.box.width(), 1000 - g(21) - l.box.left() - 96);
    QVERIFY(l.box.left() > l.label.right());
    QCOMPARE(l.closeButton.bottom() + 1, 700 - g(6));
    QCOMPARE(l.closeButton.right() + 1, 1000 - g(11));
    QCOMPARE(l.openButton.right() + 1, l.closeButton.left());
    QCOMPARE(l.openButton.top(), l.closeButton.top());
    QCOMPARE(l.status.width(), 1000 - g(22));
    // The vertical chain hangs from the lower edge: buttons, then status, then list, each placed
    // from the top of the one below it.
    QCOMPARE(l.status.bottom() + 1, l.closeButton.top() - g(5));
    QCOMPARE(l.list.width(), 1000 - g(22));
    QCOMPARE(l.list.bottom() + 1, l.status.top() - g(3));
    QVERIFY(l.list.top() > l.box.bottom());
}

QTEST_MAIN(tst_openlist)
#include "tst_openlist.moc"
