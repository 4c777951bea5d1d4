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

QTEST_GUILESS_MAIN(tst_MainLayout)
#include "tst_mainlayout.moc"
