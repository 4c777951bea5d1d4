#include <QtTest>

#include "viewer/seriesbrowser.h"

using namespace lum;

namespace {

using Step = SeriesBrowser::Step;

QStringList paths(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << QStringLiteral("/disc/Bilder/") + n;
    return out;
}

// A series of that many files, standing at picture at; with backward the user came there
// moving backward.
SeriesBrowser browser(int files, int at, bool backward = false)
{
    SeriesBrowser b;
    b.setSeries({{"/disc/Bilder/", "Bilder", "*.*"}});
    QStringList names;
    for (int i = 0; i < files; ++i)
        names << QStringLiteral("b%1.jpg").arg(i);
    b.open(0, paths(names));
    if (backward) {
        // Previous to come there, or Last, which also counts as moving backward.
        b.setIndex(at + 1 < files ? at + 1 : 0);
        b.step(at + 1 < files ? Step::Previous : Step::Last);
    }
    b.setIndex(at);
    return b;
}

} // namespace

class tst_SeriesBrowser : public QObject {
    Q_OBJECT
private slots:
    void openByName_data();
    void openByName();
    void openOutsideTheCatalogue();
    void steps_data();
    void steps();
    void neighbour_data();
    void neighbour();
};

void tst_SeriesBrowser::openByName_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    const QStringList three{"A.jpg", "b.jpg", "c.JPG"};
    QTest::newRow("no name: the first") << three << "" << 0;
    QTest::newRow("name found") << three << "b.jpg" << 1;
    QTest::newRow("ASCII case ignored") << three << "C.jpg" << 2;
    QTest::newRow("umlaut case is not ASCII") << QStringList{"ä.jpg", "Ä.jpg"} << "Ä.JPG" << 1;
    QTest::newRow("last of two matches wins") << QStringList{"a.jpg", "A.jpg", "b.jpg"} << "a.JPG" << 1;
    QTest::newRow("renamed meanwhile: the first") << three << "weg.jpg" << 0;
    QTest::newRow("a folder part is no name") << three << "Bilder/b.jpg" << 0;
    QTest::newRow("no files") << QStringList{} << "b.jpg" << -1;
}

void tst_SeriesBrowser::openByName()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(int, index);
    SeriesBrowser b;
    b.setSeries({{"/disc/A/", "A", "*.*"}, {"/disc/Bilder/", "Bilder", "*.jpg"}});
    b.open(0, paths({"x.jpg", "y.jpg"}));
    b.setIndex(1);
    b.step(Step::Previous);  // travelling backward before the switch
    QCOMPARE(b.open(1, paths(files), name), index);
    QCOMPARE(b.currentSeries(), 1);
    QCOMPARE(b.current().name, QStringLiteral("Bilder"));
    QCOMPARE(b.count(), files.size());
    QCOMPARE(b.direction(), 1);
    if (index < 0)
        QCOMPARE(b.index(), -1);
}

void tst_SeriesBrowser::openOutsideTheCatalogue()
{
    SeriesBrowser b = browser(3, 2);
    QCOMPARE(b.open(1, paths({"x.jpg"})), -1);
    QCOMPARE(b.open(-1, paths({"x.jpg"})), -1);
    QCOMPARE(b.currentSeries(), 0);
    QCOMPARE(b.count(), 3);
    QCOMPARE(b.index(), 2);
    QVERIFY(!b.setIndex(3));
    QVERIFY(!b.setIndex(-1));
    QCOMPARE(b.index(), 2);
}

void tst_SeriesBrowser::steps_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("backward");          // how the user came to at
    QTest::addColumn<QList<int>>("targets");     // First, Previous, Next, Last; -1 leads nowhere
    QTest::addColumn<QList<int>>("directions");  // after each step, each from the same start
    QTest::newRow("middle") << 5 << 2 << false << QList<int>{0, 1, 3, 4} << QList<int>{1, -1, 1, -1};
    QTest::newRow("first picture") << 5 << 0 << false << QList<int>{-1, -1, 1, 4} << QList<int>{1, 1, 1, -1};
    QTest::newRow("last picture") << 5 << 4 << false << QList<int>{0, 3, -1, -1} << QList<int>{1, -1, 1, 1};
    QTest::newRow("last picture reached by Last: a step to nowhere keeps the direction")
        << 5 << 4 << true << QList<int>{0, 3, -1, -1} << QList<int>{1, -1, -1, -1};
    QTest::newRow("first picture reached backward") << 5 << 0 << true << QList<int>{-1, -1, 1, 4}
                                                     << QList<int>{-1, -1, 1, -1};
    QTest::newRow("one picture leads nowhere") << 1 << 0 << false << QList<int>{-1, -1, -1, -1} << QList<int>{1, 1, 1, 1};
    QTest::newRow("no pictures") << 0 << -1 << false << QList<int>{-1, -1, -1, -1} << QList<int>{1, 1, 1, 1};
}

void tst_SeriesBrowser::steps()
{
    QFETCH(int, files);
    QFETCH(int, at);
    QFETCH(bool, backward);
    QFETCH(QList<int>, targets);
    QFETCH(QList<int>, directions);
    const Step all[] = {Step::First, Step::Previous, Step::Next, Step::Last};
    for (int i = 0; i < 4; ++i) {
        SeriesBrowser b = browser(files, at, backward);
        QCOMPARE(b.canStep(all[i]), targets[i] >= 0);
        QCOMPARE(b.step(all[i]), targets[i]);
        QCOMPARE(b.direction(), directions[i]);
        QCOMPARE(b.index(), at);  // only showing the picture moves the index
    }
}

void tst_SeriesBrowser::neighbour_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("expected");
    QTest::newRow("forward") << 1 << false << false << 2;
    QTest::newRow("backward") << 1 << true << false << 0;
    QTest::newRow("nothing after the last") << 3 << false << false << -1;
    QTest::newRow("endless show goes round") << 3 << false << true << 0;
    QTest::newRow("nothing before the first, even endless") << 0 << true << true << -1;
}

void tst_SeriesBrowser::neighbour()
{
    QFETCH(int, at);
    QFETCH(bool, backward);
    QFETCH(bool, wrap);
    const SeriesBrowser b = browser(4, at, backward);
    QTEST(b.neighbour(wrap), "expected");
    QCOMPARE(SeriesBrowser().neighbour(true), -1);
}

QTEST_GUILESS_MAIN(tst_SeriesBrowser)
#include "tst_seriesbrowser.moc"
