#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeDatabase>
#include <QTest>

#include "platform/uilanguage.h"

using namespace lum;

// Runs under the C locale (see main): what the user sees must be German all the same.
class tst_UiLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keyNames_data();
    void keyNames();
    void typeNamesNumbersAndDates();
    void standardContextMenu();
};

void tst_UiLanguage::initTestCase()
{
    QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
    useGermanLocale();
    QVERIFY(installQtGermanTexts());
    QVERIFY(installQtGermanTexts());
}

void tst_UiLanguage::keyNames_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl") << QKeySequence(Qt::CTRL | Qt::Key_O) << "Strg+O";
    QTest::newRow("Ctrl+Alt") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O) << "Strg+Alt+O";
    QTest::newRow("function key") << QKeySequence(Qt::Key_F11) << "F11";
    QTest::newRow("Shift") << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << QStringLiteral("Umschalt+Entf");
}

void tst_UiLanguage::keyNames()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, text);
    QCOMPARE(keys.toString(QKeySequence::NativeText), text);
}

void tst_UiLanguage::typeNamesNumbersAndDates()
{
    QCOMPARE(QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).comment(), QStringLiteral("PNG-Bild"));
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
    QCOMPARE(QLocale().dayName(5), QStringLiteral("Freitag"));
}

void tst_UiLanguage::standardContextMenu()
{
    QLineEdit edit(QStringLiteral("Text"));
    QMenu *menu = edit.createStandardContextMenu();
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    delete menu;
    QVERIFY2(texts.contains(QStringLiteral("&Kopieren\tStrg+C")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Alles auswählen\tStrg+A")), qPrintable(texts.join(u'|')));
}

int main(int argc, char **argv)
{
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    QApplication app(argc, argv);
    tst_UiLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_uilanguage.moc"
