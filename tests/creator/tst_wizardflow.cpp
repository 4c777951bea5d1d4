/*
 * Checks which wizard buttons a page offers and when a change of page is allowed. WizardFlow is
 * given a check function and calls it with the page being left; moveTo() changes the page only if
 * that returns true, while show() skips the check.
 */
#include <QtTest>

#include "creator/wizardflow.h"

using namespace lum;

class tst_WizardFlow : public QObject {
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void onlyTheLeftPageIsChecked();
    void refusedCheckKeepsThePage();
};

void tst_WizardFlow::buttons_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<bool>("nextDefault");
    // On page 0 a chosen project makes the difference for Finish, which stays off until there is
    // one.
    QTest::newRow("first page, no project") << 0 << false << false << true << false << true;
    QTest::newRow("first page, project chosen") << 0 << true << false << true << true << true;
    QTest::newRow("image series") << 1 << true << true << true << true << true;
    QTest::newRow("other files") << 2 << true << true << true << true << true;
    QTest::newRow("presentation") << 3 << true << true << true << true << true;
    QTest::newRow("internet: finishing is the default") << 4 << true << true << false << true << false;
}

void tst_WizardFlow::buttons()
{
    QFETCH(int, page);
    QFETCH(bool, chosen);
    const WizardButtons b = wizardButtons(page, chosen);
    // QTEST takes the expected value from the named column of the current data row.
    QTEST(b.backEnabled, "back");
    QTEST(b.nextEnabled, "next");
    QTEST(b.finishEnabled, "finish");
    QTEST(b.nextIsDefault, "nextDefault");
}

void tst_WizardFlow::onlyTheLeftPageIsChecked()
{
    QList<int> checked;
    WizardFlow flow([&](int page) {
        checked << page;
        return true;
    });
    QCOMPARE(flow.previousPage(), -1);
    QVERIFY(flow.moveTo(PageInternet));  // by tab, straight to the last page
    // Jumping from page 0 to the last checks the start page alone; the three between are not
    // asked.
    QCOMPARE(checked, QList<int>{PageProjekt});
    QCOMPARE(flow.nextPage(), -1);
    QCOMPARE(flow.previousPage(), int(PageDarstellung));
    QVERIFY(flow.moveTo(flow.previousPage()));  // backwards too
    QCOMPARE(checked, (QList<int>{PageProjekt, PageInternet}));
    // These three return false without calling the check, as the size of 2 confirms.
    QVERIFY(!flow.moveTo(PageDarstellung));  // the page showing
    QVERIFY(!flow.moveTo(kWizardPageCount));
    QVERIFY(!flow.moveTo(-1));
    QCOMPARE(checked.size(), 2);
    flow.show(PageBildserien);
    QCOMPARE(flow.current(), int(PageBildserien));
    QCOMPARE(checked.size(), 2);
}

void tst_WizardFlow::refusedCheckKeepsThePage()
{
    bool allow = false;
    // allow is captured by reference, so the lines below can change the answer of a check already
    // handed over.
    WizardFlow flow([&](int) { return allow; });
    QVERIFY(!flow.moveTo(PageBildserien));
    QCOMPARE(flow.current(), int(PageProjekt));
    allow = true;
    QVERIFY(flow.moveTo(PageBildserien));
    allow = false;
    QVERIFY(!flow.moveTo(PageProjekt));  // leaving backwards is checked as well
    QCOMPARE(flow.current(), int(PageBildserien));
}

QTEST_GUILESS_MAIN(tst_WizardFlow)
#include "tst_wizardflow.moc"
