/*
 * Opens the file manager TfrmDateien on a series folder in a temporary tree, feeds it drops,
 * pastes and keys, and compares the files on disk, the status line and the boxes raised. init()
 * makes the folders anew and installs a message handler that answers from m_answers and can run
 * m_duringQuestion while a question is open. Transfers finish later through the event loop, so a
 * test starts one and waits for transferFinished before it looks at the disk. Moves between file
 * systems need a second one: a tmpfs mounted when run as root, else a folder in /dev/shm, else
 * those rows are skipped.
 */
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QToolButton>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>

#include "creator/lmcDateien.h"
#include "creator/lmcGlobal.h"
#include "creator/properties.h"
#include "creator/transferdialog.h"
#include "platform/dialogrunner.h"
#include "platform/fileops.h"
#include "platform/folderlist.h"
#include "platform/folderview.h"
#include "platform/messagebox.h"
#include "tests/support/testfiles.h"

using namespace lum;
using lum::test::readFileOrMissing;
using lum::test::writeFileOrFail;

namespace {

// Hidden entries are included, so a partly written file left behind under a dot name would be
// noticed too. Sorting by name lets the result be compared with a fixed list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// One prepared reply to a box; forAll is the state in which the box's check box is left.
struct Answer {
    MsgResult result;
    bool forAll = false;
};

} // namespace

class tst_LmcDateien : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void statusLine_data();
    void statusLine();
    void rememberedViewAndFolder();
    void lowerListStaysInSeriesFolder();
    void dropWithModifiers_data();
    void dropWithModifiers();
    void replaceQuestion_data();
    void replaceQuestion();
    void pasteHonoursCut_data();
    void pasteHonoursCut();
    void cancelWhileWorking();
    void reports_data();
    void reports();
    void deleteMovesToTrash();
    void propertiesCountFolder();

private:
    // Shown to the user as "[Projekt]\Bilder", the label that open() passes along with the path.
    QString series() const { return m_work->filePath("Projekt/Bilder"); }
    QString outside() const { return m_work->filePath("Fotos"); }
    QString otherFs();
    std::unique_ptr<TfrmDateien> open();
    void drop(TfrmDateien &d, const QStringList &paths, Qt::KeyboardModifiers mods);
    bool waitForTransfer(TfrmDateien &d);

    std::unique_ptr<QTemporaryDir> m_work;
    // Kept for the whole run, unlike m_work, because the mount lies on it. The data folder is its
    // neighbour with "-data" appended and therefore not on the mounted file system.
    QTemporaryDir m_mount;
    bool m_mounted = false;
    QList<MessageRequest> m_boxes;
    QList<Answer> m_answers;
    // Runs once, while the next question is open, to act as a user or the program would in the
    // meantime.
    std::function<void()> m_duringQuestion;
};

void tst_LmcDateien::initTestCase()
{
    // The trash of the home folder lies under XDG_DATA_HOME. Redirecting it keeps the tests out of
    // the user's own trash and lets deleteMovesToTrash() find the file.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_mount.path() + "-data"));
    // Mounting needs root. If it is not tried or fails, m_mounted stays false and otherFs() looks
    // elsewhere.
    if (::geteuid() == 0)
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_mount.path()).constData(), "tmpfs", 0, "size=64m") == 0;
}

void tst_LmcDateien::cleanupTestCase()
{
    // MNT_DETACH takes the mount out of the tree even if something on it is still open. It has to
    // happen before m_mount removes its folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mount.path()).constData(), MNT_DETACH);
    // Not part of m_mount, whose destructor would leave it behind.
    QDir(m_mount.path() + "-data").removeRecursively();
}

QString tst_LmcDateien::otherFs()
{
    if (m_mounted)
        return m_mount.path();
    // Static, so that one folder serves the whole run and is made only when no mount is available.
    // It is of use only if it really lies on another file system than the temporary folder;
    // otherwise the empty string says that there is none.
    static QTemporaryDir shm(QStringLiteral("/dev/shm/tst_lmcdateien-XXXXXX"));
    return shm.isValid() && !sameFileSystem(shm.path(), QDir::tempPath()) ? shm.path() : QString();
}

void tst_LmcDateien::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(series()));
    QVERIFY(QDir().mkpath(outside()));
    // Stands for the details view: rememberedViewAndFolder() expects Details for 4 and finds 3
    // stored after choosing the list.
    Globals.FileManagerViewStyle = 4;
    Globals.FileManagerLastFolder = outside();
    m_boxes.clear();
    m_answers.clear();
    m_duringQuestion = nullptr;
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        // Boxes with just an OK button are reports, not questions, and do not set it off. The
        // member is emptied before the call, so a question raised during it cannot start it a
        // second time.
        if (m_duringQuestion && r.buttons != MsgButtons::Ok) {
            const auto once = std::exchange(m_duringQuestion, nullptr);
            once();
        }
        if (m_answers.isEmpty())
            return r.defaultButton;
        const Answer a = m_answers.takeFirst();
        // The pointer is null for a box without a check box. It is written only with a prepared
        // answer; the default answer above leaves the box's state alone.
        if (r.checked)
            *r.checked = a.forAll;
        return a.result;
    });
    // The second file system is shared by the tests, so files from an earlier one are cleared.
    // mkpath() puts the folder back where removing took it away as well; a mount point itself
    // stays.
    if (!otherFs().isEmpty())
        QDir(otherFs()).removeRecursively(), QDir().mkpath(otherFs());
}

void tst_LmcDateien::cleanup()
{
    setMessageHandler({});
    setDialogRunner({});
    // The clipboard belongs to the application and would carry the files of one paste test into
    // the next. The temporary tree is replaced by the next init().
    QGuiApplication::clipboard()->clear();
}

std::unique_ptr<TfrmDateien> tst_LmcDateien::open()
{
    auto d = std::make_unique<TfrmDateien>();
    d->setSeriesFolder(series(), "[Projekt]\\Bilder");
    d->show();
    // A window that is not exposed in time gives just a warning, and the test goes on and fails
    // where it depends on it.
    if (!QTest::qWaitForWindowExposed(d.get()))
        qWarning("file manager not exposed");
    return d;
}

void tst_LmcDateien::drop(TfrmDateien &d, const QStringList &paths, Qt::KeyboardModifiers mods)
{
    // Gone when this function returns, while the transfer is still running. The receiver therefore
    // has to take the paths out of it during the event.
    QMimeData data;
    offerFiles(data, paths, false);
    QWidget *viewport = d.slAusgewaehlteDateien->currentView()->viewport();
    // Near the lower edge, below the few entries, so the drop is meant for the folder and not for
    // an entry in it.
    const QPoint empty(viewport->width() / 2, viewport->height() - 5);
    // As the window system delivers a drop: entering, moving, dropping.
    QDragEnterEvent enter(empty, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    // Acceptance of the entering drag is checked as well, since a real drag that is refused there
    // never leads to a drop.
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    // Copying and moving are both offered, which leaves the choice to the receiver, by modifiers
    // and file system.
    QDropEvent event(empty, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    QApplication::sendEvent(viewport, &event);
    QVERIFY(event.isAccepted());
}

bool tst_LmcDateien::waitForTransfer(TfrmDateien &d)
{
    // The spy is set up after the transfer has been started. That works because the signal comes
    // later, through the event loop that wait() runs; one emitted during the drop itself would be
    // missed and time out here.
    QSignalSpy finished(&d, &TfrmDateien::transferFinished);
    return finished.wait(20000);
}

void tst_LmcDateien::statusLine_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    // The texts differ for none, one and several objects, and the marked part is added only when
    // something is selected.
    QTest::newRow("empty folder, with help") << 0 << 0 << "Keine Objekte im Ordner \"[Projekt]\\Bilder\"";
    QTest::newRow("one") << 1 << 0 << "1 Objekt im Ordner \"[Projekt]\\Bilder\"";
    QTest::newRow("one selected") << 1 << 1 << "1 Objekt im Ordner \"[Projekt]\\Bilder\" (1 markiert)";
    QTest::newRow("two of five selected") << 5 << 2 << "5 Objekte im Ordner \"[Projekt]\\Bilder\" (2 markiert)";
}

void tst_LmcDateien::statusLine()
{
    QFETCH(int, files);
    QFETCH(int, selected);
    QFETCH(QString, text);
    for (int i = 0; i < files; ++i)
        writeFileOrFail(series() + QStringLiteral("/bild%1.jpg").arg(i), "x");
    auto d = open();
    QStringList names;
    for (int i = 0; i < selected; ++i)
        names << QStringLiteral("bild%1.jpg").arg(i);
    d->slAusgewaehlteDateien->selectNames(names);
    QCOMPARE(d->lblStatuszeile->text(), text);
    // The help lies over an empty list and has to go as soon as there is a file.
    for (QLabel *help : {d->imHilfe, d->lblHilfe01, d->lblHilfe02})
        QCOMPARE(help->isVisible(), files == 0);

    // The line follows the folder on disk.
    writeFileOrFail(series() + "/neu.jpg", "n");
    // The change on disk is noticed with a delay, hence the waiting comparison. Five files become
    // "6 Objekte "; the blank after "1 Objekt " keeps the plural from passing as the singular.
    QTRY_VERIFY_WITH_TIMEOUT(d->lblStatuszeile->text().startsWith(files + 1 == 1 ? QString("1 Objekt ") : QString::number(files + 1) + " Objekte "), 5000);
    QVERIFY(!d->lblHilfe01->isVisible());
}

void tst_LmcDateien::rememberedViewAndFolder()
{
    QDir().mkpath(outside() + "/Urlaub");
    {
        auto d = open();
        QCOMPARE(d->slDateien->folder(), outside());
        QCOMPARE(d->slDateien->viewStyle(), FolderViewStyle::Details);
        // Triggered once, it changes both lists; the lower one is checked here and the upper one
        // after reopening.
        d->miListe->trigger();
        QCOMPARE(d->slAusgewaehlteDateien->viewStyle(), FolderViewStyle::List);
        // Stands for a double click. "Urlaub" is the sole entry in the folder, so it is row 0.
        emit d->slDateien->currentView()->activated(d->slDateien->model()->index(0, 0));
        QCOMPARE(d->slDateien->folder(), outside() + "/Urlaub");
        QVERIFY(d->scOrdner->currentText().endsWith("Urlaub"));
        // Closing writes view and folder back to Globals, where the next window picks them up. The
        // block then destroys this window before a second one opens.
        d->btnSchliessen->click();
    }
    QCOMPARE(Globals.FileManagerViewStyle, 3);
    QCOMPARE(Globals.FileManagerLastFolder, outside() + "/Urlaub");
    {
        auto d = open();
        QCOMPARE(d->slDateien->viewStyle(), FolderViewStyle::List);
        QCOMPARE(d->slAusgewaehlteDateien->viewStyle(), FolderViewStyle::List);
        QCOMPARE(d->slDateien->folder(), outside() + "/Urlaub");
        d->tbNachOben->click();
        QCOMPARE(d->slDateien->folder(), outside());
        // After going up, the folder just left is selected, so the user sees where he came from.
        QCOMPARE(d->slDateien->selectedPaths(), QStringList({outside() + "/Urlaub"}));
    }
    // A remembered folder that is gone: the home folder.
    QDir(outside()).removeRecursively();
    auto d = open();
    QCOMPARE(d->slDateien->folder(), QDir::homePath());
}

void tst_LmcDateien::lowerListStaysInSeriesFolder()
{
    QDir().mkpath(series() + "/Unter");
    auto d = open();
    // The lower list shows the series folder itself. Neither activating a subfolder nor Backspace
    // may lead out of it, whereas the upper list follows both ways.
    emit d->slAusgewaehlteDateien->currentView()->activated(d->slAusgewaehlteDateien->model()->index(0, 0));
    QCOMPARE(d->slAusgewaehlteDateien->folder(), series());
    QTest::keyClick(d->slAusgewaehlteDateien->currentView(), Qt::Key_Backspace);
    QCOMPARE(d->slAusgewaehlteDateien->folder(), series());
}

void tst_LmcDateien::dropWithModifiers_data()
{
    QTest::addColumn<bool>("otherFileSystem");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("moved");
    // Without a modifier the file system decides: a move within one, a copy between two. Ctrl asks
    // for a copy and Shift for a move regardless of that.
    QTest::newRow("same file system: moved") << false << int(Qt::NoModifier) << true;
    QTest::newRow("same file system, Ctrl: copied") << false << int(Qt::ControlModifier) << false;
    QTest::newRow("other file system: copied") << true << int(Qt::NoModifier) << false;
    QTest::newRow("other file system, Shift: moved") << true << int(Qt::ShiftModifier) << true;
}

void tst_LmcDateien::dropWithModifiers()
{
    QFETCH(bool, otherFileSystem);
    QFETCH(int, mods);
    QFETCH(bool, moved);
    const QString from = otherFileSystem ? otherFs() : outside();
    if (from.isEmpty())
        QSKIP("no second file system (needs root to mount a tmpfs, or /dev/shm)");
    writeFileOrFail(from + "/bild.jpg", QByteArray(100000, 'b'));
    // A fixed time in whole seconds, long past, so a copy that carried the time of copying instead
    // would be noticed.
    const QDateTime mtime = QDateTime::fromSecsSinceEpoch(1500000000);
    {
        QFile f(from + "/bild.jpg");
        // setFileTime() needs an open file. The block closes it before the transfer starts.
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(mtime, QFileDevice::FileModificationTime));
    }
    auto d = open();
    drop(*d, {from + "/bild.jpg"}, Qt::KeyboardModifiers(mods));
    QVERIFY(waitForTransfer(*d));
    QCOMPARE(readFileOrMissing(series() + "/bild.jpg"), QByteArray(100000, 'b'));
    QCOMPARE(QFileInfo(series() + "/bild.jpg").lastModified(), mtime);
    // Content and time at the target are compared in both cases; the source tells a move from a
    // copy.
    QCOMPARE(QFile::exists(from + "/bild.jpg"), !moved);
    QVERIFY(m_boxes.isEmpty());
    // The new entry is listed and selected.
    QCOMPARE(d->slAusgewaehlteDateien->selectedPaths(), QStringList({series() + "/bild.jpg"}));
    QCOMPARE(d->lblStatuszeile->text(), QString("1 Objekt im Ordner \"[Projekt]\\Bilder\" (1 markiert)"));
}

void tst_LmcDateien::replaceQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("forAll");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QByteArray>("after");
    // Three files are in the way. Answered for all, the question comes once; answered singly, it
    // comes three times.
    QTest::newRow("yes, for all") << int(MsgResult::Yes) << true << 1 << QByteArray("neu");
    QTest::newRow("no, each time") << int(MsgResult::No) << false << 3 << QByteArray("alt");
}

void tst_LmcDateien::replaceQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, forAll);
    QFETCH(int, asked);
    QFETCH(QByteArray, after);
    QStringList sources;
    for (const char *n : {"1.jpg", "2.jpg", "3.jpg"}) {
        writeFileOrFail(outside() + "/" + n, "neu");
        writeFileOrFail(series() + "/" + n, "alt");
        sources << outside() + "/" + n;
    }
    // Three answers are queued even where one should do. If the check box were ignored, each
    // question would still get its reply, and the count of boxes would show it.
    for (int i = 0; i < 3; ++i)
        m_answers << Answer{MsgResult(answer), forAll};
    auto d = open();
    // Ctrl makes it a copy, so the sources have to keep their content whatever is answered.
    drop(*d, sources, Qt::ControlModifier);
    QVERIFY(waitForTransfer(*d));
    QCOMPARE(m_boxes.size(), asked);
    QCOMPARE(m_boxes.first().text, QString("Die Datei \"%1\" ist bereits vorhanden! Soll die Datei jetzt ersetzt werden?").arg(series() + "/1.jpg"));
    // Return alone must not overwrite a file.
    QCOMPARE(m_boxes.first().defaultButton, MsgResult::No);
    QVERIFY(!m_boxes.first().checkBox.isEmpty());
    for (const char *n : {"1.jpg", "2.jpg", "3.jpg"}) {
        QCOMPARE(readFileOrMissing(series() + "/" + n), after);
        QCOMPARE(readFileOrMissing(outside() + "/" + n), QByteArray("neu"));
    }
    // Replacing leaves neither a renamed old file nor a temporary one behind, not even a hidden
    // one.
    QCOMPARE(entries(series()).size(), 3);
}

void tst_LmcDateien::pasteHonoursCut_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<bool>("moved");
    QTest::newRow("cut in a GNOME-style file manager") << "x-special/gnome-copied-files" << QByteArray("cut\n") << true;
    QTest::newRow("cut in a KDE-style file manager") << "application/x-kde-cutselection" << QByteArray("1") << true;
    QTest::newRow("copied") << "x-special/gnome-copied-files" << QByteArray("copy\n") << false;
}

void tst_LmcDateien::pasteHonoursCut()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, marker);
    QFETCH(bool, moved);
    writeFileOrFail(outside() + "/a.jpg", "a");
    writeFileOrFail(outside() + "/b.jpg", "b");
    // On the heap because the clipboard takes ownership of it in setMimeData().
    auto *data = new QMimeData;
    const QList<QUrl> urls{QUrl::fromLocalFile(outside() + "/a.jpg"), QUrl::fromLocalFile(outside() + "/b.jpg")};
    data->setUrls(urls);
    // The GNOME format holds the action in its first line and the addresses in the lines after it,
    // so they are added to a marker ending in a line break. The KDE format is just a flag, with
    // the files given by the URLs set above.
    data->setData(format, marker.endsWith('\n') ? marker + urls.at(0).toEncoded() + '\n' + urls.at(1).toEncoded() : marker);
    QGuiApplication::clipboard()->setMimeData(data);

    auto d = open();
    emit d->slAusgewaehlteDateien->pasteRequested();
    QVERIFY(waitForTransfer(*d));
    QCOMPARE(entries(series()), QStringList({"a.jpg", "b.jpg"}));
    QCOMPARE(readFileOrMissing(series() + "/b.jpg"), QByteArray("b"));
    QCOMPARE(entries(outside()).isEmpty(), moved);
    // A cut is used up, a copy can be pasted again.
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    // A clipboard that holds nothing at all counts as used up too, hence the null check before its
    // paths are read.
    QCOMPARE(clip && !offeredFiles(*clip).paths.isEmpty(), !moved);
}

void tst_LmcDateien::cancelWhileWorking()
{
    // With the file in the way the sources hold 1, 3 and 1 bytes, 5 in all. When the question
    // about b.jpg comes up, a.jpg is done: 1 of 3 files and 1 of 5 bytes.
    writeFileOrFail(outside() + "/a.jpg", "a");
    writeFileOrFail(outside() + "/b.jpg", "neu");
    writeFileOrFail(outside() + "/c.jpg", "c");
    writeFileOrFail(series() + "/b.jpg", "alt");
    // The user leaves the replace question open for a while: no progress window comes up
    // over it. The transfer is cancelled meanwhile (what the progress window's button does),
    // then the user says no.
    bool progressOverQuestion = true;
    QString seen;
    // Filled in after open(). The function captures it by reference and runs only during the drop,
    // when it is set.
    TfrmDateien *dialog = nullptr;
    m_duringQuestion = [&] {
        // Waits beyond the delay after which a progress window would come up, with the event loop
        // running, so a timer for it could fire while the question is open.
        QTest::qWait(TransferRunner::kProgressDelayMs + 300);
        TransferRunner *runner = dialog->runningTransfer();
        progressOverQuestion = runner->progressWindow() != nullptr;
        // A progress window of the test's own, used to turn the runner's last figures into the
        // text a user would read.
        TfrmFortschritt window(TransferKind::Copy);
        window.showProgress(runner->lastProgress());
        seen = window.lblAnzahl->text();
        runner->cancel();
    };
    m_answers << Answer{MsgResult::No};
    auto d = open();
    dialog = d.get();
    drop(*d, {outside() + "/a.jpg", outside() + "/b.jpg", outside() + "/c.jpg"}, Qt::ControlModifier);
    QVERIFY(waitForTransfer(*d));
    QVERIFY(!progressOverQuestion);
    QCOMPARE(seen, QString("1 von 3 Dateien, 1 Bytes von 5 Bytes"));
    // The replace question and then the closing report, which takes no queued answer and gets its
    // default button.
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes.last().text,
             QString("Der Vorgang wurde abgebrochen. 1 von 3 Dateien wurden vollständig kopiert; keine Datei wurde nur zum Teil geschrieben."));
    // c.jpg is missing because the cancelling took effect before it, and b.jpg is still the old
    // file because of the No.
    QCOMPARE(entries(series()), QStringList({"a.jpg", "b.jpg"}));
    QCOMPARE(readFileOrMissing(series() + "/b.jpg"), QByteArray("alt"));
}

void tst_LmcDateien::reports_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<QString>("text");
    const int copy = int(TransferKind::Copy), move = int(TransferKind::Move);
    // An empty text means that no box is shown, as dropWithModifiers() sees after a complete
    // transfer.
    QTest::newRow("all done: nothing to say") << copy << int(TransferResult::Completed) << QList<int>() << "";
    // For a move the report adds where the remaining files are; the report of a cancelled copy in
    // cancelWhileWorking() ends without that sentence.
    QTest::newRow("cancelled move")
        << move << int(TransferResult::Cancelled) << QList<int>()
        << "Der Vorgang wurde abgebrochen. 2 von 5 Dateien wurden vollständig verschoben; keine Datei wurde nur zum Teil "
           "geschrieben. Alle übrigen Dateien befinden sich unverändert am ursprünglichen Ort.";
    QTest::newRow("full disc during a move")
        << move << int(TransferResult::Failed) << QList<int>{int(TransferError::DiskFull)}
        << "Auf dem Ziel ist nicht genügend Speicherplatz frei. Der Vorgang wurde beendet; keine Datei wurde nur zum Teil "
           "geschrieben, und keine Datei wurde am ursprünglichen Ort entfernt, bevor ihre Kopie vollständig war.";
    QTest::newRow("unreadable source, the rest copied")
        << copy << int(TransferResult::Completed) << QList<int>{int(TransferError::SourceUnreadable)}
        << "Folgende Objekte wurden nicht kopiert:\n\"/quelle/1.jpg\": kann nicht gelesen werden";
}

void tst_LmcDateien::reports()
{
    QFETCH(int, kind);
    QFETCH(int, outcome);
    QFETCH(QList<int>, errors);
    QFETCH(QString, text);
    // Put together by hand, so that a full disc or an unreadable file can be reported without
    // bringing one about. With filesDone at 2 and a total of 5 the text says "2 von 5".
    TransferResult r;
    r.outcome = TransferResult::Outcome(outcome);
    r.filesDone = 2;
    // The names count from 1, so the first error belongs to "/quelle/1.jpg", the path expected in
    // the text.
    for (int i = 0; i < errors.size(); ++i)
        r.failures << TransferFailure{QStringLiteral("/quelle/%1.jpg").arg(i + 1), TransferError(errors.at(i)), QString()};
    QCOMPARE(TransferRunner::reportText(TransferKind(kind), r, 5), text);
}

void tst_LmcDateien::deleteMovesToTrash()
{
    // The folder that XDG_DATA_HOME names. It lies beside the mount and so shares the temporary
    // file system with the series folder, which lets the file go to this trash and not to one on
    // another volume.
    QDir().mkpath(m_mount.path() + "-data");
    writeFileOrFail(series() + "/weg.jpg", "w");
    writeFileOrFail(series() + "/bleibt.jpg", "b");
    auto d = open();
    d->slAusgewaehlteDateien->selectNames({"weg.jpg"});
    // The same key is pressed twice: the No has to leave the file in place, the Yes moves it.
    m_answers << Answer{MsgResult::No};
    QTest::keyClick(d->slAusgewaehlteDateien->currentView(), Qt::Key_Delete);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, QString("Soll \"weg.jpg\" in den Papierkorb verschoben werden?"));
    QVERIFY(QFile::exists(series() + "/weg.jpg"));
    m_answers << Answer{MsgResult::Yes};
    QTest::keyClick(d->slAusgewaehlteDateien->currentView(), Qt::Key_Delete);
    // Read without waiting, as the deletion is finished when the key press returns.
    QCOMPARE(entries(series()), QStringList({"bleibt.jpg"}));
    // "Trash/files" is where the desktop trash layout keeps the files themselves. Finding the
    // content there shows that it was moved and not erased.
    QCOMPARE(readFileOrMissing(m_mount.path() + "-data/Trash/files/weg.jpg"), QByteArray("w"));
    QCOMPARE(d->lblStatuszeile->text(), QString("1 Objekt im Ordner \"[Projekt]\\Bilder\""));
}

void tst_LmcDateien::propertiesCountFolder()
{
    writeFileOrFail(outside() + "/Album/a.jpg", QByteArray(1000, 'a'));
    writeFileOrFail(outside() + "/Album/Tag 2/b.jpg", QByteArray(2000, 'b'));
    QString size, content, title;
    // Runs in place of the modal dialog, whose texts are copied out here because the dialog may be
    // gone when the key press returns.
    setDialogRunner([&](QDialog &dialog) {
        auto *p = qobject_cast<TfrmEigenschaften *>(&dialog);
        if (!p)
            return int(QDialog::Rejected);
        // Waits only while the counting is under way. If the size is known already, the signal has
        // passed and the spy would wait in vain.
        if (!p->sizeKnown())
            QSignalSpy(p, &TfrmEigenschaften::sizeCounted).wait(5000);
        title = p->windowTitle();
        size = p->lblGroesse->text();
        content = p->lblInhalt->text();
        return int(QDialog::Accepted);
    });
    auto d = open();
    d->slDateien->selectNames({"Album"});
    QTest::keyClick(d->slDateien->currentView(), Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(title, QString("Eigenschaften von \"Album\""));
    // 1000 and 2000 bytes make 3000, and 3000 / 1024 is 2.93, shown as 2,9 in German notation. The
    // file in the subfolder is included.
    QCOMPARE(size, QString("2,9 kB (3.000 Bytes)"));
    // "Tag 2" is the one folder; "Album" itself is not counted.
    QCOMPARE(content, QString("2 Dateien, 1 Ordner"));
}

QTEST_MAIN(tst_LmcDateien)
#include "tst_lmcdateien.moc"
