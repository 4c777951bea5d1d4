/*
 * Covers counting the files of a series folder and the rows of the series list with their order,
 * selection, counts and buttons. init() lays out a fresh project folder for each data row, which
 * the counting tests fill with files and links. Folders are handed over with backslashes behind
 * the [Projekt] mark while files are made with Linux paths, so the translation is tested along the
 * way. The row tests set the selection before they move, remove or ask for the buttons.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "creator/serieslist.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

SeriesEntry entry(const QString &folder, const QString &name = QStringLiteral("Serie"))
{
    return {QStringLiteral("[Projekt]\\") + folder, name, QStringLiteral("Alle Dateien")};
}

} // namespace

class tst_SeriesList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void counts_data();
    void counts();
    void unreadableFolderHoldsNoCountedFile();
    void sharedFolderCountedAlike();
    void remove_data();
    void remove();
    void moves_data();
    void moves();
    void buttons_data();
    void buttons();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;
};

void tst_SeriesList::init()
{
    // Replacing the pointer destroys the earlier temporary folder along with its files, so no data
    // row sees what another one left.
    m_dir = std::make_unique<QTemporaryDir>();
    m_project = m_dir->filePath(QStringLiteral("Projekt/"));
    QVERIFY(QDir().mkpath(m_project));
}

void tst_SeriesList::counts_data()
{
    // A closing slash makes a folder and ":0" a file without content; other names become files
    // with content.
    QTest::addColumn<QStringList>("entries");  // below the project folder
    QTest::addColumn<QString>("folder");       // the series folder as the row holds it
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // -1 means there is no folder to count in, 0 that it is there but holds nothing that counts;
    // the two have different texts.
    QTest::newRow("missing folder") << QStringList{"Anderes/"} << "Bilder" << -1 << "kein Ordner";
    QTest::newRow("a file where the folder should be") << QStringList{"Bilder"} << "Bilder" << -1 << "kein Ordner";
    QTest::newRow("only empty files") << QStringList{"Bilder/a.jpg:0", "Bilder/b.jpg:0"} << "Bilder" << 0 << "keine Dateien";
    QTest::newRow("empty folder") << QStringList{"Bilder/"} << "Bilder" << 0 << "keine Dateien";
    QTest::newRow("files, hidden ones too, empty ones not")
        << QStringList{"Bilder/a.jpg", "Bilder/.versteckt.jpg", "Bilder/leer.jpg:0"} << "Bilder" << 2 << "2";
    QTest::newRow("sub-folders and their files do not count")
        << QStringList{"Bilder/a.jpg", "Bilder/Unter/b.jpg", "Bilder/.Versteckt/"} << "Bilder" << 1 << "1";
    // Linux tells upper from lower case, so the folder cannot be opened by the given name; the
    // lookup has to find Urlaub/Tag 1 without regard to case.
    QTest::newRow("folder named in another case") << QStringList{"Urlaub/Tag 1/a.jpg"} << "URLAUB\\tag 1" << 1 << "1";
    QTest::newRow("the viewer's runtime folder is no series folder")
        << QStringList{"Lumerando-Laufzeit/lib/libQt.so"} << "Lumerando-Laufzeit\\lib" << -1 << "kein Ordner";
    // The folder does exist here, one level above the project; -1 comes from its place, not from
    // its absence.
    QTest::newRow("a folder beside the project is none of its folders")
        << QStringList{"../Draussen/a.jpg"} << "..\\Draussen" << -1 << "kein Ordner";
    // A dot names the project folder itself. Of its five files four belong to the viewer or the
    // disc start, which leaves titel.jpg.
    QTest::newRow("the viewer's files at the root are no series files")
        << QStringList{"Lumerando", "Lumerando.dat", "AUTORUN.INF", "autorun.sh", "titel.jpg"} << "." << 1 << "1";
}

void tst_SeriesList::counts()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, folder);
    QFETCH(int, count);
    QFETCH(QString, text);
    QVERIFY(test::makeEntries(m_project, entries));
    QCOMPARE(countSeriesFiles(m_project, QStringLiteral("[Projekt]\\") + folder), count);
    QCOMPARE(fileCountText(count), text);
}

// Links count as what they point to; a folder that cannot be read is there but shows no files.
void tst_SeriesList::unreadableFolderHoldsNoCountedFile()
{
    QVERIFY(test::makeEntries(m_project, {"Bilder/a.jpg", "Verschlossen/b.jpg", "Woanders/c.jpg"}));
    QVERIFY(QFile::link(m_project + "Woanders/c.jpg", m_project + "Bilder/link.jpg"));
    QVERIFY(QFile::link(m_project + "fehlt.jpg", m_project + "Bilder/tot.jpg"));
    QVERIFY(QFile::link(m_project + "Woanders", m_project + "Bilder/ordnerlink"));
    // a.jpg and link.jpg make 2. tot.jpg points to nothing and ordnerlink to a folder, so neither
    // adds to the count.
    QCOMPARE(countSeriesFiles(m_project, "[Projekt]\\Bilder"), 2);
    QVERIFY(QFile::setPermissions(m_project + "Verschlossen", QFileDevice::WriteOwner));
    QVERIFY(test::letOthersEnter(m_project, m_dir->path()));
    // A start value that differs from both 0 and -1 shows up if the count never ran.
    int counted = -2;
    // Root may read a folder whatever its permission bits say, so the count runs as an ordinary
    // user.
    QVERIFY(test::asOrdinaryUser([&] { counted = countSeriesFiles(m_project, "[Projekt]\\Verschlossen"); }));
    QCOMPARE(counted, 0);
    // Reading and entering are allowed again so that the temporary folder can be emptied and
    // deleted.
    QVERIFY(QFile::setPermissions(m_project + "Verschlossen", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void tst_SeriesList::sharedFolderCountedAlike()
{
    QVERIFY(test::makeEntries(m_project, {"Bilder/a.jpg", "Bilder/b.jpg"}));
    SeriesRows rows;
    // The first and third row name one folder in different case; the second row has no folder.
    rows.setEntries({entry("Bilder", "Eins"), entry("Fehlt", "Zwei"), entry("bilder", "Drei")});
    // Row 1 is not in the result: ending at kNoSeriesFolder does not count as a change from the
    // starting state.
    QCOMPARE(rows.refreshCounts(m_project), (QList<int>{0, 2}));  // from "unknown", only what changed
    QCOMPARE(rows.at(0).count, 2);
    QCOMPARE(rows.at(1).count, kNoSeriesFolder);
    QCOMPARE(rows.at(2).count, 2);
    QVERIFY(test::makeEntries(m_project, {"Bilder/c.jpg"}));
    // The third file takes both rows of the shared folder from 2 to 3, so both have to be
    // reported.
    QCOMPARE(rows.refreshCounts(m_project), (QList<int>{0, 2}));
    QCOMPARE(rows.at(2).count, 3);
    QCOMPARE(rows.refreshCounts(m_project), QList<int>{});
}

void tst_SeriesList::remove_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("middle row: the next one moves up into its place") << 3 << 1 << 1 << QStringList{"A", "C"};
    QTest::newRow("first row") << 3 << 0 << 0 << QStringList{"B", "C"};
    // Index 2 no longer exists after the removal, so the selection falls back to 1.
    QTest::newRow("last row: the one before it") << 3 << 2 << 1 << QStringList{"A", "B"};
    QTest::newRow("only row: no selection") << 1 << 0 << -1 << QStringList{};
}

void tst_SeriesList::remove()
{
    QFETCH(int, rows);
    QFETCH(int, removed);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    SeriesRows list;
    SeriesList entries;
    for (int i = 0; i < rows; ++i)
        entries << entry(QString(QChar('A' + i)), QString(QChar('A' + i)));
    list.setEntries(entries);
    list.select(removed);
    QCOMPARE(list.remove(removed), selected);
    QCOMPARE(list.selected(), selected);
    QCOMPARE(list.names(), left);
}

void tst_SeriesList::moves_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("after");
    QTest::newRow("up from the middle") << 1 << true << true << QStringList{"B", "A", "C"} << 0;
    QTest::newRow("down from the middle") << 1 << false << true << QStringList{"A", "C", "B"} << 2;
    QTest::newRow("up on the first row") << 0 << true << false << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("down on the last row") << 2 << false << false << QStringList{"A", "B", "C"} << 2;
    QTest::newRow("nothing selected") << -1 << true << false << QStringList{"A", "B", "C"} << -1;
}

void tst_SeriesList::moves()
{
    QFETCH(int, selected);
    QFETCH(bool, up);
    QFETCH(bool, moved);
    QFETCH(QStringList, order);
    QFETCH(int, after);
    // Only B gets a folder and a file, so a count of 1 marks its row; A and C have none.
    QVERIFY(test::makeEntries(m_project, {"B/x.jpg"}));
    SeriesRows list;
    list.setEntries({entry("A", "A"), entry("B", "B"), entry("C", "C")});
    // Counted before the move and not again after it, so the 1 found below must have travelled
    // with the row.
    list.refreshCounts(m_project);
    list.select(selected);
    QCOMPARE(up ? list.moveUp() : list.moveDown(), moved);
    QCOMPARE(list.names(), order);
    QCOMPARE(list.selected(), after);
    // The row takes its folder, filter and count along.
    const int b = int(order.indexOf("B"));
    QCOMPARE(list.at(b).entry.folder, QStringLiteral("[Projekt]\\B"));
    QCOMPARE(list.at(b).count, 1);
}

void tst_SeriesList::buttons_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("enabled");  // e edit, r remove, u up, d down, f files
    QTest::newRow("no selection") << 3 << -1 << "";
    QTest::newRow("first of three") << 3 << 0 << "erdf";
    QTest::newRow("middle") << 3 << 1 << "erudf";
    QTest::newRow("last") << 3 << 2 << "eruf";
    QTest::newRow("only row") << 1 << 0 << "erf";
    // Index 5 with one row must act like no selection, not like the last row.
    QTest::newRow("selection outside the list") << 1 << 5 << "";
}

void tst_SeriesList::buttons()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(QString, enabled);
    SeriesRows list;
    SeriesList entries;
    for (int i = 0; i < rows; ++i)
        entries << entry(QString::number(i));
    list.setEntries(entries);
    list.select(selected);
    const SeriesButtons b = list.buttons();
    QString got;
    for (auto [on, c] : {std::pair{b.edit, 'e'}, {b.remove, 'r'}, {b.up, 'u'}, {b.down, 'd'}, {b.files, 'f'}})
        if (on)
            got += QLatin1Char(c);
    QCOMPARE(got, enabled);
}

QTEST_GUILESS_MAIN(tst_SeriesList)
#include "tst_serieslist.moc"
