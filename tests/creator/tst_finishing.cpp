/*
 * Drives the creator's wizard through finishing a project and checks the files, message boxes and
 * window states that result. Each test gets a new temporary folder with a small viewer and an
 * empty project; openProject opens it in a real wizard, and finish clicks the finish button while
 * a handler plays the user in the dialog. Message boxes, dialogs and program starts go through
 * replaceable handlers, so nothing waits for input and no real program is opened. The last two
 * tests work without the wizard: one measures the dialog's layout, the other runs a background
 * step with its progress window.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <atomic>
#include <functional>
#include <memory>

#include "creator/backgroundwork.h"
#include "creator/creatorimages.h"
#include "creator/lmcFertigstellen.h"
#include "creator/lmcGlobal.h"
#include "creator/lmcMain.h"
#include "platform/dialogrunner.h"
#include "platform/messagebox.h"
#include "platform/shellopen.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// A program that can be started and does nothing; its exact bytes also show later that the copy is
// unchanged.
const QByteArray kProgram = "#!/bin/sh\nexit 0\n";

// The file must exist before its permissions can be set, so the && order matters; false means that
// one of the two steps failed.
bool makeProgram(const QString &path, const QByteArray &bytes)
{
    return test::writeFile(path, bytes)
        && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

// Every file and folder below folder, relative, sorted.
QStringList tree(const QString &folder)
{
    QStringList out;
    // Hidden entries are included so that leftovers with a leading dot show up in the comparisons.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so sorting is what makes two trees comparable.
    out.sort();
    return out;
}

// One line of the dialog's status list, with its icon turned back into a number from 0 to 2, or -1
// for an icon that matches none of them.
struct StatusEntry {
    QString text;
    int severity;
    bool operator==(const StatusEntry &) const = default;
};

// The list shows severity only as an icon, so it is recovered by comparing pixels: the item's icon
// and each severityImage are drawn at 16 pixels, and the index of the match is taken.
QList<StatusEntry> statusOf(const TfrmFertigstellen &d)
{
    QList<StatusEntry> out;
    for (int i = 0; i < d.lvFertigstellenStatus->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = d.lvFertigstellenStatus->topLevelItem(i);
        const QImage shown = item->icon(0).pixmap(16).toImage();
        int severity = -1;
        for (int s = 0; s < 3; ++s)
            if (shown == severityImage(s).pixmap(16).toImage())
                severity = s;
        out.append({item->text(0), severity});
    }
    return out;
}

// The volume id of an ISO 9660 image, from its primary volume descriptor.
QString volumeId(const QString &image)
{
    QFile f(image);
    // The descriptor starts at sector 16 with 2048 bytes to a sector, and the id lies 40 bytes
    // into it: 16 * 2048 + 40 = 32808. A file that cannot be opened gives an empty string, which
    // no expected id equals.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(16 * 2048 + 40))
        return QString();
    // The field has a fixed 32 bytes and is padded with spaces, hence the trimming.
    return QString::fromLatin1(f.read(32)).trimmed();
}

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print the entries, for example "text [1]". Qt Test frees the result with
// delete[], so it has to come from qstrdup.
template <>
char *toString(const StatusEntry &e)
{
    return qstrdup(qPrintable(QStringLiteral("%1 [%2]").arg(e.text).arg(e.severity)));
}
} // namespace QTest

class tst_Finishing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptySeriesFolderStillFinishes();
    void cleanProjectAndKeptChoices();
    void secondFinishingReplacesTheFirst();
    void afterActions_data();
    void afterActions();
    void discImage();
    void stops_data();
    void stops();
    void leaveChecksFirst();
    void dialogLayout();
    void progressWindowAndCancel();

private:
    TfrmMain &openProject(const ProjectSettings &settings);
    // Runs the finishing; handler looks at the dialog and sets its choices, returns whether
    // to confirm.
    void finish(TfrmMain &w, const std::function<bool(TfrmFertigstellen &)> &handler);
    QStringList texts() const;

    // Holds the creator's folder and the projects; deleting it removes everything a test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The wizard under test. References returned by openProject point into it and end with it.
    std::unique_ptr<TfrmMain> m_wizard;
    QString m_project;
    // The message boxes asked for since the last clear, in order.
    QList<MessageRequest> m_boxes;
    // Answers for coming message boxes, taken from the front; once it is empty, each box gets its
    // default button.
    QList<MsgResult> m_answers;
    // What answers a dialog while finish runs; when empty, a dialog is rejected.
    std::function<int(QDialog &)> m_runner;
};

// Runs before each test and each data row, so no row sees files or settings of another.
void tst_Finishing::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Globals outlives a single test, so it is reset before the folders are filled in. Both folder
    // paths end in a slash because file names are appended to them directly.
    Globals = CreatorGlobals();
    Globals.AppFolder = m_dir->filePath(QStringLiteral("app/"));
    Globals.ProjectsFolder = m_dir->filePath(QStringLiteral("Projects/"));
    m_project = Globals.ProjectsFolder + QStringLiteral("Projekt/");
    QVERIFY(makeProgram(Globals.AppFolder + "Lumerando", kProgram));
    QVERIFY(test::makeEntries(Globals.AppFolder, {"Lumerando-Laufzeit/lib/libeins.so", "Lumerando-Laufzeit/plugins/p.so"}));
    QVERIFY(QDir().mkpath(m_project));
    m_boxes.clear();
    m_answers.clear();
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        return m_answers.isEmpty() ? r.defaultButton : m_answers.takeFirst();
    });
    // m_runner is looked up when a dialog opens, not now, so finish can put its handler in later
    // without registering again.
    setDialogRunner([this](QDialog &d) { return m_runner ? m_runner(d) : int(QDialog::Rejected); });
}

// The wizard goes first, while its folder and the handlers still exist. The handlers are then
// taken out because they capture this test object or locals of a finished test.
void tst_Finishing::cleanup()
{
    m_wizard.reset();
    m_runner = nullptr;
    setMessageHandler({});
    setDialogRunner({});
    setProcessStarter({});
    setProgramStarter({});
    setProgressWindowDelay(-1);
    m_dir.reset();
}

// Saves the settings as the project's file and opens the project through the wizard's own buttons.
// A second call replaces the wizard, so a reference from an earlier call must not be used
// afterwards.
TfrmMain &tst_Finishing::openProject(const ProjectSettings &settings)
{
    // QVERIFY leaves its function with a plain return, which a function returning a reference does
    // not allow; the lambda gives it a void one.
    [&] { QVERIFY(saveProjectSettings(m_project + QStringLiteral("Lumerando.dat"), settings)); }();
    m_wizard = std::make_unique<TfrmMain>(nullptr, 1.0);
    m_wizard->show();
    m_wizard->rbProjektProjektOeffnen->click();
    m_wizard->btnWeiter->click();
    // Boxes from opening the project are dropped, so a test sees only what comes after.
    m_boxes.clear();
    return *m_wizard;
}

void tst_Finishing::finish(TfrmMain &w, const std::function<bool(TfrmFertigstellen &)> &handler)
{
    // A dialog of another type is rejected without asking the handler. The lambda holds references
    // to this call's arguments, so it is removed again right after the click.
    m_runner = [&](QDialog &d) {
        auto *f = qobject_cast<TfrmFertigstellen *>(&d);
        return f && handler(*f) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w.btnFertigstellen->click();
    m_runner = nullptr;
}

QStringList tst_Finishing::texts() const
{
    QStringList out;
    for (const MessageRequest &r : m_boxes)
        out << r.text;
    return out;
}

// Settings with exactly one image series: "Bilder" gives the path "[Projekt]\Bilder" and the name
// "Bilder".
ProjectSettings withSeries(const QString &folder = QStringLiteral("Bilder"))
{
    ProjectSettings s;
    s.imageSeries = {{"[Projekt]\\" + folder, folder, "Alle Dateien"}};
    return s;
}

void tst_Finishing::emptySeriesFolderStillFinishes()
{
    // The trailing slash asks for a folder, so the series exists but has no files.
    QVERIFY(test::makeEntries(m_project, {"Bilder/"}));
    TfrmMain &w = openProject(withSeries());
    w.edtDarstellungBeschriftungFestlegen->setText("Unsere Reise");
    QList<StatusEntry> shown;
    QString cancelCaption;
    finish(w, [&](TfrmFertigstellen &d) {
        shown = statusOf(d);
        cancelCaption = d.btnFertigstellenAbbrechen->text();
        return true;
    });
    QCOMPARE(shown, (QList<StatusEntry>{{R"(Serie "Bilder": Der Ordner "[Projekt]\Bilder" enthält keine Dateien!)", 1},
                                        {"Bitte korrigieren Sie die betreffenden Einstellungen.", 0}}));
    // With a finding in the list the cancel button reads "Korrigieren"; the next test sees
    // "Abbrechen" for a project without findings.
    QCOMPARE(cancelCaption, QStringLiteral("Korrigieren"));

    // Finished all the same: the viewer with its runtime, the settings, both autorun files.
    QCOMPARE(tree(m_project), (QStringList{"Autorun.inf", "Bilder", "Lumerando", "Lumerando-Laufzeit",
                                           "Lumerando-Laufzeit/lib", "Lumerando-Laufzeit/lib/libeins.so",
                                           "Lumerando-Laufzeit/plugins", "Lumerando-Laufzeit/plugins/p.so",
                                           "Lumerando.dat", "autorun.sh"}));
    QVERIFY(QFileInfo(m_project + "Lumerando").isExecutable());
    QCOMPARE(test::readFile(m_project + "Lumerando"), kProgram);
    ProjectSettings saved;
    QCOMPARE(loadProjectSettings(m_project + "Lumerando.dat", saved), ProjectLoad::Loaded);
    QCOMPARE(saved.label, QStringLiteral("Unsere Reise"));
    QCOMPARE(saved.imageSeries, withSeries().imageSeries);
    // Without an icon Windows shows the program's.
    QCOMPARE(test::readFile(m_project + "Autorun.inf"), QByteArray("[autorun]\r\nopen=Lumerando\r\nicon=Lumerando\r\n\r\n"));
    QVERIFY(QFileInfo(m_project + "autorun.sh").isExecutable());

    // Comparing the whole list also proves that no other box appeared. The message names the
    // folder without its closing slash, hence chopped(1).
    QCOMPARE(texts(), QStringList{QStringLiteral(R"(Das Projekt "Projekt" wurde erfolgreich erstellt. Verwenden Sie nachfolgend eine Software Ihrer Wahl, um alle Objekte im Ordner "%1" auf einen CD- bzw. DVD-Rohling zu brennen.)")
                                      .arg(m_project.chopped(1))});
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Meldung"));
    QVERIFY(!w.isVisible());
    QVERIFY(!Globals.SettingsModified);
}

void tst_Finishing::cleanProjectAndKeptChoices()
{
    QVERIFY(test::makeEntries(m_project, {"Bilder/a.jpg"}));
    TfrmMain &w = openProject(withSeries());
    const QByteArray before = test::readFile(m_project + "Lumerando.dat");
    // This leaves an unsaved change, so the unchanged file further down proves that cancelling
    // does not save it.
    w.edtDarstellungBeschriftungFestlegen->setText("geändert");
    QList<StatusEntry> shown;
    finish(w, [&](TfrmFertigstellen &d) {
        shown = statusOf(d);
        // The checks need a void function, while the handler returns bool. A failed check leaves
        // only this inner lambda; the test is still marked as failed.
        [&] {
            QCOMPARE(d.btnFertigstellenAbbrechen->text(), QStringLiteral("Abbrechen"));
            QVERIFY(d.rbFertigstellenAktionMeldung->isChecked() && d.cbFertigstellenAutorun->isChecked());
            QVERIFY(d.btnFertigstellenFertigstellen->isDefault());
            QCOMPARE(d.windowTitle(), QStringLiteral("Projekt fertigstellen"));
        }();
        // Both choices differ from the defaults checked above, so finding them again later cannot
        // be a coincidence.
        d.rbFertigstellenAktionLumerando->setChecked(true);
        d.cbFertigstellenAutorun->setChecked(false);
        return false;
    });
    QCOMPARE(shown, (QList<StatusEntry>{{R"(Das Projekt "Projekt" wurde fehlerfrei überprüft.)", 0},
                                        {R"(Klicken Sie auf "Fertigstellen", um das Projekt endgültig zu speichern.)", 0}}));
    // Cancelled: back in the wizard, nothing written.
    QVERIFY(w.isVisible());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(test::readFile(m_project + "Lumerando.dat"), before);
    QVERIFY(!QFileInfo::exists(m_project + "Lumerando"));
    QVERIFY(Globals.SettingsModified);
    // The choices stay for the next showing in this run.
    bool kept = false;
    finish(w, [&](TfrmFertigstellen &d) {
        kept = d.rbFertigstellenAktionLumerando->isChecked() && !d.cbFertigstellenAutorun->isChecked();
        return false;
    });
    QVERIFY(kept);
}

// A project finished before is finished again: the viewer is the creator's new one as a
// whole, and unchecking the autorun box takes the autorun files away.
void tst_Finishing::secondFinishingReplacesTheFirst()
{
    QVERIFY(test::makeEntries(m_project, {"Bilder/a.jpg", "Info/symbol.ico"}));
    ProjectSettings s = withSeries();
    // The project marker is dropped for Autorun.inf: "[Projekt]\Info\symbol.ico" is written as
    // "Info\symbol.ico", relative to the disc's root.
    s.icon = "[Projekt]\\Info\\symbol.ico";
    TfrmMain &first = openProject(s);
    finish(first, [](TfrmFertigstellen &) { return true; });
    QCOMPARE(test::readFile(m_project + "Autorun.inf"), QByteArray("[autorun]\r\nopen=Lumerando\r\nicon=Info\\symbol.ico\r\n\r\n"));
    QVERIFY(QFileInfo::exists(m_project + "autorun.sh"));

    // The creator's viewer changes (an update): another program, one library gone, one new.
    QVERIFY(makeProgram(Globals.AppFolder + "Lumerando", "#!/bin/sh\necho neu\n"));
    // A copy that merely added files would leave libeins.so in the project; the tree comparison
    // below would then fail.
    QVERIFY(QFile::remove(Globals.AppFolder + "Lumerando-Laufzeit/lib/libeins.so"));
    QVERIFY(test::makeEntries(Globals.AppFolder, {"Lumerando-Laufzeit/lib/libzwei.so"}));
    m_wizard.reset();
    m_boxes.clear();
    // Without a project name and folder the next wizard begins as in a new run of the creator, and
    // has to read everything from the project's file.
    Globals.ProjectName.clear();
    Globals.ProjectFolder.clear();
    TfrmMain &second = *(m_wizard = std::make_unique<TfrmMain>(nullptr, 1.0));
    second.show();
    second.rbProjektProjektOeffnen->click();
    second.btnWeiter->click();
    // Shows that the first finishing saved the icon and that it was loaded again.
    QCOMPARE(second.CollectSettings().icon, s.icon);
    finish(second, [](TfrmFertigstellen &d) {
        d.cbFertigstellenAutorun->setChecked(false);
        return true;
    });
    QCOMPARE(tree(m_project + "Lumerando-Laufzeit"), tree(Globals.AppFolder + "Lumerando-Laufzeit"));
    QCOMPARE(test::readFile(m_project + "Lumerando"), QByteArray("#!/bin/sh\necho neu\n"));
    QVERIFY(!QFileInfo::exists(m_project + "Autorun.inf"));
    QVERIFY(!QFileInfo::exists(m_project + "autorun.sh"));
    QVERIFY(!second.isVisible());
}

// "@" stands for the project folder, whose path is not known here: the table is filled before init
// makes the temporary folder. As that path ends in a slash, "@Lumerando" becomes the viewer's path
// inside it. Rows with starts false expect the same start attempt, followed by an error message.
void tst_Finishing::afterActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("started");  // program, then its arguments or working folder
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Explorer: the project folder in the file manager") << int(FinishAction::Explorer) << true
                                                                      << QStringList{"xdg-open", "@"} << QStringList{};
    QTest::newRow("Explorer without a file manager") << int(FinishAction::Explorer) << false << QStringList{"xdg-open", "@"}
                                                     << QStringList{"ShellExecute: Mit der angegebenen Dateierweiterung ist keine Anwendung verknüpft!"};
    QTest::newRow("Lumerando: the copied viewer, in its folder") << int(FinishAction::Viewer) << true
                                                                 << QStringList{"@Lumerando", "@"} << QStringList{};
    QTest::newRow("Lumerando that cannot start") << int(FinishAction::Viewer) << false << QStringList{"@Lumerando", "@"}
                                                 << QStringList{"ShellExecute: Die EXE-Datei ist ungültig oder hat nicht das erforderliche interne Format!"};
}

void tst_Finishing::afterActions()
{
    QFETCH(int, action);
    QFETCH(bool, starts);
    QFETCH(QStringList, started);
    QFETCH(QStringList, messages);
    // A stand-in opener; nothing real is started.
    const QString bin = m_dir->filePath("bin");
    QVERIFY(makeProgram(bin + "/xdg-open", "#!/bin/sh\nexit 0\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    QStringList got;
    // Only the file name is recorded, so the expected row need not know the folder the program was
    // found in.
    setProcessStarter([&](const QString &program, const QStringList &args) {
        got << QFileInfo(program).fileName() << args;
        return starts;
    });
    setProgramStarter([&](const QString &program, const QString &folder) {
        got << program << folder;
        return starts;
    });
    QVERIFY(test::makeEntries(m_project, {"Bilder/a.jpg"}));
    TfrmMain &w = openProject(withSeries());
    finish(w, [&](TfrmFertigstellen &d) {
        (action == int(FinishAction::Explorer) ? d.rbFertigstellenAktionExplorer : d.rbFertigstellenAktionLumerando)->setChecked(true);
        return true;
    });
    qputenv("PATH", path);
    for (QString &s : started)
        s.replace(QLatin1Char('@'), m_project);
    // cleanPath removes a closing slash, so a folder compares equal with or without one. Both
    // lists go through it.
    for (QString &s : got)
        s = QDir::cleanPath(s);
    for (QString &s : started)
        s = QDir::cleanPath(s);
    QCOMPARE(got, started);
    QCOMPARE(texts(), messages);
    QVERIFY(!w.isVisible());  // the creator ends after the after-action, whatever it gave
}

void tst_Finishing::discImage()
{
    QVERIFY(test::makeEntries(m_project, {"Bilder/a.jpg"}));
    TfrmMain &w = openProject(withSeries());
    w.edtDarstellungBeschriftungFestlegen->setText("Mein Label");
    const auto chooseImage = [](TfrmFertigstellen &d) {
        d.rbFertigstellenAktionIsoAbbild->setChecked(true);
        return true;
    };
    finish(w, chooseImage);
    const QString image = Globals.ProjectsFolder + "Projekt.iso";
    // The first 16 sectors come before the descriptor that volumeId reads, so a real image must be
    // larger than 32768 bytes.
    QVERIFY(QFileInfo(image).size() > 16 * 2048);
    // The id is stored in upper case with the space replaced: "Mein Label" becomes "MEIN_LABEL".
    QCOMPARE(volumeId(image), QStringLiteral("MEIN_LABEL"));
    QCOMPARE(texts(), QStringList{QStringLiteral(R"(Das Projekt "Projekt" wurde erfolgreich erstellt. Das ISO-Abbild "%1" enthält alle Objekte des Projektordners und kann jetzt mit einer Software Ihrer Wahl auf einen CD- bzw. DVD-Rohling gebrannt werden.)")
                                      .arg(image)});
    QVERIFY(!w.isVisible());
    // The exact list also shows that no temporary file stays behind beside the image.
    QCOMPARE(QDir(Globals.ProjectsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Projekt", "Projekt.iso"}));

    // Finishing again asks before the image is replaced; No changes nothing at all.
    QVERIFY(test::writeFile(image, "altes Abbild"));
    // With the viewer gone, its absence after the answer No proves that the question comes before
    // any copying.
    QVERIFY(QFile::remove(m_project + "Lumerando"));
    // These settings carry no label and replace the saved ones, which is why the last image is
    // named after the project.
    TfrmMain &again = openProject(withSeries());
    m_answers << MsgResult::No;
    finish(again, chooseImage);
    QCOMPARE(texts(), QStringList{QStringLiteral(R"(Die Datei "%1" ist bereits vorhanden! Soll die Datei jetzt ersetzt werden?)").arg(image)});
    // No is the default, so confirming the box without reading it keeps the old image.
    QCOMPARE(m_boxes[0].defaultButton, MsgResult::No);
    QCOMPARE(test::readFile(image), QByteArray("altes Abbild"));
    QVERIFY(!QFileInfo::exists(m_project + "Lumerando"));
    QVERIFY(again.isVisible());
    m_boxes.clear();
    m_answers << MsgResult::Yes;
    finish(again, chooseImage);
    QCOMPARE(volumeId(image), QStringLiteral("PROJEKT"));  // no label: the project's name
    QVERIFY(!again.isVisible());
}

// The rows follow the order of the steps. The viewer is copied before the settings are saved, so a
// failed copy leaves no settings file; the autorun files come after, so their failure leaves a
// saved one. "@app/" stands for the creator's folder, which is not known yet.
void tst_Finishing::stops_data()
{
    QTest::addColumn<QStringList>("entries");  // made in the project folder first
    QTest::addColumn<bool>("runtimeMissing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saved");
    const QString copyFailed = QStringLiteral(R"(Beim Kopieren der Datei "%1" ist ein Fehler aufgetreten!)");
    QTest::newRow("a folder of the viewer's name in the project")
        << QStringList{"Lumerando/eigene.jpg"} << false
        << copyFailed.arg("@app/Lumerando") + "\n\n" + R"(Im Projektordner befindet sich bereits ein Objekt mit dem Namen "Lumerando", das Lumerando selbst benötigt. Bitte benennen Sie es um.)"
        << false;
    QTest::newRow("the viewer's runtime missing beside the creator")
        << QStringList{} << true << copyFailed.arg("@app/Lumerando-Laufzeit") + "\n\nInstallieren Sie Lumerando neu, um das Problem zu beheben." << false;
    // The slash makes a folder of that name, and a file cannot be written in its place.
    QTest::newRow("Autorun.inf cannot be written")
        << QStringList{"Autorun.inf/"} << false << R"(Die Konfigurationssdatei "Autorun.inf" konnte nicht erstellt werden!)" << true;
}

// A failing step shows its message and leaves the wizard open; what was done stays done.
void tst_Finishing::stops()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, runtimeMissing);
    QFETCH(QString, message);
    QFETCH(bool, saved);
    QVERIFY(test::makeEntries(m_project, QStringList{"Bilder/a.jpg"} + entries));
    if (runtimeMissing)
        QVERIFY(QDir(Globals.AppFolder + "Lumerando-Laufzeit").removeRecursively());
    TfrmMain &w = openProject(withSeries());
    // The wizard has already read this file. Removing it now means that one found at the end was
    // written by the finishing.
    QVERIFY(QFile::remove(m_project + "Lumerando.dat"));
    finish(w, [](TfrmFertigstellen &) { return true; });
    QCOMPARE(texts(), QStringList{QString(message).replace("@app/", Globals.AppFolder)});
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Lumerando Creator - Fehler"));
    QVERIFY(w.isVisible());
    QCOMPARE(QFileInfo::exists(m_project + "Lumerando.dat"), saved);
}

// The wizard's own page checks come before the finishing dialog. When one fails, the dialog must
// not open, and the wizard goes to the page that needs the correction.
void tst_Finishing::leaveChecksFirst()
{
    TfrmMain &w = openProject(ProjectSettings());
    QVERIFY(!w.GoToPage(PageInternet));  // no image series
    // GoToPage has just refused and shown its message; ShowPage changes the page without that
    // check. Finishing then reports the same problem from a later page, so the text is expected
    // twice.
    w.ShowPage(PageInternet);
    bool shown = false;
    // The handler runs only if the dialog opens, so shown stays false when the checks stop the
    // finishing.
    finish(w, [&](TfrmFertigstellen &) { return shown = true; });
    QVERIFY(!shown);
    QCOMPARE(texts(), (QStringList{"Es muss mindestens eine Bildserie vorhanden sein!", "Es muss mindestens eine Bildserie vorhanden sein!"}));
    QCOMPARE(w.currentPage(), int(PageBildserien));

    ProjectSettings s = withSeries();
    s.showInformation = true;
    s.imageFile = "[Projekt]\\logo.jpg";
    s.imageAsStartLogo = true;
    TfrmMain &second = openProject(s);
    // 0 lies just below the allowed range of 1 to 99.
    second.edtDarstellungAlsStartlogoSekunden->setText("0");
    finish(second, [&](TfrmFertigstellen &) { return shown = true; });
    QVERIFY(!shown);
    QCOMPARE(texts(), QStringList{"Das Eingabefeld muss einen ganzzahligen Wert zwischen 1 und 99 enthalten!"});
    QCOMPARE(second.currentPage(), int(PageDarstellung));
}

// Every caption fits its control at the designed size, and the list shows long findings.
void tst_Finishing::dialogLayout()
{
    TfrmFertigstellen d(nullptr, 1.0);
    d.ShowFindings({{ProjectFinding::Kind::SeriesNoFolder, QString(60, 'x'), "[Projekt]\\" + QString(80, 'y')},
                    {ProjectFinding::Kind::IconInvalid, "", "[Projekt]\\symbol.ico"}},
                   "Projekt");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.size(), QSize(592, 266));
    // Two findings and the closing line with the advice make three entries.
    QCOMPARE(d.lvFertigstellenStatus->topLevelItemCount(), 3);
    QVERIFY(d.lvFertigstellenStatus->focusPolicy() == Qt::NoFocus);
    QCOMPARE(d.lvFertigstellenStatus->selectionMode(), QAbstractItemView::NoSelection);
    // Labels and buttons that would be visible are measured against the size their text asks for.
    // One pixel too little in height is tolerated, none in width, where a caption would be cut
    // off.
    for (QWidget *c : d.findChildren<QWidget *>()) {
        if (!c->isVisibleTo(&d) || !(qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c)))
            continue;
        QVERIFY2(c->sizeHint().width() <= c->width() && c->sizeHint().height() <= c->height() + 1,
                 qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(c->objectName()).arg(c->sizeHint().width())
                                .arg(c->sizeHint().height()).arg(c->width()).arg(c->height())));
    }
    QCOMPARE(d.focusWidget(), d.btnFertigstellenFertigstellen);
}

void tst_Finishing::progressWindowAndCancel()
{
    // A step that runs until it is cancelled: its window shows how far it got.
    setProgressWindowDelay(0);
    // Atomic because the step reads it in a background thread while the cancel callback sets it.
    std::atomic<bool> stop{false};
    int cancels = 0;
    QString caption, action, count;
    int bar = -1;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *v = qobject_cast<TfrmVorgang *>(top);
            // The window is read only once the reported progress has arrived; an earlier tick
            // would see it half filled. The check for an enabled button keeps a later tick from
            // clicking after the button is disabled.
            if (!v || !v->isVisible() || v->pbFortschritt->value() != 500 || !v->btnAbbrechen->isEnabled())
                continue;
            caption = v->windowTitle();
            action = v->lblVorgang->text();
            count = v->lblAnzahl->text();
            bar = v->pbFortschritt->value();
            v->btnAbbrechen->click();
        }
    });
    // runInBackground returns only when the step is over, so the timer must already be running;
    // its ticks arrive while that call waits.
    poll.start(5);
    QElapsedTimer clock;
    clock.start();
    runInBackground(
        nullptr, {"Titel", "Es wird gearbeitet …"},
        [&](const ProgressSink &progress) {
            // Half of the total: 512 * 1024 of 1024 * 1024 shows as 500 on the bar, the value the
            // timer waits for.
            progress(512 * 1024, 1024 * 1024);
            // The limit of ten seconds turns a cancel that never arrives into a failed check
            // instead of a test that hangs.
            while (!stop.load() && clock.elapsed() < 10000)
                QThread::msleep(2);
        },
        [&] {
            ++cancels;
            stop.store(true);
        });
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(cancels, 1);
    QCOMPARE(caption, QStringLiteral("Titel"));
    QCOMPARE(action, QStringLiteral("Es wird gearbeitet …"));
    QCOMPARE(bar, 500);
    QVERIFY(count.contains(QStringLiteral(" von ")));

    // A quick step never shows a window.
    setProgressWindowDelay(-1);
    bool seen = false;
    // The timer keeps running, so the old handler has to go before one that only watches is
    // connected.
    disconnect(&poll, nullptr, this, nullptr);
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            seen = seen || (qobject_cast<TfrmVorgang *>(top) && top->isVisible());
    });
    bool ran = false;
    runInBackground(nullptr, {"Titel", "kurz"}, [&](const ProgressSink &) { ran = true; }, [] {});
    QVERIFY(ran && !seen);
}

// The tests show real widgets, which need a QApplication, so the variant without a GUI would not
// do.
QTEST_MAIN(tst_Finishing)
#include "tst_finishing.moc"
