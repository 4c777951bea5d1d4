/*
 * Fills a temporary folder, reads it back through ShellListModel with different patterns and
 * contents settings, and checks what ShellListView and shellDisplayName make of the names. The
 * folder made in initTestCase is shared by the tests that read m_dir, so a test that adds a file
 * there has to take it away again. Many checks address rows by number and so rest on the model's
 * sort order: folders first, then names without regard to case. The model holds the real names;
 * only the text it shows is altered.
 */
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "platform/shelllist.h"

using namespace lum;

namespace {

// Puts a slash after folder names, so that one list comparison covers order, names and the folder
// flag together.
QStringList names(const ShellListModel &m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i)
        out << (m.entry(i).folder ? m.entry(i).name + '/' : m.entry(i).name);
    return out;
}

} // namespace

class tst_ShellList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void contents_data();
    void contents();
    void folderColumns();
    void stylesShareTheSelection();
    void displayName_data();
    void displayName();
    void controlCharactersStayOnOneRow();
    void iconOverride();

private:
    QTemporaryDir m_dir;
};

void tst_ShellList::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir d(m_dir.path());
    for (const char *name : {"b.jpg", "A.JPG", "leer.txt", ".versteckt.jpg"}) {
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // leer.txt stays at 0 bytes as the one file NonEmptyFiles has to drop. The 2000 bytes of
        // the others are what folderColumns expects to see as "2 KB".
        if (QByteArray(name) != "leer.txt")
            f.write(QByteArray(2000, 'x'));
    }
    QVERIFY(d.mkdir("Zeta"));
    // A folder named like a picture shows that the folder flag does not come from the name, and
    // that "*.jpg" selects folders as well.
    QVERIFY(d.mkdir("alpha.jpg"));
}

void tst_ShellList::contents_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<int>("contents");
    QTest::addColumn<QStringList>("expected");
    // The table carries the enum as int; contents() casts it back.
    const int files = int(ShellListContents::Files), all = int(ShellListContents::FilesAndFolders);
    QTest::newRow("files only, case ignored, hidden and empty files kept")
        << QStringList{"*.*"} << files << QStringList{".versteckt.jpg", "A.JPG", "b.jpg", "leer.txt"};
    // By character code "Zeta" (Z is 90) would come before "alpha.jpg" (a is 97); the expected
    // order holds only if case is ignored.
    QTest::newRow("folders first, each group in name order")
        << QStringList{"*.*"} << all << QStringList{"alpha.jpg/", "Zeta/", ".versteckt.jpg", "A.JPG", "b.jpg", "leer.txt"};
    QTest::newRow("patterns apply to folders too")
        << QStringList{"*.jpg"} << all << QStringList{"alpha.jpg/", ".versteckt.jpg", "A.JPG", "b.jpg"};
    QTest::newRow("non-empty files: what the viewer pages through")
        << QStringList{"*.*"} << int(ShellListContents::NonEmptyFiles) << QStringList{".versteckt.jpg", "A.JPG", "b.jpg"};
}

void tst_ShellList::contents()
{
    QFETCH(QStringList, patterns);
    QFETCH(int, contents);
    ShellListModel m;
    m.setSource(m_dir.path(), patterns, ShellListContents(contents));
    QTEST(names(m), "expected");
    // The folder was given without a trailing slash and is reported with one.
    QCOMPARE(m.folder(), m_dir.path() + '/');

    // A refresh sees what changed in the folder meanwhile.
    QFile extra(m_dir.filePath("c.jpg"));
    QVERIFY(extra.open(QIODevice::WriteOnly));
    extra.write("x");
    // Closing writes the buffered byte to disk. Without it the file could still have size 0 at the
    // refresh and be missing in the NonEmptyFiles row.
    extra.close();
    m.refresh();
    QVERIFY(names(m).contains("c.jpg"));
    // The next rows list the same folder and do not expect c.jpg.
    QVERIFY(extra.remove());
}

void tst_ShellList::folderColumns()
{
    ShellListModel m;
    // Patterns without wildcards pick exactly one folder and one file: row 0 is the folder, row 1
    // the file.
    m.setSource(m_dir.path(), {"Zeta", "b.jpg"}, ShellListContents::FilesAndFolders);
    QCOMPARE(names(m), (QStringList{"Zeta/", "b.jpg"}));
    QCOMPARE(m.data(m.index(0, ShellListModel::ColSize)).toString(), QString());
    QCOMPARE(m.data(m.index(0, ShellListModel::ColType)).toString(), QStringLiteral("Dateiordner"));
    QCOMPARE(m.data(m.index(1, ShellListModel::ColSize)).toString(), QStringLiteral("2 KB"));
    QCOMPARE(m.fullPath(1), m_dir.filePath("b.jpg"));
    QCOMPARE(shellSizeText(0), QStringLiteral("0 KB"));
    QCOMPARE(shellSizeText(1), QStringLiteral("1 KB"));
    // Sizes are rounded up to whole KB and grouped with a point: one byte more than 1234 KB gives
    // 1.235. A single byte gives 1 KB, while 0 stays 0.
    QCOMPARE(shellSizeText(1024 * 1234 + 1), QStringLiteral("1.235 KB"));
}

void tst_ShellList::stylesShareTheSelection()
{
    ShellListModel m;
    ShellListView view(&m, 1.0);
    m.setSource(m_dir.path(), {"*.*"});
    // Selected once, before the first style change; each step below must find row 2 again without
    // selecting it anew.
    view.selectRow(2);
    const struct {
        ListViewStyle style;
        QWidget *shown;
    } steps[] = {{ListViewStyle::Details, view.detailsView()},
                 {ListViewStyle::LargeIcons, view.iconView()},
                 {ListViewStyle::SmallIcons, view.iconView()},
                 {ListViewStyle::List, view.iconView()}};
    for (const auto &step : steps) {
        view.setViewStyle(step.style);
        QCOMPARE(view.viewStyle(), step.style);
        QCOMPARE(view.currentWidget(), step.shown);
        QCOMPARE(view.currentView(), step.shown);
        QCOMPARE(view.currentRow(), 2);
    }
    QCOMPARE(view.iconView()->flow(), QListView::TopToBottom);
    // Both widgets use one selection model, so nothing has to be copied when the style changes
    // between them.
    QCOMPARE(view.detailsView()->selectionModel(), view.iconView()->selectionModel());
    // This folder does not exist, so row 2 is gone and the current row has to fall to -1.
    m.setSource(m_dir.filePath("fehlt"), {"*.*"});
    QCOMPARE(view.currentRow(), -1);
}

void tst_ShellList::displayName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("Bild 1.jpg") << QStringLiteral("Bild 1.jpg");
    QTest::newRow("umlauts and no-break space stay") << QStringLiteral("Gr\u00fc\u00dfe\u00a0.jpg") << QStringLiteral("Gr\u00fc\u00dfe\u00a0.jpg");
    // A control character becomes its picture at U+2400 plus its code: newline, 0x0A, is shown as
    // U+240A.
    QTest::newRow("newline") << QStringLiteral("a\nb.jpg") << QStringLiteral("a\u240ab.jpg");
    QTest::newRow("CR and tab") << QStringLiteral("a\r\tb") << QStringLiteral("a\u240d\u2409b");
    // DEL, 0x7F, lies outside that scheme and has its own picture, U+2421.
    QTest::newRow("escape and DEL") << QStringLiteral("\x1b[0m\x7f") << QStringLiteral("\u241b[0m\u2421");
    QTest::newRow("C1 control and line separator") << QStringLiteral("a\u0085b\u2028c") << QStringLiteral("a\ufffdb\ufffdc");
}

void tst_ShellList::displayName()
{
    QFETCH(QString, name);
    QTEST(shellDisplayName(name), "shown");
}

void tst_ShellList::controlCharactersStayOnOneRow()
{
    // A name with a newline was drawn over its neighbours: every row must be as high as
    // the others, in every style.
    QTemporaryDir dir;
    for (const char *name : {"a.jpg", "b\nzweite Zeile.jpg", "c.jpg"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ShellListModel m;
    ShellListView view(&m, 1.0);
    view.resize(600, 400);
    m.setSource(dir.path(), {"*.*"});
    QCOMPARE(m.count(), 3);
    QCOMPARE(m.entry(1).name, QStringLiteral("b\nzweite Zeile.jpg"));  // the real name for opening
    QVERIFY(!m.data(m.index(1, ShellListModel::ColName)).toString().contains(u'\n'));
    view.show();
    for (ListViewStyle style : {ListViewStyle::SmallIcons, ListViewStyle::List, ListViewStyle::Details}) {
        view.setViewStyle(style);
        QAbstractItemView *v = view.currentView();
        // Row 0 has a plain name and gives the height that row 1, the name with the newline, must
        // match.
        const int plain = v->sizeHintForIndex(m.index(0, 0)).height();
        QCOMPARE(v->sizeHintForIndex(m.index(1, 0)).height(), plain);
    }
}

void tst_ShellList::iconOverride()
{
    ShellListModel m;
    m.setSource(m_dir.path(), {"*.jpg"});
    // Kept for the end of the test, where the cache key shows that the very same icon is back.
    const QIcon typeIcon = m.data(m.index(1, 0), Qt::DecorationRole).value<QIcon>();
    QPixmap red(8, 8);
    red.fill(Qt::red);
    QList<int> changed;
    connect(&m, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &from, const QModelIndex &) { changed << from.row(); });
    // A null icon from the override means that the row keeps its type icon; only row 1 gets the
    // red one.
    m.setIconOverride([&](int row) { return row == 1 ? QIcon(red) : QIcon(); });
    QCOMPARE(m.data(m.index(1, 0), Qt::DecorationRole).value<QIcon>().pixmap(8, 8).toImage().pixel(2, 2), QColor(Qt::red).rgb());
    QVERIFY(!m.data(m.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());  // others keep theirs
    // iconChanged must emit dataChanged for that row, which the lambda above records; last() needs
    // at least one entry.
    m.iconChanged(m.rowOf(QStringLiteral("b.jpg")));
    QCOMPARE(changed.last(), m.rowOf(QStringLiteral("b.jpg")));
    m.setIconOverride({});
    QCOMPARE(m.data(m.index(1, 0), Qt::DecorationRole).value<QIcon>().cacheKey(), typeIcon.cacheKey());
    QCOMPARE(m.rowOf(QStringLiteral("fehlt.jpg")), -1);
}

QTEST_MAIN(tst_ShellList)
#include "tst_shelllist.moc"
