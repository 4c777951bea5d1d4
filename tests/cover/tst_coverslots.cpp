/*
 * Loads real picture files into the two cover slots, where side 1 is the front and side 2 the
 * back, and checks where each one lands and what the slot then says. Pictures creates the files,
 * and who() turns a slot into a short word that the rows of the loading test can compare. A file
 * of an invalid format shows up as text in its slot, while a file that cannot be read goes to a
 * list fetched with takeFailures. The other tests cover swapping, copying, emptying and pasting,
 * and the memory and image sizes behind a slot.
 */
#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

#include "cover/coverslots.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// Pictures of the sizes the rules look at, each in its own colour.
struct Pictures {
    // Must stay the first member: the initialisers below write their files into it while the
    // object is being built.
    QTemporaryDir dir;
    // The ending of the name decides the format in which QImage saves the file.
    QString make(const QString &name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
    QString square = make(QStringLiteral("square.png"), {300, 300}, Qt::red);
    QString square2 = make(QStringLiteral("square2.png"), {200, 200}, Qt::green);
    // One pixel short of square, which is enough to be taken for a back.
    QString almost = make(QStringLiteral("almost.png"), {1000, 999}, Qt::blue);
    QString wide = make(QStringLiteral("wide.jpg"), {640, 480}, Qt::yellow);
    // Has the ending of a picture but plain text inside, so only a look at the content can refuse
    // it.
    QString text = [this] {
        const QString p = dir.filePath(QStringLiteral("notes.jpg"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write("this is no picture at all, whatever its name says\n");
        return p;
    }();
    // Only a path; the file is never created.
    QString missing = dir.filePath(QStringLiteral("gone.png"));
};

// Gives "-" for an empty slot, "- " and the text for an empty slot with a message, the short name
// for a known file and "? " for anything else. It goes by the status and not by the pixels, so it
// cannot tell a pasted picture.
QString who(const CoverSlots &s, int side, const Pictures &p)
{
    const CoverSlots::Slot &slot = s.slot(side);
    if (!slot.hasPicture())
        return slot.status.isEmpty() ? QStringLiteral("-") : QStringLiteral("- ") + slot.status;
    for (const auto &[path, name] : {std::pair{p.square, "square"}, {p.square2, "square2"}, {p.almost, "almost"},
                                     {p.wide, "wide"}})
        if (slot.status == path)
            return QLatin1String(name);
    return QStringLiteral("? ") + slot.status;
}

} // namespace

class tst_CoverSlots : public QObject {
    Q_OBJECT
private slots:
    void loading_data();
    void loading();
    void failedLoadKeepsThePicture();
    void hugeFileThatIsNoPictureIsNotRead();
    void swapAndCopyWithEmptySlots();
    void pasteKeepsTheStatus();
    void printingGetsFullQuality();
};

void tst_CoverSlots::loading_data()
{
    QTest::addColumn<QString>("how");      // chosen or dropped
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("recognise");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("back");

    // Names stand for the files of Pictures.
    const auto row = [](const char *tag, const char *how, const char *files, int side, bool recognise,
                        const char *front, const char *back) {
        // The files are split at spaces, so the short names must not contain any. The expected
        // texts are read as UTF-8 because of their umlauts.
        QTest::newRow(tag) << QString::fromLatin1(how) << QString::fromLatin1(files).split(QLatin1Char(' ')) << side
                           << recognise << QString::fromUtf8(front) << QString::fromUtf8(back);
    };
    // With recognition the shape beats the panel: 300 x 300 is square and goes to the front,
    // although it was dropped on side 2.
    row("square dropped on the back lands in the front", "dropped", "square", 2, true, "square", "-");
    row("1000 x 999 chosen for the front lands in the back", "chosen", "almost", 1, true, "-", "almost");
    // Both files belong to the front, so the later one replaces the earlier one and the back stays
    // empty.
    row("two squares chosen: the second one stays in the front", "chosen", "square square2", 1, true, "square2", "-");
    // Neither the order of the files nor the side of the command matters here, since each shape
    // has its own side.
    row("square and wide chosen for the back, recognised", "chosen", "wide square", 2, true, "square", "wide");
    // The first file goes to the side of the command and the second to the other one; shapes play
    // no part.
    row("without recognition the side of the command counts", "chosen", "almost square", 1, false, "almost",
        "square");
    row("without recognition from the back: second file to the front", "chosen", "square almost", 2, false,
        "almost", "square");
    row("third file ignored", "chosen", "wide almost square", 1, false, "wide", "almost");
    row("one file dropped on the back without recognition", "dropped", "square", 2, false, "-", "square");
    row("two dropped on the back go to front and back", "dropped", "almost wide", 2, false, "almost", "wide");
    row("two dropped, recognised", "dropped", "wide square", 1, true, "square", "wide");
    // A refused file leaves its side without a picture but with the message as status.
    row("invalid format for the front", "chosen", "text", 1, false, "- Ungültiges Format...", "-");
    row("invalid first file with recognition empties the front", "chosen", "text almost", 2, true,
        "- Ungültiges Format...", "almost");
    row("invalid drop on the back panel empties the back", "dropped", "text", 2, true, "-",
        "- Ungültiges Format...");
}

void tst_CoverSlots::loading()
{
    QFETCH(QString, how);
    QFETCH(QStringList, files);
    QFETCH(int, side);
    QFETCH(bool, recognise);
    QFETCH(QString, front);
    QFETCH(QString, back);
    Pictures p;
    for (QString &f : files) {
        // A name that is not listed here ends up as the text file.
        f = f == QLatin1String("square") ? p.square : f == QLatin1String("square2") ? p.square2
          : f == QLatin1String("almost") ? p.almost : f == QLatin1String("wide") ? p.wide : p.text;
    }
    CoverSlots cs;
    if (how == QLatin1String("chosen"))
        cs.loadChosen(files, side, recognise);
    else
        cs.loadDropped(files, side, recognise);
    QCOMPARE(who(cs, 1, p), front);
    QCOMPARE(who(cs, 2, p), back);
    // An invalid format is told in the slot only and must not be reported as a failure too.
    QVERIFY(cs.takeFailures().isEmpty());
}

void tst_CoverSlots::failedLoadKeepsThePicture()
{
    Pictures p;
    CoverSlots cs;
    cs.loadChosen({p.square, p.wide}, 1, false);
    // An invalid format empties its side; a missing file leaves both as they were.
    cs.load(p.missing, 2, false);
    QCOMPARE(who(cs, 2, p), QStringLiteral("wide"));
    const QList<CoverSlots::Failure> failures = cs.takeFailures();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().path, p.missing);
    QCOMPARE(int(failures.first().error), int(PictureError::Unreadable));
    // The same side that survived the missing file is emptied now, and the front still keeps its
    // picture.
    cs.load(p.text, 2, false);
    QCOMPARE(who(cs, 2, p), QStringLiteral("- Ungültiges Format..."));
    QCOMPARE(who(cs, 1, p), QStringLiteral("square"));
}

void tst_CoverSlots::hugeFileThatIsNoPictureIsNotRead()
{
    // A film of gigabytes with a picture's name, dropped by mistake: refused from its head,
    // not read into memory.
    const auto peakResident = [] {
        // VmHWM is the highest resident size the process has had so far, given in kB and turned
        // into bytes here. It never falls, so a short peak during loading is still seen
        // afterwards.
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        return qint64(-1);
    };
    Pictures p;
    const QString film = p.dir.filePath(QStringLiteral("film.jpg"));
    // A sparse file has its full length of 1.5 GiB but takes up hardly any disk space.
    QVERIFY(test::makeSpecialFile(film, test::SpecialFile::Sparse, qint64(1536) * 1024 * 1024));
    const qint64 before = peakResident();
    CoverSlots cs;
    // Fills the slot first, so the refusal below has a picture to replace.
    cs.load(p.square, 1, false);
    cs.load(film, 1, false);
    QCOMPARE(cs.slot(1).status, kInvalidFormatText);
    QVERIFY(cs.takeFailures().isEmpty());
    // The limit of 256 MiB leaves room for normal decoding and lies far below the 1536 MiB of the
    // file.
    QVERIFY2(peakResident() - before < qint64(256) * 1024 * 1024, "the whole file was read");
}

void tst_CoverSlots::swapAndCopyWithEmptySlots()
{
    Pictures p;
    CoverSlots cs;
    cs.load(p.square, 1, false);
    cs.swap();
    QCOMPARE(who(cs, 1, p), QStringLiteral("-"));
    QCOMPARE(who(cs, 2, p), QStringLiteral("square"));
    QVERIFY(cs.anyPicture());

    // The argument is the side copied from: the back fills the empty front.
    cs.copy(2);
    QCOMPARE(who(cs, 1, p), QStringLiteral("square"));
    QCOMPARE(cs.slot(1).picture.size(), QSize(300, 300));

    // Copying an empty slot empties the other one, name included.
    cs.empty(2);
    cs.copy(2);
    QVERIFY(!cs.anyPicture());
    QVERIFY(cs.slot(1).status.isEmpty());

    cs.loadChosen({p.square, p.wide}, 1, false);
    cs.emptyBoth();
    QVERIFY(!cs.anyPicture());
    QVERIFY(cs.slot(2).status.isEmpty());
}

void tst_CoverSlots::pasteKeepsTheStatus()
{
    Pictures p;
    CoverSlots cs;
    cs.load(p.wide, 2, false);
    QImage pasted(50, 40, QImage::Format_RGB32);
    pasted.fill(Qt::magenta);
    cs.paste(2, pasted);
    // Status and picture part ways here: the name is still that of the loaded file, the pixels are
    // the pasted ones.
    QCOMPARE(cs.slot(2).status, p.wide);
    QCOMPARE(cs.slot(2).picture.size(), QSize(50, 40));
    QCOMPARE(cs.slot(2).picture.imageFor(QSize(4000, 4000)).pixelColor(0, 0), QColor(Qt::magenta));
    // A null image must not turn an empty slot into a filled one.
    cs.paste(1, QImage());
    QVERIFY(!cs.slot(1).hasPicture());
}

void tst_CoverSlots::printingGetsFullQuality()
{
    Pictures p;
    const QString big = p.make(QStringLiteral("big.png"), {3000, 2000}, Qt::cyan);
    CoverSlots cs;
    cs.load(big, 1, false);
    // A reference into cs, valid for the checks below because the slot is not loaded again.
    const SlotPicture &picture = cs.slot(1).picture;
    QCOMPARE(picture.size(), QSize(3000, 2000));
    // The screen gets a small copy; printing decodes the file again at the size it needs.
    QVERIFY(picture.screenImage().width() <= SlotPicture::kScreenSide);
    // A request larger than the picture gives its own size; nothing is enlarged.
    QCOMPARE(picture.imageFor(QSize(6000, 6000)).size(), QSize(3000, 2000));
    // The picture is fitted into the box with its proportions kept: 3000 x 2000 at half size is
    // 1500 x 1000.
    QCOMPARE(picture.imageFor(QSize(1500, 1500)).size(), QSize(1500, 1000));
    // What is held is the encoded file and not its pixels, which would take 3000 x 2000 x 4 =
    // 24,000,000 bytes.
    QCOMPARE(picture.heldBytes(), QFileInfo(big).size());
}

QTEST_GUILESS_MAIN(tst_CoverSlots)
#include "tst_coverslots.moc"
