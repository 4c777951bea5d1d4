/*
 * Runs the creator's copy, folder and delete helpers, its startup check and its folder browser
 * against real temporary directories. Message boxes and dialogs are diverted to lambdas that
 * record what was requested and answer in code, so nothing waits for a user. QtTest calls init()
 * before and cleanup() after each test function and each data row, which gives every run an empty
 * record and an empty answer queue. A slot ending in _data supplies the rows for the slot it is
 * named after, which fetches the columns by name.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "creator/folderbrowser.h"
#include "creator/lmcGlobal.h"
#include "platform/dialogrunner.h"
#include "platform/messagebox.h"
#include "tests/support/testfiles.h"

using namespace lum;

class tst_LmcGlobal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyFileReplaceQuestion_data();
    void copyFileReplaceQuestion();
    void copyFileKeepsPermissionsAndReportsFailure();
    void folders();
    void deleteFileReports();
    void startupFailures_data();
    void startupFailures();
    void startupSucceeds();
    void browseRootedAtFolder();
    void browseWithoutRoot();

private:
    // Requests in the order they arrived since init(). Its size shows whether a call stayed
    // silent, and it must be checked before an element is read.
    QList<MessageRequest> m_boxes;
    // Queue of answers, used from the front. An answer that no box asks for stays here until the
    // next init() clears it.
    QList<MsgResult> m_answers;
};

void tst_LmcGlobal::init()
{
    m_boxes.clear();
    m_answers.clear();
    // The handler stays installed after init() returns and writes to the members through this, so
    // cleanup() has to take it out again.
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        // With no answer queued a box gets its own default button, so a test that expects no box,
        // or just an error box, need not queue anything.
        return m_answers.isEmpty() ? r.defaultButton : m_answers.takeFirst();
    });
}

void tst_LmcGlobal::cleanup()
{
    setMessageHandler({});
    // The runners installed below capture locals of their test function by reference. Those are
    // gone by now, so the runner must not stay behind. QtTest also gets here when a failed check
    // left the test early.
    setDialogRunner({});
}

void tst_LmcGlobal::copyFileReplaceQuestion_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("answer");  // MsgResult, when asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("copied");
    // No is queued even though no question is expected. An unwanted question would then be
    // answered No and show up in the result as well as in the box count.
    QTest::newRow("new target, no question") << false << true << int(MsgResult::No) << false << true;
    QTest::newRow("existing target, No keeps it") << true << true << int(MsgResult::No) << true << false;
    QTest::newRow("existing target, Yes replaces it") << true << true << int(MsgResult::Yes) << true << true;
    QTest::newRow("replacing without asking") << true << false << int(MsgResult::No) << false << true;
}

void tst_LmcGlobal::copyFileReplaceQuestion()
{
    QFETCH(bool, targetExists);
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, copied);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Logo.jpg"));
    const QString target = dir.filePath(QStringLiteral("Info Logo.jpg"));
    QVERIFY(test::writeFile(source, "neu"));
    // The old content is longer than "neu", so writing over it without truncating would leave a
    // tail that the content comparison catches.
    if (targetExists)
        QVERIFY(test::writeFile(target, "alt und länger"));
    m_answers << MsgResult(answer);

    // False covers a declined replacement too, not just an error. In the No row the single box is
    // the question itself and no error box follows.
    QCOMPARE(copyFile(source, target, ask), copied);
    QCOMPARE(test::readFile(target), copied ? QByteArray("neu") : QByteArray("alt und länger"));
    QCOMPARE(m_boxes.size(), asked ? 1 : 0);
    // The size check above leaves the function on a mismatch, so index 0 exists here.
    if (asked) {
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Abfrage"));
        QCOMPARE(m_boxes[0].text, QStringLiteral(R"(Die Datei "%1" ist bereits vorhanden! Soll die Datei jetzt ersetzt werden?)").arg(target));
        QCOMPARE(m_boxes[0].buttons, MsgButtons::YesNo);
        QCOMPARE(m_boxes[0].defaultButton, MsgResult::No);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary left behind
}

void tst_LmcGlobal::copyFileKeepsPermissionsAndReportsFailure()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Lumerando"));
    // 3 << 20 is 3 * 1048576 = 3145728 bytes.
    QVERIFY(test::writeFile(program, QByteArray(3 << 20, 'v')));  // more than one read
    // The execute bit is set by hand so that the check on the copy proves it was carried over
    // along with the content.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Projekt")));
    const QString copy = dir.filePath(QStringLiteral("Projekt/Lumerando"));
    QVERIFY(copyFile(program, copy, false));
    QCOMPARE(test::readFile(copy), test::readFile(program));
    QVERIFY(QFileInfo(copy).isExecutable());
    QVERIFY(m_boxes.isEmpty());

    const QString missing = dir.filePath(QStringLiteral("fehlt.jpg"));
    // The target has content beforehand, to show that a copy failing at its source neither empties
    // nor removes it.
    QVERIFY(test::writeFile(dir.filePath(QStringLiteral("Ziel.jpg")), "bleibt"));
    QVERIFY(!copyFile(missing, dir.filePath(QStringLiteral("Ziel.jpg")), false));
    QCOMPARE(test::readFile(dir.filePath(QStringLiteral("Ziel.jpg"))), QByteArray("bleibt"));
    // Here the source is fine but the target's folder does not exist. The copy is expected to fail
    // rather than create that folder.
    QVERIFY(!copyFile(program, dir.filePath(QStringLiteral("kein Ordner/Lumerando")), false));
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Fehler"));
    QCOMPARE(m_boxes[0].icon, MsgIcon::Error);
    QCOMPARE(m_boxes[0].text, QStringLiteral(R"(Beim Kopieren der Datei "%1" ist ein Fehler aufgetreten!)").arg(missing));
    // The message names the source even though the target caused this failure.
    QCOMPARE(m_boxes[1].text, QStringLiteral(R"(Beim Kopieren der Datei "%1" ist ein Fehler aufgetreten!)").arg(program));
}

void tst_LmcGlobal::folders()
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("Bilder/Sommer/2024"));
    // The first argument is the name shown to the user, the second the path used on disk. Three
    // levels, Bilder, Sommer and 2024, are missing here and one call has to make them all.
    QVERIFY(createFolder(QStringLiteral("[Projekt]\\Bilder\\Sommer\\2024"), deep));
    QVERIFY(QFileInfo(deep).isDir());
    // A folder that already exists counts as success and brings no message.
    QVERIFY(createFolder(QStringLiteral("schon da"), deep));
    QVERIFY(m_boxes.isEmpty());

    // A plain file in the place of a parent folder blocks creation whatever rights the test runs
    // with, which read-only permissions would not guarantee.
    QVERIFY(test::writeFile(dir.filePath(QStringLiteral("Datei")), "x"));
    QVERIFY(!createFolder(QStringLiteral("[Projekt]\\Datei\\Neu"), dir.filePath(QStringLiteral("Datei/Neu"))));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Fehler"));
    QCOMPARE(m_boxes[0].text, QStringLiteral(R"(Der Ordner "[Projekt]\Datei\Neu" konnte nicht erstellt werden!)"));

    QVERIFY(test::writeFile(deep + QStringLiteral("/Bild.jpg"), "x"));
    // A folder that still holds something must be refused with its content intact, so removal may
    // not be recursive.
    QVERIFY(!removeFolder(QStringLiteral("[Projekt]\\Bilder\\Sommer\\2024"), deep));
    QVERIFY(QFileInfo(deep + QStringLiteral("/Bild.jpg")).isFile());
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[1].text, QStringLiteral(R"(Der Ordner "[Projekt]\Bilder\Sommer\2024" konnte nicht gelöscht werden! Bitte überprüfen Sie, ob der Ordner eventuell noch Objekte enthält.)"));
    QVERIFY(QFile::remove(deep + QStringLiteral("/Bild.jpg")));
    QVERIFY(removeFolder(QStringLiteral("2024"), deep));
    QVERIFY(!QFileInfo::exists(deep));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Bilder/Sommer"))).isDir());  // only the folder asked for
    QCOMPARE(m_boxes.size(), 2);
}

void tst_LmcGlobal::deleteFileReports()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Autorun.inf"));
    QVERIFY(test::writeFile(file, "x"));
    QVERIFY(deleteFile(QStringLiteral("Autorun.inf"), file));
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(m_boxes.isEmpty());
    // Deleting a file that is already gone is a reported failure, not a silent success.
    QVERIFY(!deleteFile(QStringLiteral("Autorun.inf"), file));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral(R"(Die Datei "Autorun.inf" konnte nicht gelöscht werden!)"));
}

void tst_LmcGlobal::startupFailures_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("withViewer");
    QTest::addColumn<bool>("storeBlocked");
    QTest::addColumn<QString>("message");  // $A stands for the program folder, $D for the documents
    const QString screenText = QStringLiteral("Es wird eine minimale Bildschirmauflösung von 800 x 600 Pixel vorausgesetzt!");
    // This row and the next miss the limit by one pixel in one direction each; exactly 800 x 600
    // gets past the check in the viewer row.
    QTest::newRow("screen too narrow") << QSize(799, 600) << true << false << screenText;
    QTest::newRow("screen too low") << QSize(800, 599) << true << false << screenText;
    // Both the screen and the viewer are wrong here. As a single box about the screen is expected,
    // the row fixes the order of the two checks.
    QTest::newRow("screen checked before the viewer") << QSize(640, 480) << false << false << screenText;
    // $A is replaced by a path that ends in a slash, so the file name follows it directly. $D has
    // no slash at its end, and the text below supplies one.
    QTest::newRow("no viewer beside the creator") << QSize(800, 600) << false << false
        << QStringLiteral(R"(Die Systemdatei "$ALumerando" ist nicht vorhanden! Installieren Sie Lumerando neu, um das Problem zu beheben.)");
    QTest::newRow("store cannot be made") << QSize(1920, 1080) << true << true
        << QStringLiteral(R"(Der Ordner "$D/Lumerando Projects" konnte nicht erstellt werden!)");
}

void tst_LmcGlobal::startupFailures()
{
    QFETCH(QSize, screen);
    QFETCH(bool, withViewer);
    QFETCH(bool, storeBlocked);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(app));
    if (withViewer)
        QVERIFY(test::writeFile(app + QStringLiteral("/Lumerando"), "viewer"));
    // A file where the store would go beside the program, and one where the documents
    // folder would have to be.
    const QString docs = dir.filePath(QStringLiteral("blocked/Dokumente"));
    // With both places blocked, the message expected is the one about the documents folder, not
    // the one beside the program.
    if (storeBlocked) {
        QVERIFY(test::writeFile(app + QStringLiteral("/Projects"), "x"));
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("blocked")), "x"));
    }

    QVERIFY(!StartupCheck(screen, app, docs));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Fehler"));
    QCOMPARE(m_boxes[0].icon, MsgIcon::Error);
    // replace() changes the string it is called on, so it works on a copy of the fetched message.
    QCOMPARE(m_boxes[0].text, QString(message).replace(QStringLiteral("$A"), app + QLatin1Char('/')).replace(QStringLiteral("$D"), docs));
    // Tests for a folder rather than for existence, because in the blocked row a plain file of
    // that name is still there.
    QVERIFY(!QFileInfo(app + QStringLiteral("/Projects")).isDir());
}

void tst_LmcGlobal::startupSucceeds()
{
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(app));
    QVERIFY(test::writeFile(app + QStringLiteral("/Lumerando"), "viewer"));
    // Globals outlives the single test and init() does not reset it. Old values are planted so
    // that the checks below prove a reset and do not pass on fields that were empty anyway.
    Globals.ProjectName = QStringLiteral("alt");
    Globals.ProjectFolder = QStringLiteral("/alt/");
    Globals.FileManagerViewStyle = 1;
    Globals.FileManagerLastFolder = QStringLiteral("/alt");

    QVERIFY(StartupCheck(QSize(800, 600), app, dir.filePath(QStringLiteral("docs"))));
    QVERIFY(m_boxes.isEmpty());
    // Both folders are kept with a trailing slash, which lets callers append a name directly, as
    // the marker file below does.
    QCOMPARE(Globals.AppFolder, app + QLatin1Char('/'));
    QCOMPARE(Globals.ProjectsFolder, app + QStringLiteral("/Projects/"));
    QVERIFY(QFileInfo(Globals.ProjectsFolder).isDir());
    QVERIFY(Globals.ProjectName.isEmpty());
    QVERIFY(Globals.ProjectFolder.isEmpty());
    QCOMPARE(Globals.FileManagerViewStyle, 4);
    QVERIFY(Globals.FileManagerLastFolder.isEmpty());
    // An existing store is used as it is.
    QVERIFY(test::writeFile(Globals.ProjectsFolder + QStringLiteral("marker"), "x"));
    // A second start must succeed over the existing store and leave the marker in it.
    QVERIFY(StartupCheck(QSize(800, 600), app, dir.filePath(QStringLiteral("docs"))));
    QVERIFY(QFileInfo::exists(Globals.ProjectsFolder + QStringLiteral("marker")));
}

void tst_LmcGlobal::browseRootedAtFolder()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Urlaub"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Info/Logos")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Bilder")));
    // The hidden folder and the text file below are decoys: neither may appear in the tree, as the
    // expected children are just Bilder and Info.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/.versteckt")));
    QVERIFY(test::writeFile(root + QStringLiteral("/Info/Text.txt"), "x"));

    QStringList topLevel, children, preselected;
    QString instruction;
    // Takes the place of the dialog's event loop: it reads the tree, clicks a button and returns
    // the result code. The locals captured by reference are alive because browseForFolder() is
    // called from this same function.
    setDialogRunner([&](QDialog &dialog) {
        auto *browser = qobject_cast<FolderBrowser *>(&dialog);
        // An unexpected dialog is rejected, so the test fails on the return value instead of using
        // a null pointer. The int cast gives both returns the one type that a lambda needs.
        if (!browser)
            return int(QDialog::Rejected);
        instruction = browser->lblAnweisung->text();
        for (int i = 0; i < browser->tvOrdner->topLevelItemCount(); ++i)
            topLevel << FolderBrowser::folderOf(browser->tvOrdner->topLevelItem(i));
        QTreeWidgetItem *top = browser->tvOrdner->topLevelItem(0);
        for (int i = 0; i < top->childCount(); ++i)
            children << top->child(i)->text(0);
        // Has to be read before the next line moves the selection.
        preselected << FolderBrowser::folderOf(browser->tvOrdner->currentItem());
        browser->tvOrdner->setCurrentItem(top->child(0));  // Bilder
        browser->btnOK->click();
        return browser->result();
    });
    // Goes in as the folder to preselect and comes out as the folder chosen. The trailing slash
    // given here is absent from the preselected path checked below.
    QString start = root + QStringLiteral("/Info/Logos/");
    QVERIFY(browseForFolder(QStringLiteral("Wählen Sie einen Ordner:"), root, start));
    QCOMPARE(instruction, QStringLiteral("Wählen Sie einen Ordner:"));
    QCOMPARE(topLevel, QStringList{root});
    QCOMPARE(children, (QStringList{"Bilder", "Info"}));
    QCOMPARE(preselected, QStringList{root + QStringLiteral("/Info/Logos")});
    QCOMPARE(start, root + QStringLiteral("/Bilder"));
}

void tst_LmcGlobal::browseWithoutRoot()
{
    QTemporaryDir dir;
    QStringList topLevel;
    // A marker that no folder can match: the test expects an empty string at the end, which an
    // untouched empty variable would satisfy even if the runner never ran.
    QString preselected = QStringLiteral("<none>");
    setDialogRunner([&](QDialog &dialog) {
        auto *browser = qobject_cast<FolderBrowser *>(&dialog);
        if (!browser)
            return int(QDialog::Rejected);
        for (int i = 0; i < browser->tvOrdner->topLevelItemCount(); ++i)
            topLevel << FolderBrowser::folderOf(browser->tvOrdner->topLevelItem(i));
        preselected = FolderBrowser::folderOf(browser->tvOrdner->currentItem());
        browser->btnAbbrechen->click();
        return browser->result();
    });
    QString start = dir.filePath(QStringLiteral("gibt es nicht"));
    // With an empty root the tree is expected to offer the home folder and "/" as its two top
    // entries. The dialog is cancelled, yet start is still changed.
    QVERIFY(!browseForFolder(QStringLiteral("Ordner"), QString(), start));
    QVERIFY(start.isEmpty());  // a start folder that does not exist is cleared
    QCOMPARE(topLevel, (QStringList{QDir::cleanPath(QDir::homePath()), "/"}));
    QCOMPARE(preselected, QString());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_LmcGlobal)
#include "tst_lmcglobal.moc"
