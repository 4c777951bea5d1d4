/*
 * Runs shellOpen and startProgram in a temporary folder whose bin directory is the whole PATH, so
 * that the fake tools written by init are the ones found there. Starts are observed in two ways:
 * recordStarts swaps the process starter and collects program and arguments in m_started, or a
 * script really runs and writes to the log file, which loggedArguments reads. The environment
 * variables LUM_FAKE_* steer the scripts. A result above 32 means started; smaller numbers tell
 * why nothing was opened. init and cleanup surround each data row, so rows share no files or
 * settings.
 */
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "platform/screen.h"
#include "platform/shellopen.h"
#include "tests/support/testfiles.h"

using namespace lum;
using namespace lum::test;

namespace {

// Stand-ins for the desktop's tools: the opener records its arguments, one a line, and
// ends as told; xdg-mime knows an application for the types matching LUM_FAKE_KNOWN.
const char *kFakeOpener = R"(#!/bin/sh
for a in "$@"; do printf '%s\n' "$a" >> "$LUM_FAKE_LOG"; done
if [ -n "$LUM_FAKE_SLEEP" ]; then /bin/sleep "$LUM_FAKE_SLEEP"; fi
if [ -n "$LUM_FAKE_REMOVE" ]; then /bin/rm -f "$LUM_FAKE_REMOVE"; fi
exit ${LUM_FAKE_EXIT:-0}
)";
const char *kFakeXdgMime = R"(#!/bin/sh
case "$3" in $LUM_FAKE_KNOWN) echo viewer.desktop ;; esac
exit 0
)";

bool writeScript(const QString &path, const QByteArray &text)
{
    return writeFile(path, text)
        && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs a real event loop for 30 ms, so that it can become idle. A single processEvents call is not
// enough for that, as busyCursorEndsWhenIdle checks.
void runUntilIdle()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestShellOpen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void localTargets_data();
    void localTargets();
    void openerVerdict_data();
    void openerVerdict();
    void argumentsAreNeverAShellLine_data();
    void argumentsAreNeverAShellLine();
    void gioWhenXdgOpenIsMissing();
    void nothingToOpenWith();
    void busyCursorEndsWhenIdle();
    void startProgramRefuses_data();
    void startProgramRefuses();
    void startProgramRunsInItsFolder();

private:
    // Created anew in init and deleted in cleanup, which also removes the folder with its
    // contents.
    QTemporaryDir *m_dir = nullptr;
    QString m_bin;
    QString m_data;
    // One flat list: the program's file name, then its arguments, for one start after the other.
    QStringList m_started;
    QByteArray m_oldPath;

    QString log() const { return m_dir->filePath("log"); }
    // Gives back what the fake opener received, one entry a line. A missing log gives an empty
    // list, the same as an opener that never ran. Empty arguments are dropped, and one containing
    // a newline would come back as two.
    QStringList loggedArguments() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Nothing is run while this starter is in place; each start is reported as successful. The
    // lambda holds this, and cleanup takes it out again.
    void recordStarts()
    {
        setProcessStarter([this](const QString &program, const QStringList &args) {
            // Only the file name is kept, because the bin folder has a different path in each run.
            m_started << QFileInfo(program).fileName() << args;
            return true;
        });
    }
};

void TestShellOpen::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_bin = m_dir->filePath("bin");
    m_data = m_dir->filePath("data");
    QVERIFY(QDir().mkpath(m_bin));
    QVERIFY(QDir().mkpath(m_data));
    QVERIFY(writeScript(m_bin + "/xdg-open", kFakeOpener));
    QVERIFY(writeScript(m_bin + "/xdg-mime", kFakeXdgMime));
    m_oldPath = qgetenv("PATH");
    // PATH is replaced, not extended, so that an opener installed on the machine is not found.
    // This is why the scripts call /bin/sleep and /bin/rm by full path.
    qputenv("PATH", QFile::encodeName(m_bin));
    qputenv("LUM_FAKE_LOG", QFile::encodeName(log()));
    // By default every type has an application; localTargets narrows this for each row.
    qputenv("LUM_FAKE_KNOWN", "*");
    m_started.clear();
}

void TestShellOpen::cleanup()
{
    setProcessStarter({});
    setOpenerVerdictTime(0);
    qputenv("PATH", m_oldPath);
    // Unset even if the row did not set them: a leftover exit code or sleep would change what the
    // opener does in the next row.
    for (const char *name : {"LUM_FAKE_LOG", "LUM_FAKE_KNOWN", "LUM_FAKE_EXIT", "LUM_FAKE_SLEEP", "LUM_FAKE_REMOVE"})
        qunsetenv(name);
    delete m_dir;
    m_dir = nullptr;
}

void TestShellOpen::localTargets_data()
{
    QTest::addColumn<QString>("target");  // below the data folder
    QTest::addColumn<QByteArray>("known");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("started");

    QTest::newRow("missing file in an existing folder") << "fehlt.jpg" << QByteArray("*") << 2 << false;
    // 3 stands for a missing folder, 2 for a missing file in a folder that exists. In the next row
    // the trailing slash makes the missing name itself a folder.
    QTest::newRow("missing folder of the file") << "Fehlt/bild.jpg" << QByteArray("*") << 3 << false;
    QTest::newRow("missing folder itself") << "Fehlt/" << QByteArray("*") << 3 << false;
    QTest::newRow("file with an application") << "brief.txt" << QByteArray("*") << 42 << true;
    QTest::newRow("file without an application") << "brief.txt" << QByteArray("image/*") << 31 << false;
    // Only text/plain is known to the fake xdg-mime, so the Markdown file opens only if the parent
    // of its own type is asked for as well.
    QTest::newRow("application of the parent type") << "notiz.md" << QByteArray("text/plain") << 42 << true;
    // The pattern "nothing" matches no type; the folder must be opened all the same.
    QTest::newRow("folder needs no association") << "Ordner" << QByteArray("nothing") << 42 << true;
    // The opener gets the absolute path, which begins with a slash, so the dash cannot be taken
    // for an option.
    QTest::newRow("name that looks like an option") << "-n.txt" << QByteArray("*") << 42 << true;
    QTest::newRow("unreadable file") << "geheim.txt" << QByteArray("*") << 5 << false;
}

void TestShellOpen::localTargets()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, known);
    QFETCH(bool, started);

    QVERIFY(writeFile(m_data + "/brief.txt", "Hallo"));
    QVERIFY(writeFile(m_data + "/notiz.md", "# Hallo"));
    QVERIFY(writeFile(m_data + "/-n.txt", "Hallo"));
    QVERIFY(writeFile(m_data + "/geheim.txt", "Hallo"));
    QVERIFY(QFile::setPermissions(m_data + "/geheim.txt", {}));
    QVERIFY(QDir().mkpath(m_data + "/Ordner"));
    // QTemporaryDir gives its folder to the owner alone. The ordinary user below has to get as far
    // as the file, so that the file's own permissions decide the result.
    QVERIFY(letOthersEnter(m_data, m_dir->path()));

    qputenv("LUM_FAKE_KNOWN", known);
    recordStarts();
    const QString path = m_data + '/' + target;
    int result = 0;
    if (target == "geheim.txt")  // root reads every file: this check runs as an ordinary user
        QVERIFY(asOrdinaryUser([&] { result = shellOpen(path); }));
    else
        result = shellOpen(path);
    QTEST(result, "result");
    if (started)
        QCOMPARE(m_started, (QStringList{"xdg-open", QFileInfo(path).absoluteFilePath()}));
    else
        QVERIFY(m_started.isEmpty());
}

void TestShellOpen::openerVerdict_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QByteArray>("sleep");
    QTest::addColumn<int>("result");

    // Blanks, quotes and $(...) would be split or run if a shell ever read this address.
    const QString address = QStringLiteral("https://example.org/?a=1&b=$(touch x) 'c'");
    QTest::newRow("opener succeeds") << address << QByteArray("0") << QByteArray() << 42;
    QTest::newRow("opener's action failed") << address << QByteArray("4") << QByteArray() << 31;
    QTest::newRow("opener's tool missing") << address << QByteArray("3") << QByteArray() << 31;
    QTest::newRow("opener's syntax error") << address << QByteArray("1") << QByteArray() << 31;
    // Exit code 2 reports a missing file, but an address has no file to look for, so the result is
    // the general 31.
    QTest::newRow("address reported missing") << address << QByteArray("2") << QByteArray() << 31;
    // The opener deletes the file before it exits with 2; since the file is really gone, the
    // result is 2. With the file still there, the same exit code gives 31.
    QTest::newRow("file vanished meanwhile") << QStringLiteral("brief.txt") << QByteArray("2") << QByteArray() << 2;
    // gio's exit code for "no application for this type" is 2 as well.
    QTest::newRow("file there, opener found nothing for it") << QStringLiteral("brief.txt") << QByteArray("2") << QByteArray() << 31;
    // The only row that waits for the verdict to run out: the opener sleeps far beyond it.
    QTest::newRow("opener still running counts as started")
        << QStringLiteral("mailto:post@example.org?subject=Grüße") << QByteArray("4") << QByteArray("3") << 42;
}

// Uses no recordStarts: the fake opener really runs, and shellOpen turns its exit code into a
// result. In the sleeping row the verdict time of 200 ms ends long before the 3 s sleep, so the
// later exit code 4 no longer counts and the result is 42.
void TestShellOpen::openerVerdict()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, exitCode);
    QFETCH(QByteArray, sleep);

    QVERIFY(writeFile(m_data + "/brief.txt", "Hallo"));
    // A colon marks an address; the other targets are file names below the data folder.
    if (!target.contains(':'))
        target = m_data + '/' + target;
    qputenv("LUM_FAKE_EXIT", exitCode);
    if (!sleep.isEmpty())
        qputenv("LUM_FAKE_SLEEP", sleep);
    if (QByteArray(QTest::currentDataTag()).contains("vanished"))
        qputenv("LUM_FAKE_REMOVE", QFile::encodeName(target));
    // The opener's answer is awaited as long as it takes, however slow the machine; only the
    // sleeping opener meets a short verdict time.
    setOpenerVerdictTime(sleep.isEmpty() ? 120000 : 200);

    QTEST(shellOpen(target), "result");
    // The script writes its log before it sleeps, so the arguments can be compared even when
    // shellOpen returned while it was still running.
    QCOMPARE(loggedArguments(), QStringList{target});
}

void TestShellOpen::argumentsAreNeverAShellLine_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("argument");

    QTest::newRow("address with shell characters") << "https://example.org/a b?x=$(id)&y=`id`;z"
                                                   << "https://example.org/a b?x=$(id)&y=`id`;z";
    QTest::newRow("mailto with subject") << "mailto:post@example.org?subject=Anfrage zu Lumerando"
                                         << "mailto:post@example.org?subject=Anfrage zu Lumerando";
    QTest::newRow("bare www host becomes a web address") << "www.example.org/seite" << "http://www.example.org/seite";
    QTest::newRow("www in capitals too") << "WWW.Example.org" << "http://WWW.Example.org";
    // The table is filled before init makes this row's folder, so $DATA stands in for the path and
    // is replaced in the test. The $x is part of the file name.
    QTest::newRow("file name with quotes and blanks") << "$DATA/a b'c\";$x.txt" << "$DATA/a b'c\";$x.txt";
}

void TestShellOpen::argumentsAreNeverAShellLine()
{
    QFETCH(QString, target);
    QFETCH(QString, argument);
    target.replace("$DATA", m_data);
    argument.replace("$DATA", m_data);
    if (target.startsWith(m_data))
        QVERIFY(writeFile(target, "Hallo"));

    recordStarts();
    QCOMPARE(shellOpen(target), 42);
    // The whole target has to arrive as one list entry; an argument split at a blank would make
    // the list longer.
    QCOMPARE(m_started, (QStringList{"xdg-open", argument}));
}

void TestShellOpen::gioWhenXdgOpenIsMissing()
{
    QVERIFY(QFile::remove(m_bin + "/xdg-open"));
    // Any executable named gio will do, since recordStarts keeps it from being run. The renaming
    // also leaves no xdg-mime.
    QVERIFY(QFile::rename(m_bin + "/xdg-mime", m_bin + "/gio"));
    recordStarts();
    QCOMPARE(shellOpen("https://example.org/"), 42);
    QCOMPARE(m_started, (QStringList{"gio", "open", "https://example.org/"}));
}

void TestShellOpen::nothingToOpenWith()
{
    QVERIFY(writeFile(m_data + "/brief.txt", "Hallo"));
    // The fake xdg-mime still names an application for the text file, but there is neither
    // xdg-open nor gio to hand it to.
    QVERIFY(QFile::remove(m_bin + "/xdg-open"));
    recordStarts();
    QCOMPARE(shellOpen("https://example.org/"), 31);
    QCOMPARE(shellOpen(m_data + "/brief.txt"), 31);
    QVERIFY(m_started.isEmpty());

    // An opener that cannot be started is the same as none.
    QVERIFY(writeScript(m_bin + "/xdg-open", kFakeOpener));
    setProcessStarter([](const QString &, const QStringList &) { return false; });
    QCOMPARE(shellOpen("https://example.org/"), 31);
}

void TestShellOpen::busyCursorEndsWhenIdle()
{
    recordStarts();
    QCOMPARE(shellOpen("https://example.org/"), 42);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // A long step that lets the window repaint is not idle yet.
    QCoreApplication::processEvents();
    // A cursor reset already by this call would vanish in the middle of a long step.
    QVERIFY(busyCursorActive());
    runUntilIdle();
    QVERIFY(!QGuiApplication::overrideCursor());

    // However many are set before the idle pass, none is left after it.
    setBusyCursor(BusyKind::Hourglass);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack, where each one set needs its own restore. The single
    // idle pass has to leave none of these three.
    setBusyCursor(BusyKind::ArrowHourglass);
    setBusyCursor(BusyKind::Hourglass);
    runUntilIdle();
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!busyCursorActive());
}

void TestShellOpen::startProgramRefuses_data()
{
    QTest::addColumn<QString>("program");  // below the data folder
    QTest::addColumn<int>("result");
    QTest::newRow("no such file") << "fehlt" << 2;
    QTest::newRow("no such folder") << "kein/Ordner/prog" << 3;
    // The file exists but is written without the permission to execute.
    QTest::newRow("not allowed to run") << "text.txt" << 5;
    QTest::newRow("a folder") << "ordner" << 11;
}

void TestShellOpen::startProgramRefuses()
{
    QFETCH(QString, program);
    QFETCH(int, result);
    QVERIFY(writeFile(m_data + "/text.txt", "kein Programm"));
    QVERIFY(QDir().mkpath(m_data + "/ordner"));
    bool started = false;
    // The starter only notes that it was called; a refusal has to come before it.
    setProgramStarter([&](const QString &, const QString &) { return started = true; });
    QCOMPARE(startProgram(m_data + '/' + program), result);
    QVERIFY(!started);
    // cleanup resets the process starter but not this one, so it is taken out here.
    setProgramStarter({});
}

// Started as from a file manager: in its own folder, not waited for (the test goes on while
// the program still runs).
void TestShellOpen::startProgramRunsInItsFolder()
{
    const QString folder = m_data + "/Disc mit Leerzeichen";
    const QString done = m_dir->filePath("done");
    // The .done file is created after the log is complete, so whoever sees it can read the whole
    // log. The script inherits LUM_FAKE_LOG from the test.
    QVERIFY(writeScript(folder + "/Lumerando", "#!/bin/sh\n/bin/sleep 0.5\npwd > \"$LUM_FAKE_LOG\"\n: > \"$LUM_FAKE_LOG.done\"\n"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(startProgram(folder + "/Lumerando") > 32);
    // The script sleeps 500 ms before it does anything, so a startProgram that waited for its end
    // could not return within 400 ms.
    QVERIFY(clock.elapsed() < 400);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log() + ".done"), 10000);
    // pwd reports the program's own folder, with the blanks in its name intact.
    QCOMPARE(loggedArguments(), QStringList{folder});
}

QTEST_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
