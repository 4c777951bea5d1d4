/*
 * Drives the wizard window through its series, presentation and internet pages and checks tables,
 * focus, messages, collected settings and the files on disk. Before each test row a fresh
 * temporary folder is made, and message boxes and dialogs are routed into recorders;
 * startProject() then opens a project and leaves the wizard on the image series page. Tests queue
 * their answers and dialog handlers before the click that needs them, because both queues are used
 * up in call order while that click is still running. Files that a row should count from the start
 * must exist before startProject().
 */
#include <QtTest>

#include <QClipboard>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "creator/folderbrowser.h"
#include "creator/lmcDateien.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/lmcSerie.h"
#include "creator/updown.h"
#include "platform/dialogrunner.h"
#include "platform/messagebox.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// These texts are compared whole, so a word changed in the wizard's message has to be changed here
// too. %1 takes the folder in its stored form, for example [Projekt]\Urlaub.
const QString kNoFilesYet = QStringLiteral(R"(Der Ordner "%1" enthält noch keine Dateien. Wollen Sie dem Ordner jetzt Dateien hinzufügen?)");
const QString kDragHint = QStringLiteral("Bitte beachten Sie, dass Dateien mit Drag&Drop direkt verschoben werden, sobald der Quell- und Zieldatenträger identisch sind. Um die Dateien zu kopieren, halten Sie bitte während des gesamten Drag&Drop-Vorgangs die Strg-Taste gedrückt, so dass am Mauszeiger ein Plussymbol zu sehen ist.");
const QString kDeleteQuestion = QStringLiteral(R"(Die Serie, die gelöscht werden soll, bezieht sich auf den Ordner "%1". Soll der Ordner jetzt auch gelöscht werden?)");
const QString kEmpty = QStringLiteral("Das Eingabefeld muss einen Wert enthalten!");

// Texts of column c from top to bottom, so that one comparison covers the content, the number and
// the order of the rows.
QStringList column(const QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// Goes by the selection and not by the current item, because clearSelection() leaves the current
// item in place. Without a selection the result is -1.
int selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> s = list->selectedItems();
    return s.isEmpty() ? -1 : list->indexOfTopLevelItem(s.first());
}

// The folder browser's entry of folder, opening the entries above it on the way.
QTreeWidgetItem *browserItem(FolderBrowser &b, const QString &folder)
{
    // Entries still to be looked at. Taking from the front and appending children at the back
    // searches the tree level by level.
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < b.tvOrdner->topLevelItemCount(); ++i)
        items << b.tvOrdner->topLevelItem(i);
    while (!items.isEmpty()) {
        QTreeWidgetItem *item = items.takeFirst();
        const QString path = FolderBrowser::folderOf(item);
        // Both sides are cleaned, so a trailing slash on one of them does not prevent the match.
        if (QDir::cleanPath(path) == QDir::cleanPath(folder))
            return item;
        // A plain text prefix is enough to choose the branches to open. For the folder /p/Info an
        // entry /p/In would be opened as well, which costs an extra look but cannot give a wrong
        // result, because the match above compares whole paths.
        if (folder.startsWith(path)) {
            // Expanding comes before the children are counted, so that children filled in on
            // expansion are found too.
            item->setExpanded(true);
            for (int i = 0; i < item->childCount(); ++i)
                items << item->child(i);
        }
    }
    return nullptr;
}

} // namespace

// The private slots are the tests. A slot ending in _data supplies the rows for the test of the
// same name, and init() and cleanup() run around each row, so nothing in the members carries over
// from one row to the next.
class tst_CreatorPages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newSeries();
    void editSeries();
    void deleteSeries_data();
    void deleteSeries();
    void selectionAfterDelete();
    void movesKeysAndMenu();
    void countsFollowTheDisk();
    void filesCommand();
    void unusableFolders_data();
    void unusableFolders();
    void imageSeriesRequired();
    void startLogoEnabling();
    void secondsCheck_data();
    void secondsCheck();
    void fileChoice_data();
    void fileChoice();
    void internetPage();
    void pastedLineBreaks();

private:
    // A new project "Projekt" chosen on the first page; the wizard shows the image series.
    TfrmMain &startProject(const ProjectSettings &settings = {});
    // The next dialog run gets handled by this (in order of the calls).
    void onDialog(std::function<int(QDialog &)> handler) { m_dialogs << std::move(handler); }
    QStringList texts() const;

    // Holds the app and projects folders of the current row. Its destructor removes the folder
    // with its content.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_wizard;
    // Ends with a slash, so the tests append relative names directly. The last part has to match
    // the name that startProject() types for a new project.
    QString m_project;
    // Requests in the order they appeared. startProject() empties the list, and tests clear it
    // again before a step whose boxes they want to see alone.
    QList<MessageRequest> m_boxes;
    // Answers for the coming boxes, used from the front. A box that finds the list empty gets its
    // own default button.
    QList<MsgResult> m_answers;
    // Handlers for the coming dialogs, used from the front. Each gets the dialog, plays the user
    // and returns the result code that the wizard will see.
    QList<std::function<int(QDialog &)>> m_dialogs;
    QStringList m_ran;  // class names of the dialogs run
};

void tst_CreatorPages::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The globals are shared by the whole process, so without this reset a test would start with
    // what the one before it left behind.
    Globals = CreatorGlobals();
    // The folders end with a slash because paths are built from them by joining strings.
    Globals.AppFolder = m_dir->filePath(QStringLiteral("app/"));
    Globals.ProjectsFolder = m_dir->filePath(QStringLiteral("Projects/"));
    m_project = Globals.ProjectsFolder + QStringLiteral("Projekt/");
    QVERIFY(QDir().mkpath(Globals.ProjectsFolder));
    m_boxes.clear();
    m_answers.clear();
    m_dialogs.clear();
    m_ran.clear();
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        // An answer the test did not queue never blocks the run, and the box is already recorded,
        // so it still shows up in the comparison of texts.
        return m_answers.isEmpty() ? r.defaultButton : m_answers.takeFirst();
    });
    setDialogRunner([this](QDialog &d) {
        // The class name comes with its namespace. Without the prefix the tests can compare short
        // names such as TfrmSerie.
        m_ran << QString::fromLatin1(d.metaObject()->className()).remove(QStringLiteral("lum::"));
        // A dialog without a handler counts as cancelled. Its name has been noted before this, so
        // an unexpected dialog can be seen in m_ran.
        if (m_dialogs.isEmpty())
            return int(QDialog::Rejected);
        // The handler leaves the queue before it runs, so a dialog opened from within it would get
        // the next handler and not the same one again.
        return m_dialogs.takeFirst()(d);
    });
}

void tst_CreatorPages::cleanup()
{
    // The wizard goes first, while the recorders and the folder still exist, so whatever its
    // destruction triggers cannot reach a real dialog or a removed folder.
    m_wizard.reset();
    setMessageHandler({});
    setDialogRunner({});
    m_dir.reset();
}

TfrmMain &tst_CreatorPages::startProject(const ProjectSettings &settings)
{
    // Default settings mean a new project whose name is typed in. Other settings are first written
    // to Lumerando.dat, and the project is then opened as an existing one.
    if (settings != ProjectSettings()) {
        // QVERIFY leaves its function with a plain return, which does not fit a function that
        // returns a reference. The lambda gives it a void function to leave; a failure is
        // recorded, but the code after the lambda goes on. The dialog handlers below wrap their
        // checks for the same reason, as they return int.
        [&] {
            QVERIFY(QDir().mkpath(m_project));
            QVERIFY(saveProjectSettings(m_project + QStringLiteral("Lumerando.dat"), settings));
        }();
    }
    m_wizard = std::make_unique<TfrmMain>(nullptr, 1.0);
    m_wizard->show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get())); }();
    if (settings != ProjectSettings()) {
        m_wizard->rbProjektProjektOeffnen->click();
    } else {
        m_wizard->edtProjektProjektName->setText(QStringLiteral("Projekt"));
    }
    m_wizard->btnWeiter->click();
    // Boxes shown on the way here do not count for the test. Answers and dialog handlers are not
    // cleared, so tests queue them after this call, where the start cannot use them up.
    m_boxes.clear();
    return *m_wizard;
}

// Comparing the complete list also shows that no further box appeared and that the order was
// right.
QStringList tst_CreatorPages::texts() const
{
    QStringList out;
    for (const MessageRequest &r : m_boxes)
        out << r.text;
    return out;
}

void tst_CreatorPages::newSeries()
{
    TfrmMain &w = startProject();
    QCOMPARE(w.currentPage(), int(PageBildserien));
    QCOMPARE(w.lvBildserienBildserien->columnCount(), 4);
    QCOMPARE(w.lvBildserienBildserien->headerItem()->text(2), QStringLiteral("Anzahl Dateien"));
    QCOMPARE(w.lvBildserienBildserien->columnWidth(0), 165);
    QVERIFY(w.btnBildserienNeu->isEnabled());
    QVERIFY(!w.btnBildserienBearbeiten->isEnabled() && !w.btnBildserienDateien->isEnabled());

    // The editor comes prepared for a new series; the user names it, the folder follows.
    onDialog([this](QDialog &d) {
        // The cast is unchecked; the class names compared at the end of the test confirm that an
        // editor was run here.
        auto &s = static_cast<TfrmSerie &>(d);
        [&] {
            QCOMPARE(s.windowTitle(), QStringLiteral("Neue Serie"));
            QCOMPARE(s.mode(), SerieMode::New);
            QCOMPARE(s.edtSerieOrdnerFestlegen->text(), QStringLiteral("Neuer Ordner"));
            QVERIFY(s.cbSerieOrdnerErstellen->isChecked() && s.rbSerieAlleDateienAnzeigen->isChecked());
            // The filter lines are filled in advance although the option for all files is the one
            // chosen.
            QCOMPARE(s.filterLines(), (QStringList{"jpeg", "jpg", "bmp"}));
        }();
        s.edtSerieNameFestlegen->setText(QStringLiteral("Urlaub"));
        // The dialog is not executed here, so its OK slot is called directly. result() then tells
        // whether the input was accepted, because a QDialog starts out with Rejected.
        s.btnSerieOKClick();
        return s.result();
    });
    // Yes, add files now: the file manager on the new folder, where the user puts a picture
    // and an empty file.
    m_answers << MsgResult::Yes;
    // One answer serves two boxes: the question about adding files takes the Yes, and the hint on
    // dragging that follows gets its default button.
    onDialog([this](QDialog &d) {
        [&] {
            QVERIFY(qobject_cast<TfrmDateien *>(&d));
            QCOMPARE(static_cast<TfrmDateien &>(d).lblOrdnerDarstellung->text(), QStringLiteral("[Projekt]\\Urlaub"));
            QVERIFY(test::makeEntries(m_project + QStringLiteral("Urlaub"), {"a.jpg", "leer.jpg:0"}));
        }();
        // The file manager ends as rejected, and the new files are counted all the same, so the
        // count does not depend on its result code.
        return int(QDialog::Rejected);
    });
    // Reset right before the click, so that the check for true further down can only be met by
    // what the click did.
    Globals.SettingsModified = false;
    w.btnBildserienNeu->click();
    QVERIFY(QFileInfo(m_project + QStringLiteral("Urlaub")).isDir());
    QCOMPARE(texts(), (QStringList{kNoFilesYet.arg("[Projekt]\\Urlaub"), kDragHint}));
    QCOMPARE(m_boxes[0].defaultButton, MsgResult::Yes);
    QCOMPARE(m_boxes[1].caption, QStringLiteral("Lumerando Creator - Hinweis"));
    QTreeWidget *list = w.lvBildserienBildserien;
    QCOMPARE(list->topLevelItemCount(), 1);
    // Two files are in the folder, yet the count is 1: a.jpg counts and leer.jpg with its 0 bytes
    // does not.
    QCOMPARE((QStringList{list->topLevelItem(0)->text(0), list->topLevelItem(0)->text(1), list->topLevelItem(0)->text(2),
                          list->topLevelItem(0)->text(3)}),
             (QStringList{"Urlaub", "[Projekt]\\Urlaub", "1", "Alle Dateien"}));
    QVERIFY(list->topLevelItem(0)->textAlignment(2) & Qt::AlignRight);
    QVERIFY(!list->topLevelItem(0)->icon(0).isNull());
    QVERIFY(Globals.SettingsModified);
    // The settings hold a series as folder, name and mask, while the table starts with the name
    // and then the folder.
    QCOMPARE(w.CollectSettings().imageSeries,
             (SeriesList{{"[Projekt]\\Urlaub", "Urlaub", "Alle Dateien"}}));

    // A second series with a filter, in a sub-folder that is already there: no folder made,
    // no question (it holds files), and the hint is not shown again in this run.
    QVERIFY(test::makeEntries(m_project, {"Reise/Tag 1/b.png"}));
    onDialog([](QDialog &d) {
        auto &s = static_cast<TfrmSerie &>(d);
        s.edtSerieNameFestlegen->setText(QStringLiteral("Tag 1"));
        s.edtSerieOrdnerFestlegen->setText(QStringLiteral("Reise\\Tag 1"));
        s.rbSerieDateifilterAnwenden->click();
        // The lines are trimmed and joined to a mask: "png" and " jpg " become *.png;*.jpg, which
        // the existing b.png matches, hence its count of 1.
        s.setFilterLines({"png", " jpg "});
        s.btnSerieOKClick();
        return s.result();
    });
    m_boxes.clear();
    w.btnBildserienNeu->click();
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(column(list, 3), (QStringList{"Alle Dateien", "*.png;*.jpg"}));
    QCOMPARE(column(list, 2), (QStringList{"1", "1"}));

    // Cancelled: nothing changes. The empty folder of a third series is asked about; No.
    onDialog([](QDialog &) { return int(QDialog::Rejected); });
    w.btnBildserienNeu->click();
    QCOMPARE(list->topLevelItemCount(), 2);
    onDialog([](QDialog &d) {
        auto &s = static_cast<TfrmSerie &>(d);
        s.btnSerieOKClick();  // "Neue Serie" in "Neuer Ordner"
        return s.result();
    });
    // The No keeps the file manager closed, but the series and its folder are made nevertheless.
    m_answers << MsgResult::No;
    w.btnBildserienNeu->click();
    QCOMPARE(texts(), QStringList{kNoFilesYet.arg("[Projekt]\\Neuer Ordner")});
    // "keine Dateien" stands for a folder that exists without a file to count. A missing folder
    // would read "kein Ordner".
    QCOMPARE(column(list, 2), (QStringList{"1", "1", "keine Dateien"}));
    // Urlaub brought the editor and the file manager; Tag 1, the cancelled series and the last one
    // brought the editor alone.
    QCOMPARE(m_ran, (QStringList{"TfrmSerie", "TfrmDateien", "TfrmSerie", "TfrmSerie", "TfrmSerie"}));
}

void tst_CreatorPages::editSeries()
{
    ProjectSettings s;
    // The folders cover three cases: Eins exists with one matching file, Zwei is missing, and Drei
    // exists on disk without belonging to a series yet.
    s.imageSeries = {{"[Projekt]\\Eins", "Eins", "*.jpg;*.png"}, {"[Projekt]\\Zwei", "Zwei", "Alle Dateien"}};
    QVERIFY(test::makeEntries(m_project, {"Eins/a.jpg", "Drei/c.jpg", "Drei/d.jpg"}));
    TfrmMain &w = startProject(s);
    QCOMPARE(column(w.lvBildserienBildserien, 2), (QStringList{"1", "kein Ordner"}));
    QCOMPARE(selectedRow(w.lvBildserienBildserien), 0);  // page entry selects the first row

    onDialog([this](QDialog &d) {
        auto &e = static_cast<TfrmSerie &>(d);
        [&] {
            QCOMPARE(e.windowTitle(), QStringLiteral("Serie bearbeiten"));
            QCOMPARE(e.mode(), SerieMode::Edit);
            QCOMPARE(e.edtSerieNameFestlegen->text(), QStringLiteral("Eins"));
            QCOMPARE(e.edtSerieOrdnerFestlegen->text(), QStringLiteral("Eins"));
            QVERIFY(e.rbSerieDateifilterAnwenden->isChecked());
            // The stored mask *.jpg;*.png is taken apart into one line for each part, without the
            // "*." in front.
            QCOMPARE(e.filterLines(), (QStringList{"jpg", "png"}));
        }();
        e.edtSerieNameFestlegen->setText(QStringLiteral("Zwei"));  // no question about the name when editing
        e.edtSerieOrdnerFestlegen->setText(QStringLiteral("Drei"));
        e.rbSerieAlleDateienAnzeigen->click();
        e.btnSerieOKClick();
        return e.result();
    });
    w.btnBildserienBearbeiten->click();
    QVERIFY(m_boxes.isEmpty());
    // Both rows now bear the same name, so the edit has to be tied to the row and not to the name.
    // The second row keeps its folder.
    QCOMPARE(column(w.lvBildserienBildserien, 0), (QStringList{"Zwei", "Zwei"}));
    QCOMPARE(column(w.lvBildserienBildserien, 1), (QStringList{"[Projekt]\\Drei", "[Projekt]\\Zwei"}));
    // The count follows the new folder and the new filter at once: Drei holds c.jpg and d.jpg,
    // which gives 2.
    QCOMPARE(column(w.lvBildserienBildserien, 2), (QStringList{"2", "kein Ordner"}));
    QCOMPARE(column(w.lvBildserienBildserien, 3), (QStringList{"Alle Dateien", "Alle Dateien"}));
    QCOMPARE(selectedRow(w.lvBildserienBildserien), 0);

    // A row with all files gets empty filter lines; a double click edits too.
    onDialog([this](QDialog &d) {
        auto &e = static_cast<TfrmSerie &>(d);
        [&] {
            QVERIFY(e.rbSerieAlleDateienAnzeigen->isChecked());
            QCOMPARE(e.filterLines(), QStringList{});
            QCOMPARE(e.edtSerieOrdnerFestlegen->text(), QStringLiteral("Zwei"));
        }();
        return int(QDialog::Rejected);
    });
    QTreeWidgetItem *second = w.lvBildserienBildserien->topLevelItem(1);
    // visualItemRect() gives viewport coordinates, which is why the mouse events go to the
    // viewport and not to the tree itself.
    const QPoint at = w.lvBildserienBildserien->visualItemRect(second).center();
    // The single click selects the second row first. The folder "Zwei" checked in the handler
    // shows that this row, and not the one edited before, was opened.
    QTest::mouseClick(w.lvBildserienBildserien->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.lvBildserienBildserien->viewport(), Qt::LeftButton, {},
                       at);
    QCOMPARE(m_ran, (QStringList{"TfrmSerie", "TfrmSerie"}));

    // Without a selection there is nothing to edit.
    w.lvBildserienBildserien->clearSelection();
    QVERIFY(!w.btnBildserienBearbeiten->isEnabled());
    // The menu is a second way to the same command, so it is tried as well and must not open an
    // editor either.
    w.miBildserienBildserienBearbeiten->trigger();
    QCOMPARE(m_ran.size(), 2);
}

void tst_CreatorPages::deleteSeries_data()
{
    QTest::addColumn<QString>("folder");  // content of the folder of the second series: - none, e empty, f a file
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    // Names of the series expected afterwards. Three at the start, so two names mean that the
    // series was removed.
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<bool>("folderLeft");
    // Text of a second box that follows the question, empty when none is expected.
    QTest::addColumn<QString>("error");
    const int yes = int(MsgResult::Yes), no = int(MsgResult::No), cancel = int(MsgResult::Cancel);
    // The folder is written as series B has it, with a small g, although it is called Geteilt on
    // disk.
    const QString kept = QStringLiteral(R"(Der Ordner "[Projekt]\geteilt" konnte nicht gelöscht werden! Bitte überprüfen Sie, ob der Ordner eventuell noch Objekte enthält.)");
    // The Yes is queued here too, but no box comes to use it.
    QTest::newRow("missing folder: no question") << "-" << yes << false << QStringList{"A", "C"} << false << "";
    QTest::newRow("Cancel keeps everything") << "e" << cancel << true << QStringList{"A", "B", "C"} << true << "";
    QTest::newRow("No removes the series only") << "f" << no << true << QStringList{"A", "C"} << true << "";
    QTest::newRow("Yes removes an empty folder") << "e" << yes << true << QStringList{"A", "C"} << false << "";
    // The folder still holds bild.jpg, so it is not deleted, and the series stays in the list
    // together with its folder.
    QTest::newRow("Yes on a shared folder with files keeps the series")
        << "f" << yes << true << QStringList{"A", "B", "C"} << true << kept;
}

// Series A and B share one folder.
void tst_CreatorPages::deleteSeries()
{
    QFETCH(QString, folder);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QStringList, left);
    QFETCH(bool, folderLeft);
    QFETCH(QString, error);
    ProjectSettings s;
    // The folders of A and B differ in case alone and are meant to be one folder. Messages use the
    // spelling of the chosen row, while finding the folder on disk has to disregard case.
    s.imageSeries = {{"[Projekt]\\Geteilt", "A", "Alle Dateien"},
                     {"[Projekt]\\geteilt", "B", "Alle Dateien"},
                     {"[Projekt]\\C", "C", "Alle Dateien"}};
    QVERIFY(QDir().mkpath(m_project));
    // A name ending with a slash makes an empty folder, any other name a file. With "-" there is
    // no folder at all.
    if (folder != "-")
        QVERIFY(test::makeEntries(m_project, {folder == "f" ? "Geteilt/bild.jpg" : "Geteilt/"}));
    TfrmMain &w = startProject(s);
    w.lvBildserienBildserien->setCurrentItem(w.lvBildserienBildserien->topLevelItem(1));
    Globals.SettingsModified = false;
    m_answers << MsgResult(answer);
    w.btnBildserienLoeschen->click();

    QStringList expected;
    if (asked)
        expected << kDeleteQuestion.arg("[Projekt]\\geteilt");
    if (!error.isEmpty())
        expected << error;
    QCOMPARE(texts(), expected);
    if (asked) {
        QCOMPARE(m_boxes[0].buttons, MsgButtons::YesNoCancel);
        // No is the default, so confirming without a choice leaves the folder on disk.
        QCOMPARE(m_boxes[0].defaultButton, MsgResult::No);
    }
    QCOMPARE(column(w.lvBildserienBildserien, 0), left);
    QCOMPARE(QFileInfo(m_project + "Geteilt").isDir(), folderLeft);
    // The change mark follows the row: it is set when B was removed and stays unset when B was
    // kept, be it by Cancel or by a folder that could not be deleted.
    QCOMPARE(Globals.SettingsModified, left.size() == 2);
    // With B gone, A's row shows whether the shared folder was looked at again: "1" if bild.jpg is
    // still there, "kein Ordner" if the folder is missing or was deleted.
    if (left.size() == 2) {
        QCOMPARE(selectedRow(w.lvBildserienBildserien), 1);  // C took B's place
        QCOMPARE(w.lvBildserienBildserien->currentItem()->text(0), QStringLiteral("C"));
        // The series sharing the removed folder now has none.
        QCOMPARE(column(w.lvBildserienBildserien, 2).first(), QString::fromLatin1(folderLeft ? (folder == "f" ? "1" : "keine Dateien") : "kein Ordner"));
    }
}

void tst_CreatorPages::selectionAfterDelete()
{
    ProjectSettings s;
    s.otherSeries = {{"[Projekt]\\A", "A", "Alle Dateien"}, {"[Projekt]\\B", "B", "Alle Dateien"}};
    // Not touched by this test, but needed: the wizard refuses to leave the image series page
    // while that list is empty.
    s.imageSeries = {{"[Projekt]\\X", "X", "Alle Dateien"}};
    TfrmMain &w = startProject(s);
    QVERIFY(w.GoToPage(PageSonstigeDateien));
    QTreeWidget *list = w.lvSonstigeDateienSerien;
    QCOMPARE(w.focusWidget(), list);
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Delete);  // the last row: the one before it is selected
    QVERIFY(m_boxes.isEmpty());             // its folder is not there
    QCOMPARE(column(list, 0), QStringList{"A"});
    QCOMPARE(selectedRow(list), 0);
    QVERIFY(w.btnSonstigeDateienLoeschen->isEnabled());
    QTest::keyClick(list, Qt::Key_Delete);  // the only row: no selection, no commands
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(selectedRow(list), -1);
    // The commands that work on a selected row. "Neu" needs none and is checked on its own below.
    for (QPushButton *b : {w.btnSonstigeDateienBearbeiten, w.btnSonstigeDateienLoeschen, w.btnSonstigeDateienNachOben,
                           w.btnSonstigeDateienNachUnten, w.btnSonstigeDateienDateien})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(w.btnSonstigeDateienNeu->isEnabled());
    QVERIFY(!w.miSonstigeDateienSerienLoeschen->isEnabled());
    // The other-files page may be left without any series.
    QVERIFY(w.GoToPage(PageDarstellung));
    QVERIFY(m_boxes.isEmpty());
}

void tst_CreatorPages::movesKeysAndMenu()
{
    ProjectSettings s;
    // B alone has a filter and files, so its mask and count show whether a whole row moves or just
    // its name.
    s.imageSeries = {{"[Projekt]\\A", "A", "Alle Dateien"}, {"[Projekt]\\B", "B", "*.jpg"}, {"[Projekt]\\C", "C", "Alle Dateien"}};
    QVERIFY(test::makeEntries(m_project, {"B/1.jpg", "B/2.jpg"}));
    TfrmMain &w = startProject(s);
    QTreeWidget *list = w.lvBildserienBildserien;

    // Up on the first row moves nothing, yet counts as a change.
    Globals.SettingsModified = false;
    // The first row was selected when the page was entered, so the key needs no selection
    // beforehand.
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(column(list, 0), (QStringList{"A", "B", "C"}));
    QVERIFY(Globals.SettingsModified);
    QVERIFY(!w.btnBildserienNachOben->isEnabled() && w.btnBildserienNachUnten->isEnabled());

    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    // B has changed places with C, and the selection has followed it to row 2.
    QCOMPARE(column(list, 0), (QStringList{"A", "C", "B"}));
    QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("2"));  // the row keeps its texts
    QCOMPARE(list->topLevelItem(2)->text(3), QStringLiteral("*.jpg"));
    QCOMPARE(selectedRow(list), 2);
    QCOMPARE(w.focusWidget(), list);
    QVERIFY(!w.btnBildserienNachUnten->isEnabled() && !w.miBildserienBildserienNachUnten->isEnabled());
    Globals.SettingsModified = false;
    // click() does nothing on a disabled button, so the button is enabled by hand to get as far as
    // the command itself.
    w.btnBildserienNachUnten->setEnabled(true);  // even if it were clicked on the last row
    w.btnBildserienNachUnten->click();
    QCOMPARE(column(list, 0), (QStringList{"A", "C", "B"}));
    QVERIFY(Globals.SettingsModified);
    // From A, C, B with B selected, one step up restores A, B, C.
    w.miBildserienBildserienNachOben->trigger();
    QCOMPARE(column(list, 0), (QStringList{"A", "B", "C"}));
    QCOMPARE(w.CollectSettings().imageSeries.at(1).mask, QStringLiteral("*.jpg"));

    // The menu holds the commands, its default is "Bearbeiten", and it ends with the item
    // that only closes it.
    QStringList items;
    // Separators are actions without a text of interest and would otherwise appear in the
    // comparison.
    for (QAction *a : w.pmBildserienBildserien->actions())
        if (!a->isSeparator())
            items << a->text();
    QCOMPARE(items, (QStringList{"&Neu...", "B&earbeiten...", "&Löschen", "Nach &oben", "Nach &unten", "&Dateien...",
                                 "Kontextmenü schließen"}));
    QCOMPARE(w.pmBildserienBildserien->defaultAction(), w.miBildserienBildserienBearbeiten);
    QCOMPARE(w.btnBildserienLoeschen->text(), QStringLiteral("Löschen"));
    w.miBildserienBildserienKontextmenueSchliessen->trigger();
    QCOMPARE(column(list, 0), (QStringList{"A", "B", "C"}));
    QVERIFY(m_ran.isEmpty() && m_boxes.isEmpty());
}

void tst_CreatorPages::countsFollowTheDisk()
{
    ProjectSettings s;
    s.imageSeries = {{"[Projekt]\\Bilder", "Bilder", "Alle Dateien"}};
    s.otherSeries = {{"[Projekt]\\Filme", "Filme", "Alle Dateien"}};
    // Bilder exists and is empty, while the folder Filme is not there yet.
    QVERIFY(test::makeEntries(m_project, {"Bilder/"}));
    TfrmMain &w = startProject(s);
    QCOMPARE(column(w.lvBildserienBildserien, 2), QStringList{"keine Dateien"});
    // Files added in another program show when the creator is active again, in both lists.
    QVERIFY(test::makeEntries(m_project, {"Bilder/a.jpg", "Filme/b.mp4", "Filme/c.mp4"}));
    // Emitting the signal by hand stands in for the return from another program. The second list
    // is refreshed although its page is not the one shown.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(column(w.lvBildserienBildserien, 2), QStringList{"1"});
    QCOMPARE(column(w.lvSonstigeDateienSerien, 2), QStringList{"2"});
    // And when a series page is shown.
    QVERIFY(QFile::remove(m_project + "Filme/b.mp4"));
    // One of the two films has been removed without any signal, so the drop from 2 to 1 comes from
    // entering the page.
    QVERIFY(w.GoToPage(PageSonstigeDateien));
    QCOMPARE(column(w.lvSonstigeDateienSerien, 2), QStringList{"1"});
}

void tst_CreatorPages::filesCommand()
{
    ProjectSettings s;
    // The first folder lacks its parent as well, which tests the making of several levels. The
    // second is one that the viewer needs for itself.
    s.imageSeries = {{"[Projekt]\\Neu\\Tief", "Neu", "Alle Dateien"}, {"[Projekt]\\Lumerando-Laufzeit", "Technik", "Alle Dateien"}};
    TfrmMain &w = startProject(s);
    const QString missing = QStringLiteral(R"(Der Ordner "[Projekt]\Neu\Tief" ist nicht vorhanden! Soll der Ordner jetzt erstellt werden?)");
    // The folder is missing: No leaves it so.
    m_answers << MsgResult::No;
    w.btnBildserienDateien->click();
    QCOMPARE(texts(), QStringList{missing});
    // Looks for the parent and not for the full path, so a half-made path would be noticed too.
    QVERIFY(!QFileInfo::exists(m_project + "Neu"));
    QVERIFY(m_ran.isEmpty());
    // Yes makes it with its parents and opens the file manager on it, after the hint on
    // dragging, which comes once in a run.
    QStringList shown;
    const auto fileManager = [&](QDialog &d) {
        shown << static_cast<TfrmDateien &>(d).lblOrdnerDarstellung->text();
        return int(QDialog::Rejected);
    };
    // Queued twice: once for the button and once for the menu item, each of which opens the file
    // manager.
    onDialog(fileManager);
    onDialog(fileManager);
    m_boxes.clear();
    // No answer is queued for this click. The question gets its default button, and the folder
    // made afterwards shows that this is Yes.
    w.btnBildserienDateien->click();
    QCOMPARE(texts(), (QStringList{missing, kDragHint}));
    QVERIFY(QFileInfo(m_project + "Neu/Tief").isDir());
    QCOMPARE(column(w.lvBildserienBildserien, 2).first(), QStringLiteral("keine Dateien"));
    m_boxes.clear();
    w.miBildserienBildserienDateien->trigger();
    // The folder exists by now and the hint has been shown, so the menu item leads straight to the
    // file manager.
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(m_ran, (QStringList{"TfrmDateien", "TfrmDateien"}));
    QCOMPARE(shown, (QStringList{"[Projekt]\\Neu\\Tief", "[Projekt]\\Neu\\Tief"}));
    // A folder the viewer's own files take is never opened.
    w.lvBildserienBildserien->setCurrentItem(w.lvBildserienBildserien->topLevelItem(1));
    w.btnBildserienDateien->click();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Hinweis"));
    // Still the two runs from before: the notice came instead of the file manager, and no folder
    // was made.
    QCOMPARE(m_ran.size(), 2);
    QVERIFY(!QFileInfo::exists(m_project + "Lumerando-Laufzeit"));
}

void tst_CreatorPages::unusableFolders_data()
{
    QTest::addColumn<QString>("folder");    // the series folder as a hand-made Lumerando.dat gives it
    QTest::addColumn<QString>("existing");  // made below the project folder first, "" for none
    QTest::addColumn<QString>("notice");    // what "Dateien..." says
    const QString dots = QStringLiteral(R"(Der Ordner "%1" enthält einen Ordnernamen aus Punkten! Bitte wählen Sie mit "Bearbeiten..." einen anderen Ordner für die Serie.)");
    const QString reserved = QStringLiteral(R"(Der Ordner "%1" ist für die Dateien von Lumerando reserviert! Bitte wählen Sie mit "Bearbeiten..." einen anderen Ordner für die Serie.)");
    // The path leads from Projekt up to the projects folder, where Draussen is made beforehand.
    // Being empty, it could be deleted if the path were followed.
    QTest::newRow("an empty folder beside the project") << "[Projekt]\\..\\Draussen" << "../Draussen/" << dots;
    // Bilder and the first ".." cancel out, the next two lead out of Projekt and out of the
    // projects folder, so Neu would appear directly in the temporary folder.
    QTest::newRow("a missing folder above the store") << "[Projekt]\\Bilder\\..\\..\\..\\Neu" << "" << dots;
    QTest::newRow("the viewer's runtime folder") << "[Projekt]\\Lumerando-Laufzeit" << "Lumerando-Laufzeit/" << reserved;
}

// A folder that no series may use is neither counted, made, filled nor deleted.
void tst_CreatorPages::unusableFolders()
{
    QFETCH(QString, folder);
    QFETCH(QString, existing);
    QFETCH(QString, notice);
    ProjectSettings s;
    s.imageSeries = {{folder, "X", "Alle Dateien"}, {"[Projekt]\\B", "B", "Alle Dateien"}};
    QVERIFY(QDir().mkpath(m_project));
    if (!existing.isEmpty())
        QVERIFY(test::makeEntries(m_project, {existing}));
    // Names at the top of the temporary folder before the wizard starts. The same list is taken at
    // the end, so a Neu made there would be noticed.
    const QStringList around = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    TfrmMain &w = startProject(s);
    // Reads "kein Ordner" even in the rows where the folder exists, since such a folder is not
    // looked into.
    QCOMPARE(column(w.lvBildserienBildserien, 2).first(), QStringLiteral("kein Ordner"));

    w.lvBildserienBildserien->setCurrentItem(w.lvBildserienBildserien->topLevelItem(0));
    // With Yes waiting, a question about making or deleting the folder would be carried out and
    // leave a trace on disk.
    m_answers << MsgResult::Yes << MsgResult::Yes;  // whatever might be asked
    w.btnBildserienDateien->click();
    QCOMPARE(texts(), QStringList{notice.arg(folder)});
    QVERIFY(m_ran.isEmpty());

    m_boxes.clear();
    w.btnBildserienLoeschen->click();
    // Removing the series works without a question. Should a box appear, its text is printed with
    // the failure.
    QVERIFY2(m_boxes.isEmpty(), qPrintable(texts().join('\n')));
    QCOMPARE(column(w.lvBildserienBildserien, 0), QStringList{"B"});
    if (!existing.isEmpty())
        QVERIFY(QFileInfo(m_project + existing).isDir());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), around);
}

void tst_CreatorPages::imageSeriesRequired()
{
    TfrmMain &w = startProject();
    // Forward, back and over several pages at once: the list is required whichever way the page is
    // left.
    for (int target : {int(PageSonstigeDateien), int(PageProjekt), int(PageInternet)}) {
        m_boxes.clear();
        QVERIFY(!w.GoToPage(target));
        QCOMPARE(texts(), QStringList{"Es muss mindestens eine Bildserie vorhanden sein!"});
        QCOMPARE(m_boxes[0].icon, MsgIcon::Warning);
        QCOMPARE(w.currentPage(), int(PageBildserien));
        QCOMPARE(w.focusWidget(), w.lvBildserienBildserien);
    }
}

void tst_CreatorPages::startLogoEnabling()
{
    ProjectSettings s;
    s.imageSeries = {{"[Projekt]\\X", "X", "Alle Dateien"}};
    s.showInformation = true;
    // The file is named but never made, so the start logo becomes available through the content of
    // the field alone.
    s.imageFile = "[Projekt]\\logo.jpg";
    s.imageAsStartLogo = true;
    s.startLogoSeconds = "7";
    TfrmMain &w = startProject(s);
    QVERIFY(w.GoToPage(PageDarstellung));
    QCOMPARE(w.focusWidget(), w.edtDarstellungBeschriftungFestlegen);
    QVERIFY(w.cbDarstellungAlsStartlogoAnzeigen->isEnabled() && w.cbDarstellungAlsStartlogoAnzeigen->isChecked());
    QVERIFY(w.edtDarstellungAlsStartlogoSekunden->isEnabled() && w.udDarstellungAlsStartlogoSekunden->isEnabled());
    QVERIFY(w.btnDarstellungBilddateiLoeschen->isEnabled() && !w.btnDarstellungTextdateiLoeschen->isEnabled());
    QVERIFY(!w.btnDarstellungProgrammsymbolLoeschen->isEnabled());

    // The arrows step from the number typed.
    w.edtDarstellungAlsStartlogoSekunden->setText("05");
    // "05" is read as the number 5, and the step writes 6 without the leading zero.
    w.udDarstellungAlsStartlogoSekunden->stepBy(1);
    QCOMPARE(w.edtDarstellungAlsStartlogoSekunden->text(), QStringLiteral("6"));
    w.edtDarstellungAlsStartlogoSekunden->setText("99");
    // The Up key in the field works like the arrow and stops at the upper limit of 99.
    QTest::keyClick(w.edtDarstellungAlsStartlogoSekunden, Qt::Key_Up);
    QCOMPARE(w.edtDarstellungAlsStartlogoSekunden->text(), QStringLiteral("99"));

    // Removing the image file unchecks and disables the start logo.
    Globals.SettingsModified = false;
    // One click has to take back several things: the path, the check mark, the seconds with their
    // label, and the delete button itself.
    w.btnDarstellungBilddateiLoeschen->click();
    QVERIFY(w.edtDarstellungBilddateiFestlegen->text().isEmpty());
    QVERIFY(!w.cbDarstellungAlsStartlogoAnzeigen->isChecked() && !w.cbDarstellungAlsStartlogoAnzeigen->isEnabled());
    QVERIFY(!w.edtDarstellungAlsStartlogoSekunden->isEnabled() && !w.lblDarstellungAlsStartlogoSekunden->isEnabled());
    QVERIFY(!w.btnDarstellungBilddateiLoeschen->isEnabled());
    QVERIFY(Globals.SettingsModified);

    // Without own information the whole group is off and its help grey.
    w.cbDarstellungEigeneInformationenAnzeigen->click();
    for (QWidget *c : std::initializer_list<QWidget *>{w.lblDarstellungTextdateiFestlegen, w.edtDarstellungTextdateiFestlegen,
                                                       w.btnDarstellungTextdateiDurchsuchen, w.lblDarstellungTextdateiFestlegenHilfe,
                                                       w.edtDarstellungBilddateiFestlegen, w.btnDarstellungBilddateiDurchsuchen})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    // The help picture of a switched-off field is compared with that of the label field, which
    // does not belong to the group and keeps its colours.
    const QImage grey = w.imDarstellungTextdateiFestlegenHilfe->pixmap().toImage();
    QVERIFY(grey != w.imDarstellungBeschriftungFestlegenHilfe->pixmap().toImage());
    // Switching the group on again has to bring back the original picture, not just the enabled
    // state.
    w.cbDarstellungEigeneInformationenAnzeigen->click();
    QVERIFY(w.edtDarstellungTextdateiFestlegen->isEnabled());
    QCOMPARE(w.imDarstellungTextdateiFestlegenHilfe->pixmap().toImage(), w.imDarstellungBeschriftungFestlegenHilfe->pixmap().toImage());

    w.btnDarstellungProjektnameEinfuegen->click();
    QCOMPARE(w.edtDarstellungBeschriftungFestlegen->text(), QStringLiteral("Projekt"));
    QCOMPARE(w.focusWidget(), w.edtDarstellungBeschriftungFestlegen);
}

void tst_CreatorPages::secondsCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");  // empty: accepted
    // Zero is refused in both spellings, and so is a number with a letter behind it. An empty
    // field has a warning of its own.
    const QString range = "Das Eingabefeld muss einen ganzzahligen Wert zwischen 1 und 99 enthalten!";
    QTest::newRow("05 is five seconds") << "05" << "";
    QTest::newRow("0") << "0" << range;
    QTest::newRow("00") << "00" << range;
    QTest::newRow("5a") << "5a" << range;
    QTest::newRow("empty") << "" << kEmpty;
}

void tst_CreatorPages::secondsCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    ProjectSettings s;
    s.imageSeries = {{"[Projekt]\\X", "X", "Alle Dateien"}};
    s.showInformation = true;
    s.imageFile = "[Projekt]\\logo.jpg";
    s.imageAsStartLogo = true;
    TfrmMain &w = startProject(s);
    QVERIFY(w.GoToPage(PageDarstellung));
    w.edtDarstellungAlsStartlogoSekunden->setText(typed);
    // GoToPage() returns whether the page was left, so a row with a warning expects false here.
    QCOMPARE(w.GoToPage(PageSonstigeDateien), warning.isEmpty());  // backwards as well
    if (warning.isEmpty()) {
        QVERIFY(m_boxes.isEmpty());
        // The text is kept as typed: "05" passes the check and is stored as "05", not as "5".
        QCOMPARE(w.CollectSettings().startLogoSeconds, typed);
        return;
    }
    QCOMPARE(texts(), QStringList{warning});
    QCOMPARE(w.currentPage(), int(PageDarstellung));
    QCOMPARE(w.focusWidget(), w.edtDarstellungAlsStartlogoSekunden);
    // The seconds count only while they are in use.
    w.cbDarstellungAlsStartlogoAnzeigen->click();
    // The unusable text is still in the field. With the start logo switched off it no longer holds
    // the page.
    QVERIFY(w.GoToPage(PageInternet));
}

void tst_CreatorPages::fileChoice_data()
{
    QTest::addColumn<QString>("chosen");        // below the temporary folder
    QTest::addColumn<QList<int>>("answers");    // copy question, then the replace question
    // An empty text means that the browser is not expected and gets no handler.
    QTest::addColumn<QString>("browseTo");      // the folder chosen in the browser, below the project; "-" cancel
    QTest::addColumn<QString>("field");
    // Number of boxes in total, notices included.
    QTest::addColumn<int>("questions");
    const int yes = int(MsgResult::Yes), no = int(MsgResult::No);
    QTest::newRow("inside a sub-folder: kept without copying") << "Projects/Projekt/Info/Bild 1.jpg" << QList<int>{} << ""
                                                               << "[Projekt]\\Info\\Bild 1.jpg" << 0;
    QTest::newRow("outside, copied into a sub-folder") << "Woanders/logo.png" << QList<int>{yes} << "Info"
                                                       << "[Projekt]\\Info\\logo.png" << 1;
    // "." is resolved to the project folder, so the stored path has no sub-folder in it.
    QTest::newRow("outside, copied to the project folder itself") << "Woanders/logo.png" << QList<int>{yes} << "."
                                                                  << "[Projekt]\\logo.png" << 1;
    QTest::newRow("outside, not copied: unchanged") << "Woanders/logo.png" << QList<int>{no} << "" << "[Projekt]\\alt.jpg" << 1;
    QTest::newRow("outside, no folder chosen: unchanged") << "Woanders/logo.png" << QList<int>{yes} << "-"
                                                          << "[Projekt]\\alt.jpg" << 1;
    // The file lies below the project folder but is treated like one from elsewhere: the question
    // comes, and the copy goes to Info.
    QTest::newRow("in the viewer's runtime folder: counts as outside") << "Projects/Projekt/Lumerando-Laufzeit/x.png"
                                                                       << QList<int>{yes} << "Info" << "[Projekt]\\Info\\x.png" << 1;
    // The second box is a notice and not the replace question. It has no queued answer and gets
    // its default button.
    QTest::newRow("no copy into the viewer's runtime folder") << "Woanders/logo.png" << QList<int>{yes} << "Lumerando-Laufzeit"
                                                              << "[Projekt]\\alt.jpg" << 2;
    // Info already holds a Bild 1.jpg. The Yes allows copying, the No refuses to replace that
    // file, and the field stays as it was.
    QTest::newRow("outside, an existing file kept: unchanged") << "Woanders/Bild 1.jpg" << QList<int>{yes, no} << "Info"
                                                               << "[Projekt]\\alt.jpg" << 2;
}

void tst_CreatorPages::fileChoice()
{
    QFETCH(QString, chosen);
    QFETCH(QList<int>, answers);
    QFETCH(QString, browseTo);
    QFETCH(QString, field);
    QFETCH(int, questions);
    QVERIFY(test::makeEntries(m_project, {"Info/Bild 1.jpg", "alt.jpg"}));
    // The content "neu" marks the files to be copied, so a copy can later be told from a file that
    // was there before.
    QVERIFY(test::writeFile(m_dir->filePath("Woanders/logo.png"), "neu"));
    QVERIFY(test::writeFile(m_project + "Lumerando-Laufzeit/x.png", "neu"));
    // Has 6 bytes, unlike the 10 bytes of the file with the same name in the project, so a
    // replacement would show in the size.
    QVERIFY(test::writeFile(m_dir->filePath("Woanders/Bild 1.jpg"), "anders"));
    ProjectSettings s;
    s.imageSeries = {{"[Projekt]\\X", "X", "Alle Dateien"}};
    s.showInformation = true;
    s.imageFile = "[Projekt]\\alt.jpg";
    TfrmMain &w = startProject(s);
    QVERIFY(w.GoToPage(PageDarstellung));
    for (int a : answers)
        m_answers << MsgResult(a);

    const QString path = m_dir->filePath(chosen);
    // Capturing by reference is enough here, because the handlers run during the click below,
    // while the local values still exist.
    onDialog([&](QDialog &d) {
        auto &f = static_cast<QFileDialog &>(d);
        [&] {
            QCOMPARE(f.windowTitle(), QStringLiteral("Bilddatei auswählen"));
            QCOMPARE(QDir(f.directory()).canonicalPath(), QDir(m_project).canonicalPath());
            QCOMPARE(f.fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(f.nameFilters().size(), 2);
            QVERIFY(f.nameFilters().first().startsWith("Bilddateien (*.rla *.rpf *.cel"));
            QCOMPARE(f.selectedNameFilter(), f.nameFilters().first());
            QCOMPARE(f.defaultSuffix(), QStringLiteral("jpg"));
            QVERIFY(f.filter() & QDir::Hidden);
        }();
        // The folder is set first, since the file is then selected by its bare name within it.
        f.setDirectory(QFileInfo(path).absolutePath());
        f.selectFile(QFileInfo(path).fileName());
        return int(QDialog::Accepted);
    });
    // The handler is queued only where the browser should open. Were it to open in another row, it
    // would count as cancelled.
    if (!browseTo.isEmpty()) {
        onDialog([&](QDialog &d) {
            auto &b = static_cast<FolderBrowser &>(d);
            [&] {
                QCOMPARE(b.lblAnweisung->text(), QStringLiteral(R"(Wählen Sie hier den Ordner aus, in den die Datei "%1" kopiert werden soll:)")
                                                     .arg(QFileInfo(path).fileName()));
                // The project folder is the single root of the tree, so no place outside it can be
                // chosen.
                QCOMPARE(QDir::cleanPath(FolderBrowser::folderOf(b.tvOrdner->topLevelItem(0))), QDir::cleanPath(m_project));
                QCOMPARE(b.tvOrdner->topLevelItemCount(), 1);
            }();
            if (browseTo == "-")
                return int(QDialog::Rejected);
            // cleanPath() turns Projekt/. into Projekt, and browserItem() opens the branches down
            // to the wanted folder.
            b.tvOrdner->setCurrentItem(browserItem(b, QDir::cleanPath(m_project + browseTo)));
            return int(QDialog::Accepted);
        });
    }
    w.btnDarstellungBilddateiDurchsuchen->click();
    QCOMPARE(w.edtDarstellungBilddateiFestlegen->text(), field);
    QCOMPARE(m_boxes.size(), questions);
    if (questions > 0)
        QCOMPARE(m_boxes[0].text, QStringLiteral(R"(Die Datei "%1" befindet sich außerhalb des Projektordners. Wollen Sie die Datei jetzt in den Projektordner kopieren?)")
                                      .arg(QFileInfo(path).fileName()));
    // Only in rows where a copy was made. nativeProjectPath() turns the stored path into one on
    // disk, so the copy is looked for just where the field says.
    if (field != "[Projekt]\\alt.jpg" && questions > 0)
        QCOMPARE(test::readFile(nativeProjectPath(m_project, field)), QByteArray("neu"));
    QCOMPARE(test::readFile(m_project + "Info/Bild 1.jpg").size(), 10);  // never replaced unasked
    // In all rows an image is still named, either the new one or the old one, so the start logo
    // stays available.
    QVERIFY(w.cbDarstellungAlsStartlogoAnzeigen->isEnabled());
}

void tst_CreatorPages::internetPage()
{
    ProjectSettings s;
    s.imageSeries = {{"[Projekt]\\X", "X", "Alle Dateien"}};
    TfrmMain &w = startProject(s);
    QVERIFY(w.GoToPage(PageInternet));
    // Samples from both groups, which are off together because neither box is checked in a new
    // configuration.
    for (QWidget *c : std::initializer_list<QWidget *>{w.edtInternetEigeneHomepageName, w.lblInternetEigeneHomepageAdresse,
                                                       w.edtInternetEigeneEMailBetreff, w.lblInternetEigeneEMailHilfe})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    QCOMPARE(w.edtInternetEigeneEMailBetreff->maxLength(), 100);

    w.cbInternetEigeneHomepageAnzeigen->click();
    QVERIFY(w.edtInternetEigeneHomepageName->isEnabled() && w.lblInternetEigeneHomepageHilfe->isEnabled());
    // The two groups are switched separately: the homepage box leaves the e-mail fields alone.
    QVERIFY(!w.edtInternetEigeneEMailName->isEnabled());
    w.cbInternetEigeneEMailAnzeigen->click();
    // Going back with a required field empty is refused with that field's warning.
    QVERIFY(!w.GoToPage(PageDarstellung));
    QCOMPARE(texts(), QStringList{kEmpty});
    QCOMPARE(w.focusWidget(), w.edtInternetEigeneHomepageName);
    w.edtInternetEigeneHomepageName->setText("Meine Seite");
    w.edtInternetEigeneHomepageAdresse->setText("ftp://example.org");
    m_boxes.clear();
    QVERIFY(!w.GoToPage(PageDarstellung));
    const QString prefixes = QStringLiteral("Die Adresse (URL) für eine Homepage muss mit \"http://\", \"https://\" oder \"www.\" beginnen!");
    QCOMPARE(texts(), QStringList{prefixes});
    QCOMPARE(w.focusWidget(), w.edtInternetEigeneHomepageAdresse);
    // The prefix alone names no page the viewer could open.
    w.edtInternetEigeneHomepageAdresse->setText("http://");
    m_boxes.clear();
    QVERIFY(!w.GoToPage(PageDarstellung));
    QCOMPARE(texts(), QStringList{QStringLiteral("Die Adresse (URL) für eine Homepage ist unvollständig oder ungültig!")});
    QCOMPARE(w.focusWidget(), w.edtInternetEigeneHomepageAdresse);
    // The prefix is compared without regard to case. That this address passes shows in the focus,
    // which now goes on to the e-mail name.
    w.edtInternetEigeneHomepageAdresse->setText("WWW.example.org");
    m_boxes.clear();
    QVERIFY(!w.GoToPage(PageDarstellung));
    QCOMPARE(w.focusWidget(), w.edtInternetEigeneEMailName);
    w.edtInternetEigeneEMailName->setText("Post");
    w.edtInternetEigeneEMailAdresse->setText("post@example.org");
    // The subject is still empty and may be, as name and address are all that the e-mail group
    // requires.
    QVERIFY(w.GoToPage(PageDarstellung));
    QVERIFY(w.GoToPage(PageInternet));
    QCOMPARE(w.focusWidget(), w.edtInternetEigeneHomepageName);
    const ProjectSettings got = w.CollectSettings();
    QVERIFY(got.showHomepage && got.showEMail);
    // The address is stored with its capital letters as typed.
    QCOMPARE(got.homepageAddress, QStringLiteral("WWW.example.org"));
    QVERIFY(got.emailSubject.isEmpty());
}

// A line break pasted into a one-line field becomes a blank: such a name or address could
// not be written to Lumerando.dat, and finishing would fail.
void tst_CreatorPages::pastedLineBreaks()
{
    ProjectSettings s;
    s.imageSeries = {{"[Projekt]\\X", "X", "Alle Dateien"}};
    TfrmMain &w = startProject(s);
    w.cbInternetEigeneHomepageAnzeigen->click();
    w.cbInternetEigeneEMailAnzeigen->click();
    // Made a child of the wizard, so that the search below finds its fields too. As a local
    // variable it is destroyed before the wizard, which therefore does not delete it a second
    // time.
    TfrmSerie editor(&w);
    const QList<QLineEdit *> edits = w.findChildren<QLineEdit *>();  // the editor is the wizard's
    // Each control character becomes one blank: \r\n gives two, \n and \t one each, which results
    // in "Ferien  am Meer 2025" with 20 characters.
    QGuiApplication::clipboard()->setText(QStringLiteral("Ferien\r\nam\nMeer\t2025"));
    int pasted = 0;
    for (QLineEdit *e : edits) {
        // Read-only fields take no paste, and a field for fewer than 20 characters would cut the
        // text short, so the comparison would fail there for another reason.
        if (e->isReadOnly() || e->maxLength() < 20)
            continue;
        e->clear();
        e->paste();
        QCOMPARE(e->text(), QStringLiteral("Ferien  am Meer 2025"));
        ++pasted;
    }
    // Guards the filter above: if a field became read-only or shorter, it would be skipped
    // silently, and the number would reveal it.
    QCOMPARE(pasted, 9);  // label, homepage 2, e-mail 3, project name, series name and folder
    // Saving has to succeed with the pasted text in the wizard's fields, which covers the way into
    // the settings file.
    QVERIFY(w.SaveSettings());
}

// Makes the application object that widgets need and runs the tests. The moc file is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_CreatorPages)
#include "tst_creatorpages.moc"
