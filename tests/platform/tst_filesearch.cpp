/*
 * Exercises the search for files by DOS-style wildcards: the matcher alone, then searches in a
 * real folder, then the sorting of results by name. One folder is filled before the first test and
 * shared by those that search, which only read from it. Changing an entry there therefore shifts
 * the expected lists of several tests. The matcher and sorting tests work on strings and hand-made
 * entries and don't touch the disk.
 */
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/filesearch.h"

using namespace lum;

class tst_FileSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wildcard_data();
    void wildcard();
    void finds_data();
    void finds();
    void sizesAndAttributes();
    void foldersOnRequest();
    void missingFolder();
    void patternList_data();
    void patternList();
    void nameOrder_data();
    void nameOrder();

private:
    // Lives as long as the test object and is deleted with it. A test that added or removed
    // entries here would change what later tests find.
    QTemporaryDir m_dir;
};

// QTest runs this once, before all other test functions; if a check in its body fails, the
// remaining tests are not run.
void tst_FileSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir d(m_dir.path());
    auto make = [&](const char *name, const QByteArray &bytes) {
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    make("Bild1.JPG", "abc");
    // The file lengths 3, 0, 5, 1, 2 and 1 matter: sizesAndAttributes compares several of them
    // exactly.
    make("bild2.jpg", "");
    make(".versteckt.jpg", "12345");
    make("readonly.jpg", "x");
    make("foto.jpeg", "xy");
    make("LIESMICH", "z");
    // The name fits *.jpg on purpose. If a file search listed folders, this one would appear in
    // the result.
    QVERIFY(d.mkdir("Ordner.jpg"));
    QVERIFY(d.mkdir(".git"));
    QVERIFY(::chmod(QFile::encodeName(d.filePath("readonly.jpg")).constData(), 0444) == 0);
    // Entries that no caller could open as a picture: a pipe and a dangling link.
    QVERIFY(::mkfifo(QFile::encodeName(d.filePath("pipe.jpg")).constData(), 0644) == 0);
    // "gone" is never created, so this link leads nowhere. The link after it leads to a real file
    // and is expected in the results with that file's size.
    QVERIFY(QFile::link(d.filePath("gone"), d.filePath("broken.jpg")));
    QVERIFY(QFile::link(d.filePath("Bild1.JPG"), d.filePath("link.jpg")));
}

// The rows fix the DOS reading of patterns, which differs from a shell's: "*.*" also takes names
// without a dot, "*." takes only names without one, and a final ".*" may match nothing, so
// "Bild*.*" accepts "Bild1". Case is ignored and the whole name has to match.
void tst_FileSearch::wildcard_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("match");
    QTest::newRow("*.* name without dot") << "*.*" << "LIESMICH" << true;
    QTest::newRow("*.* several dots") << "*.*" << "a.b.c" << true;
    QTest::newRow("*.* hidden name") << "*.*" << ".profile" << true;
    QTest::newRow("* anything") << "*" << "x.y" << true;
    QTest::newRow("extension case") << "*.jpg" << "BILD.JPG" << true;
    QTest::newRow("longer extension") << "*.jpg" << "bild.jpeg" << false;
    QTest::newRow("extension not at end") << "*.jpg" << "bild.jpg.txt" << false;
    QTest::newRow("star matches empty") << "*.jpg" << ".jpg" << true;
    QTest::newRow("name shorter than the extension") << "*.jpg" << "jpg" << false;
    QTest::newRow("? one char") << "?.jpg" << "a.jpg" << true;
    QTest::newRow("? not two") << "?.jpg" << "ab.jpg" << false;
    // A question mark needs exactly one character, even at the end: "bild?" takes "Bild1" but not
    // "bild".
    QTest::newRow("? not zero") << "bild?" << "bild" << false;
    QTest::newRow("? at end") << "bild?" << "Bild1" << true;
    QTest::newRow("*. without extension") << "*." << "LIESMICH" << true;
    QTest::newRow("*. with extension") << "*." << "a.txt" << false;
    QTest::newRow("prefix*.* without dot") << "Bild*.*" << "Bild1" << true;
    QTest::newRow("prefix*.* with dot") << "Bild*.*" << "bild2.png" << true;
    QTest::newRow("prefix*.* other") << "Bild*.*" << "Foto.png" << false;
    // Patterns are not trimmed. The blank has to be in the name too, so " *.png" rejects "a.png".
    QTest::newRow("leading blank kept") << " *.png" << "a.png" << false;
    QTest::newRow("stars in between") << "*a*b*c" << "xaxbxc" << true;
    // Guards the running time as well as the result. There are about 2.5 billion ways to place the
    // five a's among 200, so a matcher that tried them all before giving up would seem to hang
    // here.
    QTest::newRow("many stars no match") << "*a*a*a*a*a*b" << QString(200, 'a') << false;
    // The bytes are UTF-8 for a small and a capital a-umlaut, so ignoring case must work beyond
    // ASCII.
    QTest::newRow("umlaut case") << QString::fromUtf8("\xc3\xa4*") << QString::fromUtf8("\xc3\x84nderung") << true;
    QTest::newRow("whole name only") << "bild" << "bild1" << false;
    // An empty pattern matches no name, unlike "*". The pattern lists further down rely on the
    // same rule.
    QTest::newRow("empty pattern") << "" << "a" << false;
}

void tst_FileSearch::wildcard()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, match);
    QCOMPARE(matchesWildcard(pattern, name), match);
}

void tst_FileSearch::finds_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    // Listed by code point, as the plain sort in finds() leaves them: the dot first, then
    // capitals, then small letters. That is why LIESMICH stands before bild2.jpg in the longer
    // list below.
    const QStringList jpgs = {".versteckt.jpg", "Bild1.JPG", "bild2.jpg", "link.jpg", "readonly.jpg"};
    QTest::newRow("extension, any case, hidden included, no folder or pipe") << "*.jpg" << jpgs;
    QTest::newRow("upper-case pattern") << "*.JPG" << jpgs;
    QTest::newRow("question mark") << "BILD?.jpg" << QStringList{"Bild1.JPG", "bild2.jpg"};
    QTest::newRow("all files") << "*.*"
                               << QStringList{".versteckt.jpg", "Bild1.JPG", "LIESMICH", "bild2.jpg",
                                              "foto.jpeg", "link.jpg", "readonly.jpg"};
    QTest::newRow("names without extension") << "*." << QStringList{"LIESMICH"};
    QTest::newRow("single name") << "liesmich" << QStringList{"LIESMICH"};
    QTest::newRow("nothing") << "*.png" << QStringList{};
}

void tst_FileSearch::finds()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    // The folder may be given with or without a final slash, and both must give the same names.
    for (const QString &folder : {m_dir.path(), m_dir.path() + '/'}) {
        QStringList names;
        for (const FoundFile &f : findFiles(folder, pattern))
            names.append(f.name);
        // Sorted here so that the comparison does not depend on the order in which the search
        // delivers its results.
        names.sort();
        QCOMPARE(names, expected);
    }
}

void tst_FileSearch::sizesAndAttributes()
{
    QHash<QString, FoundFile> byName;
    for (const FoundFile &f : findFiles(m_dir.path(), "*"))
        byName.insert(f.name, f);
    struct Want {
        const char *name;
        qint64 size;
        unsigned attributes;
    };
    // Attributes are compared as whole values, so an extra flag fails as surely as a missing one.
    // The leading dot alone makes a file hidden, and the link reports 3 bytes, the length of
    // Bild1.JPG, not that of the link.
    const Want wants[] = {
        {"Bild1.JPG", 3, AttrArchive},
        {"bild2.jpg", 0, AttrArchive},
        {".versteckt.jpg", 5, AttrArchive | AttrHidden},
        {"readonly.jpg", 1, AttrArchive | AttrReadOnly},
        {"link.jpg", 3, AttrArchive},
    };
    for (const Want &w : wants) {
        // Has to come before the lookups: operator[] on a QHash inserts a default entry for an
        // unknown name, which would turn a missing file into a puzzling size or attribute
        // mismatch.
        QVERIFY2(byName.contains(w.name), w.name);
        QCOMPARE(byName[w.name].size, w.size);
        QCOMPARE(byName[w.name].attributes, w.attributes);
    }
}

void tst_FileSearch::foldersOnRequest()
{
    QHash<QString, unsigned> found;
    // The last argument adds folders to the files. Pipes and dangling links stay out even then.
    for (const FoundFile &f : findEntries(m_dir.path(), "*", true))
        found.insert(f.name, f.attributes);
    // A folder carries no archive flag. The name must not count as hidden either, whereas .git
    // below gets both flags because of its dot.
    QCOMPARE(found.value("Ordner.jpg"), unsigned(AttrDirectory));
    QCOMPARE(found.value(".git"), unsigned(AttrDirectory | AttrHidden));
    QVERIFY(found.contains("Bild1.JPG"));
    QVERIFY(!found.contains(".") && !found.contains(".."));
    QVERIFY(!found.contains("pipe.jpg") && !found.contains("broken.jpg"));
}

// Neither a folder that does not exist nor a path that names a file is reported as an error: the
// caller just gets an empty list and can't tell it from a folder without matches.
void tst_FileSearch::missingFolder()
{
    QVERIFY(findFiles(m_dir.filePath("nicht da"), "*.*").isEmpty());
    QVERIFY(findFiles(m_dir.filePath("Bild1.JPG"), "*.*").isEmpty());
}

void tst_FileSearch::patternList_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QStringList>("expected");
    // "bild*" finds Bild1.JPG and bild2.jpg, which "*.jpg" has found already. The union stays at
    // five names instead of growing to seven.
    QTest::newRow("a file matched by two patterns comes once")
        << QStringList{"*.jpg", "bild*"} << QStringList{".versteckt.jpg", "Bild1.JPG", "bild2.jpg", "link.jpg", "readonly.jpg"};
    QTest::newRow("patterns differing in case are one")
        << QStringList{"*.jpg", "*.JPG", "*.jpg"} << QStringList{".versteckt.jpg", "Bild1.JPG", "bild2.jpg", "link.jpg", "readonly.jpg"};
    QTest::newRow("union of disjoint patterns") << QStringList{"*.jpeg", "*."} << QStringList{"LIESMICH", "foto.jpeg"};
    // Empty entries are skipped over without spoiling the list: they neither match everything nor
    // stop "*.jpeg" from being used.
    QTest::newRow("empty patterns match nothing") << QStringList{"", "*.jpeg", ""} << QStringList{"foto.jpeg"};
    QTest::newRow("a blank in front is part of the pattern") << QStringList{" *.jpeg"} << QStringList{};
    QTest::newRow("no patterns") << QStringList{} << QStringList{};
}

void tst_FileSearch::patternList()
{
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, expected);
    QStringList names;
    for (const FoundFile &f : findFiles(m_dir.path(), patterns))
        names.append(f.name);
    names.sort();
    QCOMPARE(names, expected);
    // With folders asked for, the same pattern list also finds the matching folders.
    if (patterns.contains("*.jpg")) {
        // Runs only for the rows whose list holds "*.jpg" in that spelling. Ordner.jpg is the one
        // folder with a matching name.
        bool folderFound = false;
        for (const FoundFile &f : findEntries(m_dir.path(), patterns, true))
            folderFound = folderFound || f.name == "Ordner.jpg";
        QVERIFY(folderFound);
    }
}

void tst_FileSearch::nameOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("case ignored, umlaut beside its letter")
        << QStringList{"Zebra", "äpfel", "birne", "Apfel"} << QStringList{"Apfel", "äpfel", "birne", "Zebra"};
    // Digits are compared as characters: in "bild10" and "bild2" the 1 comes before the 2, so
    // bild10 precedes bild2. The folder list in its default order does the opposite.
    QTest::newRow("plain, not numeric") << QStringList{"bild2", "bild10", "bild1"} << QStringList{"bild1", "bild10", "bild2"};
    // The input has a.jpg ahead of A.jpg and the result has them swapped, so names equal but for
    // case need a tie-break of their own; keeping the input order would not do.
    QTest::newRow("case twins in a fixed order") << QStringList{"a.jpg", "B.jpg", "A.jpg"} << QStringList{"A.jpg", "a.jpg", "B.jpg"};
}

void tst_FileSearch::nameOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    // A C environment sorts as German does, not by code point.
    for (const QLocale &locale : {QLocale(QLocale::German), QLocale::c()}) {
        QList<FoundFile> entries;
        // Size and attributes are the same for all entries, which leaves the name as the only
        // thing to sort by.
        for (const QString &n : names)
            entries.append(FoundFile{n, 1, AttrArchive});
        sortByName(entries, locale);
        QStringList got;
        for (const FoundFile &f : entries)
            got << f.name;
        QCOMPARE(got, expected);
    }
}

QTEST_GUILESS_MAIN(tst_FileSearch)
#include "tst_filesearch.moc"
