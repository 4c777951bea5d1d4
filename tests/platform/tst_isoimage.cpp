/*
 * Writes a small project folder to an ISO image with IsoImageWriter and checks the result with
 * outside readers, osirrox and xorriso, and by reading the volume descriptors directly.
 * initTestCase() builds the folder once and several slots share it, so they must leave it
 * unchanged; the slots that need a damaged folder build their own. The later slots make the writer
 * stop through cancelling, a shrinking or unreadable source or a bad target, and check that no
 * partial image stays behind.
 */
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/isoimage.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// Repeatable content: the same seed gives the same bytes. The product wraps at 32 bits, and the
// top byte is used because the low bits of such a sequence repeat after a short period. Seed 1
// becomes 1015568748, whose top byte is 60.
QByteArray pseudoRandom(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = char(seed >> 24);
    }
    return bytes;
}

// Runs a reader of ISO images; its output, or a failed test.
QString run(const QString &program, const QStringList &args, bool *ok)
{
    // Error output is merged into the returned text, so a failed check can show it. A program that
    // cannot start, runs longer than a minute, crashes or returns a code other than 0 sets *ok to
    // false.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAll());
}

// Every entry below root as "path kind mode [target|size]", sorted; kind f, d or l.
QStringList describeTree(const QString &root)
{
    QStringList out;
    // Hidden and System bring in dot files and special files, so a pipe that got into the image
    // would be listed. Links to folders are not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes a link itself; stat would describe the file it points to.
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        // The extra 1 skips the slash after root.
        QString line = path.mid(root.size() + 1);
        // symLinkTarget() gives an absolute path, so the link's own folder is cut off its front:
        // /x/Bilder/bild.jpg for a link in /x becomes Bilder/bild.jpg. This suits targets below
        // that folder.
        if (S_ISLNK(st.st_mode))
            line += QStringLiteral(" l ") + QFile::symLinkTarget(path).mid(QFileInfo(path).absolutePath().size() + 1);
        else if (S_ISDIR(st.st_mode))
            line += QStringLiteral(" d %1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
        else if (S_ISREG(st.st_mode))
            line += QStringLiteral(" f %1 %2").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(st.st_size);
        else
            line += QStringLiteral(" special");
        out << line;
    }
    out.sort();
    return out;
}

// The volume ids of an image: the ISO 9660 one (32 bytes, blanks at the end removed) and the
// Joliet one (16 UCS-2 characters), read straight from the volume descriptors.
void volumeIds(const QString &image, QString *primary, QString *joliet)
{
    QFile f(image);
    primary->clear();
    joliet->clear();
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Volume descriptors start at sector 16, which is byte 32768, and end with one of type 255.
    // The bound of 32 ends the search if that one does not turn up.
    for (int sector = 16; sector < 32; ++sector) {
        f.seek(qint64(sector) * 2048);
        const QByteArray d = f.read(2048);
        if (d.size() < 2048 || d.mid(1, 5) != "CD001" || quint8(d[0]) == 255)
            break;
        if (d[0] == 1)
            *primary = QString::fromLatin1(d.mid(40, 32)).trimmed();
        // Type 2 is a supplementary descriptor; the escape sequence at byte 88 that starts with
        // "%/" marks it as Joliet. Its text has the high byte first, so 00 55 is "U".
        if (d[0] == 2 && d.mid(88, 2) == "%/") {
            QString id;
            for (int i = 40; i < 72; i += 2)
                id += QChar(ushort((quint8(d[i]) << 8) | quint8(d[i + 1])));
            // Takes off padding at the end only, be it NULs or blanks. A blank at the front would
            // stay and show up in the comparison.
            while (id.endsWith(QChar(0)) || id.endsWith(QLatin1Char(' ')))
                id.chop(1);
            *joliet = id;
        }
    }
}

QStringList filesBeside(const QString &path)
{
    // Includes hidden files, so a temporary file left next to the image is seen too.
    return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
}

// Well over the 64 characters that the Joliet specification allows for a name, with characters
// outside ASCII as well.
const QString longName = QStringLiteral(
    "Sommer am Meer – ein recht langer Dateiname mit Umlauten äöü und mehr als vierundsechzig Zeichen.jpg");

} // namespace

class tst_IsoImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsTheWholeFolder();
    void windowsSeesLongNames();
    void volumeLabel_data();
    void volumeLabel();
    void cancelLeavesNoFile();
    void changedFileFailsTheImage();
    void unreadableFileIsNamed();
    void unwritableTarget();

private:
    QString writeImage(const QString &label, IsoImageWriter::Result *result);

    // Shared by several slots, which also put their images here. The folder and its content are
    // removed when the test object goes.
    QTemporaryDir m_dir;
    QString m_project;
};

void tst_IsoImage::initTestCase()
{
    // A failure in this slot makes Qt Test skip the others, which could not work without the
    // folder or the tool.
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("osirrox")).isEmpty(), "osirrox (package xorriso) is needed");
    m_project = m_dir.filePath(QStringLiteral("Projekt"));
    const QString p = m_project + QLatin1Char('/');
    QVERIFY(test::writeFile(p + "Lumerando", pseudoRandom(70000, 1)));
    QVERIFY(::chmod(QFile::encodeName(p + "Lumerando").constData(), 0755) == 0);
    // 3145851 bytes are 1536 whole sectors of 2048 and 123 bytes more, so the last sector is only
    // partly filled.
    QVERIFY(test::writeFile(p + "Lumerando-Laufzeit/lib/libQt6Core.so.6", pseudoRandom(3 * 1024 * 1024 + 123, 2)));
    QVERIFY(test::writeFile(p + "Lumerando.dat", "[General]\r\nLabel=Urlaub\r\n"));
    QVERIFY(test::writeFile(p + "Bilder/" + longName, pseudoRandom(5000, 3)));
    // These two names differ only in case, and both must survive with their own content.
    QVERIFY(test::writeFile(p + "Bilder/Bild.JPG", "upper"));
    QVERIFY(test::writeFile(p + "Bilder/bild.jpg", "lower"));
    QVERIFY(test::writeFile(p + "Bilder/leer.jpg", ""));
    QVERIFY(test::writeFile(p + "Bilder/.versteckt", "hidden"));
    // Ten folders deep, beyond the eight levels that plain ISO 9660 allows.
    QVERIFY(test::writeFile(p + "tief/1/2/3/4/5/6/7/8/9/ganz unten.txt", "deep"));
    QVERIFY(QDir(p).mkpath(QStringLiteral("Leer")));
    QVERIFY(test::writeFile(p + "nur lesbar.txt", "ro"));
    // Only the owner may read this file, while its copy in the image is expected to be readable
    // for all, 0444.
    QVERIFY(::chmod(QFile::encodeName(p + "nur lesbar.txt").constData(), 0400) == 0);
    QVERIFY(QFile::link(QStringLiteral("Bilder/bild.jpg"), p + "Verknüpfung.jpg"));
    // A pipe has no content to copy, and opening it for reading could wait for a writer without
    // end.
    QVERIFY(::mkfifo(QFile::encodeName(p + "Bilder/pipe").constData(), 0644) == 0);
}

QString tst_IsoImage::writeImage(const QString &label, IsoImageWriter::Result *result)
{
    const QString image = m_dir.filePath(QStringLiteral("Projekt.iso"));
    IsoImageWriter writer;
    writer.setVolumeLabel(label);
    *result = writer.write(m_project, image);
    // Prints the reason here because the caller gets only the result, not the writer.
    if (*result != IsoImageWriter::Result::Written)
        qWarning() << "image failed:" << writer.errorString() << writer.failedPath();
    return image;
}

void tst_IsoImage::holdsTheWholeFolder()
{
    const QString image = m_dir.filePath(QStringLiteral("Projekt.iso"));
    IsoImageWriter writer;
    QList<QPair<qint64, qint64>> reports;
    writer.setProgressHandler([&](qint64 done, qint64 total) { reports.append({done, total}); });
    const auto result = writer.write(m_project, image);
    QCOMPARE(result, IsoImageWriter::Result::Written);
    // Expects the image to be the only file in m_dir. The cancel test leaves Abbruch.iso there, so
    // this slot has to run before it, as the order of declaration provides.
    QCOMPARE(filesBeside(image), QStringList{QStringLiteral("Projekt.iso")});
    QVERIFY(!reports.isEmpty());
    // The last report must reach the total, and both must equal the size of the finished file.
    QCOMPARE(reports.last().first, QFileInfo(image).size());
    QCOMPARE(reports.last().second, QFileInfo(image).size());
    for (qsizetype i = 1; i < reports.size(); ++i)
        QVERIFY(reports[i].first >= reports[i - 1].first);

    const QString out = m_dir.filePath(QStringLiteral("ausgepackt"));
    bool ok = false;
    const QString log = run(QStringLiteral("osirrox"), {QStringLiteral("-indev"), image, QStringLiteral("-extract"), QStringLiteral("/"), out}, &ok);
    QVERIFY2(ok, qPrintable(log));

    // As pressed on a disc: read for all, run bits kept, write bits gone; links stay links;
    // the pipe is left out.
    const QStringList expected = {
        QStringLiteral("Bilder d 0555"),
        QStringLiteral("Bilder/.versteckt f 0444 6"),
        QStringLiteral("Bilder/Bild.JPG f 0444 5"),
        QStringLiteral("Bilder/bild.jpg f 0444 5"),
        QStringLiteral("Bilder/leer.jpg f 0444 0"),
        QStringLiteral("Bilder/") + longName + QStringLiteral(" f 0444 5000"),
        QStringLiteral("Leer d 0555"),
        QStringLiteral("Lumerando f 0555 70000"),
        QStringLiteral("Lumerando-Laufzeit d 0555"),
        QStringLiteral("Lumerando-Laufzeit/lib d 0555"),
        QStringLiteral("Lumerando-Laufzeit/lib/libQt6Core.so.6 f 0444 3145851"),
        QStringLiteral("Lumerando.dat f 0444 25"),
        QStringLiteral("Verknüpfung.jpg l Bilder/bild.jpg"),
        QStringLiteral("nur lesbar.txt f 0444 2"),
        QStringLiteral("tief d 0555"),
    };
    QStringList got = describeTree(out);
    // Drops what lies below "tief", to spare the list nine nested folders; the file at the bottom
    // is checked by its content instead.
    got.erase(std::remove_if(got.begin(), got.end(), [](const QString &l) { return l.startsWith(QLatin1String("tief/")); }), got.end());
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(got, sortedExpected);
    QCOMPARE(test::readFile(out + "/tief/1/2/3/4/5/6/7/8/9/ganz unten.txt"), QByteArray("deep"));

    // Compares content, which the listing of names, modes and sizes does not cover. Files leaves
    // out the pipe, and the link is skipped in the loop.
    QDirIterator it(m_project, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int compared = 0;
    while (it.hasNext()) {
        const QString source = it.next();
        if (QFileInfo(source).isSymLink())
            continue;
        const QString copy = out + source.mid(m_project.size());
        QVERIFY2(test::readFile(source) == test::readFile(copy), qPrintable(copy));
        ++compared;
    }
    // Guards against a loop that compared too little: the folder built in initTestCase() has ten
    // regular files.
    QCOMPARE(compared, 10);
}

void tst_IsoImage::windowsSeesLongNames()
{
    IsoImageWriter::Result result;
    const QString image = writeImage(QString(), &result);
    QCOMPARE(result, IsoImageWriter::Result::Written);
    bool ok = false;
    // With Rock Ridge off and Joliet on, xorriso reads the Joliet names, the ones Windows uses.
    const QString listing = run(QStringLiteral("xorriso"),
                                {QStringLiteral("-rockridge"), QStringLiteral("off"), QStringLiteral("-joliet"), QStringLiteral("on"),
                                 QStringLiteral("-indev"), image, QStringLiteral("-find"), QStringLiteral("/"), QStringLiteral("-type"), QStringLiteral("f")},
                                &ok);
    QVERIFY2(ok, qPrintable(listing));
    QVERIFY2(listing.contains(QStringLiteral("'/Bilder/") + longName + QLatin1Char('\'')), qPrintable(listing));
    QVERIFY2(listing.contains(QStringLiteral("'/Lumerando-Laufzeit/lib/libQt6Core.so.6'")), qPrintable(listing));
    QVERIFY2(listing.contains(QStringLiteral("'/tief/1/2/3/4/5/6/7/8/9/ganz unten.txt'")), qPrintable(listing));
}

void tst_IsoImage::volumeLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("joliet");
    // The primary id is put in capitals, has '_' for what is not a letter A to Z, digit or '_',
    // and is cut at 32 characters. The Joliet id keeps case, blanks and umlauts and is cut at 16.
    QTest::newRow("plain") << "Urlaub 2023" << "URLAUB_2023" << "Urlaub 2023";
    QTest::newRow("umlauts") << "Sommer in Österreich" << "SOMMER_IN__STERREICH" << "Sommer in Österr";
    QTest::newRow("characters Joliet forbids") << "Fotos: A/B?*;\\" << "FOTOS__A_B____" << "Fotos_ A_B____";
    QTest::newRow("longer than 32") << "Familienfeier zum siebzigsten Geburtstag" << "FAMILIENFEIER_ZUM_SIEBZIGSTEN_GE" << "Familienfeier zu";
    // The emoji is two UTF-16 units but becomes a single '_'. With the blanks around it, that
    // makes three in the primary id.
    QTest::newRow("beyond 16 bits") << QString::fromUtf8("Party \xf0\x9f\x8e\x89 2024") << "PARTY___2024" << "Party _ 2024";
    // Blanks at both ends are dropped, whereas the tab inside is replaced like a forbidden
    // character.
    QTest::newRow("control characters and blanks") << " Reise\tnach Rom " << "REISE_NACH_ROM" << "Reise_nach Rom";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_IsoImage::volumeLabel()
{
    QFETCH(QString, label);
    QFETCH(QString, primary);
    QFETCH(QString, joliet);
    IsoImageWriter::Result result;
    const QString image = writeImage(label, &result);
    QCOMPARE(result, IsoImageWriter::Result::Written);
    QString gotPrimary, gotJoliet;
    volumeIds(image, &gotPrimary, &gotJoliet);
    QCOMPARE(gotPrimary, primary);
    QCOMPARE(gotJoliet, joliet);
}

void tst_IsoImage::cancelLeavesNoFile()
{
    const QString image = m_dir.filePath(QStringLiteral("Abbruch.iso"));
    // Gives the target earlier content, so the test can tell "left alone" from "removed" or
    // "partly overwritten".
    QVERIFY(test::writeFile(image, "earlier image"));
    // Covers a cancel() that comes before write(), which must not be forgotten when writing
    // starts, and one from within the progress handler.
    for (const bool beforeStart : {true, false}) {
        IsoImageWriter writer;
        qint64 lastDone = -1;
        writer.setProgressHandler([&](qint64 done, qint64) {
            lastDone = done;
            if (done > 0)
                writer.cancel();
        });
        if (beforeStart)
            writer.cancel();
        const auto result = writer.write(m_project, image);
        QCOMPARE(result, IsoImageWriter::Result::Cancelled);
        // Cancelled beforehand, the handler is not called and lastDone keeps -1. Otherwise the
        // first report above zero comes at 1 MiB, 1048576 bytes, and none with a higher count may
        // follow the cancel.
        QCOMPARE(lastDone, beforeStart ? qint64(-1) : qint64(1 << 20));
        QCOMPARE(test::readFile(image), QByteArray("earlier image"));
        // Other slots keep images in the same folder, so only names containing "Abbruch" are
        // compared.
        QCOMPARE(filesBeside(image).filter(QStringLiteral("Abbruch")), QStringList{QStringLiteral("Abbruch.iso")});
    }
}

void tst_IsoImage::changedFileFailsTheImage()
{
    // A file that shrinks after it was counted must not end up on the disc padded with zeros.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Projekt"));
    const QString big = folder + QStringLiteral("/Video/film.mpg");
    // At 48 MiB, much of the file is still to be read when the first progress report comes and the
    // handler cuts it short.
    QVERIFY(test::writeFile(big, pseudoRandom(48 * 1024 * 1024, 4)));
    const QString image = dir.filePath(QStringLiteral("Projekt.iso"));
    QVERIFY(test::writeFile(image, "earlier image"));

    IsoImageWriter writer;
    bool truncated = false;
    writer.setProgressHandler([&](qint64 done, qint64) {
        // The flag makes the cut happen once, and turns true only if truncate() succeeded.
        if (done > 0 && !truncated)
            truncated = ::truncate(QFile::encodeName(big).constData(), 1000) == 0;
    });
    const auto result = writer.write(folder, image);
    // Without a cut that really took place, the checks below would prove nothing.
    QVERIFY(truncated);
    QCOMPARE(result, IsoImageWriter::Result::Failed);
    QCOMPARE(writer.failure(), IsoImageWriter::Failure::Source);
    QCOMPARE(writer.failedPath(), big);
    QCOMPARE(test::readFile(image), QByteArray("earlier image"));
    QCOMPARE(filesBeside(image), QStringList{QStringLiteral("Projekt.iso")});
}

void tst_IsoImage::unreadableFileIsNamed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Projekt"));
    QVERIFY(test::writeFile(folder + "/Bilder/offen.jpg", "a"));
    const QString locked = folder + QStringLiteral("/Bilder/gesperrt.jpg");
    QVERIFY(test::writeFile(locked, "b"));
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
    const QString store = dir.filePath(QStringLiteral("Ablage"));
    QVERIFY(QDir().mkpath(store));
    // Opens the target folder to everybody, so that the ordinary user can write there and the
    // locked picture is the one obstacle left.
    QVERIFY(::chmod(QFile::encodeName(store).constData(), 0777) == 0);
    QVERIFY(test::letOthersEnter(folder + "/Bilder", dir.path()));

    IsoImageWriter writer;
    // Starts as Written, so the test also fails if the function was not run and left it unset.
    IsoImageWriter::Result result = IsoImageWriter::Result::Written;
    // The superuser can read files whatever their mode, so the write has to run as an ordinary
    // user for mode 0 to count.
    QVERIFY(test::asOrdinaryUser([&] { result = writer.write(folder, store + "/Projekt.iso"); }));
    QCOMPARE(result, IsoImageWriter::Result::Failed);
    QCOMPARE(writer.failure(), IsoImageWriter::Failure::Source);
    QCOMPARE(writer.failedPath(), locked);
    QVERIFY(QDir(store).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void tst_IsoImage::unwritableTarget()
{
    IsoImageWriter writer;
    // The folder "fehlt" does not exist, and the writer is expected to report that rather than
    // create it.
    const QString image = m_dir.filePath(QStringLiteral("fehlt/Projekt.iso"));
    QCOMPARE(writer.write(m_project, image), IsoImageWriter::Result::Failed);
    QCOMPARE(writer.failure(), IsoImageWriter::Failure::Target);
    QVERIFY(!QFileInfo::exists(image));

    // Uses the same writer again, so the Target failure of the first call must give way to Source,
    // here for a project folder that does not exist.
    QCOMPARE(writer.write(m_dir.filePath(QStringLiteral("gibt es nicht")), m_dir.filePath(QStringLiteral("x.iso"))),
             IsoImageWriter::Result::Failed);
    QCOMPARE(writer.failure(), IsoImageWriter::Failure::Source);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x.iso"))));
}

QTEST_GUILESS_MAIN(tst_IsoImage)
#include "tst_isoimage.moc"
