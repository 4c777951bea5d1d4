#include <QtTest>

#include "common/disclayout.h"

using namespace lum;

class tst_DiscLayout : public QObject {
    Q_OBJECT
private slots:
    void reservedFolders_data();
    void reservedFolders();
};

void tst_DiscLayout::reservedFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("reserved");
    const QString rt = viewerRuntimeFolderName();
    QTest::newRow("runtime folder") << rt << true;
    QTest::newRow("inside the runtime folder") << rt + QStringLiteral("\\lib") << true;
    QTest::newRow("runtime folder, other case") << rt.toUpper() << true;
    QTest::newRow("native separator") << rt + QStringLiteral("/plugins") << true;
    QTest::newRow("the program's name") << "lumerando" << true;
    QTest::newRow("configuration file") << "Lumerando.dat\\x" << true;
    QTest::newRow("Autorun.inf") << "AUTORUN.INF" << true;
    QTest::newRow("autostart script") << "autorun.sh" << true;
    QTest::newRow("ordinary folder") << "Bilder\\Sommer" << false;
    QTest::newRow("name only begins alike") << rt + QStringLiteral("2") << false;
    QTest::newRow("reserved name deeper down") << QStringLiteral("Bilder\\") + rt << false;
    QTest::newRow("program name with more") << "Lumerando Fotos" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_DiscLayout::reservedFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, reserved);
    QCOMPARE(isReservedProjectFolder(folder), reserved);
}

QTEST_GUILESS_MAIN(tst_DiscLayout)
#include "tst_disclayout.moc"
