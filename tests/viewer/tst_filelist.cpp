#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/testfiles.h"
#include "viewer/filelist.h"

using namespace lum;
using namespace lum::test;

namespace {

QStringList names(const QStringList &paths, const QString &folder)
{
    QStringList out;
    for (const QString &p : paths) {
        if (!p.startsWith(folder)) {
            out << QStringLiteral("<outside>") + p;
            continue;
        }
        out << p.mid(folder.size());
    }
    return out;
}

} // namespace

class tst_FileList : public QObject {
    Q_OBJECT
private slots:
    void build_data();
    void build();
    void folderWithoutTrailingSlash();
    void sortOrder_data();
    void sortOrder();
    void caseTwinsBothKept();
};

void tst_FileList::build_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("case-insensitive match and order")
        << QStringList{"b.jpg", "A.jpg", "c.JPG", "d.png"} << "*.jpg" << QStringList{"A.jpg", "b.jpg", "c.JPG"};
    QTest::newRow("plain not numeric: bild10 before bild2")
        << QStringList{"bild2.jpg", "bild10.jpg", "bild1.jpg"} << "*.jpg"
        << QStringList{"bild1.jpg", "bild10.jpg", "bild2.jpg"};
    QTest::newRow("two patterns finding the same file list it once")
        << QStringList{"x.jpg", "Y.JPG"} << "*.jpg;*.JPG" << QStringList{"x.jpg", "Y.JPG"};
    QTest::newRow("patterns merge into one sorted list")
        << QStringList{"b.png", "a.jpg", "c.jpg"} << "*.jpg;*.png" << QStringList{"a.jpg", "b.png", "c.jpg"};
    QTest::newRow("zero-byte files never appear")
        << QStringList{"a.jpg", "b.jpg:0", "c.jpg"} << "*.jpg" << QStringList{"a.jpg", "c.jpg"};
    QTest::newRow("folders never appear")
        << QStringList{"a.jpg", "sub.jpg/"} << "*.*" << QStringList{"a.jpg"};
    QTest::newRow("blank after ';' is kept and matches nothing")
        << QStringList{"a.jpg", "b.png"} << "*.jpg; *.png" << QStringList{"a.jpg"};
    QTest::newRow("empty mask means all files")
        << QStringList{"a.jpg", "readme"} << "" << QStringList{"a.jpg", "readme"};
    QTest::newRow("*.* takes names without a dot")
        << QStringList{"noext", "a.b"} << "*.*" << QStringList{"a.b", "noext"};
    QTest::newRow("question mark is one character")
        << QStringList{"a1.jpg", "a12.jpg"} << "a?.jpg" << QStringList{"a1.jpg"};
    QTest::newRow("no match") << QStringList{"a.jpg"} << "*.gif" << QStringList{};
}

void tst_FileList::build()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeEntries(dir.path(), entries));
    const QString folder = dir.path() + QLatin1Char('/');
    QCOMPARE(names(buildFileList(folder, mask, QLocale(QLocale::German)), folder), expected);
}

void tst_FileList::folderWithoutTrailingSlash()
{
    QTemporaryDir dir;
    QVERIFY(makeEntries(dir.path(), {"a.jpg"}));
    QCOMPARE(buildFileList(dir.path(), "*.jpg", QLocale(QLocale::German)),
             QStringList{dir.path() + QStringLiteral("/a.jpg")});
}

void tst_FileList::sortOrder_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("umlaut beside its letter, not behind z")
        << QStringList{"/d/Zebra.jpg", "/d/Äpfel.jpg", "/d/Birne.jpg", "/d/Apfel.jpg"}
        << QStringList{"/d/Apfel.jpg", "/d/Äpfel.jpg", "/d/Birne.jpg", "/d/Zebra.jpg"};
    QTest::newRow("exact duplicates dropped")
        << QStringList{"/d/b.jpg", "/d/a.jpg", "/d/b.jpg", "/d/a.jpg"} << QStringList{"/d/a.jpg", "/d/b.jpg"};
    QTest::newRow("whole path compared") << QStringList{"/d/b/a.jpg", "/d/a/z.jpg"}
                                          << QStringList{"/d/a/z.jpg", "/d/b/a.jpg"};
}

void tst_FileList::sortOrder()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    // A C environment sorts as the user's language would, not by code point.
    for (const QLocale &locale : {QLocale(QLocale::German), QLocale::c()}) {
        QStringList paths = input;
        sortFileList(paths, locale);
        QCOMPARE(paths, expected);
    }
}

void tst_FileList::caseTwinsBothKept()
{
    // On Linux a.jpg and A.jpg are two pictures; neither may vanish.
    QTemporaryDir dir;
    QVERIFY(makeEntries(dir.path(), {"a.jpg", "A.jpg", "B.jpg"}));
    const QString folder = dir.path() + QLatin1Char('/');
    const QStringList got = names(buildFileList(folder, "*.jpg", QLocale(QLocale::German)), folder);
    QCOMPARE(got.size(), 3);
    QCOMPARE(got.last(), QStringLiteral("B.jpg"));
    QVERIFY(got.contains("a.jpg") && got.contains("A.jpg"));
}

QTEST_GUILESS_MAIN(tst_FileList)
#include "tst_filelist.moc"
