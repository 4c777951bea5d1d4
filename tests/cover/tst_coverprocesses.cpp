#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "cover/coversettings.h"
#include "platform/registry.h"
#include "tests/support/testfiles.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace lum;

namespace {

const QString kHelper = QStringLiteral(LUM_COVER_HELPER);

class Helper : public QProcess {
public:
    explicit Helper(const QString &runtimeDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        setProcessEnvironment(env);
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~Helper() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(5000);
        }
    }
    void begin(const QStringList &args)
    {
        start(kHelper, args);
        QVERIFY2(waitForStarted(10000), qPrintable(errorString()));
    }
    // The next line the helper prints, empty when none comes within the time.
    QByteArray line(int ms = 10000)
    {
        QDeadlineTimer deadline(ms);
        while (!canReadLine() && !deadline.hasExpired())
            if (!waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) && state() == QProcess::NotRunning)
                break;
        return readLine().trimmed();
    }
};

// A store written by one save of the loop: every margin holds one generation, the picture
// folder names it. Returns the generation, -1 when the store is not one save's result.
int generationOf(const QString &file, QString *why)
{
    RegistryKey key(kCoverRegistryKey, file);
    if (key.damaged()) {
        *why = QStringLiteral("damaged store");
        return -1;
    }
    const RegString daten = key.readString(QStringLiteral("Daten"));
    if (!daten.ok() || !daten.value.startsWith(QLatin1String("gen-"))) {
        *why = QStringLiteral("no picture folder");
        return -1;
    }
    const int generation = daten.value.mid(4).toInt();
    for (const CoverSettings::IntValue &v : CoverSettings::intValues()) {
        if (v.member == &CoverSettings::spMDVDH || v.member == &CoverSettings::spMVHSH || v.name[0] != 'M') {
            const RegDword d = key.readDword(QLatin1String(v.name));
            if (!d.ok() || int(d.value) != generation) {
                *why = QStringLiteral("%1 is %2 beside generation %3").arg(QLatin1String(v.name)).arg(d.value).arg(generation);
                return -1;
            }
        }
    }
    return generation;
}

} // namespace

class tst_CoverProcesses : public QObject {
    Q_OBJECT
private slots:
    void singleInstanceWithTwoRealProcesses();
    void socketOfAnotherUserIsNotAnswered();
    void killsDuringSavesLeaveOldOrNew();
    void twoProcessesSavingLoseNoValue();
};

void tst_CoverProcesses::singleInstanceWithTwoRealProcesses()
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString name = QStringLiteral("tst-cover-%1").arg(QCoreApplication::applicationPid());

    auto first = std::make_unique<Helper>(runtime.path());
    first->begin({QStringLiteral("instance"), name, QStringLiteral("-")});
    QCOMPARE(first->line(), QByteArray("first"));

    Helper second(runtime.path());
    second.begin({QStringLiteral("instance"), name, QStringLiteral("bilder")});
    QCOMPARE(second.line(), QByteArray("handed"));
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first->line(), QByteArray("message bilder"));

    // A first process that dies leaves its socket behind; the next start is first all the same.
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(!QDir(runtime.path()).entryList(QDir::System | QDir::Files).isEmpty());
    first.reset();
    Helper third(runtime.path());
    third.begin({QStringLiteral("instance"), name, QStringLiteral("-")});
    QCOMPARE(third.line(), QByteArray("first"));

    Helper fourth(runtime.path());
    fourth.begin({QStringLiteral("instance"), name, QStringLiteral("quit")});
    QCOMPARE(fourth.line(), QByteArray("handed"));
    QCOMPARE(third.line(), QByteArray("message quit"));
    QVERIFY(third.waitForFinished(10000));
    QCOMPARE(third.exitCode(), 0);
}

void tst_CoverProcesses::socketOfAnotherUserIsNotAnswered()
{
    // Without a runtime folder of its own the socket lies in the shared temporary folder,
    // where another user may be listening under our socket's name first: our start must not
    // hand its pictures to that user and end.
    if (::getuid() != 0)
        QSKIP("needs root to play the other user");
    QTemporaryDir shared;
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    QVERIFY(test::letOthersEnter(shared.path(), QDir::rootPath()));
    QVERIFY(test::letOthersEnter(QFileInfo(kHelper).absolutePath(), QDir::rootPath()));
    const QString name = QStringLiteral("tst-cover-%1").arg(QCoreApplication::applicationPid());
    const QString ours = shared.filePath(QStringLiteral("%1-%2.socket").arg(name).arg(::getuid()));

    Helper other(QString{});
    other.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                            QStringLiteral("--clear-groups"), kHelper, QStringLiteral("squat"), ours});
    QVERIFY(other.waitForStarted(10000));
    QCOMPARE(other.line(), QByteArray("listening"));

    Helper me(QString{});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), shared.path());
    me.setProcessEnvironment(env);
    me.begin({QStringLiteral("instance"), name, QStringLiteral("bilder")});
    QCOMPARE(me.line(), QByteArray("first"));
    QVERIFY(!other.line(500).startsWith("got"));
}

void tst_CoverProcesses::killsDuringSavesLeaveOldOrNew()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Etuidruck.reg"));
    const int rounds = 300;
    int changed = 0;
    QByteArray previous;
    auto *random = QRandomGenerator::global();
    for (int round = 0; round < rounds; ++round) {
        Helper saver(dir.path());
        saver.begin({QStringLiteral("save-loop"), file});
        // Anywhere from before the first save (the program takes some 10 ms to start) to in
        // the middle of the fiftieth or so.
        QTest::qSleep(int(random->bounded(2, 60)));
        saver.kill();
        QVERIFY(saver.waitForFinished(10000));
        if (!QFile::exists(file))
            continue;
        QString why;
        QVERIFY2(generationOf(file, &why) > 0, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(why)));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        changed += now != previous;
        previous = now;
    }
    QVERIFY2(!QFile::exists(file + QStringLiteral(".damaged")), "a save found a damaged store");
    // Nothing but the store and its lock is left by the killed writers (a temporary file of the
    // very last kill may remain until the next save).
    QFile::remove(file + QStringLiteral(".lock"));
    RegistryKey tidy(kCoverRegistryKey, file);
    QVERIFY(tidy.commit().ok);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("Etuidruck.reg"), QStringLiteral("Etuidruck.reg.lock")}));
    // The kills must have hit saves, not only starts: most rounds wrote something.
    QVERIFY2(changed > rounds / 4, qPrintable(QStringLiteral("only %1 of %2 rounds saved").arg(changed).arg(rounds)));
    qInfo("%d of %d rounds saved before the kill; the store was whole every time", changed, rounds);
}

void tst_CoverProcesses::twoProcessesSavingLoseNoValue()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Etuidruck.reg"));
    const int count = 150;
    Helper a(dir.path()), b(dir.path());
    a.begin({QStringLiteral("own"), file, QStringLiteral("A"), QString::number(count)});
    b.begin({QStringLiteral("own"), file, QStringLiteral("B"), QString::number(count)});
    QVERIFY(a.waitForFinished(60000));
    QVERIFY(b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const RegistryKey key(kCoverRegistryKey, file);
    QVERIFY(!key.damaged());
    for (const QString &prefix : {QStringLiteral("A"), QStringLiteral("B")})
        for (int i = 0; i < count; ++i)
            QVERIFY2(key.readDword(prefix + QString::number(i)).value == quint32(i),
                     qPrintable(prefix + QString::number(i)));
    QCOMPARE(key.valueNames().size(), 2 * count);
}

QTEST_GUILESS_MAIN(tst_CoverProcesses)
#include "tst_coverprocesses.moc"
