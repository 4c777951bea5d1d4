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

using namespace lum;

namespace {

void touch(const QString &path, const QByteArray &bytes = "x", qint64 mtime = 0)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (mtime)
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::fromSecsSinceEpoch(mtime), QFileDevice::FileModificationTime));
}

QStringList names(const FolderListModel &m)
{
    QStringList out;
    for (int r = 0; r < m.count(); ++r)
        out << m.entry(r).name;
    return out;
}

} // namespace

class tst_FolderList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsAsFileManagers_data();
    void listsAsFileManagers();
    void displayTexts();
    void followsDisk();
    void selectionSurvivesChanges();
    void thumbnails();
    void dragOffersFiles();
    void viewStyles();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void tst_FolderList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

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
    QCOMPARE(m.data(m.index(0, FolderListModel::ColType)).toString(), QStringLiteral("Ordner"));
    QCOMPARE(m.data(m.index(0, FolderListModel::ColSize)).toString(), QString());
    QCOMPARE(m.data(m.index(1, FolderListModel::ColSize)).toString(), QStringLiteral("1,5 kB"));
    QCOMPARE(m.data(m.index(2, FolderListModel::ColSize)).toString(), QStringLiteral("100 Bytes"));
    QVERIFY(!m.data(m.index(1, FolderListModel::ColName), Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(m.data(m.index(1, 0), FolderListModel::PathRole).toString(), path("a.jpg"));
    QVERIFY(!m.setFolder(path("fehlt")));
    QCOMPARE(m.count(), 0);
}

void tst_FolderList::followsDisk()
{
    touch(path("a.jpg"));
    FolderListModel m;
    m.setFolder(m_dir->path());
    QSignalSpy filled(&m, &FolderListModel::filled);
    touch(path("b.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(names(m), QStringList({"a.jpg", "b.jpg"}), 5000);
    QFile::remove(path("a.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(names(m), QStringList({"b.jpg"}), 5000);
    QVERIFY(filled.count() >= 2);

    QSignalSpy gone(&m, &FolderListModel::folderGone);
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
        view.model()->refresh();
        QStringList selected;
        for (const QString &p : view.selectedPaths())
            selected << QFileInfo(p).fileName();
        QCOMPARE(selected, QStringList({"f3.jpg", "f7.jpg"}));
    }
    view.model()->sort(FolderListModel::ColName, Qt::DescendingOrder);
    QCOMPARE(view.selectedCount(), 2);
}

void tst_FolderList::thumbnails()
{
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(path("rot.png")));
    touch(path("kaputt.jpg"), "kein Bild");
    FolderListModel m;
    m.setFolder(m_dir->path());
    const QIcon typeIcon = m.data(m.index(0, 0), Qt::DecorationRole).value<QIcon>();
    m.setThumbnailSize(QSize(64, 64));
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    m.data(m.index(0, 0), Qt::DecorationRole);
    m.data(m.index(1, 0), Qt::DecorationRole);
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 2, 5000);
    const QImage thumb = m.data(m.index(1, 0), Qt::DecorationRole).value<QIcon>().pixmap(64, 64).toImage();
    QCOMPARE(thumb.size(), QSize(64, 64));
    QCOMPARE(QColor(thumb.pixel(32, 32)), QColor(Qt::red));
    QCOMPARE(thumb.pixelColor(32, 5).alpha(), 0);  // the picture is 2:1, so the top stays empty
    // A file that is no picture keeps its type icon.
    QCOMPARE(m.data(m.index(0, 0), Qt::DecorationRole).value<QIcon>().cacheKey(), typeIcon.cacheKey());
}

void tst_FolderList::dragOffersFiles()
{
    touch(path("a b.jpg"));
    QDir(m_dir->path()).mkdir("Unter");
    FolderListModel m;
    m.setFolder(m_dir->path());
    std::unique_ptr<QMimeData> data(m.mimeData({m.index(0, 0), m.index(1, 0), m.index(1, 2)}));
    QCOMPARE(offeredFiles(*data).paths, QStringList({path("Unter"), path("a b.jpg")}));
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

    // Activating a folder opens it only in a list that navigates.
    QSignalSpy changed(&view, &FolderView::folderChanged);
    view.setNavigates(false);
    emit view.currentView()->activated(view.model()->index(0, 0));
    QCOMPARE(view.folder(), m_dir->path());
    view.setNavigates(true);
    emit view.currentView()->activated(view.model()->index(0, 0));
    QCOMPARE(view.folder(), path("Unter"));
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(tst_FolderList)
#include "tst_folderlist.moc"
