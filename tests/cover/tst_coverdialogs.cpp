/*
 * Builds the cover program's windows in process, operates their widgets directly and checks window
 * state, settings store and the dialogs that open. Most tests declare a User first, which points
 * the store at a temporary folder, and then a Window, so that the main window starts from that
 * store. Message boxes, modal dialogs and started programs go through replaceable handlers: a test
 * installs its own, and cleanup() removes them. Values are stored before the Window is built
 * unless the test is about a later change.
 */
#include <cmath>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "cover/NewConf.h"
#include "cover/Unit1.h"
#include "cover/Unit2.h"
#include "cover/Unit3.h"
#include "cover/coverhooks.h"
#include "cover/systemprinters.h"
#include "platform/dialogrunner.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/shellopen.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// A fresh user: the settings store lives in a temporary folder.
struct User {
    // Declared first so that the folder exists when the constructor body uses it; it is deleted
    // together with the User.
    QTemporaryDir dir;
    QString store;
    User()
    {
        // Both variables must be set before the store's path is asked for. They belong to the
        // whole process, so a later User redirects the store again.
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
        store = currentUserStoreFile(kCoverRegistryKey);
    }
    void set(const QString &name, quint32 value)
    {
        RegistryKey key(kCoverRegistryKey);
        key.writeDword(name, value);
        QVERIFY(key.commit().ok);
    }
    void setString(const QString &name, const QString &value)
    {
        RegistryKey key(kCoverRegistryKey);
        key.writeString(name, value);
        QVERIFY(key.commit().ok);
    }
    // A missing store reads as an empty array, so "nothing written yet" can be compared like any
    // other content.
    QByteArray bytes() const
    {
        QFile f(store);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Member order matters: main is given session and printers, so they must be built before it and
// destroyed after it.
struct Window {
    CoverSession session;
    SystemPrinters printers;
    TEtuiMain main{session, &printers};
};

} // namespace

// initTestCase() runs once, while init() and cleanup() run around each test and around each data
// row.
class tst_CoverDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void counterText_data();
    void counterText();
    void linksWindowRules();
    void linksWindowStoresOnlyTheList();
    void linksWindowOpensAndForgets();
    void settingsOpenOnTheLayoutsPage_data();
    void settingsOpenOnTheLayoutsPage();
    void previewFollowsTheMargins();
    void testPrintOnlyOnLayoutPages();
    void cancelAfterLoadingATemplateStoresNothing();
    void loadingATemplateShowsEveryFlag();
    void recognitionMarkFollowsTheDialog_data();
    void recognitionMarkFollowsTheDialog();
    void saveStoresTheDialogsValues();
    void testPrintIntoAPdf();
    void helpAndInformation();
};

void tst_CoverDialogs::initTestCase()
{
    // No printer of this machine: a test print must never reach paper.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
}

void tst_CoverDialogs::init()
{
    // An unexpected message is logged and answered with Ok instead of waiting for a click. Tests
    // that expect a message replace this handler.
    setMessageHandler([](const MessageRequest &r) {
        qWarning("unexpected message: %s", qPrintable(r.text));
        return MsgResult::Ok;
    });
}

void tst_CoverDialogs::cleanup()
{
    // The tests' handlers capture local variables by reference, so they must not stay installed
    // for the next test.
    setMessageHandler({});
    setDialogRunner({});
    setProcessStarter({});
}

void tst_CoverDialogs::counterText_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("text");
    QTest::newRow("none yet") << 0 << "Sie haben inzwischen 0 mal gedruckt";
    QTest::newRow("one, no singular") << 1 << "Sie haben inzwischen 1 mal gedruckt";
    QTest::newRow("twelve") << 12 << "Sie haben inzwischen 12 mal gedruckt";
}

void tst_CoverDialogs::counterText()
{
    QFETCH(int, counter);
    QFETCH(QString, text);
    QCOMPARE(printCounterText(counter), text);
}

void tst_CoverDialogs::linksWindowRules()
{
    User user;
    // Stored before the Window is built, because the list window gets its entries through the main
    // window.
    user.setString("URL0", "https://b.example/");
    user.setString("URL1", "/home/bilder");
    Window w;
    TForm2 form(w.main);
    QCOMPARE(form.ListBox->count(), 2);
    QVERIFY(!form.bNeu->isEnabled());
    QVERIFY(!form.bAendern->isEnabled());
    form.bNeu->click();   // nothing typed: nothing added
    QCOMPARE(form.ListBox->count(), 2);
    form.eUrl->setText("https://a.example/");
    QVERIFY(form.bNeu->isEnabled());
    form.bNeu->click();
    // The new entry takes its alphabetical place, not the end.
    QCOMPARE(form.ListBox->item(1)->text(), QString("https://a.example/"));
    QCOMPARE(form.ListBox->count(), 3);
    // A click copies an entry into the edit; changing keeps its place.
    form.ListBox->setCurrentRow(2);
    QVERIFY(form.bAendern->isEnabled());
    // Selecting a row from code does not emit itemClicked, so the signal is sent by hand.
    emit form.ListBox->itemClicked(form.ListBox->item(2));
    QCOMPARE(form.eUrl->text(), QString("https://b.example/"));
    form.eUrl->setText("https://0.example/");
    form.bAendern->click();
    QCOMPARE(form.ListBox->item(2)->text(), QString("https://0.example/"));
    form.ListBox->setCurrentRow(0);
    // Button3 removes the chosen entry and Button2 further down empties the whole list; both clear
    // the edit as well.
    form.Button3->click();
    QCOMPARE(form.ListBox->count(), 2);
    QCOMPARE(form.eUrl->text(), QString());
    form.eUrl->setText("x");
    form.Button2->click();
    QCOMPARE(form.ListBox->count(), 0);
    QCOMPARE(form.eUrl->text(), QString());
}

void tst_CoverDialogs::linksWindowStoresOnlyTheList()
{
    User user;
    // Values outside the list, which saving the links must leave as they are.
    user.set("2 Front", 1);
    user.set("Linker Rand Front", 44);
    user.setString("URL0", "b");
    user.setString("URL3", "after a gap");
    Window w;
    TForm2 form(w.main);
    form.eUrl->setText("a");
    form.bNeu->click();
    form.bSave->click();
    RegistryKey key(kCoverRegistryKey);
    QCOMPARE(key.readString("Url0").value, QString("a"));
    // The list ended at the gap: had URL3 been read, "after a gap" would sort between "a" and "b"
    // and stand here. It is neither taken into the list nor deleted.
    QCOMPARE(key.readString("Url1").value, QString("b"));
    QCOMPARE(key.readString("URL3").value, QString("after a gap"));
    QCOMPARE(key.readDword("2 Front").value, 1u);
    QCOMPARE(key.readDword("Linker Rand Front").value, 44u);
    // This margin was not in the store, so its appearance would mean that saving the links wrote
    // the other settings too.
    QVERIFY(!key.valueExists("Linker Rand Back"));
}

void tst_CoverDialogs::linksWindowOpensAndForgets()
{
    User user;
    user.setString("URL0", "https://etui.example/");
    const QByteArray before = user.bytes();
    QStringList opened;
    // Records the arguments and reports success, so no browser is started.
    setProcessStarter([&](const QString &, const QStringList &args) {
        opened << args;
        return true;
    });
    Window w;
    {
        TForm2 form(w.main);
        form.eUrl->setText("neu");
        form.bNeu->click();
        // Row 0 is the stored address, since "https" sorts before "neu".
        form.ListBox->setCurrentRow(0);
        emit form.ListBox->itemDoubleClicked(form.ListBox->item(0));
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
    QVERIFY(opened.join(' ').contains("https://etui.example/"));
    QCOMPARE(user.bytes(), before);
    {
        TForm2 form(w.main);
        form.eUrl->setText("neu");
        form.bNeu->click();
        // Button1 closes the window without storing, so the added entry must reach neither the
        // file nor the next window.
        form.Button1->click();
    }
    QCOMPARE(user.bytes(), before);
    // The model keeps the stored list, not the forgotten edits.
    TForm2 again(w.main);
    QCOMPARE(again.ListBox->count(), 1);
}

void tst_CoverDialogs::settingsOpenOnTheLayoutsPage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("page");
    // An empty name stores no flag, and front/back is the layout that remains. Pages 1 to 5 belong
    // to the layouts; page 6 holds the templates.
    QTest::newRow("front/back") << "" << 1;
    QTest::newRow("double page") << "Double" << 2;
    QTest::newRow("CD") << "CD" << 3;
    QTest::newRow("DVD") << "DVD" << 4;
    QTest::newRow("VHS") << "VHS" << 5;
}

void tst_CoverDialogs::settingsOpenOnTheLayoutsPage()
{
    QFETCH(QString, stored);
    QFETCH(int, page);
    User user;
    if (!stored.isEmpty())
        user.set(stored, 1);
    Window w;
    // The main window is not shown here, so its activation step is called by hand.
    w.main.FormActivate();
    TCDSetup dialog(w.main);
    dialog.show();
    QCOMPARE(dialog.PageControl1->currentIndex(), page);
    QVERIFY(dialog.bTestdruck->isEnabled());
    dialog.reject();
}

void tst_CoverDialogs::previewFollowsTheMargins()
{
    User user;
    Window w;
    TCDSetup dialog(w.main);
    dialog.show();
    const double s = w.main.scale();
    dialog.spLeft->setValue(31);
    dialog.spTop->setValue(-3);
    const auto px = [s](int design) { return int(std::floor(design * s)); };
    // A margin moves the label by half its value, cut toward zero, then scaled and rounded down.
    // 31 gives 15 and -3 gives -1, not -2; at a scale of 1.25 these would become 18 and -2 pixels.
    QCOMPARE(dialog.imFront->pos(), QPoint(px(15), px(-1)));
    dialog.spCDLeft2->setValue(100);
    QCOMPARE(dialog.imCD2->x(), px(50));
    // The second front moves the back's label by its own pair.
    dialog.spLeft2front->setValue(80);
    dialog.cbSecFront->setChecked(true);
    QCOMPARE(dialog.imBack->x(), px(40));
    QVERIFY(dialog.spLeft2front->isVisibleTo(&dialog) && !dialog.spLeft2->isVisibleTo(&dialog));
    // The tick reaches the main window's layout state at once, without saving.
    QVERIFY(w.main.layoutState().cbSecFront.checked);
    QVERIFY(!dialog.cbKnickTrennVR->isEnabled());
    dialog.reject();
}

void tst_CoverDialogs::testPrintOnlyOnLayoutPages()
{
    User user;
    Window w;
    int dialogs = 0;
    // Counts the dialogs and rejects each, so no test print goes ahead.
    setDialogRunner([&](QDialog &) { return ++dialogs, int(QDialog::Rejected); });
    TCDSetup dialog(w.main);
    dialog.show();
    dialog.PageControl1->setCurrentIndex(6);
    QVERIFY(!dialog.bTestdruck->isEnabled());
    // click() on a disabled button emits nothing, so the count stays 0.
    dialog.bTestdruck->click();
    QCOMPARE(dialogs, 0);
    dialog.PageControl1->setCurrentIndex(3);
    QVERIFY(dialog.bTestdruck->isEnabled());
    dialog.bTestdruck->click();   // the print dialog comes first (select-printer is on)
    QCOMPARE(dialogs, 1);
    dialog.reject();
}

void tst_CoverDialogs::cancelAfterLoadingATemplateStoresNothing()
{
    User user;
    QTemporaryDir labels;
    user.setString("Vorlagen", labels.path());
    {
        QFile f(labels.filePath("Bogen.lab"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three sections feed three places: LRandD the left margin box, cbCD the main window's
        // layout, and CD under Masse the size box.
        f.write("[Settings]\r\nLRandD=45\r\n[CB]\r\ncbCD=1\r\n[Masse]\r\nCD=100\r\n");
    }
    const QByteArray before = user.bytes();
    Window w;
    TCDSetup dialog(w.main);
    dialog.show();
    dialog.PageControl1->setCurrentIndex(6);
    QCOMPARE(dialog.lvVorlagen->count(), 1);
    QVERIFY(!dialog.bLaden->isEnabled());
    dialog.lvVorlagen->setCurrentRow(0);
    QVERIFY(dialog.bLaden->isEnabled());
    dialog.bLaden->click();
    QCOMPARE(dialog.spDleft->value(), 45);
    QCOMPARE(dialog.spMCD->value(), 100);
    QVERIFY(w.main.layoutState().cbCD.checked);   // the template switches the window's layout
    dialog.bAbbruch->click();
    // Loading changed the dialog and the window, but the store must be byte for byte what it was
    // before.
    QCOMPARE(user.bytes(), before);

    // Deleting asks first; No keeps the file.
    TCDSetup again(w.main);
    again.show();
    again.PageControl1->setCurrentIndex(6);
    again.lvVorlagen->setCurrentRow(0);
    QString asked;
    // Keeps the question's text and answers No; the handler set further down answers Yes to the
    // same question.
    setMessageHandler([&](const MessageRequest &r) {
        asked = r.text;
        return MsgResult::No;
    });
    again.bEntfernen->click();
    QCOMPARE(asked, QString("Möchten Sie die Vorlage : Bogen.lab wirklich löschen?"));
    QVERIFY(QFile::exists(labels.filePath("Bogen.lab")));
    setMessageHandler([](const MessageRequest &) { return MsgResult::Yes; });
    again.bEntfernen->click();
    QVERIFY(!QFile::exists(labels.filePath("Bogen.lab")));
    QCOMPARE(again.lvVorlagen->count(), 0);
    again.reject();
}

void tst_CoverDialogs::loadingATemplateShowsEveryFlag()
{
    // The dialog shows the opposite of every flag first, so that each box changes on loading
    // (a box's handler must not put the other boxes' old states back into the values).
    User user;
    QTemporaryDir labels;
    user.setString("Vorlagen", labels.path());
    QVERIFY(test::writeFile(labels.filePath("Aus.lab"),
                            test::crlf("[CB]\ncbUFront=0\ncbUBack=0\ncbUDouble=0\ncbSecFront=1\ncbSecImg=1\n"
                                       "cbKnickTrennVR=0\ncbKnickTrennD=0\ncbDouble=1\ncbAutoFormat=0\n"
                                       "[Settings]\ncbDVD=0\ncbVHS=0\n")));
    Window w;
    // Leaving the DVD layout turns recognition on; the template's "off" comes after it.
    w.main.SetSwitch(w.main.layoutState().cbDVD, true);
    TCDSetup dialog(w.main);
    dialog.show();
    dialog.PageControl1->setCurrentIndex(6);
    dialog.lvVorlagen->setCurrentRow(0);
    dialog.bLaden->click();
    for (QCheckBox *box : {dialog.cbUFront, dialog.cbUBack, dialog.cbUDouble, dialog.cbKnickTrennVR,
                           dialog.cbKnickTrennD, dialog.cbUDVD, dialog.cbUVHS})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(dialog.cbSecFront->isChecked());
    QVERIFY(dialog.cbSecImg->isChecked());
    // The boxes alone prove too little: the settings behind them, the main window's layout and its
    // menu mark must agree with the template too.
    const CoverSettings &s = dialog.settings();
    QVERIFY(!s.cbUFront && !s.cbUBack && !s.cbUDouble && !s.cbKnickTrennVR && !s.cbKnickTrennD);
    QVERIFY(s.cbSecFront && s.cbSecImg);
    QVERIFY(w.main.layoutState().cbSecFront.checked);
    QCOMPARE(w.main.layoutState().layout(), CoverLayout::Double);
    QVERIFY(!dialog.cbAutoFormat->isChecked());
    QVERIFY(!w.session.autoFormat);
    QVERIFY(!w.main.pmFrontItems[10]->isChecked());
    QVERIFY(!dialog.cbKnickTrennD->isEnabled());
    dialog.reject();
}

void tst_CoverDialogs::recognitionMarkFollowsTheDialog_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void tst_CoverDialogs::recognitionMarkFollowsTheDialog()
{
    // Recognition switched off from the menu, then on again in the dialog: after the dialog
    // the menu's mark says what recognition does.
    QFETCH(bool, save);
    User user;
    // SettingsCommand() below reaches the settings dialog through these hooks.
    installCoverHooks();
    Window w;
    w.main.FormActivate();
    w.main.pmFrontItems[10]->trigger();
    QVERIFY(!w.session.autoFormat);
    // Takes the place of the modal loop: it shows the dialog, clicks the box and one closing
    // button, and returns the result that button set. A dialog of another type is simply rejected.
    setDialogRunner([&](QDialog &d) {
        auto *setup = qobject_cast<TCDSetup *>(&d);
        if (!setup)
            return int(QDialog::Rejected);
        setup->show();
        setup->PageControl1->setCurrentIndex(0);
        setup->cbAutoFormat->click();
        (save ? setup->bSave : setup->bAbbruch)->click();
        return setup->result();
    });
    w.main.SettingsCommand();
    // Both rows expect recognition to be on: cancelling the dialog does not take this switch back.
    QVERIFY(w.session.autoFormat);
    QVERIFY(w.main.pmFrontItems[10]->isChecked());
    QVERIFY(w.main.pmBackItems[10]->isChecked());
    // The hooks are global and cleanup() does not reset them.
    coverHooks() = {};
}

void tst_CoverDialogs::saveStoresTheDialogsValues()
{
    User user;
    Window w;
    TCDSetup dialog(w.main);
    dialog.show();
    dialog.spDVDLeft->setValue(12);
    dialog.spMV->setValue(200);   // clamps to 130
    dialog.bStandard->click();    // sizes only
    // bStandard puts the size from the clamped 130 to 120, while the margin of 12 stays because it
    // is not a size.
    QCOMPARE(dialog.spMV->value(), 120);
    QCOMPARE(dialog.spDVDLeft->value(), 12);
    dialog.cbSecImg->setChecked(true);
    dialog.bSave->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    RegistryKey key(kCoverRegistryKey);
    QCOMPARE(key.readDword("DVD links").value, 12u);
    QCOMPARE(key.readDword("MVorderseite").value, 120u);
    QCOMPARE(key.readDword("2 Picture").value, 1u);

    // Saving over a store with unreadable lines keeps the old file and says where.
    QFile store(user.store);
    QVERIFY(store.open(QIODevice::Append));
    // A line that is no valid entry makes the store count as damaged on the next save.
    store.write("kaputt\r\n");
    store.close();
    QStringList messages;
    setMessageHandler([&](const MessageRequest &r) {
        messages << r.text;
        return MsgResult::Ok;
    });
    TCDSetup again(w.main);
    again.show();
    again.bSave->click();
    QCOMPARE(again.result(), int(QDialog::Accepted));
    // One message only, and the dialog is still accepted: the save goes through, with the old file
    // kept under the name ending in ".damaged".
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(user.store + ".damaged"));
}

void tst_CoverDialogs::testPrintIntoAPdf()
{
    User user;
    QTemporaryDir out;
    Window w;
    // The print dialog confirmed with "In PDF-Datei drucken".
    QPrinter &printer = w.printers.printer();
    setDialogRunner([&](QDialog &) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath("test.pdf"));
        return int(QDialog::Accepted);
    });
    TCDSetup dialog(w.main);
    dialog.show();
    dialog.PageControl1->setCurrentIndex(3);
    dialog.bTestdruck->click();
    QFile pdf(out.filePath("test.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // The job title is the document's title.
    const QString title = QStringLiteral("Testausdruck CD Labels von Etuidruck");
    // PDF stores such text as UTF-16 with the high byte first, after the mark FE FF; the "T"
    // becomes 00 54. The title has no brackets or backslashes, which would need escaping in the
    // file.
    QByteArray utf16("\xfe\xff", 2);
    for (QChar c : title)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
    QVERIFY(bytes.contains("/Title (" + utf16 + ")"));
    pdf.close();

    // Without the print dialog the next job does not go into that file again: with no
    // printer on the system it is refused with a message.
    QVERIFY(QFile::remove(out.filePath("test.pdf")));
    // The box was on, so this click turns it off and the runner that sets the PDF output is not
    // called again.
    dialog.cbSelPrinter->click();
    QStringList messages;
    setMessageHandler([&](const MessageRequest &r) {
        messages << r.text;
        return MsgResult::Ok;
    });
    dialog.bTestdruck->click();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith("Es ist kein Drucker eingerichtet."));
    QVERIFY(!QFile::exists(out.filePath("test.pdf")));
    dialog.reject();
}

void tst_CoverDialogs::helpAndInformation()
{
    User user;
    installCoverHooks();
    Window w;
    QCOMPARE(helpFile(), QCoreApplication::applicationDirPath() + "/Help/Help.htm");

    // The counter window shows the stored count, else the one in memory.
    int shown = 0;
    QString text;
    // Counts every dialog but reads the text only from the counter window, so the information
    // window raises the count and leaves the text alone.
    setDialogRunner([&](QDialog &d) {
        ++shown;
        if (auto *f = qobject_cast<TForm3 *>(&d))
            text = f->Panel1->text();
        return int(QDialog::Accepted);
    });
    coverHooks().printCounterWindow(w.main);
    QCOMPARE(text, QString("Sie haben inzwischen 0 mal gedruckt"));
    // Stored after the Window was built, so showing 12 proves that the count is read from the
    // store when the window opens.
    user.set("AnzPrint", 12);
    coverHooks().printCounterWindow(w.main);
    QCOMPARE(text, QString("Sie haben inzwischen 12 mal gedruckt"));
    coverHooks().informationWindow(w.main);
    // Two counter windows and one information window.
    QCOMPARE(shown, 3);
}

QTEST_MAIN(tst_CoverDialogs)
#include "tst_coverdialogs.moc"
