// The demo is what the suite is first tried on: the creator lists its project and finds
// nothing to report when finishing it, the viewer reads it as it reads a disc, a second
// preparation keeps what the user did with the project, and the cover designer's picture
// recognition puts the two cover pictures into their own slots.

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "common/disclayout.h"
#include "common/masks.h"
#include "common/projectfile.h"
#include "cover/coverslots.h"
#include "creator/projectcheck.h"
#include "creator/projectmodel.h"
#include "creator/projectstore.h"
#include "creator/serieslist.h"
#include "platform/filesearch.h"
#include "platform/messagebox.h"
#include "tests/support/testfiles.h"
#include "tools/demo.h"
#include "viewer/lmGlobal.h"

using namespace lum;

class tst_Demo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void projectIsListedCheckedAndRead();
    void secondPreparationKeepsTheProject();
    void foreignFolderIsLeftAlone();
    void coverPicturesFindTheirSlots();

private:
    // A stand-in for the creator's folder: the viewer program and its runtime folder.
    QString makeViewerFolder(const QByteArray &program);

    QTemporaryDir m_dir;
};

void tst_Demo::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
}

QString tst_Demo::makeViewerFolder(const QByteArray &program)
{
    const QString folder = m_dir.filePath(QStringLiteral("creator"));
    if (!test::writeFile(folder + QLatin1Char('/') + viewerProgramName(), program)
        || !test::writeFile(folder + QLatin1Char('/') + viewerRuntimeFolderName() + QStringLiteral("/lib/libdemo.so"),
                            "library"))
        return QString();
    return folder;
}

void tst_Demo::projectIsListedCheckedAndRead()
{
    const QString viewer = makeViewerFolder("viewer 1");
    QVERIFY(!viewer.isEmpty());
    const QString store = m_dir.filePath(QStringLiteral("Projects"));
    QString error;
    QCOMPARE(makeDemoProject(store, viewer, &error), DemoProjectResult::Made);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(listProjects(store), QStringList{demoProjectName()});
    const QString project = store + QLatin1Char('/') + demoProjectName() + QLatin1Char('/');

    // Finished: the viewer and its runtime folder are in the project.
    QCOMPARE(test::readFile(project + viewerProgramName()), QByteArray("viewer 1"));
    QVERIFY(QFileInfo::exists(project + viewerRuntimeFolderName() + QStringLiteral("/lib/libdemo.so")));

    // The creator opens it and its finishing check has nothing to report.
    ProjectSettings s;
    QCOMPARE(loadProjectSettings(configPathIn(project), s), ProjectLoad::Loaded);
    QCOMPARE(s.label, QStringLiteral("Lumerando Demo"));
    QCOMPARE(s.imageSeries.size(), 2);
    QCOMPARE(s.otherSeries.size(), 1);
    const auto rows = [&](const SeriesList &series) {
        QList<SeriesRow> r;
        for (const SeriesEntry &e : series)
            r.append({e, countSeriesFiles(project, e.folder)});
        return r;
    };
    const QList<SeriesRow> images = rows(s.imageSeries);
    QCOMPARE(images[0].count, 8);
    QCOMPARE(images[1].count, 5);
    QCOMPARE(checkProject(s, images, rows(s.otherSeries), project), QList<ProjectFinding>{});

    // The viewer reads it without a word and finds every picture.
    QList<MessageRequest> boxes;
    setMessageHandler([&](const MessageRequest &r) {
        boxes << r;
        return r.defaultButton;
    });
    ViewerConfig c;
    QVERIFY(loadViewerConfig(c, project, QSize(1024, 768), 96));
    setMessageHandler({});
    QVERIFY(boxes.isEmpty());
    QCOMPARE(c.Title, QStringLiteral("Lumerando Demo"));
    QVERIFY(QFileInfo(viewerFile(c, c.InformationImage)).isFile());
    QVERIFY(QFileInfo(viewerFile(c, c.Textfile)).isFile());
    QVERIFY(!c.Icon.isEmpty());
    QVERIFY(!programIcon(c, QIcon()).isNull());
    const SeriesList series = viewerSeries(c.Images, c.ViewerFolder);
    QCOMPARE(series.size(), 2);
    QCOMPARE(findFiles(series[0].folder, splitMask(series[0].mask)).size(), 8);
    QCOMPARE(findFiles(series[1].folder, splitMask(series[1].mask)).size(), 5);
    QCOMPARE(viewerSeries(c.Miscellaneous, c.ViewerFolder).size(), 1);
}

void tst_Demo::secondPreparationKeepsTheProject()
{
    QString viewer = makeViewerFolder("viewer 1");
    const QString store = m_dir.filePath(QStringLiteral("Projects"));
    QString error;
    QCOMPARE(makeDemoProject(store, viewer, &error), DemoProjectResult::Made);
    const QString project = store + QLatin1Char('/') + demoProjectName() + QLatin1Char('/');

    // What the user did in the creator since: another label, own pictures in a series.
    ProjectSettings s;
    QCOMPARE(loadProjectSettings(configPathIn(project), s), ProjectLoad::Loaded);
    s.label = QStringLiteral("Unsere Ferien");
    QVERIFY(saveProjectSettings(configPathIn(project), s));
    QVERIFY(test::writeFile(project + QStringLiteral("Bilder/Landschaften/Landschaft_01.jpg"), "mine"));
    QVERIFY(test::writeFile(project + QStringLiteral("Bilder/Landschaften/Strand.jpg"), "mine too"));

    // The viewer has been rebuilt.
    viewer = makeViewerFolder("viewer 2");
    QCOMPARE(makeDemoProject(store, viewer, &error), DemoProjectResult::Kept);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    ProjectSettings after;
    QCOMPARE(loadProjectSettings(configPathIn(project), after), ProjectLoad::Loaded);
    QCOMPARE(after, s);
    QCOMPARE(test::readFile(project + QStringLiteral("Bilder/Landschaften/Landschaft_01.jpg")), QByteArray("mine"));
    QCOMPARE(test::readFile(project + QStringLiteral("Bilder/Landschaften/Strand.jpg")), QByteArray("mine too"));
    QCOMPARE(test::readFile(project + viewerProgramName()), QByteArray("viewer 2"));
}

void tst_Demo::foreignFolderIsLeftAlone()
{
    const QString viewer = makeViewerFolder("viewer 1");
    const QString store = m_dir.filePath(QStringLiteral("Projects"));
    const QString project = store + QLatin1Char('/') + demoProjectName();
    QVERIFY(test::writeFile(project + QStringLiteral("/Brief.txt"), "mine"));
    QString error;
    QCOMPARE(makeDemoProject(store, viewer, &error), DemoProjectResult::Failed);
    QVERIFY(error.contains(project));
    QCOMPARE(QDir(project).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Brief.txt"});
    QCOMPARE(test::readFile(project + QStringLiteral("/Brief.txt")), QByteArray("mine"));
}

void tst_Demo::coverPicturesFindTheirSlots()
{
    const QString folder = m_dir.filePath(QStringLiteral("Hüllen"));
    QString error;
    QVERIFY2(makeCoverPictures(folder, &error), qPrintable(error));
    const QString front = folder + QLatin1Char('/') + coverFrontName();
    const QString back = folder + QLatin1Char('/') + coverBackName();

    // Each offered for the other side: recognition still sends it to its own slot.
    CoverSlots coverSlots;
    QCOMPARE(coverSlots.load(front, 2, true), 1);
    QCOMPARE(coverSlots.load(back, 1, true), 2);
    QVERIFY(coverSlots.takeFailures().isEmpty());
    const QSize b = coverSlots.slot(2).picture.size();
    QCOMPARE(qRound(100.0 * b.width() / b.height()), qRound(100.0 * 152 / 118));
}

QTEST_MAIN(tst_Demo)
#include "tst_demo.moc"
