/*
 * Drives the wizard TfrmMain through its own buttons, edits, tabs and keys, and checks what the
 * window shows, what lands in Globals and what lies on disk. init() sets up an empty project store
 * in a temporary folder and a message handler that records each box in m_boxes and answers it from
 * m_answers, so no real box waits for a click. A test first puts its projects into the store, then
 * calls wizard(), which builds the window on first use, and then clicks and compares. The
 * functions ending in _data supply the rows for the test of the same name.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "creator/lmcSerie.h"
#include "creator/pagecontrol.h"
#include "platform/dialogrunner.h"
#include "platform/messagebox.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// The expected box texts, compared as whole strings; arg() puts the project name in place of %1.
// Texts with quotation marks are raw literals, which a closing parenthesis followed by a quotation
// mark would end.
const QString kCreated = QStringLiteral(R"(Der Projektordner "%1" wurde erfolgreich erstellt und kann während der nächsten Schritte mit weiteren Ordnern und Dateien gefüllt werden. Bitte beachten Sie, dass alle Einstellungen erst dann endgültig gespeichert werden, sobald Sie auf "Fertigstellen" klicken. Bereits erstellte Ordner und kopierte Dateien bleiben aber auch nach einem Abbruch auf dem Datenträger erhalten.)");
const QString kCloseQuestion = QStringLiteral("Wollen Sie Lumerando Creator wirklich abbrechen? Bitte beachten Sie, dass alle vorgenommenen Einstellungen verlorengehen. Bereits erstellte Ordner und kopierte Dateien bleiben aber auf dem Datenträger erhalten.");
const QString kEmptyFolderQuestion = QStringLiteral(R"(Dem Projektordner "%1" wurden keine Objekte zugewiesen. Soll der Projektordner jetzt gelöscht werden?)");

} // namespace

// QtTest calls init() and cleanup() around each data row, not just around each test function. So a
// row starts with an empty store, fresh Globals and no wizard, and must set up what it needs
// itself.
class tst_FrmMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void projectList();
    void noProjectsListed();
    void leaveCheckRefuses_data();
    void leaveCheckRefuses();
    void newProjectCreated();
    void longNames();
    void storeFolderTakenOver();
    void existingProjectOpened();
    void projectPreselected();
    void unreadableProjectKeepsFirstPage();
    void captionsAndButtonsOnEveryPage();
    void tabsAskBeforeSwitching();
    void keys();
    void acceleratorsTakeEffectAtOnce();
    void closing_data();
    void closing();
    void nothingClipped();

private:
    TfrmMain &wizard();
    void addImageSeries(TfrmMain &w);
    void addProject(const QString &name, const ProjectSettings &settings = {});
    QStringList texts() const;

    // Declared before m_wizard, so that members going down in reverse order would also destroy the
    // window before its folder, the order cleanup() follows.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_wizard;
    // The requests in the order they were raised; the tests index into it, so a helper that causes
    // boxes of its own has to remove them again.
    QList<MessageRequest> m_boxes;
    // Taken from the front, one for each box, whatever kind of box it is. An answer that no box
    // takes stays queued for a later one in the same test.
    QList<MsgResult> m_answers;
};

void tst_FrmMain::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Globals outlives a test. Without this reset a ProjectName or a SettingsModified from the
    // last test would reach the next wizard.
    Globals = CreatorGlobals();
    Globals.AppFolder = m_dir->filePath(QStringLiteral("app/"));
    // The closing slash is part of the value: the tests append the project name to ProjectsFolder
    // directly, and filePath() keeps the slash.
    Globals.ProjectsFolder = m_dir->filePath(QStringLiteral("Projects/"));
    QVERIFY(QDir().mkpath(Globals.ProjectsFolder));
    m_boxes.clear();
    m_answers.clear();
    // The handler stands in for the box and returns at once. With an empty queue it gives the
    // default button, so a test that does not care about the answer queues none; an unexpected box
    // still shows up in m_boxes.
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        return m_answers.isEmpty() ? r.defaultButton : m_answers.takeFirst();
    });
}

void tst_FrmMain::cleanup()
{
    // The window goes first, while handler and folder still exist: a box raised during its
    // destruction would still be recorded instead of opening on the screen, and its files would
    // still be there.
    m_wizard.reset();
    setMessageHandler({});
    m_dir.reset();
}

TfrmMain &tst_FrmMain::wizard()
{
    // Built late so that the test can fill the store and change Globals beforehand; later calls
    // return the same window. It is shown because tests read isVisible() and send keys to it.
    if (!m_wizard) {
        m_wizard = std::make_unique<TfrmMain>(nullptr, 1.0);
        m_wizard->show();
    }
    return *m_wizard;
}

// The image-series page can be left only with a series in its list: one with the editor's
// defaults, without filling its folder now.
void tst_FrmMain::addImageSeries(TfrmMain &w)
{
    // Remembers the count so that the box from adding the series can be cut off below. Callers can
    // then go on counting their own boxes, such as the single creation message in
    // newProjectCreated().
    const qsizetype boxes = m_boxes.size();
    // Takes the place of running the dialog: the series editor is accepted unchanged and another
    // dialog would be rejected. The click below therefore returns without waiting for input.
    setDialogRunner([](QDialog &d) { return qobject_cast<TfrmSerie *>(&d) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
    m_answers << MsgResult::No;
    w.btnBildserienNeu->click();
    // The runner is shared by the whole program and has to be taken back before the test goes on.
    setDialogRunner({});
    QCOMPARE(w.lvBildserienBildserien->topLevelItemCount(), 1);
    m_boxes.resize(boxes);
}

void tst_FrmMain::addProject(const QString &name, const ProjectSettings &settings)
{
    // QVERIFY in a helper returns from the helper alone. The test is marked as failed, but its
    // caller still runs on.
    QVERIFY(QDir(Globals.ProjectsFolder).mkpath(name));
    // This file is what makes a folder a listed project; projectList() and noProjectsListed()
    // create folders without it and expect no entry for them.
    QVERIFY(saveProjectSettings(Globals.ProjectsFolder + name + QStringLiteral("/Lumerando.dat"), settings));
}

QStringList tst_FrmMain::texts() const
{
    // Caption and text are joined into one string for each box, so a single comparison covers
    // number, order, captions and wording, and a failure prints them.
    QStringList out;
    for (const MessageRequest &r : m_boxes)
        out << r.caption + QStringLiteral(": ") + r.text;
    return out;
}

void tst_FrmMain::projectList()
{
    // Created in the wrong order and with mixed case on purpose: compared by character code "Zoo"
    // would come before "apfel", as Z is 0x5A and a is 0x61. The list is expected to ignore case.
    addProject(QStringLiteral("Zoo"));
    addProject(QStringLiteral("apfel"));
    QVERIFY(QDir(Globals.ProjectsFolder).mkpath(QStringLiteral("Ohne Datei")));
    TfrmMain &w = wizard();
    // Three folders lie in the store, but the one without a configuration file is left out.
    QCOMPARE(w.icProjektProjektAuswaehlen->count(), 2);
    QCOMPARE(w.icProjektProjektAuswaehlen->itemText(0), QStringLiteral("apfel"));
    QCOMPARE(w.icProjektProjektAuswaehlen->itemText(1), QStringLiteral("Zoo"));
    QCOMPARE(w.icProjektProjektAuswaehlen->currentIndex(), 0);
    QVERIFY(!w.icProjektProjektAuswaehlen->itemIcon(0).isNull());

    // The two radio buttons switch their edit or list together with its label. Both directions are
    // clicked, since the state after building the window says nothing about the handlers.
    QVERIFY(w.rbProjektNeuesProjekt->isChecked());
    QVERIFY(w.edtProjektProjektName->isEnabled() && w.lblProjektProjektName->isEnabled());
    QVERIFY(!w.icProjektProjektAuswaehlen->isEnabled() && !w.lblProjektProjektAuswaehlen->isEnabled());
    w.rbProjektProjektOeffnen->click();
    QVERIFY(!w.edtProjektProjektName->isEnabled() && !w.lblProjektProjektName->isEnabled());
    QVERIFY(w.icProjektProjektAuswaehlen->isEnabled() && w.lblProjektProjektAuswaehlen->isEnabled());
    w.rbProjektNeuesProjekt->click();
    QVERIFY(w.edtProjektProjektName->isEnabled());
    QVERIFY(!w.icProjektProjektAuswaehlen->isEnabled());
}

void tst_FrmMain::noProjectsListed()
{
    QVERIFY(QDir(Globals.ProjectsFolder).mkpath(QStringLiteral("Ohne Datei")));
    TfrmMain &w = wizard();
    QCOMPARE(w.icProjektProjektAuswaehlen->count(), 0);
    QVERIFY(w.rbProjektNeuesProjekt->isChecked());
    // With nothing to open, the choice itself is disabled and not just unchecked, so the user
    // cannot reach an empty list.
    QVERIFY(!w.rbProjektProjektOeffnen->isEnabled());
    QVERIFY(!w.icProjektProjektAuswaehlen->isEnabled() && !w.lblProjektProjektAuswaehlen->isEnabled());
    QVERIFY(w.edtProjektProjektName->isEnabled());
    // Finishing needs a chosen project; newProjectCreated() checks that it becomes possible
    // afterwards.
    QVERIFY(!w.btnFertigstellen->isEnabled());
}

void tst_FrmMain::leaveCheckRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning");
    const QString forbidden = QStringLiteral(R"(Das Eingabefeld darf keines der folgenden Zeichen enthalten: \ / : * ? " < > |)");
    QTest::newRow("empty") << "" << "Das Eingabefeld muss einen Wert enthalten!";
    // As part of a path, a separator would name a folder inside another folder instead of a single
    // project folder.
    QTest::newRow("backslash") << "Urlaub\\2024" << forbidden;
    QTest::newRow("slash") << "Urlaub/2024" << forbidden;
    QTest::newRow("vertical bar") << "a|b" << forbidden;
    // Appended to ProjectsFolder, ".." would mean the folder above the store and "." the store
    // itself. Both exist already, so an existence check alone would not turn them away as names.
    QTest::newRow("the parent folder") << ".." << "Das Eingabefeld darf nicht nur aus Punkten und Leerzeichen bestehen!";
    QTest::newRow("the store itself") << "." << "Das Eingabefeld darf nicht nur aus Punkten und Leerzeichen bestehen!";
    // The project on disk is "Urlaub". The comparison ignores case, and the warning quotes the
    // name as typed, not as stored.
    QTest::newRow("listed project in another case") << "URLAUB"
        << QStringLiteral(R"(Es ist bereits ein Projekt mit dem Namen "URLAUB" vorhanden! Zum Öffnen wählen Sie es bitte aus der Liste der vorhanden Projekte aus.)");
}

void tst_FrmMain::leaveCheckRefuses()
{
    QFETCH(QString, name);
    QFETCH(QString, warning);
    addProject(QStringLiteral("Urlaub"));
    // Taken after addProject(), so it holds just "Urlaub". The comparison at the end shows that a
    // refused name leaves no folder behind.
    const QStringList before = QDir(Globals.ProjectsFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    TfrmMain &w = wizard();
    w.edtProjektProjektName->setText(name);
    w.btnWeiter->click();
    QCOMPARE(texts(), QStringList{QStringLiteral("Lumerando Creator - Hinweis: ") + warning});
    QCOMPARE(m_boxes[0].icon, MsgIcon::Warning);
    // The wizard's own page number and the tab shown are checked separately, because a refusal has
    // to leave both on the first page.
    QCOMPARE(w.currentPage(), int(PageProjekt));
    QCOMPARE(w.PageControl->currentIndex(), int(PageProjekt));
    // The edit is focused again, so the user can correct the name at once. focusWidget() of the
    // window gives this even when the window is not the active one.
    QCOMPARE(w.focusWidget(), w.edtProjektProjektName);
    QVERIFY(!w.ProjectChosen());
    QVERIFY(w.rbProjektNeuesProjekt->isEnabled());
    QCOMPARE(QDir(Globals.ProjectsFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void tst_FrmMain::newProjectCreated()
{
    // With a listed project the choice to open one starts out enabled. That it is disabled further
    // down therefore comes from the lock after the choice, not from an empty list.
    addProject(QStringLiteral("Alt"));
    TfrmMain &w = wizard();
    Globals.SettingsModified = true;  // edits before the choice do not count
    w.edtProjektProjektName->setText(QStringLiteral("Sommer 2025"));
    w.btnWeiter->click();

    QCOMPARE(texts(), QStringList{QStringLiteral("Lumerando Creator - Meldung: ") + kCreated.arg(QStringLiteral("Sommer 2025"))});
    QCOMPARE(m_boxes[0].icon, MsgIcon::Information);
    QVERIFY(QFileInfo(Globals.ProjectsFolder + QStringLiteral("Sommer 2025")).isDir());
    QCOMPARE(Globals.ProjectName, QStringLiteral("Sommer 2025"));
    // Like ProjectsFolder, ProjectFolder ends in a slash, and the configuration path is made by
    // appending the file name.
    QCOMPARE(Globals.ProjectFolder, Globals.ProjectsFolder + QStringLiteral("Sommer 2025/"));
    QCOMPARE(Globals.ProjectConfigPath, Globals.ProjectFolder + QStringLiteral("Lumerando.dat"));
    QVERIFY(!Globals.SettingsModified);
    QCOMPARE(w.currentPage(), int(PageBildserien));
    QCOMPARE(w.PageControl->tabText(PageProjekt), QStringLiteral("Projekt: Sommer 2025"));
    QCOMPARE(w.CollectSettings(), ProjectSettings());
    QVERIFY(w.ProjectChosen());
    // The element type is spelled out because the controls are of different classes, from which no
    // common type could be deduced.
    for (QWidget *c : std::initializer_list<QWidget *>{w.rbProjektNeuesProjekt, w.rbProjektProjektOeffnen,
                                                       w.lblProjektProjektName, w.edtProjektProjektName,
                                                       w.lblProjektProjektAuswaehlen, w.icProjektProjektAuswaehlen})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));

    // Back on the locked first page: finishing is possible, leaving asks nothing again.
    addImageSeries(w);
    // The series added just before is needed here: the image-series page refuses to be left while
    // its list is empty.
    w.btnZurueck->click();
    QCOMPARE(w.currentPage(), int(PageProjekt));
    QVERIFY(w.btnFertigstellen->isEnabled());
    w.btnWeiter->click();
    QCOMPARE(w.currentPage(), int(PageBildserien));
    // Still only the creation message. The second way through the first page neither creates the
    // folder nor reports it again.
    QCOMPARE(m_boxes.size(), 1);
}

// The name edit takes 250 characters; a name the file system cannot hold keeps the wizard on
// the first page with the folder message, and the next attempt tries again.
void tst_FrmMain::longNames()
{
    TfrmMain &w = wizard();
    QCOMPARE(w.edtProjektProjektName->maxLength(), 250);
    // The umlaut takes two bytes in UTF-8, so the name passes the edit's limit of 250 characters
    // but not the 255 bytes common for a file name on Linux.
    w.edtProjektProjektName->setText(QString(250, QChar(0xe4)));  // 500 bytes as a file name
    w.btnWeiter->click();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Fehler"));
    // The path between the quotation marks changes with the temporary folder, so the fixed text on
    // either side of it is compared.
    QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("Der Ordner \"")));
    QVERIFY(m_boxes[0].text.endsWith(QStringLiteral("\" konnte nicht erstellt werden!")));
    QCOMPARE(w.currentPage(), int(PageProjekt));
    QVERIFY(!w.ProjectChosen());

    // setText() cuts the 260 letters down to maxLength(). In ASCII the remaining 250 characters
    // are 250 bytes, which the file system can hold, so this attempt succeeds.
    w.edtProjektProjektName->setText(QString(260, QLatin1Char('a')));
    QCOMPARE(w.edtProjektProjektName->text().size(), 250);
    w.btnWeiter->click();
    QCOMPARE(w.currentPage(), int(PageBildserien));
    QVERIFY(QFileInfo(Globals.ProjectsFolder + QString(250, QLatin1Char('a'))).isDir());
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[1].caption, QStringLiteral("Lumerando Creator - Meldung"));
}

void tst_FrmMain::storeFolderTakenOver()
{
    // Not listed (no Lumerando.dat), not empty: taken over silently, in its own letter case.
    QVERIFY(QDir(Globals.ProjectsFolder).mkpath(QStringLiteral("Fotos/Bilder")));
    TfrmMain &w = wizard();
    QCOMPARE(w.icProjektProjektAuswaehlen->count(), 0);
    // Typed in lower case while the folder is "Fotos". Taking the name as typed would create a
    // second folder on a file system that tells case apart, which the listing at the end would
    // show.
    w.edtProjektProjektName->setText(QStringLiteral("fotos"));
    w.btnWeiter->click();
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(w.currentPage(), int(PageBildserien));
    QCOMPARE(Globals.ProjectName, QStringLiteral("Fotos"));
    QCOMPARE(Globals.ProjectFolder, Globals.ProjectsFolder + QStringLiteral("Fotos/"));
    QCOMPARE(w.CollectSettings(), ProjectSettings());
    QCOMPARE(QDir(Globals.ProjectsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Fotos"});
}

void tst_FrmMain::existingProjectOpened()
{
    // The values are set apart from those of a default ProjectSettings, so the comparison fails if
    // opening the project skips the reading.
    ProjectSettings saved;
    saved.label = QStringLiteral("Unsere Reise");
    saved.showHomepage = true;
    saved.homepageName = QStringLiteral("Reisen");
    saved.homepageAddress = QStringLiteral("www.example.org");
    // The placeholder in brackets is stored as plain text and has to come back unexpanded, or the
    // comparison of the settings fails.
    saved.imageSeries = {{QStringLiteral("[Projekt]\\Bilder"), QStringLiteral("Bilder"), QStringLiteral("Alle Dateien")}};
    // Sorts before "Reise" and takes index 0, which is selected at first. Opening index 1 shows
    // that the user's selection counts.
    addProject(QStringLiteral("Aaa"));
    addProject(QStringLiteral("Reise"), saved);
    TfrmMain &w = wizard();
    // Text left over from the other choice: it must neither become the project name nor remain in
    // the edit once the project is open.
    w.edtProjektProjektName->setText(QStringLiteral("wird geleert"));
    w.rbProjektProjektOeffnen->click();
    w.icProjektProjektAuswaehlen->setCurrentIndex(1);
    w.btnWeiter->click();
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(Globals.ProjectName, QStringLiteral("Reise"));
    QCOMPARE(w.CollectSettings(), saved);
    QVERIFY(w.edtProjektProjektName->text().isEmpty());
    QCOMPARE(w.PageControl->tabText(PageProjekt), QStringLiteral("Projekt: Reise"));

    // Saving writes what was read.
    QFile f(Globals.ProjectConfigPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // Closed before saving, because open() fails on a QFile that is already open and the second
    // reading has to start at the first byte of the saved file.
    f.close();
    QVERIFY(w.SaveSettings());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// A project folder the creator is started with is chosen for opening; Weiter opens it.
void tst_FrmMain::projectPreselected()
{
    addProject(QStringLiteral("Aaa"));
    addProject(QStringLiteral("Reise"));
    TfrmMain &w = wizard();
    // A name that is not in the list changes nothing: the wizard stays with a new project and
    // shows no box.
    w.PreselectProject(QStringLiteral("Unbekannt"));
    QVERIFY(w.rbProjektNeuesProjekt->isChecked());
    QVERIFY(w.edtProjektProjektName->isEnabled());
    w.PreselectProject(QStringLiteral("Reise"));
    QVERIFY(w.rbProjektProjektOeffnen->isChecked());
    QVERIFY(!w.edtProjektProjektName->isEnabled());
    // "Aaa" would be selected without the call, so this shows that the entry was looked up by
    // name.
    QCOMPARE(w.icProjektProjektAuswaehlen->currentText(), QStringLiteral("Reise"));
    w.btnWeiter->click();
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(Globals.ProjectName, QStringLiteral("Reise"));
    QVERIFY(w.ProjectChosen());
}

void tst_FrmMain::unreadableProjectKeepsFirstPage()
{
    addProject(QStringLiteral("Kaputt"));
    QFile f(Globals.ProjectsFolder + QStringLiteral("Kaputt/Lumerando.dat"));
    // resize() works on the closed file by its name and extends it to 17,825,792 bytes.
    QVERIFY(f.resize(17 << 20));  // far beyond any configuration file
    TfrmMain &w = wizard();
    w.rbProjektProjektOeffnen->click();
    w.btnWeiter->click();
    QCOMPARE(texts(), QStringList{"Lumerando Creator - Fehler: Beim Öffnen der Konfigurationsdatei ist ein Fehler aufgetreten!"});
    QCOMPARE(w.currentPage(), int(PageProjekt));
    QVERIFY(!w.ProjectChosen());
    // The controls are locked only once a project has been read, so after the failure the user can
    // still pick another one.
    QVERIFY(w.icProjektProjektAuswaehlen->isEnabled());
    QCOMPARE(w.PageControl->tabText(PageProjekt), QStringLiteral("Projekt"));
    // The next attempt reads again.
    QVERIFY(f.resize(0));
    // The file now has zero bytes and the same click succeeds: an empty Lumerando.dat counts as
    // readable, and the failed attempt left nothing behind that blocks a second one.
    w.btnWeiter->click();
    QCOMPARE(w.currentPage(), int(PageBildserien));
}

void tst_FrmMain::captionsAndButtonsOnEveryPage()
{
    TfrmMain &w = wizard();
    // The title counts from 1 while the page constants count from 0, hence page + 1 in the loop
    // below.
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumerando Creator - Schritt 1 von 5"));
    QCOMPARE(w.lblUeberschrift->text(), QStringLiteral("Willkommen bei Lumerando Creator"));
    QVERIFY(!w.btnZurueck->isEnabled());
    QVERIFY(w.btnWeiter->isEnabled() && w.btnWeiter->isDefault());
    QVERIFY(!w.btnFertigstellen->isEnabled());
    w.edtProjektProjektName->setText(QStringLiteral("Neu"));

    // Indexed by page number. Entry 0 has been checked above, so the loop uses entries 1 to 4.
    const char *headlines[] = {"Willkommen bei Lumerando Creator", "Bildserien organisieren",
                               "Serien mit sonstigen Dateien organisieren", "Darstellung anpassen",
                               "Internet-Funktionen konfigurieren"};
    QStringList descriptions;
    for (int page = 1; page < kWizardPageCount; ++page) {
        // At this moment the wizard is still on the image-series page, and the click below is the
        // one that leaves it. Without a series in the list it would stay there and the page
        // comparison would fail.
        if (page == PageSonstigeDateien)
            addImageSeries(w);
        w.btnWeiter->click();
        QCOMPARE(w.currentPage(), page);
        QCOMPARE(w.PageControl->currentIndex(), page);
        QCOMPARE(w.windowTitle(), QStringLiteral("Lumerando Creator - Schritt %1 von 5").arg(page + 1));
        QCOMPARE(w.lblUeberschrift->text(), QString::fromUtf8(headlines[page]));
        descriptions << w.lblBeschreibung->text();
        QVERIFY(w.btnZurueck->isEnabled());
        QVERIFY(w.btnFertigstellen->isEnabled());
        // On the last page Weiter is disabled and Fertigstellen becomes the default button, so
        // that Return does not run into a disabled button.
        const bool last = page == kWizardPageCount - 1;
        QCOMPARE(w.btnWeiter->isEnabled(), !last);
        QCOMPARE(w.btnWeiter->isDefault(), !last);
        QCOMPARE(w.btnFertigstellen->isDefault(), last);
    }
    // removeDuplicates() returns how many entries it took out; 0 means that the four collected
    // descriptions all differ.
    QCOMPARE(descriptions.removeDuplicates(), 0);
    QVERIFY(descriptions.last().startsWith(QStringLiteral("Sie besitzen bereits eine E-Mail-Adresse")));
    w.btnWeiter->click();  // disabled on the last page
    QCOMPARE(w.currentPage(), int(PageInternet));
    // Walks back over pages 3, 2, 1 and 0. Going back needs no further input, since the series is
    // still in the list.
    for (int page = kWizardPageCount - 2; page >= 0; --page) {
        w.btnZurueck->click();
        QCOMPARE(w.currentPage(), page);
    }
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumerando Creator - Schritt 1 von 5"));
    // Unlike at the start of the test, finishing is possible on the first page now, because a
    // project has been chosen.
    QVERIFY(w.btnFertigstellen->isEnabled());
    QVERIFY(!w.btnZurueck->isEnabled());
}

void tst_FrmMain::tabsAskBeforeSwitching()
{
    TfrmMain &w = wizard();
    QTabBar *bar = w.PageControl->tabBar();
    // A real click on the tab, as setCurrentIndex() might not take the path on which the wizard
    // can refuse. Tab and page both have to remain on the first page.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(PageInternet).center());
    QCOMPARE(m_boxes.size(), 1);  // the empty name
    QCOMPARE(w.PageControl->currentIndex(), int(PageProjekt));
    QCOMPARE(w.currentPage(), int(PageProjekt));
    w.edtProjektProjektName->setText(QStringLiteral("Neu"));
    // The jump goes past the image-series page although its list is empty. The need for a series
    // applies when that page is left, not when it is skipped.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(PageInternet).center());
    QCOMPARE(w.PageControl->currentIndex(), int(PageInternet));
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumerando Creator - Schritt 5 von 5"));
    QCOMPARE(m_boxes.size(), 2);  // and the creation message
    // Ctrl+Shift+Tab asks the same way.
    QTest::keyClick(w.PageControl, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.currentPage(), int(PageDarstellung));
    QCOMPARE(w.PageControl->currentIndex(), int(PageDarstellung));
}

void tst_FrmMain::keys()
{
    TfrmMain &w = wizard();
    w.edtProjektProjektName->setText(QStringLiteral("Neu"));
    // Return in an edit presses the default button, which is Weiter here.
    QTest::keyClick(w.edtProjektProjektName, Qt::Key_Return);
    QCOMPARE(w.currentPage(), int(PageBildserien));
    addImageSeries(w);
    w.btnZurueck->setFocus();
    QTest::keyClick(w.btnZurueck, Qt::Key_Return);  // the focused button, not the default one
    QCOMPARE(w.currentPage(), int(PageProjekt));
    QTest::keyClick(w.PageControl, Qt::Key_Enter);
    QCOMPARE(w.currentPage(), int(PageBildserien));
    QVERIFY(w.isVisible());
    // Set by hand so that the close question is due; without changes and with a series in the list
    // this test has nothing else that would guarantee it.
    Globals.SettingsModified = true;
    m_answers << MsgResult::No;
    QTest::keyClick(&w, Qt::Key_Escape);
    // The first box is the creation message, the second the close question. The box from
    // addImageSeries() has been cut off again.
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[1].text, kCloseQuestion);
    QVERIFY(w.isVisible());
}

// A radio button's accelerator checks it before the next key arrives: Alt+Ö followed at
// once by Enter opens the chosen project (Qt's own shortcut handling checks it 100 ms later).
void tst_FrmMain::acceleratorsTakeEffectAtOnce()
{
    addProject(QStringLiteral("Reise"));
    TfrmMain &w = wizard();
    // Accelerators are handled for the active window only, so the test waits until the window
    // really is active before sending one.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Odiaeresis, Qt::AltModifier);
    QVERIFY(w.rbProjektProjektOeffnen->isChecked());
    QVERIFY(w.icProjektProjektAuswaehlen->isEnabled());
    QVERIFY(!w.edtProjektProjektName->isEnabled());
    // Sent to whichever widget the accelerator has given the focus, as a keyboard would do.
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    // Had the radio button not been checked yet, Weiter would have found an empty project name and
    // warned about it. The message prints that text.
    QVERIFY2(m_boxes.isEmpty(), qPrintable(texts().join(QLatin1Char('\n'))));
    QCOMPARE(Globals.ProjectName, QStringLiteral("Reise"));
    QCOMPARE(w.currentPage(), int(PageBildserien));
}

void tst_FrmMain::closing_data()
{
    QTest::addColumn<int>("project");  // 0 none chosen, 1 new and empty, 2 new with a file in it
    QTest::addColumn<bool>("modified");
    // Results are carried as int and turned back into MsgResult in closing().
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("questions");  // C close question, E empty-folder question
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("folderKept");
    const int yes = int(MsgResult::Yes), no = int(MsgResult::No);
    // folderKept is false here because no folder was ever created, not because one was deleted.
    QTest::newRow("nothing done: closes without asking") << 0 << false << QList<int>{} << QStringList{} << true << false;
    QTest::newRow("modified, No keeps the wizard") << 2 << true << QList<int>{no} << QStringList{"C"} << false << true;
    QTest::newRow("modified, Yes closes") << 2 << true << QList<int>{yes} << QStringList{"C"} << true << true;
    QTest::newRow("empty new project, Yes deletes it") << 1 << false << QList<int>{yes} << QStringList{"E"} << true << false;
    QTest::newRow("empty new project, No keeps it") << 1 << false << QList<int>{no} << QStringList{"E"} << true << true;
    // The order is fixed: first whether to close at all, then what to do with the empty folder.
    // After a No to the first, the second would be pointless.
    QTest::newRow("modified empty project, both asked") << 1 << true << QList<int>{yes, yes} << QStringList{"C", "E"}
                                                        << true << false;
    QTest::newRow("folder with a file is kept unasked") << 2 << false << QList<int>{} << QStringList{} << true << true;
}

void tst_FrmMain::closing()
{
    QFETCH(int, project);
    QFETCH(bool, modified);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, closed);
    QFETCH(bool, folderKept);
    TfrmMain &w = wizard();
    const QString folder = Globals.ProjectsFolder + QStringLiteral("Neu");
    if (project) {
        w.edtProjektProjektName->setText(QStringLiteral("Neu"));
        w.btnWeiter->click();
        QVERIFY(w.ProjectChosen());
        // A name with a leading dot is missing from an ordinary QDir listing. The row using it
        // shows that hidden files count as content, so the folder is not offered for deletion.
        if (project == 2)
            QVERIFY(test::writeFile(folder + QStringLiteral("/.hidden"), "x"));
        // Drops the creation message; from here on m_boxes holds what closing asks.
        m_boxes.clear();
    }
    // Set only after the project has been chosen, because choosing one resets the flag.
    Globals.SettingsModified = modified;
    for (int a : answers)
        m_answers << MsgResult(a);

    w.btnAbbrechen->click();
    // Known questions become one letter each. An unknown text is entered in full, so the failed
    // comparison shows what was asked.
    QStringList asked;
    for (const MessageRequest &r : m_boxes) {
        if (r.text == kCloseQuestion) {
            asked << QStringLiteral("C");
            // The two defaults differ: closing with unsaved changes has to be confirmed, while
            // deleting the empty folder is what Return does.
            QCOMPARE(r.defaultButton, MsgResult::No);
        } else if (r.text == kEmptyFolderQuestion.arg(QStringLiteral("Neu"))) {
            asked << QStringLiteral("E");
            QCOMPARE(r.defaultButton, MsgResult::Yes);
        } else {
            asked << r.text;
        }
        QCOMPARE(r.caption, QStringLiteral("Lumerando Creator - Abfrage"));
    }
    QCOMPARE(asked, questions);
    QCOMPARE(!w.isVisible(), closed);
    QCOMPARE(QFileInfo(folder).isDir(), folderKept);
}

// Every caption fits its control at the designed size.
void tst_FrmMain::nothingClipped()
{
    TfrmMain &w = wizard();
    // The name becomes part of the first tab's caption, which makes the row of tabs wider for the
    // check at the end.
    w.edtProjektProjektName->setText(QStringLiteral("Ein Projekt mit einem langen Namen"));
    w.btnWeiter->click();
    for (int page = 0; page < kWizardPageCount; ++page) {
        // Goes to the page directly. Weiter would stop at the image-series page, whose list is
        // empty here.
        w.ShowPage(page);
        QApplication::processEvents();
        for (QWidget *c : w.findChildren<QWidget *>()) {
            // Leaves out controls on the other pages, and edits and combo boxes, whose content may
            // be longer than the control without being a fault of the layout.
            if (!c->isVisibleTo(&w) || qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c))
                continue;
            // The size hint of a wrapping label does not describe its height at the present width,
            // so the needed height is computed for that width.
            if (auto *label = qobject_cast<QLabel *>(c); label && label->wordWrap()) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(QStringLiteral("%1 on page %2").arg(c->objectName()).arg(page)));
                continue;
            }
            // One pixel of height is tolerated; the width has to fit exactly. The message names
            // control, page, needed size and actual size.
            if (qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c))
                QVERIFY2(c->sizeHint().width() <= c->width() && c->sizeHint().height() <= c->height() + 1,
                         qPrintable(QStringLiteral("%1 on page %2: %3x%4 in %5x%6").arg(c->objectName()).arg(page)
                                        .arg(c->sizeHint().width()).arg(c->sizeHint().height())
                                        .arg(c->width()).arg(c->height())));
        }
        QTabBar *bar = w.PageControl->tabBar();
        // If the right edge of the last tab lies inside the bar, the tabs before it do too, and no
        // scrolling is needed.
        QVERIFY(bar->tabRect(kWizardPageCount - 1).right() <= bar->width());
    }
}

QTEST_MAIN(tst_FrmMain)
#include "tst_frmmain.moc"
