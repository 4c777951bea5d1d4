/*
 * Checks how files are opened and read under a byte limit, both through the one-call
 * readRegularFile and through RegularFile, which is opened first and then read in steps. The test
 * functions create what they need in a temporary folder of their own, so none depends on another
 * having run. The outcomes are compared as a FileReadError together with the bytes delivered.
 * Special files, the size limit, reading in two steps, cancelling and refused access are covered.
 */
#include <atomic>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/fileread.h"
#include "tests/support/testfiles.h"

using namespace lum;
using namespace lum::test;

// The enum travels through the data table as a QVariant, which needs this registration. It has to
// stand outside any namespace and ahead of the addColumn and QFETCH calls that name the type.
Q_DECLARE_METATYPE(lum::FileReadError)

class tst_FileRead : public QObject {
    Q_OBJECT
private slots:
    void whatADiscHolds_data();
    void whatADiscHolds();
    void boundHoldsWhateverTheSizeSays();
    void headThenRest();
    void cancelled();
    void noPermission();
};

// Each of these returns at once: none of them may be opened, let alone read.
void tst_FileRead::whatADiscHolds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<lum::FileReadError>("error");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("regular file") << "file" << FileReadError::None << QByteArray("Inhalt");
    QTest::newRow("empty file") << "empty" << FileReadError::None << QByteArray();
    QTest::newRow("link to a file") << "link" << FileReadError::None << QByteArray("Inhalt");
    QTest::newRow("missing") << "missing" << FileReadError::NotFound << QByteArray();
    QTest::newRow("below a missing folder") << "missing-folder" << FileReadError::NotFound << QByteArray();
    QTest::newRow("dangling link") << "dangling" << FileReadError::NotFound << QByteArray();
    QTest::newRow("folder") << "folder" << FileReadError::Folder << QByteArray();
    QTest::newRow("FIFO without a writer") << "fifo" << FileReadError::NotRegular << QByteArray();
    QTest::newRow("link to /dev/zero") << "device" << FileReadError::NotRegular << QByteArray();
    QTest::newRow("socket") << "socket" << FileReadError::NotRegular << QByteArray();
    QTest::newRow("sparse gigabyte beyond the bound") << "sparse" << FileReadError::TooLarge << QByteArray();
}

void tst_FileRead::whatADiscHolds()
{
    QFETCH(QString, kind);
    QFETCH(lum::FileReadError, error);
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    // All kinds but one are read through this one name. For "missing" no branch below matches, so
    // nothing is ever created there.
    const QString path = dir.filePath("x");
    if (kind == "file" || kind == "link") {
        QVERIFY(writeFile(dir.filePath("target"), "Inhalt"));
        QVERIFY(kind == "file" ? QFile::copy(dir.filePath("target"), path) : QFile::link(dir.filePath("target"), path));
    } else if (kind == "empty") {
        QVERIFY(writeFile(path, {}));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(dir.filePath("nirgends"), path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "fifo") {
        QVERIFY(makeSpecialFile(path, SpecialFile::Fifo));
    } else if (kind == "device") {
        QVERIFY(makeSpecialFile(path, SpecialFile::DeviceLink));
    } else if (kind == "socket") {
        QVERIFY(makeSpecialFile(path, SpecialFile::Socket));
    } else if (kind == "sparse") {
        // 1LL << 30 is 1,073,741,824 bytes, 1024 times the limit of 1,048,576 passed below, so
        // this row has to end in TooLarge.
        QVERIFY(makeSpecialFile(path, SpecialFile::Sparse, 1LL << 30));
    }
    // The folder "fehlt" is never created, so here a parent in the path is absent and not just the
    // last name.
    const QString read = kind == "missing-folder" ? dir.filePath("fehlt/x") : path;
    const FileRead r = readRegularFile(read, 1024 * 1024);
    QCOMPARE(r.error, error);
    QCOMPARE(r.data, data);
    QCOMPARE(r.ok(), error == FileReadError::None);
    // A failure must also explain itself: an error code with an empty detail text fails the row.
    if (!r.ok())
        QVERIFY(!r.detail.isEmpty());
}

// The bound counts what the file holds, not what its size claims: a file that says it is
// empty but keeps giving (as files of /proc do) is cut off at the bound.
void tst_FileRead::boundHoldsWhateverTheSizeSays()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    QVERIFY(writeFile(path, QByteArray(100, 'a')));
    // The limit is inclusive: 100 bytes pass with a limit of 100, while 99 gives TooLarge and no
    // data at all, not the first 99 bytes.
    QCOMPARE(readRegularFile(path, 100).data.size(), 100);
    QCOMPARE(readRegularFile(path, 99).error, FileReadError::TooLarge);
    QVERIFY(readRegularFile(path, 99).data.isEmpty());

    // Establishes the premise for the next two reads: the reported size is 0 although the file has
    // content. A check of the size alone would let it through a limit of 64.
    QCOMPARE(QFileInfo("/proc/self/maps").size(), 0);
    QCOMPARE(readRegularFile("/proc/self/maps", 64).error, FileReadError::TooLarge);
    const FileRead maps = readRegularFile("/proc/self/maps", 16 * 1024 * 1024);
    QVERIFY(maps.ok());
    QVERIFY(maps.data.size() > 64);
}

void tst_FileRead::headThenRest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    QVERIFY(writeFile(path, "0123456789"));
    RegularFile file;
    QCOMPARE(file.open(path), FileReadError::None);
    QCOMPARE(file.size(), 10);
    QByteArray data;
    // With false as the last argument, stopping at the limit is a success: 4 of 10 bytes arrive
    // and the rest stays for a later call. With true, the file must end within the limit.
    QCOMPARE(file.readInto(data, 4, false), FileReadError::None);
    QCOMPARE(data, QByteArray("0123"));
    // The limit counts what data already holds. The 4 bytes present plus the 6 remaining make 10,
    // which exceeds 9; were only new bytes counted, 6 would fit. The failure also clears the 4
    // bytes read before.
    QCOMPARE(file.readInto(data, 9, true), FileReadError::TooLarge);  // the rest does not fit
    QVERIFY(data.isEmpty());

    // The same two steps on a freshly opened file, now with a limit of exactly 10. The second read
    // appends to the 4 bytes in data, so the head must still be there when it is called.
    RegularFile again;
    QCOMPARE(again.open(path), FileReadError::None);
    QCOMPARE(again.readInto(data, 4, false), FileReadError::None);
    QCOMPARE(again.readInto(data, 10, true), FileReadError::None);
    QCOMPARE(data, QByteArray("0123456789"));
}

void tst_FileRead::cancelled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    QVERIFY(writeFile(path, QByteArray(3 * 1024 * 1024, 'x')));
    // Set before the call, so the result doesn't depend on timing. The 3 MiB file is well under
    // the 16 MiB limit, which rules out TooLarge as the reason for stopping.
    std::atomic<bool> cancel{true};
    const FileRead r = readRegularFile(path, 16 * 1024 * 1024, &cancel);
    QCOMPARE(r.error, FileReadError::Cancelled);
    QVERIFY(r.data.isEmpty());
}

void tst_FileRead::noPermission()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("geheim");
    QVERIFY(writeFile(path, "x"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // QTemporaryDir makes a folder that only its owner may enter. It is opened to others so that
    // the refusal comes from the file's own permissions.
    QVERIFY(letOthersEnter(dir.path(), dir.path()));
    FileRead r;
    // The lambda writes to r by reference, so r has to be declared outside and outlive the call.
    QVERIFY(asOrdinaryUser([&] { r = readRegularFile(path, 100); }));
    QCOMPARE(r.error, FileReadError::Unreadable);
}

QTEST_GUILESS_MAIN(tst_FileRead)
#include "tst_fileread.moc"
