#include <QtTest>

#include "viewer/mainlayout.h"
#include "viewer/titlebar.h"

using namespace lum;

class tst_MainLayout : public QObject {
    Q_OBJECT
private slots:
    void header_data();
    void header();
    void toolbarRowClosesUp();
    void detailsFieldsFit_data();
    void detailsFieldsFit();
};

void tst_MainLayout::header_data()
{
    QTest::addColumn<bool>("details");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("height");  // of the header
    QTest::newRow("details hidden") << false << 1.0 << 20 + 88 + 2;
    QTest::newRow("details shown") << true << 1.0 << 20 + 88 + 2 + 22 + 2;
    QTest::newRow("144 dpi: only the clock gap scales") << false << 1.5 << 20 + 88 + 2;
}

void tst_MainLayout::header()
{
    QFETCH(bool, details);
    QFETCH(double, factor);
    QFETCH(int, height);
    HeaderLayoutInput in;
    in.window = QSize(1024, 768);
    in.detailsVisible = details;
    in.factor = factor;
    in.clockWidth = 170;
    const HeaderLayout l = headerLayout(in);

    QCOMPARE(headerHeight(details), height);
    QCOMPARE(l.frame, QRect(0, 0, 1024, height));
    QCOMPARE(l.picture, QRect(0, height, 1024, 768 - height));
    QCOMPARE(l.titleBar, QRect(1, 1, 1022, kTitleBarHeight));
    QCOMPARE(l.toolbar.top(), l.titleBar.bottom() + 1);
    QCOMPARE(l.toolbar.height(), 2 * kToolButtonHeight);
    QCOMPARE(l.details.top(), l.separatorLine.bottom() + 1);
    QCOMPARE(l.details.bottom() + 2, details ? height : height + 22 + 2);

    // Title bar, right to left: close, program information, clock, then its text at
    // trunc(5 * factor) and the title filling the rest.
    QCOMPARE(l.close.right() + 1, 1022 - 2);
    QCOMPARE(l.programInfo.right() + 1 + 2, l.close.left());
    QCOMPARE(l.clock.right() + 1 + 2, l.programInfo.left());
    QCOMPARE(l.clockText.right() + 1 + int(5 * factor), l.clock.left());
    QCOMPARE(l.clockText.width(), 170);
    QCOMPARE(l.title, QRect(0, 0, l.clockText.left(), kTitleBarHeight));

    // Details fields fill the bar without gaps.
    QCOMPARE(l.statusIcon.left(), 0);
    QCOMPARE(l.status.left(), l.statusIcon.right() + 1);
    QCOMPARE(l.fileName.left(), l.status.right() + 1);
    QCOMPARE(l.size.left(), l.fileName.right() + 1);
    QCOMPARE(l.position.left(), l.size.right() + 1);
    QCOMPARE(l.position.right() + 1, 1022);
}

void tst_MainLayout::toolbarRowClosesUp()
{
    const QList<QRect> r = toolbarRow({{82, false, false}, {0, true, false}, {68, false, true}, {68, false, false},
                                       {0, true, true}, {68, false, false}},
                                      44);
    QCOMPARE(r.at(0), QRect(0, 44, 82, kToolButtonHeight));
    QCOMPARE(r.at(1), QRect(82 + 2, 44 + 4, kToolSeparatorWidth - 4, kToolButtonHeight - 8));
    QVERIFY(r.at(2).isNull());
    QCOMPARE(r.at(3).left(), 82 + kToolSeparatorWidth);
    QVERIFY(r.at(4).isNull());
    QCOMPARE(r.at(5).left(), r.at(3).right() + 1);
}

void tst_MainLayout::detailsFieldsFit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("statusNeeds");
    QTest::addColumn<int>("sizeNeeds");
    QTest::addColumn<int>("positionNeeds");
    QTest::newRow("800: three fields need more than their share") << 800 << 190 << 260 << 170;
    QTest::newRow("800: only the position field") << 800 << 100 << 100 << 170;
    QTest::newRow("1024") << 1024 << 190 << 260 << 170;
    QTest::newRow("1920: the designed shares") << 1920 << 190 << 260 << 170;
}

void tst_MainLayout::detailsFieldsFit()
{
    QFETCH(int, width);
    QFETCH(int, statusNeeds);
    QFETCH(int, sizeNeeds);
    QFETCH(int, positionNeeds);
    HeaderLayoutInput in;
    in.window = QSize(width, 600);
    in.detailsVisible = true;
    in.statusFieldMinimum = statusNeeds;
    in.sizeFieldMinimum = sizeNeeds;
    in.positionFieldMinimum = positionNeeds;
    const HeaderLayout l = headerLayout(in);
    const int inner = width - 2;
    QVERIFY(l.status.width() >= statusNeeds);
    QVERIFY(l.size.width() >= sizeNeeds);
    QVERIFY(l.position.width() >= positionNeeds);
    // Still one row without gaps or overlaps, to the bar's end.
    QCOMPARE(l.status.left(), l.statusIcon.right() + 1);
    QCOMPARE(l.fileName.left(), l.status.right() + 1);
    QCOMPARE(l.size.left(), l.fileName.right() + 1);
    QCOMPARE(l.position.left(), l.size.right() + 1);
    QCOMPARE(l.position.right() + 1, inner);
    QVERIFY(l.fileName.width() >= 150);
    if (width >= 1920) {  // wide screens keep the designed shares
        QCOMPARE(l.status.width(), (inner - kDetailsHeight) * 20 / 100);
        QCOMPARE(l.fileName.width(), (inner - kDetailsHeight) * 35 / 100);
        QCOMPARE(l.size.width(), (inner - kDetailsHeight) * 27 / 100);
    }
}

QTEST_GUILESS_MAIN(tst_MainLayout)
#include "tst_mainlayout.moc"
