/*
 * Drives the series dialog through its own widgets and checks which input it accepts, which
 * message it shows and where the focus goes. Warnings and questions go to a recording handler that
 * init() installs and cleanup() removes, around each test function and each data row. The
 * validation rows often break several rules at once, so they fix the order of the checks as well
 * as the rules. The remaining tests cover copying the name into the folder field, the question
 * about a name already in use and the widgets tied to the file filter.
 */
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "creator/lmcSerie.h"
#include "platform/messagebox.h"

using namespace lum;

class tst_LmcSerie : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void validation_data();
    void validation();
    void nameMirroring();
    void duplicateName_data();
    void duplicateName();
    void filterEnabling();

private:
    QList<MessageRequest> m_boxes;
    // Taken from the front by the handler; when it is empty, the box's default button is the
    // answer.
    QList<MsgResult> m_answers;
};

void tst_LmcSerie::init()
{
    m_boxes.clear();
    m_answers.clear();
    // Stays installed after init() returns and uses the members through this, so cleanup() must
    // remove it.
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        return m_answers.isEmpty() ? r.defaultButton : m_answers.takeFirst();
    });
}

void tst_LmcSerie::cleanup()
{
    setMessageHandler({});
}

void tst_LmcSerie::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<QString>("focus");
    const QString empty = "Das Eingabefeld muss einen Wert enthalten!";
    const QString forbidden = "Das Eingabefeld darf keines der folgenden Zeichen enthalten: / : * ? \" < > |";
    const QString backslash = "Das Eingabefeld darf am Anfang keinen Backslash (Zeichen: \\ ) enthalten!";
    const QString dots = "Das Eingabefeld darf keinen Ordnernamen aus Punkten (Zeichen: .. ) enthalten!";
    // These are object names, compared at the end of validation() with the widget that has the
    // focus.
    const char *name = "edtSerieNameFestlegen", *folder = "edtSerieOrdnerFestlegen", *memo = "moSerieNurDateienDateifilter";
    // Name, folder and memo are all wrong here, and only the name may be reported. The numbers in
    // the row titles give the order in which the rules apply.
    QTest::newRow("1 name empty, before everything else") << "" << "" << true << "" << empty << name;
    QTest::newRow("2 ampersand in the name") << "Hund & Katz" << "" << true << "" << "Das Eingabefeld darf kein kaufmännisches Und (Zeichen: & ) enthalten!" << name;
    // The memo is blank with the filter on, so it is wrong too, but the folder is reported first.
    QTest::newRow("3 folder empty, before the memo") << "Serie" << "" << true << "" << empty << folder;
    QTest::newRow("4 drive letter") << "Serie" << "C:\\Bilder" << false << "" << forbidden << folder;
    QTest::newRow("4 slash") << "Serie" << "Bilder/Urlaub" << false << "" << forbidden << folder;
    // "\Bilder?" breaks two rules, the leading backslash and the question mark. The forbidden
    // character wins.
    QTest::newRow("4 comes before 5") << "Serie" << "\\Bilder?" << false << "" << forbidden << folder;
    QTest::newRow("5 leading backslash") << "Serie" << "\\Bilder" << false << "" << backslash << folder;
    // The message quotes the whole field as typed, not just the marker, while the marker itself is
    // recognised in any case.
    QTest::newRow("6 project marker, any case") << "Serie" << "[PROJEKT]\\Bilder" << false << ""
                                                << "Die Zeichenkette \"[PROJEKT]\\Bilder\" ist am Anfang des Eingabefeldes unzulässig!" << folder;
    // The folder is judged part by part between backslashes, so ".." is found in the middle as
    // well as alone.
    QTest::newRow("parent folder part") << "Serie" << "Bilder\\..\\..\\Fremd" << false << "" << dots << folder;
    QTest::newRow("only the parent") << "Serie" << ".." << false << "" << dots << folder;
    // The last part, ". .", consists of nothing but dots and a blank and is refused like "..".
    QTest::newRow("dots and a blank") << "Serie" << "Bilder\\. ." << false << "" << dots << folder;
    const QString reserved = "Das Eingabefeld darf nicht mit einem der folgenden Namen beginnen, die Lumerando auf dem Datenträger selbst verwendet: Lumerando, Lumerando-Laufzeit, Lumerando.dat, Autorun.inf, autorun.sh";
    // A reserved name is refused as the first part even when a sub-folder follows it.
    QTest::newRow("the viewer's runtime folder") << "Serie" << "Lumerando-Laufzeit\\lib" << false << "" << reserved << folder;
    QTest::newRow("the viewer program, other case") << "Serie" << "LUMERANDO" << false << "" << reserved << folder;
    QTest::newRow("the autostart file's name") << "Serie" << "Autorun.INF" << false << "" << reserved << folder;
    // The reserved names matter at the top level only, so the same name one level down is
    // accepted.
    QTest::newRow("reserved name below a folder of ours") << "Serie" << "Bilder\\Lumerando" << false << "" << "" << "";
    // The first part is compared as a whole: a reserved name followed by a blank and another word
    // is a different folder.
    QTest::newRow("a name that only begins alike") << "Serie" << "Lumerando Bilder" << false << "" << "" << "";
    // Blanks and line breaks alone count as an empty memo.
    QTest::newRow("7 memo blank while the filter is on") << "Serie" << "Bilder" << true << "  \n \n" << empty << memo;
    QTest::newRow("sub-folder with a backslash") << "Serie" << "Urlaub\\Tag 1" << false << "" << "" << "";
    // The counterpart to the dot rows: ".." is allowed when the part has other characters as well.
    QTest::newRow("dots inside a name are fine") << "Serie" << "Urlaub 2024..25" << false << "" << "" << "";
    QTest::newRow("memo not checked with all files") << "Serie" << "Bilder" << false << "" << "" << "";
    QTest::newRow("filter with lines") << "Serie" << "Bilder" << true << "jpg\npng" << "" << "";
}

void tst_LmcSerie::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(bool, filter);
    QFETCH(QString, memo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TfrmSerie dialog;
    // In Edit mode the name is not copied into the folder field and no question about duplicates
    // comes up, so each row tests the validation alone.
    dialog.setMode(SerieMode::Edit);
    dialog.edtSerieNameFestlegen->setText(name);
    dialog.edtSerieOrdnerFestlegen->setText(folder);
    (filter ? dialog.rbSerieDateifilterAnwenden : dialog.rbSerieAlleDateienAnzeigen)->click();
    dialog.moSerieNurDateienDateifilter->setPlainText(memo);
    // The focus and visibility checks at the end need a window that is really on screen.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.btnSerieOK->click();

    if (message.isEmpty()) {
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, message);
    QCOMPARE(m_boxes.first().icon, MsgIcon::Warning);
    // result() is already Rejected, that is 0, before anything is clicked. The visibility check
    // below is therefore what proves that the dialog stayed open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.isVisible());
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

void tst_LmcSerie::nameMirroring()
{
    TfrmSerie dialog;
    dialog.setMode(SerieMode::New);
    dialog.edtSerieNameFestlegen->setText("Neue Serie");
    dialog.edtSerieOrdnerFestlegen->setText("Neuer Ordner");
    // Whatever the folder field holds after this, the first key must replace it in full and not be
    // appended: typing U has to give "U".
    dialog.edtSerieNameFestlegen->clear();
    for (const QString &typed : {QString("U"), QString("Ur"), QString("Url")}) {
        // Sends just the last character of each step, so the name grows from "U" to "Ur" to "Url".
        QTest::keyClick(dialog.edtSerieNameFestlegen, typed.back().toLatin1());
        QCOMPARE(dialog.edtSerieOrdnerFestlegen->text(), typed);
    }
    // Edit mode ends the copying. The name goes on from "Url" to "Urlaub" while the folder keeps
    // "Fest".
    dialog.setMode(SerieMode::Edit);
    dialog.edtSerieOrdnerFestlegen->setText("Fest");
    QTest::keyClicks(dialog.edtSerieNameFestlegen, "aub");
    QCOMPARE(dialog.edtSerieNameFestlegen->text(), QString("Urlaub"));
    QCOMPARE(dialog.edtSerieOrdnerFestlegen->text(), QString("Fest"));
}

void tst_LmcSerie::duplicateName_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("new, answered no: stays open") << int(SerieMode::New) << int(MsgResult::No) << true << false;
    QTest::newRow("new, answered yes") << int(SerieMode::New) << int(MsgResult::Yes) << true << true;
    // No is queued here although no question is expected; a question that did come up would be
    // answered No and could keep the dialog from being accepted.
    QTest::newRow("edit never asks") << int(SerieMode::Edit) << int(MsgResult::No) << false << true;
}

void tst_LmcSerie::duplicateName()
{
    QFETCH(int, mode);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, accepted);
    TfrmSerie dialog;
    dialog.setMode(SerieMode(mode));
    // "URLAUB" differs from the name entered below in case only, so the New rows also show that
    // the comparison ignores case.
    dialog.setExistingNames({"Hunde", "URLAUB"});
    dialog.edtSerieNameFestlegen->setText("Urlaub");
    dialog.edtSerieOrdnerFestlegen->setText("Urlaub");
    m_answers << MsgResult(answer);
    dialog.btnSerieOK->click();
    QCOMPARE(m_boxes.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_boxes.first().text,
                 QString("Es ist bereits eine Serie mit dem Namen \"Urlaub\" vorhanden! Soll die Serie dennoch erstellt werden?"));
        QCOMPARE(m_boxes.first().defaultButton, MsgResult::No);
    }
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
}

void tst_LmcSerie::filterEnabling()
{
    TfrmSerie dialog;
    const auto iconIs = [&](QLabel *image) {
        // Equal cache keys mean that both labels share the same pixmap, which settles the matter
        // without comparing pixels.
        return dialog.imSerieDateifilterAnwendenHilfe->pixmap().cacheKey() == image->pixmap().cacheKey();
    };
    QVERIFY(dialog.rbSerieAlleDateienAnzeigen->isChecked());
    QVERIFY(!dialog.moSerieNurDateienDateifilter->isEnabled());
    QVERIFY(iconIs(dialog.imHilfeInaktiv));
    dialog.rbSerieDateifilterAnwenden->click();
    // The casts give the list elements one common type, without which the loop's braced list could
    // not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(dialog.moSerieNurDateienDateifilter),
                       static_cast<QWidget *>(dialog.lblSerieDateifilterAnwendenKommentar),
                       static_cast<QWidget *>(dialog.lblSerieDateifilterAnwendenHilfe)})
        QVERIFY(w->isEnabled());
    QVERIFY(iconIs(dialog.imHilfeAktiv));
    // Switching back must undo both the enabling and the icon, not just the initial state be
    // right.
    dialog.rbSerieAlleDateienAnzeigen->click();
    QVERIFY(!dialog.lblSerieDateifilterAnwendenHilfe->isEnabled());
    QVERIFY(iconIs(dialog.imHilfeInaktiv));

    // The accelerator switches at once: Enter right after it takes the filter as chosen.
    dialog.show();
    // Keyboard shortcuts are delivered to the active window, so the dialog must be active before
    // Alt+D is sent.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
    QVERIFY(dialog.rbSerieDateifilterAnwenden->isChecked());
    QVERIFY(dialog.moSerieNurDateienDateifilter->isEnabled());
    // The focus goes to the radio button and does not jump to the memo that has just been enabled.
    QCOMPARE(dialog.focusWidget(), dialog.rbSerieDateifilterAnwenden);
}

QTEST_MAIN(tst_LmcSerie)
#include "tst_lmcserie.moc"
