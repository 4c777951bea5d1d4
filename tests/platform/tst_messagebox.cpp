/*
 * Raises the application's own message box and answers it by clicking a button by its label.
 * Because showMessage hands back the answer, the click has to be queued first and then runs while
 * the box is up. One test maps labels to results, the other checks which window is active
 * afterwards.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/messagebox.h"

using namespace lum;

class tst_MessageBox : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void keyboardBackToThePreviousWindow();
};

namespace {

// Presses the button with that text of the box once it is up.
void pressWhenShown(const QString &buttonText)
{
    // A zero timer fires only once an event loop runs, here the one that keeps the box up. QVERIFY
    // and QFAIL return from this lambda alone, not from the test.
    QTimer::singleShot(0, [buttonText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == buttonText) {
                b->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button ") + buttonText));
    });
}

} // namespace

void tst_MessageBox::answers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    // Enums travel as int columns and are cast back in answers(). Labels must match exactly,
    // mnemonic ampersand included.
    QTest::newRow("OK") << int(MsgButtons::Ok) << "OK" << int(MsgResult::Ok);
    QTest::newRow("Ja") << int(MsgButtons::YesNo) << "&Ja" << int(MsgResult::Yes);
    QTest::newRow("Nein") << int(MsgButtons::YesNoCancel) << "&Nein" << int(MsgResult::No);
    QTest::newRow("Abbrechen") << int(MsgButtons::YesNoCancel) << "Abbrechen" << int(MsgResult::Cancel);
}

void tst_MessageBox::answers()
{
    QFETCH(int, buttons);
    QFETCH(QString, press);
    QFETCH(int, result);
    MessageRequest r;
    r.caption = QStringLiteral("Test");
    r.text = QStringLiteral("Frage");
    r.buttons = MsgButtons(buttons);
    pressWhenShown(press);
    QCOMPARE(int(showMessage(r)), result);
}

void tst_MessageBox::keyboardBackToThePreviousWindow()
{
    // No window manager here either: nothing but the box itself can give the keyboard back.
    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    MessageRequest r;
    r.caption = QStringLiteral("Lumerando - Fehler");
    r.text = QStringLiteral("ShellExecute: Die angegebene Datei wurde nicht gefunden!");
    r.icon = MsgIcon::Error;
    pressWhenShown(QStringLiteral("OK"));
    showMessage(r);
    // Activation arrives through events after the box has closed, so the check polls instead of
    // comparing once.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
