#include <sys/mman.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "platform/resident.h"

using namespace lum;

namespace {

// The "Anonymous" size of the mapping that starts at address, from /proc/self/smaps.
qint64 anonymousBytesOf(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray start = QByteArray::number(quintptr(address), 16) + '-';
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // Each mapping starts with its "start-end perms ..." line; its fields follow as "Name: value".
        if (!line.isEmpty() && !line.split(' ').value(0).endsWith(':'))
            inside = line.startsWith(start);
        else if (inside && line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// A file that shrinks to nothing under a mapping is what a removed medium looks like to the
// process: touching a page that was not read before ends it with SIGBUS.
class tst_Resident : public QObject {
    Q_OBJECT
private slots:
    void mappingsSurviveTheirFile_data();
    void mappingsSurviveTheirFile();
};

void tst_Resident::mappingsSurviveTheirFile_data()
{
    QTest::addColumn<int>("prot");
    QTest::newRow("read-only, as code and constants") << int(PROT_READ);
    QTest::newRow("read and execute") << int(PROT_READ | PROT_EXEC);
    QTest::newRow("writable private, as initialised data") << int(PROT_READ | PROT_WRITE);
}

void tst_Resident::mappingsSurviveTheirFile()
{
    QFETCH(int, prot);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const qsizetype page = sysconf(_SC_PAGESIZE);
    const qsizetype size = 5 * page;
    QByteArray content(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        content[i] = char((i * 7 + i / page) & 0xFF);
    QFile file(dir.filePath(QStringLiteral("lib.so")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(content), size);
    QVERIFY(file.flush());

    auto *p = static_cast<char *>(mmap(nullptr, size_t(size), prot, MAP_PRIVATE, file.handle(), 0));
    QVERIFY(p != MAP_FAILED);
    if (prot & PROT_WRITE)
        p[page + 1] = 'x';  // a page already made private by the program itself
    QByteArray expected = content;
    if (prot & PROT_WRITE)
        expected[page + 1] = 'x';

    const ResidentResult r = makeResident(dir.path());
    QVERIFY(r.complete);
    QVERIFY(r.mappings >= 1);
    QVERIFY(r.bytes >= size);

    if (prot & PROT_WRITE) {
        // Shrinking the file would take even private copies away (truncation, unlike a
        // removed medium, does); what counts is that every page is the process's own now.
        QCOMPARE(anonymousBytesOf(p), size);
    } else {
        QVERIFY(file.resize(0));
    }
    QCOMPARE(QByteArray(p, size), expected);
    QCOMPARE(munmap(p, size_t(size)), 0);
}

QTEST_GUILESS_MAIN(tst_Resident)
#include "tst_resident.moc"
