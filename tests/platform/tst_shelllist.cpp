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
        if (QByteArray(name) != "leer.txt")
            f.write(QByteArray(2000, 'x'));
    }
    QVERIFY(d.mkdir("Zeta"));
    QVERIFY(d.mkdir("alpha.jpg"));
}

void tst_ShellList::contents_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("files only, case ignored, hidden and empty files kept")
        << QStringList{"*.*"} << false << QStringList{".versteckt.jpg", "A.JPG", "b.jpg", "leer.txt"};
    QTest::newRow("folders first, each group in name order")
        << QStringList{"*.*"} << true << QStringList{"alpha.jpg/", "Zeta/", ".versteckt.jpg", "A.JPG", "b.jpg", "leer.txt"};
    QTest::newRow("patterns apply to folders too")
        << QStringList{"*.jpg"} << true << QStringList{"alpha.jpg/", ".versteckt.jpg", "A.JPG", "b.jpg"};
}

void tst_ShellList::contents()
{
    QFETCH(QStringList, patterns);
    QFETCH(bool, folders);
    ShellListModel m;
    m.setSource(m_dir.path(), patterns, folders ? ShellListContents::FilesAndFolders : ShellListContents::Files);
    QTEST(names(m), "expected");
    QCOMPARE(m.folder(), m_dir.path() + '/');

    // A refresh sees what changed in the folder meanwhile.
    QFile extra(m_dir.filePath("c.jpg"));
    QVERIFY(extra.open(QIODevice::WriteOnly));
    extra.close();
    m.refresh();
    QVERIFY(names(m).contains("c.jpg"));
    QVERIFY(extra.remove());
}

void tst_ShellList::folderColumns()
{
    ShellListModel m;
    m.setSource(m_dir.path(), {"Zeta", "b.jpg"}, ShellListContents::FilesAndFolders);
    QCOMPARE(names(m), (QStringList{"Zeta/", "b.jpg"}));
    QCOMPARE(m.data(m.index(0, ShellListModel::ColSize)).toString(), QString());
    QCOMPARE(m.data(m.index(0, ShellListModel::ColType)).toString(), QStringLiteral("Dateiordner"));
    QCOMPARE(m.data(m.index(1, ShellListModel::ColSize)).toString(), QStringLiteral("2 KB"));
    QCOMPARE(m.fullPath(1), m_dir.filePath("b.jpg"));
    QCOMPARE(shellSizeText(0), QStringLiteral("0 KB"));
    QCOMPARE(shellSizeText(1), QStringLiteral("1 KB"));
    QCOMPARE(shellSizeText(1024 * 1234 + 1), QStringLiteral("1.235 KB"));
}

void tst_ShellList::stylesShareTheSelection()
{
    ShellListModel m;
    ShellListView view(&m, 1.0);
    m.setSource(m_dir.path(), {"*.*"});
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
    QCOMPARE(view.detailsView()->selectionModel(), view.iconView()->selectionModel());
    m.setSource(m_dir.filePath("fehlt"), {"*.*"});
    QCOMPARE(view.currentRow(), -1);
}

QTEST_MAIN(tst_ShellList)
#include "tst_shelllist.moc"
