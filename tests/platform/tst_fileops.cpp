/*
 * Checks copying, moving, drop decisions, clipboard offers, trashing and folder counting against
 * real files on disk. A transfer test typically builds a source tree under src(), runs a
 * FileTransfer into a target, then compares both trees, the file contents and the TransferResult.
 * The target lies either beside the source or on a second file system, which initTestCase() finds
 * once and init() empties before each test run, data rows included. Where no second file system
 * exists, tests that need it skip themselves. The helpers in the unnamed namespace describe a
 * folder as a sorted list of names, so one comparison shows anything missing or left over.
 */
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMimeData>

#include "platform/fileops.h"
#include "tests/support/testfiles.h"

using namespace lum;
using lum::test::readFileOrMissing;
using lum::test::writeFileOrFail;

namespace {

// Every entry below root, relative, sorted; folders end in '/', links in '@'.
QStringList tree(const QString &root)
{
    QStringList out;
    // QDir::System makes broken links appear too, and without FollowSymlinks the iterator lists a
    // link to a folder but does not descend into it.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        QString rel = QDir(root).relativeFilePath(fi.filePath());
        // The link test must come first: isDir() follows links, so a link to a folder would
        // otherwise be marked '/'.
        if (fi.isSymLink())
            rel += QLatin1Char('@');
        else if (fi.isDir())
            rel += QLatin1Char('/');
        out << rel;
    }
    // Directory order depends on the file system, so expected lists must be written in sorted
    // order. The sort goes by character code: capitals come before small letters, and a space
    // before '.' and '/'.
    out.sort();
    return out;
}

// Looks for the temporary name a half-written file would carry, at any depth, since the marker is
// searched in the whole relative path.
bool hasPartFiles(const QString &root)
{
    for (const QString &e : tree(root))
        if (e.contains(QLatin1String(".part-")))
            return true;
    return false;
}

// Sets access and modification time to the same whole second, on a link itself rather than its
// target. QCOMPARE returns only from this helper, so on failure the test is marked failed but the
// caller runs on.
void setMtime(const QString &path, qint64 secs)
{
    const struct timespec t[2] = {{secs, 0}, {secs, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, AT_SYMLINK_NOFOLLOW), 0);
}

// Uses lstat, so a link reports its own time. A missing path gives -1, which differs from the
// times set in these tests.
qint64 mtimeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

// Gives 0 when the path cannot be examined. Two equal numbers identify the same file only within
// one file system.
ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A tmpfs of its own, mounted while the object lives (root only).
class Tmpfs {
public:
    // Never throws or fails the test: callers must ask ok() and can show why() as the reason for
    // skipping. A size of "1m" becomes the options "size=1m,mode=0777"; the open mode lets code
    // running as an ordinary user write at the top of the mount.
    explicit Tmpfs(const QString &size)
    {
        if (!m_dir.isValid() || ::geteuid() != 0) {
            m_why = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        const QByteArray opts = "size=" + size.toLatin1() + ",mode=0777";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, opts.constData()) != 0) {
            m_why = QStringLiteral("mount tmpfs: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~Tmpfs()
    {
        // Runs before m_dir is destroyed, so the temporary folder is unmounted by the time
        // QTemporaryDir removes it. MNT_DETACH takes the mount out of the tree even if something
        // still has a file open in it.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool ok() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString why() const { return m_why; }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// Plays the user at the conflict question: answers are taken from the front of script, and every
// question is logged in asked, so a test can check how often it was asked and about what.
struct Answers {
    QList<ConflictDecision> script;
    QList<Conflict> asked;
    FileTransfer::ConflictHandler handler()
    {
        // Captures this, so the Answers object must stay in place and outlive every run that uses
        // the handler. Once the script is used up the answer is Skip for that one file, so an
        // unexpected question replaces nothing but still shows up in asked.
        return [this](const Conflict &c) {
            asked << c;
            return script.isEmpty() ? ConflictDecision{ConflictAnswer::Skip, false} : script.takeFirst();
        };
    }
};

} // namespace

// Qt Test calls the private slots by name: initTestCase() once at the start, init() before each
// data row, and a slot ending in _data to supply the rows for the test of the same name.
class tst_FileOps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dropKind_data();
    void dropKind();
    void copiesTreeFaithfully_data();
    void copiesTreeFaithfully();
    void moves_data();
    void moves();
    void conflicts_data();
    void conflicts();
    void replaceForAll();
    void foldersMergeNeverReplace();
    void cancelMidCopy_data();
    void cancelMidCopy();
    void fullTarget_data();
    void fullTarget();
    void unreadableSource_data();
    void unreadableSource();
    void ontoItself();
    void clipboardFormats_data();
    void clipboardFormats();
    void offerRoundTrip();
    void trash();
    void folderContent();

private:
    QString src() const { return m_work->filePath(QStringLiteral("src")); }
    QString dst() const { return m_work->filePath(QStringLiteral("dst")); }
    // The other file system's target folder, or empty.
    QString otherDst();
    QString targetFor(const QString &where);

    // Replaced by init() for every row; src() and dst() lie inside it, so paths from one row are
    // gone in the next.
    std::unique_ptr<QTemporaryDir> m_work;
    // Kept even when mounting failed, because the skip messages read why() from it. It must
    // therefore exist before any test uses NEED_TARGET.
    std::unique_ptr<Tmpfs> m_other;
    std::unique_ptr<QTemporaryDir> m_shm;  // the other file system when no tmpfs can be mounted
    // Root of the second file system, from m_other or m_shm. Empty means there is none, and
    // otherDst() passes that on.
    QString m_otherRoot;
};

void tst_FileOps::initTestCase()
{
    m_other = std::make_unique<Tmpfs>(QStringLiteral("256m"));
    if (m_other->ok()) {
        m_otherRoot = m_other->path();
        return;
    }
    m_shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tst_fileops-XXXXXX"));
    // The comparison is with QDir::tempPath() because init() creates the source folders there. If
    // the temporary folder is itself on /dev/shm, both would be one file system and the
    // cross-device cases would test nothing.
    if (m_shm->isValid() && !sameFileSystem(m_shm->path(), QDir::tempPath())) {
        m_otherRoot = m_shm->path();
        return;
    }
    qWarning("no second file system (%s, and /dev/shm is not one); the cases across file systems are skipped",
             qPrintable(m_other->why()));
}

void tst_FileOps::init()
{
    // Assigning the new folder destroys the previous one with its contents. QTemporaryDir makes
    // folders private to their owner, so the mode is opened afterwards to let the tests that run
    // as an ordinary user get through to src().
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    ::chmod(QFile::encodeName(m_work->path()).constData(), 0777);
    QVERIFY(QDir().mkpath(src()));
    QVERIFY(QDir().mkpath(dst()));
    if (!m_otherRoot.isEmpty()) {
        // On a tmpfs only the contents go, since a mount point cannot be removed; the folder under
        // /dev/shm disappears itself. mkpath covers both, as it succeeds on a folder that already
        // exists.
        QDir(m_otherRoot).removeRecursively();
        QDir().mkpath(m_otherRoot);
    }
}

QString tst_FileOps::otherDst()
{
    if (m_otherRoot.isEmpty())
        return {};
    // Made on demand, because init() has wiped the root since the last row.
    const QString d = m_otherRoot + QStringLiteral("/dst");
    QDir().mkpath(d);
    return d;
}

QString tst_FileOps::targetFor(const QString &where)
{
    return where == QLatin1String("other") ? otherDst() : dst();
}

// A macro rather than a function because QSKIP returns from the function it stands in, which has
// to be the test itself. It declares target in the caller's scope, so it can be used once per
// scope.
#define NEED_TARGET(where)                                                                        \
    const QString target = targetFor(where);                                                      \
    if (target.isEmpty())                                                                         \
        QSKIP(qPrintable(QStringLiteral("no second file system: ") + m_other->why()));

void tst_FileOps::dropKind_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("moveAllowed");
    QTest::addColumn<bool>("move");
    // The last column is the expected result. Without keys the file system decides; Ctrl wins over
    // Shift, and a source that forbids moving wins over Shift.
    QTest::newRow("plain, same file system: move") << "same" << false << false << true << true;
    QTest::newRow("plain, other file system: copy") << "other" << false << false << true << false;
    QTest::newRow("Ctrl forces copy") << "same" << true << false << true << false;
    QTest::newRow("Shift forces move across") << "other" << false << true << true << true;
    QTest::newRow("Ctrl+Shift: copy loses nothing") << "same" << true << true << true << false;
    QTest::newRow("source allows copy only") << "same" << false << true << false << false;
}

void tst_FileOps::dropKind()
{
    QFETCH(QString, where);
    QFETCH(bool, ctrl);
    QFETCH(bool, shift);
    QFETCH(bool, moveAllowed);
    QFETCH(bool, move);
    NEED_TARGET(where);
    writeFileOrFail(src() + "/a.jpg", "a");
    // The lum:: is needed: inside this class the plain name dropKind finds the test slot first.
    const TransferKind kind = lum::dropKind({src() + "/a.jpg"}, target, ctrl, shift, moveAllowed);
    QCOMPARE(kind == TransferKind::Move, move);
}

void tst_FileOps::copiesTreeFaithfully_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("same file system") << "same";
    QTest::newRow("other file system") << "other";
}

void tst_FileOps::copiesTreeFaithfully()
{
    QFETCH(QString, where);
    NEED_TARGET(where);
    const QString album = src() + "/Urlaub";
    writeFileOrFail(album + "/bild1.jpg", QByteArray(300000, 'x'));
    writeFileOrFail(album + "/.versteckt", "h");
    writeFileOrFail(album + "/Tag 2/bild2.jpg", "zwei");
    writeFileOrFail(album + "/leer.txt", "");
    // A relative link, stored as written. Copied unchanged, it points to the neighbouring file in
    // the copy.
    QVERIFY(QFile::link("bild1.jpg", album + "/verweis.jpg"));
    ::chmod(QFile::encodeName(album + "/bild1.jpg").constData(), 0640);
    setMtime(album + "/bild1.jpg", 1000000000);
    setMtime(album + "/Tag 2/bild2.jpg", 1100000000);
    // Must come after the files inside are written, because creating an entry updates the folder's
    // own time. The copy faces the same order: it has to stamp a folder after filling it.
    setMtime(album + "/Tag 2", 1200000000);
    writeFileOrFail(src() + "/einzeln.png", "png");
    const QStringList before = tree(src());

    FileTransfer t(TransferKind::Copy, {album, src() + "/einzeln.png"}, target);
    QList<TransferProgress> seen;
    t.setProgressHandler([&](const TransferProgress &p) { seen << p; });
    const TransferResult r = t.run();

    QCOMPARE(r.outcome, TransferResult::Completed);
    QVERIFY(r.failures.isEmpty());
    QCOMPARE(r.placed, QStringList({"Urlaub", "einzeln.png"}));
    // Five entries in the album (two pictures, the hidden file, the empty file and the link) plus
    // einzeln.png. Folders are not counted.
    QCOMPARE(r.filesDone, 6);
    QCOMPARE(tree(src()), before);
    QCOMPARE(tree(target), before);
    QCOMPARE(readFileOrMissing(target + "/Urlaub/bild1.jpg"), QByteArray(300000, 'x'));
    QCOMPARE(readFileOrMissing(target + "/Urlaub/Tag 2/bild2.jpg"), QByteArray("zwei"));
    // symLinkTarget() resolves against the folder of the link, so this would show the source path
    // if the link had been rewritten to an absolute one.
    QCOMPARE(QFileInfo(target + "/Urlaub/verweis.jpg").symLinkTarget(), target + "/Urlaub/bild1.jpg");
    QCOMPARE(mtimeOf(target + "/Urlaub/bild1.jpg"), 1000000000);
    QCOMPARE(mtimeOf(target + "/Urlaub/Tag 2/bild2.jpg"), 1100000000);
    QCOMPARE(mtimeOf(target + "/Urlaub/Tag 2"), 1200000000);
    // The mask 0x0fff keeps Qt's user, group and other bits and leaves out the separate owner bits
    // in 0xf000.
    QCOMPARE(QFileInfo(target + "/Urlaub/bild1.jpg").permissions() & 0x0fff,
             QFileInfo(album + "/bild1.jpg").permissions() & 0x0fff);
    // Progress counts every file and byte once and ends at the totals.
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last().filesDone, 6);
    QCOMPARE(seen.last().filesTotal, 6);
    // The terms are bild1.jpg, .versteckt, bild2.jpg and einzeln.png. The empty file and the link
    // add no bytes, though both count as files.
    QCOMPARE(seen.last().bytesDone, 300000 + 1 + 4 + 3);
    QCOMPARE(seen.last().bytesTotal, seen.last().bytesDone);
}

void tst_FileOps::moves_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("same file system: renamed") << "same";
    QTest::newRow("other file system: copied, then removed") << "other";
}

void tst_FileOps::moves()
{
    QFETCH(QString, where);
    NEED_TARGET(where);
    writeFileOrFail(src() + "/Ordner/a.jpg", "aaa");
    writeFileOrFail(src() + "/Ordner/Unter/b.jpg", "bb");
    writeFileOrFail(src() + "/c.jpg", "c");
    setMtime(src() + "/c.jpg", 1234567890);
    const ino_t inode = inodeOf(src() + "/c.jpg");

    FileTransfer t(TransferKind::Move, {src() + "/Ordner", src() + "/c.jpg"}, target);
    const TransferResult r = t.run();

    QCOMPARE(r.outcome, TransferResult::Completed);
    QVERIFY(r.failures.isEmpty());
    QCOMPARE(tree(src()), QStringList());
    QCOMPARE(tree(target), QStringList({"Ordner/", "Ordner/Unter/", "Ordner/Unter/b.jpg", "Ordner/a.jpg", "c.jpg"}));
    QCOMPARE(readFileOrMissing(target + "/Ordner/Unter/b.jpg"), QByteArray("bb"));
    QCOMPARE(mtimeOf(target + "/c.jpg"), 1234567890);
    // A rename keeps the inode, so equal numbers show that nothing was copied within one file
    // system; across file systems a new file must have been made.
    QCOMPARE(inodeOf(target + "/c.jpg") == inode, where == QLatin1String("same"));
}

void tst_FileOps::conflicts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("targetAfter");
    QTest::addColumn<bool>("sourceAfter");
    QTest::addColumn<int>("outcome");
    // The enums travel through the columns as int and are cast back in the test, so they need no
    // registration with Qt's type system.
    const int copy = int(TransferKind::Copy), move = int(TransferKind::Move);
    QTest::newRow("copy, replace: yes") << copy << int(ConflictAnswer::Replace) << QByteArray("neu") << true << int(TransferResult::Completed);
    QTest::newRow("copy, replace: no") << copy << int(ConflictAnswer::Skip) << QByteArray("alt") << true << int(TransferResult::Completed);
    QTest::newRow("move, replace: yes") << move << int(ConflictAnswer::Replace) << QByteArray("neu") << false << int(TransferResult::Completed);
    QTest::newRow("move, replace: no keeps the source") << move << int(ConflictAnswer::Skip) << QByteArray("alt") << true << int(TransferResult::Completed);
    QTest::newRow("cancel at the question") << move << int(ConflictAnswer::Cancel) << QByteArray("alt") << true << int(TransferResult::Cancelled);
}

void tst_FileOps::conflicts()
{
    QFETCH(int, kind);
    QFETCH(int, answer);
    QFETCH(QByteArray, targetAfter);
    QFETCH(bool, sourceAfter);
    QFETCH(int, outcome);
    writeFileOrFail(src() + "/bild.jpg", "neu");
    writeFileOrFail(dst() + "/bild.jpg", "alt");
    writeFileOrFail(src() + "/zweites.jpg", "2");

    Answers answers;
    // One answer is enough, since only bild.jpg exists on both sides. The false limits it to this
    // file.
    answers.script << ConflictDecision{ConflictAnswer(answer), false};
    FileTransfer t(TransferKind(kind), {src() + "/bild.jpg", src() + "/zweites.jpg"}, dst());
    t.setConflictHandler(answers.handler());
    const TransferResult r = t.run();

    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked.first().target, dst() + "/bild.jpg");
    QCOMPARE(readFileOrMissing(dst() + "/bild.jpg"), targetAfter);
    // A move gives up its source only when the file was really replaced: after Skip or Cancel it
    // is still there.
    QCOMPARE(QFile::exists(src() + "/bild.jpg"), sourceAfter);
    // A cancel stops before the next file; otherwise the next one is done.
    QCOMPARE(QFile::exists(dst() + "/zweites.jpg"), outcome != int(TransferResult::Cancelled));
    QVERIFY(!hasPartFiles(dst()));
}

void tst_FileOps::replaceForAll()
{
    for (const char *n : {"1.jpg", "2.jpg", "3.jpg"}) {
        writeFileOrFail(src() + "/Serie/" + n, "neu");
        writeFileOrFail(dst() + "/Serie/" + n, "alt");
    }
    Answers answers;
    // The true makes the answer hold for the rest of the run: three clashes, one question. The
    // script has no second answer, so asking again would give Skip and leave "alt" in place.
    answers.script << ConflictDecision{ConflictAnswer::Replace, true};
    FileTransfer copy(TransferKind::Copy, {src() + "/Serie"}, dst());
    copy.setConflictHandler(answers.handler());
    QCOMPARE(copy.run().outcome, TransferResult::Completed);
    QCOMPARE(answers.asked.size(), 1);
    for (const char *n : {"1.jpg", "2.jpg", "3.jpg"})
        QCOMPARE(readFileOrMissing(dst() + "/Serie/" + n), QByteArray("neu"));

    // Without a handler nothing is ever replaced.
    writeFileOrFail(src() + "/Serie/1.jpg", "neuer");
    FileTransfer quiet(TransferKind::Move, {src() + "/Serie"}, dst());
    const TransferResult r = quiet.run();
    // By now 2.jpg and 3.jpg hold the same bytes on both sides, yet they count as skipped like
    // 1.jpg. Equal content is no reason to drop the source.
    QCOMPARE(r.skipped, 3);
    QCOMPARE(readFileOrMissing(dst() + "/Serie/1.jpg"), QByteArray("neu"));
    QCOMPARE(readFileOrMissing(src() + "/Serie/1.jpg"), QByteArray("neuer"));
}

void tst_FileOps::foldersMergeNeverReplace()
{
    writeFileOrFail(src() + "/A/neu.jpg", "n");
    writeFileOrFail(dst() + "/A/alt.jpg", "a");
    writeFileOrFail(src() + "/B", "eine Datei");
    writeFileOrFail(dst() + "/B/drin.jpg", "d");
    FileTransfer t(TransferKind::Move, {src() + "/A", src() + "/B"}, dst());
    const TransferResult r = t.run();
    // A exists on both sides and is merged without a handler being asked. B is a file in the
    // source and a folder in the target, so it is refused.
    QCOMPARE(tree(dst()), QStringList({"A/", "A/alt.jpg", "A/neu.jpg", "B/", "B/drin.jpg"}));
    // The entry has no '/', so it is the file B; folder A was removed once its content had moved.
    QCOMPARE(tree(src()), QStringList({"B"}));
    QCOMPARE(r.failures.size(), 1);
    QCOMPARE(r.failures.first().error, TransferError::KindMismatch);
}

void tst_FileOps::cancelMidCopy_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("kind");
    QTest::newRow("copy, same file system") << "same" << int(TransferKind::Copy);
    QTest::newRow("move, other file system") << "other" << int(TransferKind::Move);
}

void tst_FileOps::cancelMidCopy()
{
    QFETCH(QString, where);
    QFETCH(int, kind);
    NEED_TARGET(where);
    QByteArray big(48 << 20, '\0');
    // Marks the start of each 4096-byte page with the low eight bits of its number: offset 4096
    // gets 1, offset 8192 gets 2, and page 256 starts again at 0.
    for (int i = 0; i < big.size(); i += 4096)
        big[i] = char(i >> 12);
    writeFileOrFail(src() + "/a-klein.jpg", "erst");
    writeFileOrFail(src() + "/b-gross.tif", big);
    writeFileOrFail(src() + "/c-danach.jpg", "nie");

    FileTransfer t(TransferKind(kind), {src() + "/a-klein.jpg", src() + "/b-gross.tif", src() + "/c-danach.jpg"}, target);
    // With 1 MiB steps the 48 MiB file needs many, which leaves room to stop in the middle of it.
    t.setChunkSize(1 << 20);
    t.setProgressHandler([&](const TransferProgress &p) {
        // bytesDone runs over the whole transfer, so it includes the 4 bytes of a-klein.jpg.
        // Passing 20 MiB therefore falls inside b-gross.tif, and the list order of the three files
        // matters.
        if (p.bytesDone > (20 << 20))
            t.cancel();
    });
    const TransferResult r = t.run();

    QCOMPARE(r.outcome, TransferResult::Cancelled);
    QCOMPARE(r.filesDone, 1);
    // What was complete stays, the half file is gone, nothing after it started.
    QCOMPARE(tree(target), QStringList({"a-klein.jpg"}));
    QCOMPARE(readFileOrMissing(target + "/a-klein.jpg"), QByteArray("erst"));
    QCOMPARE(readFileOrMissing(src() + "/b-gross.tif"), big);
    QCOMPARE(QFile::exists(src() + "/c-danach.jpg"), true);
    // The first file was finished before the cancel, so a move has already removed its source. A
    // cancel does not undo completed files.
    QCOMPARE(QFile::exists(src() + "/a-klein.jpg"), TransferKind(kind) == TransferKind::Copy);
}

void tst_FileOps::fullTarget_data()
{
    QTest::addColumn<bool>("checkFirst");
    QTest::addColumn<int>("kind");
    QTest::newRow("found before anything starts") << true << int(TransferKind::Copy);
    QTest::newRow("found while writing, copy") << false << int(TransferKind::Copy);
    QTest::newRow("found while writing, move") << false << int(TransferKind::Move);
}

void tst_FileOps::fullTarget()
{
    QFETCH(bool, checkFirst);
    QFETCH(int, kind);
    // Declared before the transfer, so it is unmounted only after the transfer object is gone.
    Tmpfs small(QStringLiteral("1m"));
    if (!small.ok())
        QSKIP(qPrintable(QStringLiteral("no small file system: ") + small.why()));
    writeFileOrFail(src() + "/Serie/a.jpg", QByteArray(200000, 'a'));
    // Larger than the whole 1 MiB file system (1048576 bytes), so this file cannot fit whatever
    // order the folder is read in.
    writeFileOrFail(src() + "/Serie/b.jpg", QByteArray(2000000, 'b'));
    writeFileOrFail(src() + "/Serie/c.jpg", QByteArray(1000, 'c'));
    const QStringList before = tree(src());

    FileTransfer t(TransferKind(kind), {src() + "/Serie"}, small.path());
    t.setCheckFreeSpace(checkFirst);
    const TransferResult r = t.run();

    // A full disk ends the run as Failed, whereas a single unreadable file leaves it Completed
    // with an entry in failures.
    QCOMPARE(r.outcome, TransferResult::Failed);
    QVERIFY(!r.failures.isEmpty());
    QCOMPARE(r.failures.last().error, TransferError::DiskFull);
    QCOMPARE(tree(src()), before);  // a move removes nothing it could not finish
    QCOMPARE(readFileOrMissing(src() + "/Serie/b.jpg"), QByteArray(2000000, 'b'));
    QVERIFY(!hasPartFiles(small.path()));
    if (checkFirst) {
        // Not even the folder Serie may exist when the space check refuses the transfer.
        QCOMPARE(tree(small.path()), QStringList());
    } else {
        // Only whole files arrived (what the folder order put before the big one).
        for (const QString &e : tree(small.path()))
            if (!e.endsWith(QLatin1Char('/')))
                QCOMPARE(readFileOrMissing(small.path() + "/" + e), readFileOrMissing(src() + "/" + e));
        QVERIFY(!QFile::exists(small.path() + "/Serie/b.jpg"));
    }
}

void tst_FileOps::unreadableSource_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("copy") << int(TransferKind::Copy);
    QTest::newRow("move") << int(TransferKind::Move);
}

void tst_FileOps::unreadableSource()
{
    QFETCH(int, kind);
    // Needs the other file system: within one, a move could rename the folder without reading the
    // file that is locked here.
    NEED_TARGET(QStringLiteral("other"));
    writeFileOrFail(src() + "/Serie/a.jpg", "a");
    writeFileOrFail(src() + "/Serie/geheim.jpg", "g");
    writeFileOrFail(src() + "/Serie/z.jpg", "z");
    ::chmod(QFile::encodeName(src() + "/Serie").constData(), 0777);
    ::chmod(QFile::encodeName(src() + "/Serie/geheim.jpg").constData(), 0);
    ::chmod(QFile::encodeName(target).constData(), 0777);
    TransferResult r;
    // Root can read a file of mode 0, so the transfer must run as an ordinary user. Serie and the
    // target are open to all so that this user can remove and create entries there. The result
    // comes back through the captured r.
    QVERIFY(lum::test::asOrdinaryUser([&] {
        FileTransfer t(TransferKind(kind), {src() + "/Serie"}, target);
        r = t.run();
    }));
    QCOMPARE(r.outcome, TransferResult::Completed);
    QCOMPARE(r.failures.size(), 1);
    QCOMPARE(r.failures.first().error, TransferError::SourceUnreadable);
    QCOMPARE(r.failures.first().path, src() + "/Serie/geheim.jpg");
    QCOMPARE(tree(target), QStringList({"Serie/", "Serie/a.jpg", "Serie/z.jpg"}));
    // The source folder stays while it holds what could not be moved.
    const QStringList left = TransferKind(kind) == TransferKind::Move
                                 ? QStringList({"Serie/", "Serie/geheim.jpg"})
                                 : QStringList({"Serie/", "Serie/a.jpg", "Serie/geheim.jpg", "Serie/z.jpg"});
    QCOMPARE(tree(src()), left);
}

void tst_FileOps::ontoItself()
{
    writeFileOrFail(src() + "/Ordner/x.jpg", "x");
    writeFileOrFail(src() + "/bild.jpg", "b");

    // The target is the source folder itself, which would otherwise make it a part of its own
    // content.
    FileTransfer into(TransferKind::Move, {src() + "/Ordner"}, src() + "/Ordner");
    TransferResult r = into.run();
    QCOMPARE(r.failures.size(), 1);
    QCOMPARE(r.failures.first().error, TransferError::IntoItself);

    QVERIFY(transferIsNoOp(TransferKind::Move, {src() + "/bild.jpg", src() + "/Ordner"}, src()));
    QVERIFY(!transferIsNoOp(TransferKind::Move, {src() + "/bild.jpg"}, dst()));
    // Moving a file to the folder it is already in succeeds and leaves it untouched, without a
    // conflict.
    FileTransfer still(TransferKind::Move, {src() + "/bild.jpg"}, src());
    QCOMPARE(still.run().outcome, TransferResult::Completed);

    // Copying into the same folder is not a conflict either: the copy gets a new name with the
    // extension kept, and the next copy of bild.jpg a number, here "(Kopie 2)". Files inside a
    // copied folder keep their names.
    FileTransfer twice(TransferKind::Copy, {src() + "/bild.jpg", src() + "/Ordner"}, src());
    QCOMPARE(twice.run().outcome, TransferResult::Completed);
    FileTransfer thrice(TransferKind::Copy, {src() + "/bild.jpg"}, src());
    thrice.run();
    QCOMPARE(tree(src()), QStringList({"Ordner (Kopie)/", "Ordner (Kopie)/x.jpg", "Ordner/", "Ordner/x.jpg",
                                       "bild (Kopie 2).jpg", "bild (Kopie).jpg", "bild.jpg"}));
}

void tst_FileOps::clipboardFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("withUris");
    QTest::addColumn<bool>("cut");
    // The first line is the verb, followed by one percent-encoded URI per line, so this format
    // carries the files without a URI list.
    QTest::newRow("GNOME-style cut") << "x-special/gnome-copied-files" << QByteArray("cut\nfile:///tmp/a%20b.jpg\nfile:///tmp/c.jpg") << false << true;
    QTest::newRow("GNOME-style copy") << "x-special/gnome-copied-files" << QByteArray("copy\nfile:///tmp/a%20b.jpg\nfile:///tmp/c.jpg") << false << false;
    // Files are named in both the payload and the URI list, and must still come out once each.
    QTest::newRow("MATE-style cut") << "x-special/mate-copied-files" << QByteArray("cut\nfile:///tmp/a%20b.jpg\nfile:///tmp/c.jpg") << true << true;
    // This format holds only the cut flag; the paths have to come from the URI list.
    QTest::newRow("KDE-style cut") << "application/x-kde-cutselection" << QByteArray("1") << true << true;
    QTest::newRow("KDE-style copy") << "application/x-kde-cutselection" << QByteArray("0") << true << false;
    QTest::newRow("plain uri list") << "" << QByteArray() << true << false;
}

void tst_FileOps::clipboardFormats()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, payload);
    QFETCH(bool, withUris);
    QFETCH(bool, cut);
    QMimeData data;
    // The https address is no local file and must be left out of the paths.
    if (withUris)
        data.setUrls({QUrl::fromLocalFile("/tmp/a b.jpg"), QUrl::fromLocalFile("/tmp/c.jpg"), QUrl("https://x.example/y")});
    if (!format.isEmpty())
        data.setData(format, payload);
    const OfferedFiles f = offeredFiles(data);
    QCOMPARE(f.paths, QStringList({"/tmp/a b.jpg", "/tmp/c.jpg"}));
    QCOMPARE(f.cut, cut);
}

void tst_FileOps::offerRoundTrip()
{
    for (bool cut : {true, false}) {
        QMimeData data;
        // The umlauts and spaces have to survive encoding into URIs and decoding back.
        offerFiles(data, {"/tmp/ä ö.jpg", "/tmp/x"}, cut);
        const OfferedFiles f = offeredFiles(data);
        QCOMPARE(f.paths, QStringList({"/tmp/ä ö.jpg", "/tmp/x"}));
        QCOMPARE(f.cut, cut);
        QVERIFY(data.data("x-special/gnome-copied-files").startsWith(cut ? "cut\nfile:///tmp/" : "copy\nfile:///tmp/"));
    }
}

void tst_FileOps::trash()
{
    // A data folder that does not exist yet is made.
    const QString home = m_work->filePath("data/share");
    // The trash folder is found through this variable, so the test keeps out of the real one. It
    // lies under m_work like the file, hence on the same file system.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    writeFileOrFail(src() + "/weg.jpg", "w");
    QString error;
    QVERIFY2(moveToTrash(src() + "/weg.jpg", &error), qPrintable(error));
    QVERIFY(!QFile::exists(src() + "/weg.jpg"));
    QCOMPARE(readFileOrMissing(home + "/Trash/files/weg.jpg"), QByteArray("w"));
    // The trash layout pairs each file in files/ with a .trashinfo record of the same name in
    // info/.
    QVERIFY(QFile::exists(home + "/Trash/info/weg.jpg.trashinfo"));
    QVERIFY(!moveToTrash(src() + "/gibtsnicht.jpg"));

    // No trash can be made at all: the file stays where it was (and nothing lands in the
    // working folder).
    writeFileOrFail(src() + "/bleibt.jpg", "b");
    ::chmod(QFile::encodeName(src()).constData(), 0777);
    const QString locked = m_work->filePath("gesperrt");
    QVERIFY(QDir().mkpath(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    qputenv("XDG_DATA_HOME", QFile::encodeName(locked + "/share"));
    const QString cwd = QDir::currentPath();
    // With src() as the working folder, a trash wrongly made under a relative path would appear in
    // the final tree comparison.
    QVERIFY(QDir::setCurrent(src()));
    // Starts as true so that the check below fails unless the call really reported failure.
    bool trashed = true;
    QVERIFY(lum::test::asOrdinaryUser([&] { trashed = moveToTrash(src() + "/bleibt.jpg", &error); }));
    // Folder and variable are restored before the checks below, because a failing check returns at
    // once. The process would otherwise stay in a folder that the next init() deletes.
    QDir::setCurrent(cwd);
    qunsetenv("XDG_DATA_HOME");
    QVERIFY(!trashed);
    QCOMPARE(readFileOrMissing(src() + "/bleibt.jpg"), QByteArray("b"));
    QCOMPARE(tree(src()), QStringList({"bleibt.jpg"}));
}

void tst_FileOps::folderContent()
{
    writeFileOrFail(src() + "/a", "12345");
    writeFileOrFail(src() + "/U/b", "123");
    writeFileOrFail(src() + "/U/V/c", "");
    QVERIFY(QFile::link(src() + "/a", src() + "/U/l"));
    const FolderContent c = countFolder(src());
    // a, U/b, U/V/c and the link U/l. The folders are U and U/V; the counted folder itself is not
    // included.
    QCOMPARE(c.files, 4);
    QCOMPARE(c.folders, 2);
    // The size of a link is the length of the path stored in it, in bytes, hence the UTF-8
    // conversion.
    QCOMPARE(c.bytes, 5 + 3 + (src() + "/a").toUtf8().size());  // a link counts its own size
    // Set before the call, so counting has to look at the flag before it takes in the first file.
    std::atomic<bool> stop{true};
    QCOMPARE(countFolder(src(), &stop).files, 0);
}

// Creates a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(tst_FileOps)
#include "tst_fileops.moc"
