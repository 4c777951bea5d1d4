#include <cstdio>
#include <cstring>

#include <future>
#include <thread>

#include <elf.h>
#include <link.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/earlystart.h"

using namespace lum;

namespace {

// The dynamic loader this program was linked for (its PT_INTERP).
QString dynamicLoader()
{
    QString loader;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_INTERP) {
                    *static_cast<QString *>(data) =
                        QString::fromLocal8Bit(reinterpret_cast<const char *>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
                }
            }
            return 1;  // the first object is the program itself
        },
        &loader);
    return loader;
}

} // namespace

class tst_EarlyStart : public QObject {
    Q_OBJECT
private slots:
    void programFolderAsTheApplicationReportsIt();
    void programFolderThroughTheDynamicLoader();
    void mainThreadClaimedBeforeAWorkerTouchesQt();
    void noScreenWithoutAnXServer_data();
    void noScreenWithoutAnXServer();
};

void tst_EarlyStart::programFolderAsTheApplicationReportsIt()
{
    // The early start matches its work to the main window's by this folder.
    QCOMPARE(programFile(), QCoreApplication::applicationFilePath());
    QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
}

void tst_EarlyStart::programFolderThroughTheDynamicLoader()
{
    // Started as "<loader> <program>", /proc/self/exe names the loader; the program must
    // still find its own folder, also as a copy without the run bit (a stick's FAT file
    // system), started from another working folder.
    const QString loader = dynamicLoader();
    QVERIFY2(QFileInfo(loader).isFile(), qPrintable(loader));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("Ordner mit Leerzeichen/prog"));
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    const struct {
        QString program;
        QString expected;
    } cases[] = {
        {QCoreApplication::applicationFilePath(), QCoreApplication::applicationDirPath()},
        {copy, QFileInfo(copy).canonicalPath()},
    };
    for (const auto &c : cases) {
        QProcess p;
        p.setWorkingDirectory(QDir::rootPath());
        p.start(loader, {c.program, QStringLiteral("--print-program-folder")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(), c.expected);
    }
}

void tst_EarlyStart::mainThreadClaimedBeforeAWorkerTouchesQt()
{
    // A worker that uses a QFile before the application object exists (as the early start
    // does on a slow disc) made Qt take the worker for the main thread; the application
    // object then got no keyboard. Run in fresh processes: the claim happens only once.
    const struct {
        QString mode;
        QString owner;
    } cases[] = {
        {QStringLiteral("--worker-first"), QStringLiteral("worker")},  // the hazard is real here
        {QStringLiteral("--claim-then-worker-first"), QStringLiteral("main")},
    };
    for (const auto &c : cases) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {c.mode});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(), c.owner);
    }
}

void tst_EarlyStart::noScreenWithoutAnXServer_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    // A failed connection still has to be freed and must not yield a size.
    QTest::newRow("no display") << QByteArray() << QByteArray();
    QTest::newRow("display that does not answer") << QByteArray() << QByteArray(":64999");
}

void tst_EarlyStart::noScreenWithoutAnXServer()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM"), oldDisplay = qgetenv("DISPLAY");
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("QT_QPA_PLATFORM", platform);
    set("DISPLAY", display);
    const QSize size = EarlyScreen().size();
    set("QT_QPA_PLATFORM", oldPlatform);
    set("DISPLAY", oldDisplay);
    QVERIFY2(size.isEmpty(), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
}

int main(int argc, char **argv)
{
    // The probe the loader test starts: answers before any application object exists.
    if (argc == 2 && std::strcmp(argv[1], "--print-program-folder") == 0) {
        std::printf("%s\n", qPrintable(programFolder()));
        return 0;
    }
    const bool claim = argc == 2 && std::strcmp(argv[1], "--claim-then-worker-first") == 0;
    if (claim || (argc == 2 && std::strcmp(argv[1], "--worker-first") == 0)) {
        if (claim)
            claimMainThreadForQt();
        // The worker lives on while the application object is made, as the early start's does.
        std::promise<void> touched, made;
        std::thread worker([&] {
            QFile probe(QStringLiteral("/"));
            touched.set_value();
            made.get_future().wait();
        });
        touched.get_future().wait();
        // Qt says so when it took another thread for the main one.
        static bool wrongThread = false;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            wrongThread = wrongThread || text.contains(QLatin1String("main() thread"));
        });
        int n = 1;
        QCoreApplication app(n, argv);
        made.set_value();
        worker.join();
        std::printf("%s\n", wrongThread ? "worker" : "main");
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_EarlyStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_earlystart.moc"
