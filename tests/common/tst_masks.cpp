#include <QtTest>

#include "common/masks.h"

using namespace lum;

class tst_Masks : public QObject {
    Q_OBJECT
private slots:
    void viewerPatterns_data();
    void viewerPatterns();
    void toFilterLines_data();
    void toFilterLines();
    void toMaskList_data();
    void toMaskList();
    void allFilesDisplay();
};

void tst_Masks::viewerPatterns_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("empty mask is all files") << "" << QStringList{"*.*"};
    QTest::newRow("all files as written") << "*.*" << QStringList{"*.*"};
    QTest::newRow("several") << "*.jpg;*.jpeg;*.png" << QStringList{"*.jpg", "*.jpeg", "*.png"};
    QTest::newRow("blank after ';' stays") << "*.jpg; *.png" << QStringList{"*.jpg", " *.png"};
    QTest::newRow("trailing ';' gives an empty piece") << "*.jpg;" << QStringList{"*.jpg", ""};
    QTest::newRow("repeated pattern taken once") << "*.jpg;*.png;*.jpg" << QStringList{"*.jpg", "*.png"};
    QTest::newRow("patterns differing in case taken once") << "*.jpg;*.JPG;*.Jpg" << QStringList{"*.jpg"};
    // A mask made to be matched against every name of a disc many times over is cut short.
    QString million = QStringLiteral("*");
    million += QStringLiteral(";*").repeated(999'999);
    QTest::newRow("a million patterns, all the same") << million << QStringList{"*"};
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("*.e%1").arg(i);
    QTest::newRow("only the first 256 patterns count") << many.join(';') << many.mid(0, int(kMaxMaskPatterns));
    const QString longPattern = QStringLiteral("a").repeated(kMaxMaskLength);
    QTest::newRow("a pattern reaching beyond the length bound is left out")
        << QStringLiteral("*.jpg;") + longPattern << QStringList{"*.jpg"};
    QTest::newRow("a pattern ending at the bound counts")
        << longPattern.first(kMaxMaskLength - 6) + QStringLiteral(";*.png")
        << QStringList{longPattern.first(kMaxMaskLength - 6), "*.png"};
}

void tst_Masks::viewerPatterns()
{
    QFETCH(QString, mask);
    QTEST(splitMask(mask), "patterns");
}

void tst_Masks::toFilterLines_data()
{
    QTest::addColumn<QString>("maskList");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("extensions in order") << "*.jpg;*.jpeg;*.png" << QStringList{"jpg", "jpeg", "png"};
    QTest::newRow("middle part without *. is dropped") << "*.jpg;bild?.png;*.gif" << QStringList{"jpg", "gif"};
    QTest::newRow("list trimmed as a whole") << "  *.jpg;*.png \t" << QStringList{"jpg", "png"};
    QTest::newRow("parts are not trimmed") << "*.jpg; *.png" << QStringList{"jpg"};
    QTest::newRow("all-files text gives no line") << "Alle Dateien" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_Masks::toFilterLines()
{
    QFETCH(QString, maskList);
    QTEST(maskListToFilterLines(maskList), "lines");
}

void tst_Masks::toMaskList_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("maskList");
    QTest::newRow("blanks trimmed, empty lines skipped")
        << QStringList{"  jpg ", "", "   ", "png"} << "*.jpg;*.png";
    QTest::newRow("*.* line makes all files") << QStringList{"jpg", "*.*", "png"} << "Alle Dateien";
    QTest::newRow("*.* found after trimming") << QStringList{" *.* "} << "Alle Dateien";
    QTest::newRow("no lines") << QStringList{} << "";
    QTest::newRow("only blank lines") << QStringList{"", " "} << "";
    QTest::newRow("round trip of the editor's form") << maskListToFilterLines("*.tif;*.tiff") << "*.tif;*.tiff";
}

void tst_Masks::toMaskList()
{
    QFETCH(QStringList, lines);
    QTEST(filterLinesToMaskList(lines), "maskList");
}

void tst_Masks::allFilesDisplay()
{
    QCOMPARE(displayMask("*.*"), QStringLiteral("Alle Dateien"));
    QCOMPARE(displayMask("*.jpg"), QStringLiteral("*.jpg"));
    QCOMPARE(storedMask("Alle Dateien"), QStringLiteral("*.*"));
    QCOMPARE(storedMask(""), QStringLiteral("*.*"));
    QCOMPARE(storedMask("*.jpg;*.png"), QStringLiteral("*.jpg;*.png"));
}

QTEST_GUILESS_MAIN(tst_Masks)
#include "tst_masks.moc"
