/*
 * Runs the command-line cover print at three levels: the option parser alone, runBatchPrint with a
 * substitute environment, and printCoverPage stopped through an atomic flag. The load and
 * countPrint callbacks of BatchEnvironment are lambdas here, so settings come from the test and
 * the print count lands in a local variable. The slots that print work in a QTemporaryDir, where
 * directory listings reveal leftovers and file contents show whether an earlier PDF was replaced
 * or kept. Exit codes and the German messages are compared exactly, so rewording one means
 * changing its row.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "cover/batchprint.h"
#include "cover/printerdevice.h"

#include <sys/stat.h>

using namespace lum;

// Qt Test runs the private slots in the order declared; a slot ending in _data is not a test but
// fills the rows for the slot of the same name.
class tst_BatchPrint : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void printsIntoAPdfAndCounts();
    void failures_data();
    void failures();
    void stoppedJobLeavesTheEarlierFile_data();
    void stoppedJobLeavesTheEarlierFile();
};

void tst_BatchPrint::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("summary");   // test|layout|printer|output|pictures, or the message

    // Read as test 0, no layout given ("-"), empty printer and output, then the two pictures
    // joined by a comma.
    QTest::newRow("stored layout and printer") << QStringList{"--print", "a.jpg", "b.jpg"} << true << "0|-|||a.jpg,b.jpg";
    // The 3 is the integer value of the CoverPage entry, so reordering that enum changes these
    // rows. "DVD" here and "cd" below show that upper and lower case are both accepted.
    QTest::newRow("test print of a layout") << QStringList{"--test", "--print", "--layout", "DVD"} << true << "1|3|||";
    QTest::newRow("printer by name") << QStringList{"--print", "--printer", "Büro 2", "x.png"} << true << "0|-|Büro 2||x.png";
    QTest::newRow("into a PDF") << QStringList{"--print", "--output", "o.pdf", "--layout", "cd"} << true << "0|2||o.pdf|";
    // After "--" even "--test" is a picture name, so the test field stays 0.
    QTest::newRow("file names after --") << QStringList{"--print", "--", "--test"} << true << "0|-|||--test";
    QTest::newRow("without --print")
        << QStringList{"a.jpg"} << false << "Zum Drucken ohne Fenster fehlt --print.";
    QTest::newRow("unknown option")
        << QStringList{"--print", "--farbe"} << false << "Unbekannte Option \"--farbe\".";
    QTest::newRow("unknown layout")
        << QStringList{"--print", "--layout", "a5"} << false
        << "Unbekanntes Layout \"a5\" (möglich: frontback, double, cd, dvd, vhs).";
    QTest::newRow("option without its value") << QStringList{"--print", "--printer"} << false << "Nach --printer fehlt die Angabe.";
    QTest::newRow("printer and output together")
        << QStringList{"--print", "--printer", "p", "--output", "o.pdf"} << false << "--printer und --output gehen nicht zusammen.";
    QTest::newRow("three pictures")
        << QStringList{"--print", "a", "b", "c"} << false << "Höchstens zwei Bilder: Vorderseite und Rückseite.";
}

void tst_BatchPrint::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, summary);
    QString error;
    const auto o = parseBatchOptions(args, &error);
    QCOMPARE(o.has_value(), ok);
    // For refused arguments the summary column holds the message. The return is needed as well,
    // because o is empty then and must not be dereferenced below.
    if (!ok) {
        QCOMPARE(error, summary);
        return;
    }
    // The three texts go into one arg() call, so a "%" sequence inside a file name is not taken
    // for a placeholder.
    const QString got = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(int(o->test))
                            .arg(o->layout ? QString::number(int(*o->layout)) : QStringLiteral("-"))
                            .arg(o->printer, o->output, o->pictures.join(','));
    QCOMPARE(got, summary);
}

void tst_BatchPrint::printsIntoAPdfAndCounts()
{
    QTemporaryDir dir;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(dir.filePath("front.png")));
    int counted = 0;
    BatchEnvironment env;
    // No --layout is passed below, so the layout comes from here.
    env.load = [](BatchSettings *s, QString *) {
        s->layout = CoverPage::CdLabels;
        return true;
    };
    env.countPrint = [&](QString *) { return ++counted, true; };
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // An earlier file of that name is replaced whole, keeping its permissions; the job's
    // temporary file does not stay behind.
    const QString pdf = dir.filePath("page.pdf");
    {
        // The block ends the QFile's life, so "earlier" is on disk and the file closed before the
        // job replaces it.
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // Owner read and write plus group read is mode 0640, so a replacement left at a private 0600
    // would fail the comparison. The User flags are listed too because QFile::permissions()
    // reports them for the current user.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                             QFileDevice::WriteUser | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(pdf, permissions));
    QCOMPARE(runBatchPrint({"--print", "--output", pdf, dir.filePath("front.png")}, env, out, err), 0);
    QCOMPARE(errText, QString());
    QCOMPARE(counted, 1);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Had the old file stayed, these five bytes would be "earli".
    QVERIFY(f.read(5) == "%PDF-");
    QCOMPARE(QFile::permissions(pdf), permissions);
    // QDir::Hidden matters: a leftover whose name starts with a dot would otherwise go unnoticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"front.png", "page.pdf"}));

    // A pipe is written into, not replaced by a file.
    const QString pipe = dir.filePath("pipe.pdf");
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QProcess reader;
    reader.setStandardOutputFile(dir.filePath("read.pdf"));
    // The reader has to run before the job starts, since opening a pipe for writing normally
    // blocks until someone opens it for reading.
    reader.start("cat", {pipe});
    QVERIFY(reader.waitForStarted());
    QCOMPARE(runBatchPrint({"--print", "--output", pipe, dir.filePath("front.png")}, env, out, err), 0);
    // cat ends once the writing side is closed. The result is kept first so that a hanging cat is
    // killed before QVERIFY leaves the slot.
    const bool readerEnded = reader.waitForFinished(10000);
    if (!readerEnded)
        reader.kill();
    QVERIFY(readerEnded);
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    QFile read(dir.filePath("read.pdf"));
    QVERIFY(read.open(QIODevice::ReadOnly));
    QVERIFY(read.read(5) == "%PDF-");

    QCOMPARE(runBatchPrint({"--help"}, env, out, err), 0);
    out.flush();
    QVERIFY(outText.startsWith("Aufruf: Etuidruck --print"));
    // Two prints were counted; asking for help added nothing.
    QCOMPARE(counted, 2);
}

void tst_BatchPrint::failures_data()
{
    // "@" stands for the temporary folder, which does not exist yet when the rows are built;
    // failures() replaces it in arguments and message alike. Code 2 goes with requests refused
    // before counting, code 1 with a job that was counted and then failed.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("counted");
    QTest::newRow("bad option, not counted") << QStringList{"--print", "-x"} << 2
                                             << "Etuidruck: Unbekannte Option \"-x\". Hilfe mit: Etuidruck --help\n" << false;
    QTest::newRow("missing picture, not counted") << QStringList{"--print", "@/nichts.jpg"} << 2
                                                  << "Etuidruck: Das Bild \"@/nichts.jpg\" gibt es nicht.\n" << false;
    QTest::newRow("not a picture") << QStringList{"--print", "@/text.jpg"} << 2
                                   << "Etuidruck: \"@/text.jpg\" ist kein lesbares Bild.\n" << false;
    QTest::newRow("unknown printer") << QStringList{"--print", "--printer", "kein Drucker"} << 2
                                     << "Etuidruck: Den Drucker \"kein Drucker\" gibt es nicht.\n" << false;
    QTest::newRow("unwritable PDF, counted as the window counts") << QStringList{"--print", "--output", "@/no/such/x.pdf"} << 1
                                                                  << "Etuidruck: Die Datei \"@/no/such/x.pdf\" kann nicht geschrieben werden.\n" << true;
}

void tst_BatchPrint::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, counted);
    QTemporaryDir dir;
    // The name promises a JPEG but the content is plain text, so the picture check has to look
    // inside the file.
    QFile text(dir.filePath("text.jpg"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    for (QString &a : args)
        a.replace("@", dir.path());
    message.replace("@", dir.path());
    bool wasCounted = false;
    BatchEnvironment env;
    env.load = [](BatchSettings *, QString *) { return true; };
    env.countPrint = [&](QString *) { return wasCounted = true; };
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(runBatchPrint(args, env, out, err), code);
    err.flush();
    QCOMPARE(errText, message);
    QCOMPARE(wasCounted, counted);
}

void tst_BatchPrint::stoppedJobLeavesTheEarlierFile_data()
{
    QTest::addColumn<int>("stopAfter");   // pictures done when stop is set; -1: before the job
    QTest::newRow("before the job") << -1;
    QTest::newRow("after the first picture") << 1;
    QTest::newRow("after the last picture") << 2;
}

void tst_BatchPrint::stoppedJobLeavesTheEarlierFile()
{
    QFETCH(int, stopAfter);
    QTemporaryDir dir;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(dir.filePath("front.png")));
    QVERIFY(picture.save(dir.filePath("back.png")));
    const QString pdf = dir.filePath("page.pdf");
    {
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    PrintInput input;
    input.front.path = dir.filePath("front.png");
    input.back.path = dir.filePath("back.png");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The -1 row sets the flag before the call, so the job must notice it without a progress call
    // having been made.
    std::atomic<bool> stop = stopAfter < 0;
    int lastDone = -1;
    const CoverPrintResult r = printCoverPage(printer, CoverPage::FrontBack, false, input, [&](int done, int) {
        lastDone = done;
        if (done == stopAfter)
            stop = true;
    }, &stop);
    QVERIFY(r.stopped);
    QVERIFY(!r.ok);
    QVERIFY(!r.stopFailed);
    // With stopAfter 1 the last report is still 2: progress goes on to the second picture after
    // the flag is set, and the result is discarded afterwards. With -1 the callback must not run,
    // so lastDone keeps its start value.
    QCOMPARE(lastDone, stopAfter < 0 ? -1 : 2);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("earlier"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"back.png", "front.png", "page.pdf"}));
    // The caller's printer must still name the PDF after the job, whatever file the job wrote to.
    QCOMPARE(printer.outputFileName(), pdf);
}

QTEST_MAIN(tst_BatchPrint)
#include "tst_batchprint.moc"
