#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/messagebox.h"
#include "platform/screen.h"
#include "platform/shellopen.h"
#include "tests/support/testfiles.h"
#include "viewer/dialogs.h"
#include "viewer/fit.h"
#include "viewer/lmGlobal.h"
#include "viewer/lmMain.h"
#include "viewer/lmStart.h"
#include "viewer/picturearea.h"

using namespace lum;
using namespace lum::test;

namespace {

// A disc: Sommer with three pictures (and an empty file), Einzeln with one, Leer with none,
// one other-file series; homepage and e-mail on, user information off.
struct Disc {
    QTemporaryDir dir;
    ViewerConfig config;

    QString path(const QString &rel) const { return dir.path() + QLatin1Char('/') + rel; }

    void make(const QByteArray &extraGeneral = {}, bool withSeries = true)
    {
        QVERIFY(dir.isValid());
        QDir d(dir.path());
        d.mkpath("Bilder/Sommer");
        d.mkpath("Bilder/Einzeln");
        d.mkpath("Leer");
        d.mkpath("Texte");
        QVERIFY(writePicture(path("Bilder/Sommer/b.png"), QSize(2000, 1000)));
        QVERIFY(writePicture(path("Bilder/Sommer/A.png"), QSize(300, 200)));
        QVERIFY(writePicture(path("Bilder/Sommer/c.PNG"), QSize(50, 40)));
        QVERIFY(writeFile(path("Bilder/Sommer/leer.png"), {}));
        QVERIFY(writePicture(path("Bilder/Einzeln/nur.png"), QSize(64, 64)));
        QVERIFY(writeFile(path("Texte/liesmich.txt"), "Hallo"));
        QByteArray dat = "[General]\r\nLabel=Urlaub\r\n" + extraGeneral
            + "\r\n[Homepage]\r\nShow=yes\r\nName=Muster & Co\r\nAddress=https://example.org/\r\n"
              "\r\n[E-Mail]\r\nShow=yes\r\nName=Muster\r\nAddress=info@example.org\r\nSubject=Frage & Antwort\r\n"
              "\r\n[Information]\r\nShow=no\r\n";
        if (withSeries)
            dat += "\r\n[Images1]\r\nPath=Bilder\\Sommer\r\nAlias=Sommer\r\nMask=*.png\r\n"
                   "\r\n[Images2]\r\nPath=\\Bilder\\Einzeln\r\nAlias=Einzeln\r\nMask=*.png\r\n"
                   "\r\n[Images3]\r\nPath=Leer\r\nAlias=Leer\r\nMask=*.*\r\n"
                   "\r\n[Miscellaneous1]\r\nPath=Texte\r\nAlias=Texte\r\nMask=*.txt\r\n";
        QVERIFY(writeFile(path("Lumerando.dat"), dat));
        QVERIFY(loadViewerConfig(config, dir.path(), QSize(1024, 768), 96.0));
    }
};

// What the timer does when it runs out, without waiting for it.
void fire(QTimer *timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

QStringList fileNames(const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

// The picture asked for has arrived: pictures are decoded on a worker.
bool settled(const TfrmMain &w)
{
    return QTest::qWaitFor([&w] { return !w.pictureLoading(); }, 10000);
}

// Enabled state of the navigation and slideshow buttons, as "first prev next last stop start".
QString navStates(const TfrmMain &w)
{
    QString s;
    for (QToolButton *b : {w.tbErstes, w.tbVorheriges, w.tbNaechstes, w.tbLetztes, w.tbStoppen, w.tbStarten})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensFirstPictureOfFirstSeries();
    void configurationNamedInOtherCase();
    void toolbarCaptionsAndHints_data();
    void toolbarCaptionsAndHints();
    void contextMenuEntriesAndKeys_data();
    void contextMenuEntriesAndKeys();
    void navigationKeysAndWheel();
    void contextKeysActWindowWide();
    void commandsFollowButtonsInMenu();
    void onePictureSeriesDisablesNavigationAndStart();
    void noFilesState();
    void noPictureSeries();
    void absentCommandsHidden();
    void exactFitEdge();
    void detailsBarRefits();
    void detailsFieldsFitAt800x600();
    void dropDownButtonsNotLeftRaised();
    void unshowablePictures_data();
    void unshowablePictures();
    void tooLargeState();
    void historyMenusAndReopening();
    void historyKeepsElevenAndReopensRenamedFileAtFirst();
    void slideshowUseAsDefaultAndContextEntry();
    void slideshowStopsOnLastWhenNotEndless();
    void escapeStopsSlideshowFirst();
    void openDialogPlacementAndInactiveTitleBar();
    void clock();
    void emailSubjectReachesMailProgramEncoded();
    void preparesNextInDirectionOfTravel();
    void informationAskedBeforeStartWindowsExist();
    void pictureOnScreenStaysWhileTheNextDecodes();
    void windowAnswersWhileAPictureDecodes();

private:
    QList<QStringList> m_started;
    QList<MessageRequest> m_boxes;
};

void tst_MainWindow::init()
{
    m_started.clear();
    m_boxes.clear();
    setProcessStarter([this](const QString &program, const QStringList &args) {
        m_started << (QStringList{program} + args);
        return true;
    });
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        return MsgResult::Ok;
    });
}

void tst_MainWindow::cleanup()
{
    setProcessStarter({});
    setMessageHandler({});
    setDialogRunner({});
}

void tst_MainWindow::opensFirstPictureOfFirstSeries()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    QVERIFY(settled(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Urlaub - Sommer"));
    QCOMPARE(w.lblTitel->text(), QStringLiteral(" Urlaub - Sommer"));
    QCOMPARE(fileNames(w.fileList()), (QStringList{"A.png", "b.png", "c.PNG"}));
    QCOMPARE(w.pictureIndex(), 0);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Bereit"));
    QCOMPARE(w.imStatus->property("statusIcon").toString(), QStringLiteral("details"));
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: A.png"));
    QCOMPARE(w.lblPosition->text(), QStringLiteral("Position: 1 von 3"));
    QCOMPARE(w.lblGroesse->text(), QStringLiteral("Originalgröße: 300 x 200 Pixel"));
    QVERIFY(!w.detailsVisible());
    QCOMPARE(navStates(w), QStringLiteral("001101"));
    QVERIFY(!w.tbVerlauf->isEnabled());  // one history entry only
    QCOMPARE(w.pmBildserien->actions().size(), 3);
    QCOMPARE(w.pmBildserien->actions().at(1)->text(), QStringLiteral("Einzeln"));
    QCOMPARE(w.pmBildserien->actions().at(1)->data().toInt(), 1);
    QCOMPARE(w.geometry(), QRect(QPoint(0, 0), screenSize()));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
}

// Discs burnt without long-name extensions show names in upper case; the catalogue must come
// from the same file the loader read.
void tst_MainWindow::configurationNamedInOtherCase()
{
    Disc disc;
    disc.make();
    QVERIFY(QFile::rename(disc.path("Lumerando.dat"), disc.path("LUMERANDO.DAT")));
    QVERIFY(loadViewerConfig(disc.config, disc.dir.path(), QSize(1024, 768), 96.0));
    TfrmMain w(disc.config);
    QCOMPARE(w.windowTitle(), QStringLiteral("Urlaub - Sommer"));
    QCOMPARE(w.pmBildserien->actions().size(), 3);
    QCOMPARE(fileNames(w.fileList()), (QStringList{"A.png", "b.png", "c.PNG"}));
}

void tst_MainWindow::toolbarCaptionsAndHints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("tbBildserie") << "tbBildserie" << "Bildserie" << "Bildserie öffnen";
    QTest::newRow("tbSonstige") << "tbSonstige" << "Sonstige" << "Sonstige Dateien öffnen";
    QTest::newRow("tbErstes") << "tbErstes" << "Erstes" << "Erstes Bild anzeigen";
    QTest::newRow("tbVorheriges") << "tbVorheriges" << "Vorheriges" << "Vorheriges Bild anzeigen";
    QTest::newRow("tbNaechstes") << "tbNaechstes" << "Nächstes" << "Nächstes Bild anzeigen";
    QTest::newRow("tbLetztes") << "tbLetztes" << "Letztes" << "Letztes Bild anzeigen";
    QTest::newRow("tbStoppen") << "tbStoppen" << "Stoppen" << "Automatischen Bildwechsel stoppen";
    QTest::newRow("tbStarten") << "tbStarten" << "Starten" << "Automatischen Bildwechsel starten";
    QTest::newRow("tbVerlauf") << "tbVerlauf" << "Verlauf" << "Verlauf anzeigen";
    QTest::newRow("tbHomepage") << "tbHomepage" << "Homepage" << R"(Homepage von "Muster & Co" öffnen)";
    QTest::newRow("tbEMail") << "tbEMail" << "E-Mail" << R"(E-Mail an "Muster" erstellen)";
    QTest::newRow("tbDetails") << "tbDetails" << "Details" << "Details einblenden";
    QTest::newRow("tbInfo") << "tbInfo" << "Info" << "Informationen anzeigen";
    QTest::newRow("tbBeenden") << "tbBeenden" << "Beenden" << "Programm beenden";
    QTest::newRow("sbKreuz") << "sbKreuz" << "" << "Programm beenden";
    QTest::newRow("sbProgramminformationen") << "sbProgramminformationen" << "" << "Programminformationen anzeigen";
    QTest::newRow("sbUhrzeitDatum") << "sbUhrzeitDatum" << "" << "Uhrzeit und Datum kurz einblenden";
}

void tst_MainWindow::toolbarCaptionsAndHints()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    auto *b = w.findChild<QToolButton *>(name);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->toolTip(), hint);
    if (name.startsWith("tb"))
        QCOMPARE(b->height(), 44);
}

void tst_MainWindow::contextMenuEntriesAndKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("open series") << "kmnOeffnenBildserie" << "Bildserie..." << QKeySequence("Ctrl+O");
    QTest::newRow("open others") << "kmnOeffnenSonstigeDateien" << "Sonstige Dateien..." << QKeySequence("Ctrl+Alt+O");
    QTest::newRow("first") << "kmnErstesBild" << "Erstes Bild" << QKeySequence("F5");
    QTest::newRow("previous") << "kmnVorherigesBild" << "Vorheriges Bild" << QKeySequence("F6");
    QTest::newRow("next") << "kmnNaechstesBild" << "Nächstes Bild" << QKeySequence("F7");
    QTest::newRow("last") << "kmnLetztesBild" << "Letztes Bild" << QKeySequence("F8");
    QTest::newRow("stop") << "kmnAutomatischerBildwechselStoppen" << "Stoppen" << QKeySequence();
    QTest::newRow("start") << "kmnAutomatischerBildwechselStarten" << "Starten..." << QKeySequence("Ctrl+S");
    QTest::newRow("homepage") << "kmnHomepage" << R"(Homepage von "Muster && Co" öffnen)" << QKeySequence("F9");
    QTest::newRow("e-mail") << "kmnEMail" << R"(E-Mail an "Muster" erstellen)" << QKeySequence("F10");
    QTest::newRow("details") << "kmnDetailsEinblenden" << "Details einblenden" << QKeySequence("F11");
    QTest::newRow("information") << "kmnInformationenAnzeigen" << "Informationen anzeigen" << QKeySequence("F12");
    QTest::newRow("quit") << "kmnProgrammBeenden" << "Programm beenden" << QKeySequence("Ctrl+Q");
    QTest::newRow("close menu") << "kmnKontextmenueSchliessen" << "Kontextmenü schließen" << QKeySequence();
}

void tst_MainWindow::contextMenuEntriesAndKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, key);
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    auto *a = w.findChild<QAction *>(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), key);
    // Keys act window-wide, not only while the menu is open.
    if (!key.isEmpty())
        QVERIFY(w.actions().contains(a));

    // The menu's own structure, once.
    QStringList top;
    for (QAction *t : w.pmKontextmenue->actions())
        top << (t->isSeparator() ? QStringLiteral("-") : t->text());
    QCOMPARE(top, (QStringList{"Öffnen", "Anzeigen", "Automatischer Bildwechsel", "Verlauf", "-",
                               R"(Homepage von "Muster && Co" öffnen)", R"(E-Mail an "Muster" erstellen)", "-",
                               "Details einblenden", "Informationen anzeigen", "-", "Programm beenden", "-",
                               "Kontextmenü schließen"}));
    QCOMPARE(w.kmnOeffnen->defaultAction(), w.kmnOeffnenBildserie);
    QCOMPARE(w.kmnVerlauf->actions().size(), 10);
}

void tst_MainWindow::navigationKeysAndWheel()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    struct Step {
        int key;
        int expected;
    };
    const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_Right, 2}, {Qt::Key_Home, 0},
                          {Qt::Key_Left, 0},  {Qt::Key_End, 2},      {Qt::Key_PageUp, 1}, {Qt::Key_Up, 0},
                          {Qt::Key_Down, 2}};
    for (const Step &s : steps) {
        QTest::keyClick(&w, Qt::Key(s.key));
        QCOMPARE(w.pictureIndex(), s.expected);
    }
    QCOMPARE(w.lblPosition->text(), QStringLiteral("Position: 3 von 3"));
    QCOMPARE(navStates(w), QStringLiteral("110001"));

    const auto wheel = [&w](int delta) {
        QWheelEvent e(QPointF(100, 300), w.mapToGlobal(QPointF(100, 300)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&w, &e);
    };
    wheel(120);
    QCOMPARE(w.pictureIndex(), 1);
    wheel(60);  // half a notch does nothing yet
    QCOMPARE(w.pictureIndex(), 1);
    wheel(60);
    QCOMPARE(w.pictureIndex(), 0);
    wheel(120);  // already on the first picture
    QCOMPARE(w.pictureIndex(), 0);
    wheel(-120);
    QCOMPARE(w.pictureIndex(), 1);
}

void tst_MainWindow::contextKeysActWindowWide()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F7);
    QCOMPARE(w.pictureIndex(), 1);
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(w.pictureIndex(), 2);
    QTest::keyClick(&w, Qt::Key_F8);  // disabled on the last picture
    QCOMPARE(w.pictureIndex(), 2);
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(w.pictureIndex(), 0);
    QTest::keyClick(&w, Qt::Key_F11);
    QVERIFY(w.detailsVisible());
    int runs = 0;
    setDialogRunner([&runs](QDialog &) {
        ++runs;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(runs, 1);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(runs, 2);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);  // the start dialog, always asked from here
    QCOMPARE(runs, 3);
    QVERIFY(!w.slideshowRunning());
}

void tst_MainWindow::commandsFollowButtonsInMenu()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    const QList<QPair<QToolButton *, QAction *>> pairs = {
        {w.tbBildserie, w.kmnOeffnenBildserie}, {w.tbSonstige, w.kmnOeffnenSonstigeDateien},
        {w.tbErstes, w.kmnErstesBild}, {w.tbVorheriges, w.kmnVorherigesBild}, {w.tbNaechstes, w.kmnNaechstesBild},
        {w.tbLetztes, w.kmnLetztesBild}, {w.tbStoppen, w.kmnAutomatischerBildwechselStoppen},
        {w.tbStarten, w.kmnAutomatischerBildwechselStarten}, {w.tbVerlauf, w.kmnVerlauf->menuAction()},
        {w.tbDetails, w.kmnDetailsEinblenden}};
    for (int step = 0; step < 3; ++step) {
        for (const auto &p : pairs)
            QVERIFY2(p.first->isEnabled() == p.second->isEnabled(), qPrintable(p.first->objectName()));
        w.Next();
    }
    // F11 toggles the details bar; button and entry both show it.
    QVERIFY(!w.tbDetails->isChecked());
    w.kmnDetailsEinblenden->trigger();
    QVERIFY(w.detailsVisible());
    QVERIFY(w.tbDetails->isChecked());
    QVERIFY(w.kmnDetailsEinblenden->isChecked());
    w.tbDetails->click();
    QVERIFY(!w.detailsVisible());
    QVERIFY(!w.kmnDetailsEinblenden->isChecked());
}

void tst_MainWindow::onePictureSeriesDisablesNavigationAndStart()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    w.pmBildserien->actions().at(1)->trigger();
    QCOMPARE(w.currentSeries(), 1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Urlaub - Einzeln"));
    QCOMPARE(w.fileList().size(), 1);
    QCOMPARE(w.lblPosition->text(), QStringLiteral("Position: 1 von 1"));
    QCOMPARE(navStates(w), QStringLiteral("000000"));
    QVERIFY(w.tbBildserie->isEnabled());
}

void tst_MainWindow::noFilesState()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    w.OpenSeries(2, QString());
    QCOMPARE(w.pictureIndex(), -1);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Keine Dateien gefunden!"));
    QCOMPARE(w.imStatus->property("statusIcon").toString(), QStringLiteral("error"));
    QVERIFY(w.lblDateiname->text().isEmpty());
    QVERIFY(w.lblGroesse->text().isEmpty());
    QVERIFY(w.lblPosition->text().isEmpty());
    QVERIFY(w.imMonitor->isHidden());
    QVERIFY(w.detailsVisible());
    QVERIFY(w.shownImage().isNull());
    QCOMPARE(navStates(w), QStringLiteral("000000"));
    QVERIFY(w.tbDetails->isEnabled());
}

void tst_MainWindow::noPictureSeries()
{
    Disc disc;
    disc.make({}, false);
    TfrmMain w(disc.config);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Urlaub"));
    QCOMPARE(w.lblTitel->text(), QStringLiteral(" Urlaub"));
    QCOMPARE(w.pictureIndex(), -1);
    QVERIFY(w.shownImage().isNull());
    QVERIFY(!w.detailsVisible());
    QVERIFY(!w.tbBildserie->isEnabled());
    QVERIFY(!w.kmnOeffnenBildserie->isEnabled());
    QVERIFY(!w.tbDetails->isEnabled());
    QVERIFY(!w.kmnDetailsEinblenden->isEnabled());
    QCOMPARE(navStates(w), QStringLiteral("000000"));
    QVERIFY(w.pmBildserien->actions().isEmpty());
    // Keys, wheel and the open dialog do nothing either.
    int runs = 0;
    setDialogRunner([&runs](QDialog &) {
        ++runs;
        return 0;
    });
    QTest::keyClick(&w, Qt::Key_End);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w.pictureIndex(), -1);
    QCOMPARE(runs, 0);
}

void tst_MainWindow::absentCommandsHidden()
{
    Disc disc;
    disc.make();
    disc.config.HomepageShow = false;
    disc.config.EMailShow = false;
    {
        TfrmMain w(disc.config);
        QVERIFY(w.tbHomepage->isHidden() && w.tbEMail->isHidden() && w.tbSeparator4->isHidden());
        QVERIFY(!w.kmnHomepage->isVisible() && !w.kmnEMail->isVisible());
        QVERIFY(w.tbInfo->isHidden());
        QVERIFY(!w.kmnInformationenAnzeigen->isVisible());
        QVERIFY(!w.tbSonstige->isHidden());
        // The second row closes up: Details follows the history group directly.
        QCOMPARE(w.tbDetails->x(), w.tbSeparator3->geometry().right() + 3);
    }
    disc.config.EMailShow = true;
    // The window builds its catalogue from the configuration read at start, not from the file.
    QFile::remove(disc.path("Lumerando.dat"));
    disc.config.Miscellaneous.clear();
    TfrmMain w(disc.config);
    QCOMPARE(w.pictureSeries().size(), 3);
    QVERIFY(w.tbSonstige->isHidden());
    QVERIFY(!w.kmnOeffnenSonstigeDateien->isVisible());
    QVERIFY(!w.tbSeparator4->isHidden());
}

void tst_MainWindow::exactFitEdge()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    const QSize area = w.pictureAreaRect().size();
    QDir(disc.dir.path()).mkpath("Fit");
    QVERIFY(writePicture(disc.path("Fit/1exact.png"), area));
    QVERIFY(writePicture(disc.path("Fit/2wider.png"), area + QSize(1, 0)));
    QVERIFY(writePicture(disc.path("Fit/3small.png"), QSize(10, 10)));
    // The series folder already exists in the catalogue's place of "Leer": point it there.
    QFile::remove(disc.path("Leer"));
    QDir(disc.path("Leer")).removeRecursively();
    QVERIFY(QFile::link(disc.path("Fit"), disc.path("Leer")));
    w.OpenSeries(2, QString());
    QVERIFY(settled(w));
    w.tbDetails->click();  // the indicator lives in the details bar
    w.tbDetails->click();
    QCOMPARE(w.fileList().size(), 3);

    QCOMPARE(w.shownTarget(), QRect(QPoint(0, 0), area));
    QCOMPARE(w.shownImage().size(), area);
    QVERIFY(w.imMonitor->isHidden());

    w.Next();
    QVERIFY(settled(w));
    QVERIFY(w.shownTarget().width() <= area.width());
    QVERIFY(w.shownTarget().height() <= area.height());
    QVERIFY(w.shownTarget().size() != area + QSize(1, 0));
    QVERIFY(!w.imMonitor->isHidden());
    QCOMPARE(w.lblGroesse->text(),
             QStringLiteral("Originalgröße: %1 x %2 Pixel").arg(area.width() + 1).arg(area.height()));
    QCOMPARE(w.imMonitor->x(), w.lblGroesse->x() + w.lblGroesse->width() + 3);

    w.Next();
    QVERIFY(settled(w));
    QCOMPARE(w.shownTarget(), QRect((area.width() - 10) / 2, (area.height() - 10) / 2, 10, 10));
    QVERIFY(w.imMonitor->isHidden());
}

void tst_MainWindow::detailsBarRefits()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    const QSize area = w.pictureAreaRect().size();
    QDir(disc.dir.path()).mkpath("Fit");
    QVERIFY(writePicture(disc.path("Fit/exact.png"), area));
    QDir(disc.path("Leer")).removeRecursively();
    QVERIFY(QFile::link(disc.path("Fit"), disc.path("Leer")));
    w.OpenSeries(2, QString());
    QVERIFY(settled(w));
    QVERIFY(!w.detailsVisible());
    QCOMPARE(w.shownTarget().size(), area);

    const int headerBefore = w.headerHeight();
    w.tbDetails->click();
    QVERIFY(w.headerHeight() > headerBefore);
    const QSize smaller = w.pictureAreaRect().size();
    QVERIFY(w.shownTarget().height() <= smaller.height());
    QVERIFY(w.shownTarget().width() < area.width());
    QVERIFY(!w.imMonitor->isHidden());

    w.tbDetails->click();
    QVERIFY(settled(w));
    QCOMPARE(w.headerHeight(), headerBefore);
    QCOMPARE(w.shownTarget().size(), area);  // decoded again at full size, not enlarged
    QCOMPARE(w.shownImage().size(), area);
    QVERIFY(w.imMonitor->isHidden());
}

void tst_MainWindow::detailsFieldsFitAt800x600()
{
    // The smallest screen the viewer accepts: no field may cut its text, and the fit
    // indicator must stay inside the size field.
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    w.resize(800, 600);
    w.show();
    w.tbDetails->click();
    w.Next();  // b.png, 2000 x 1000: scaled, with the indicator
    QVERIFY(settled(w));
    QVERIFY(!w.imMonitor->isHidden());
    const auto fits = [](const QLabel *l) {
        return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
    };
    for (const QString &status : {QStringLiteral("Automatischer Bildwechsel..."), QStringLiteral("Fehler beim Öffnen der Datei!")}) {
        w.lblStatus->setText(status);
        QVERIFY2(fits(w.lblStatus), qPrintable(status));
    }
    w.lblGroesse->setText(QStringLiteral("Originalgröße: 99999 x 99999 Pixel"));
    w.lblPosition->setText(QStringLiteral("Position: 99999 von 99999"));
    w.resize(801, 600);  // lays the fields out again
    w.resize(800, 600);
    QVERIFY(fits(w.lblPosition));
    QVERIFY(w.lblPosition->geometry().right() < w.pnlDetails->width());
    QVERIFY(w.imMonitor->geometry().right() < w.pnlGroesse->contentsRect().right() + 1);
    QVERIFY(w.lblGroesse->geometry().right() < w.imMonitor->geometry().left());
}

void tst_MainWindow::dropDownButtonsNotLeftRaised()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Next();  // two history entries: the history button works
    for (QToolButton *b : {w.tbBildserie, w.tbVerlauf}) {
        // The pointer was on the button when the menu opened and is elsewhere when a choice
        // closes it; the open menu kept the leave from the button.
        b->setAttribute(Qt::WA_UnderMouse, true);
        QCursor::setPos(w.mapToGlobal(QPoint(w.width() / 2, w.height() / 2)));
        b->menu()->popup(b->mapToGlobal(QPoint(0, b->height())));
        QVERIFY(QTest::qWaitForWindowExposed(b->menu()));
        b->menu()->hide();
        QTRY_VERIFY2(!b->testAttribute(Qt::WA_UnderMouse), qPrintable(b->objectName()));
    }
}

void tst_MainWindow::unshowablePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");
    QTest::newRow("damaged file") << QByteArray("\x89PNG\r\n\x1a\n broken beyond repair", 30)
                                  << "Fehler beim Öffnen der Datei!";
    QTest::newRow("not a picture at all") << QByteArray("plain text, not a picture") << "Fehler beim Öffnen der Datei!";
    QFile huge(QStringLiteral(LUM_TEST_DATA "/viewer/60000x60000-header.png"));
    QVERIFY(huge.open(QIODevice::ReadOnly));
    QTest::newRow("dimensions beyond the limits") << huge.readAll() << "Bild zu groß oder zu komplex!";
}

void tst_MainWindow::unshowablePictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);
    Disc disc;
    disc.make();
    QVERIFY(writeFile(disc.path("Bilder/Sommer/B2.png"), bytes));
    TfrmMain w(disc.config);
    w.Next();
    w.Next();
    QVERIFY(settled(w));
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: B2.png"));
    QCOMPARE(w.lblStatus->text(), status);
    QCOMPARE(w.imStatus->property("statusIcon").toString(), QStringLiteral("error"));
    QCOMPARE(w.lblGroesse->text(), QStringLiteral("Originalgröße unbekannt"));
    QCOMPARE(w.lblPosition->text(), QStringLiteral("Position: 3 von 4"));
    QVERIFY(w.detailsVisible());
    QVERIFY(w.imMonitor->isHidden());
    QVERIFY(w.shownImage().isNull());
    QCOMPARE(navStates(w), QStringLiteral("111101"));
    // Navigation goes on.
    w.Next();
    QVERIFY(settled(w));
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Bereit"));
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: c.PNG"));
}

void tst_MainWindow::tooLargeState()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    QVERIFY(settled(w));
    QVERIFY(w.ShowTooLargeState());
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Bild zu groß oder zu komplex!"));
    QCOMPARE(w.lblGroesse->text(), QStringLiteral("Originalgröße unbekannt"));
    QVERIFY(w.detailsVisible());
    // The program goes on: the next picture shows normally.
    w.Next();
    QVERIFY(settled(w));
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Bereit"));
}

void tst_MainWindow::historyMenusAndReopening()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);  // A
    w.Next();                 // b
    w.Previous();             // A again: no duplicate
    QCOMPARE(w.history().count(), 2);
    QVERIFY(w.tbVerlauf->isEnabled());
    w.OpenSeries(1, QString());  // nur.png
    emit w.kmnVerlauf->aboutToShow();
    QCOMPARE(w.kmnVerlaufVerlaufDatei.at(0)->text(), QStringLiteral("A.png (Sommer)"));
    QCOMPARE(w.kmnVerlaufVerlaufDatei.at(1)->text(), QStringLiteral("b.png (Sommer)"));
    QVERIFY(w.kmnVerlaufVerlaufDatei.at(0)->isVisible());
    QVERIFY(!w.kmnVerlaufVerlaufDatei.at(2)->isVisible());

    w.kmnVerlaufVerlaufDatei.at(1)->trigger();  // b.png in Sommer, found by name
    QCOMPARE(w.currentSeries(), 0);
    QCOMPARE(w.pictureIndex(), 1);
    emit w.pmVerlauf->aboutToShow();
    QCOMPARE(w.kmnVerlaufDatei.at(0)->text(), QStringLiteral("nur.png (Einzeln)"));
    QCOMPARE(w.kmnVerlaufDatei.at(1)->text(), QStringLiteral("A.png"));
}

void tst_MainWindow::historyKeepsElevenAndReopensRenamedFileAtFirst()
{
    Disc disc;
    disc.make();
    QDir(disc.dir.path()).mkpath("Viele");
    for (int i = 0; i < 12; ++i)
        QVERIFY(writePicture(disc.path(QStringLiteral("Viele/p%1.png").arg(i, 2, 10, QLatin1Char('0'))), QSize(8, 8)));
    QDir(disc.path("Leer")).removeRecursively();
    QVERIFY(QFile::link(disc.path("Viele"), disc.path("Leer")));
    TfrmMain w(disc.config);
    w.OpenSeries(2, QString());
    for (int i = 1; i < 12; ++i)
        w.Next();
    QCOMPARE(w.history().count(), 11);
    emit w.pmVerlauf->aboutToShow();
    for (QAction *a : std::as_const(w.kmnVerlaufDatei))
        QVERIFY(a->isVisible());
    QCOMPARE(w.kmnVerlaufDatei.at(9)->text(), QStringLiteral("p01.png"));

    // p05 is renamed on disk: choosing it opens its series at the first picture.
    QVERIFY(QFile::rename(disc.path("Viele/p05.png"), disc.path("Viele/p05-neu.png")));
    const int k = 11 - 5;  // entry k holds p05
    QCOMPARE(w.kmnVerlaufDatei.at(k - 1)->text(), QStringLiteral("p05.png"));
    w.kmnVerlaufDatei.at(k - 1)->trigger();
    QCOMPARE(w.pictureIndex(), 0);
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: p00.png"));
    // And by name, ignoring ASCII case, when it is still there.
    w.OpenSeries(2, QStringLiteral("P07.PNG"));
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: p07.png"));
}

void tst_MainWindow::slideshowUseAsDefaultAndContextEntry()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    int dialogs = 0;
    setDialogRunner([&dialogs](QDialog &d) {
        ++dialogs;
        auto *start = qobject_cast<TfrmStart *>(&d);
        if (!start)
            return int(QDialog::Rejected);
        SlideshowSettings s;
        s.seconds = 2;
        s.beginAtStart = false;
        s.endless = true;
        s.useAsDefault = true;
        start->setSettings(s);
        return int(QDialog::Accepted);
    });
    w.Next();
    w.tbStarten->click();
    QCOMPARE(dialogs, 1);
    QVERIFY(w.slideshowRunning());
    QCOMPARE(w.Timer->interval(), 2000);
    QCOMPARE(w.pictureIndex(), 1);  // not begun at the start
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Automatischer Bildwechsel..."));
    QCOMPARE(navStates(w), QStringLiteral("000010"));
    QVERIFY(!w.tbBildserie->isEnabled() && !w.tbSonstige->isEnabled() && !w.tbVerlauf->isEnabled());
    QVERIFY(w.tbDetails->isEnabled() && w.tbBeenden->isEnabled());

    fire(w.Timer);
    QVERIFY(settled(w));
    QCOMPARE(w.pictureIndex(), 2);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Automatischer Bildwechsel..."));
    fire(w.Timer);  // endless: back to the first
    QCOMPARE(w.pictureIndex(), 0);

    QVERIFY(settled(w));
    w.tbStoppen->click();
    QVERIFY(!w.slideshowRunning());
    QVERIFY(!w.Timer->isActive());
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Bereit"));
    QCOMPARE(w.imStatus->property("statusIcon").toString(), QStringLiteral("details"));

    // Use-as-default: the toolbar starts without asking ...
    w.tbStarten->click();
    QCOMPARE(dialogs, 1);
    QVERIFY(w.slideshowRunning());
    w.StopSlideshow();
    // ... the context entry asks again; cancelling starts nothing.
    setDialogRunner([&dialogs](QDialog &) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    w.kmnAutomatischerBildwechselStarten->trigger();
    QCOMPARE(dialogs, 2);
    QVERIFY(!w.slideshowRunning());
    QVERIFY(!w.slideshowSettings().useAsDefault);
}

void tst_MainWindow::slideshowStopsOnLastWhenNotEndless()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    SlideshowSettings s;
    s.seconds = 1;
    s.beginAtStart = true;
    s.endless = false;
    s.useAsDefault = true;
    w.slideshowSettings() = s;
    w.Last();
    w.StartSlideshow(slideshow::StartTrigger::Toolbar);  // begins at the first picture
    QCOMPARE(w.pictureIndex(), 0);
    QVERIFY(w.slideshowRunning());
    fire(w.Timer);
    QCOMPARE(w.pictureIndex(), 1);
    QVERIFY(w.slideshowRunning());
    fire(w.Timer);
    QCOMPARE(w.pictureIndex(), 2);
    QVERIFY(!w.slideshowRunning());
    QVERIFY(settled(w));
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Bereit"));
    QCOMPARE(navStates(w), QStringLiteral("110001"));

    // Started on the last picture without endless and without going back: refused.
    s.beginAtStart = false;
    w.slideshowSettings() = s;
    w.StartSlideshow(slideshow::StartTrigger::Toolbar);
    QVERIFY(!w.slideshowRunning());
    QCOMPARE(w.pictureIndex(), 2);
}

void tst_MainWindow::escapeStopsSlideshowFirst()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    SlideshowSettings s;
    s.useAsDefault = true;
    w.slideshowSettings() = s;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.StartSlideshow(slideshow::StartTrigger::Toolbar);
    QVERIFY(w.slideshowRunning());
    QTest::keyClick(&w, Qt::Key_Right);  // locked while the show runs
    QCOMPARE(w.pictureIndex(), 0);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.slideshowRunning());
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void tst_MainWindow::openDialogPlacementAndInactiveTitleBar()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    QCOMPARE(w.pnlTitelleiste->palette().color(QPalette::Window), QColor(80, 80, 80));
    QVERIFY(w.lblTitel->font().bold());
    QRect placed;
    QColor barDuring;
    bool boldDuring = true;
    int runs = 0;
    setDialogRunner([&](QDialog &d) {
        ++runs;
        placed = d.geometry();
        barDuring = w.pnlTitelleiste->palette().color(QPalette::Window);
        boldDuring = w.lblTitel->font().bold();
        return int(QDialog::Rejected);
    });
    const QSize screen = screenSize();
    const int header = w.headerHeight();
    for (QAction *open : {w.kmnOeffnenBildserie, w.kmnOeffnenSonstigeDateien}) {
        placed = QRect();
        open->trigger();
        QCOMPARE(placed, QRect(10, header + 10, screen.width() - 20, screen.height() - header - 20));
        QCOMPARE(barDuring, QColor(128, 128, 128));
        QVERIFY(!boldDuring);
        QCOMPARE(w.pnlTitelleiste->palette().color(QPalette::Window), QColor(80, 80, 80));
        QVERIFY(w.lblTitel->font().bold());
    }
    QCOMPARE(runs, 2);
    QCOMPARE(w.currentSeries(), 0);  // cancelled: nothing opened
}

void tst_MainWindow::clock()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    QVERIFY(w.lblUhrzeitDatum->isHidden());
    w.sbUhrzeitDatum->click();
    QVERIFY(!w.lblUhrzeitDatum->isHidden());
    static const QRegularExpression form(
        QStringLiteral("^\\d\\d:\\d\\d Uhr am (Sonntag|Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag), "
                       "\\d\\d\\.\\d\\d\\.\\d{4}$"));
    QVERIFY2(form.match(w.lblUhrzeitDatum->text()).hasMatch(), qPrintable(w.lblUhrzeitDatum->text()));
    QVERIFY(w.tmrUhrzeitDatum->isActive());
    QCOMPARE(w.tmrUhrzeitDatum->interval(), 10000);
    // Left of the title-bar buttons at the scaled gap.
    QCOMPARE(w.lblUhrzeitDatum->geometry().right() + 1 + 5, w.sbUhrzeitDatum->x());
    QTest::qWait(300);
    const int before = w.tmrUhrzeitDatum->remainingTime();
    w.sbUhrzeitDatum->click();  // refresh only: the ten seconds are not restarted
    QVERIFY(w.tmrUhrzeitDatum->remainingTime() <= before);
    fire(w.tmrUhrzeitDatum);
    QVERIFY(w.lblUhrzeitDatum->isHidden());
    QVERIFY(!w.tmrUhrzeitDatum->isActive());
}

void tst_MainWindow::emailSubjectReachesMailProgramEncoded()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    w.kmnEMail->trigger();
    w.tbHomepage->click();
    QCOMPARE(m_started.size(), 2);
    QVERIFY2(m_started.at(0).contains(QStringLiteral("mailto:info@example.org?subject=Frage%20%26%20Antwort")),
             qPrintable(m_started.at(0).join(' ')));
    QVERIFY(m_started.at(1).contains(QStringLiteral("https://example.org/")));
    QVERIFY(m_boxes.isEmpty());

    setProcessStarter([](const QString &, const QStringList &) { return false; });
    w.kmnHomepage->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().caption, QStringLiteral("Lumerando - Fehler"));
    QVERIFY(m_boxes.first().text.startsWith(QStringLiteral("ShellExecute: ")));
}

void tst_MainWindow::preparesNextInDirectionOfTravel()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    QVERIFY(settled(w));
    const QSize area = deviceArea(w.pictureAreaRect().size(), w.devicePixelRatioF());
    // Shown A, going forward: b is being prepared.
    QVERIFY(w.pictureLoader().prepared(w.fileList().at(1), area));
    QVERIFY(w.pictureLoader().waitForPrepared(5000));
    w.Next();
    QVERIFY(!w.pictureLoading());  // b came without a wait
    QCOMPARE(w.lblGroesse->text(), QStringLiteral("Originalgröße: 2000 x 1000 Pixel"));
    w.Last();  // going backward from c: b again
    QVERIFY(settled(w));
    QVERIFY(w.pictureLoader().prepared(w.fileList().at(1), area));
    // Turning back to what was just shown needs no decode either.
    QVERIFY(w.pictureLoader().prepared(w.fileList().at(2), area));
}

// A picture that must be decoded first takes its opening state at once, but the picture
// area and the details bar keep what they show for a moment: a quick decode then reaches the
// screen in one paint, and only a slow one shows the opening state.
void tst_MainWindow::pictureOnScreenStaysWhileTheNextDecodes()
{
    Disc disc;
    disc.make();
    TfrmMain w(disc.config);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(settled(w));
    QVERIFY(w.pictureLoader().waitForPrepared(5000));
    w.tbDetails->click();
    QVERIFY(w.imBild->updatesEnabled() && w.pnlDetails->updatesEnabled());
    w.Last();  // c: neither prepared (b is) nor kept (A is)
    QVERIFY(w.pictureLoading());
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Datei wird geöffnet..."));
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: c.PNG"));
    QVERIFY(!w.imBild->updatesEnabled() && !w.pnlDetails->updatesEnabled());
    auto *delay = w.findChild<QTimer *>(QStringLiteral("openingDelay"));
    QVERIFY(delay && delay->isActive());
    // The decode takes longer than the delay: the opening state is painted.
    fire(delay);
    QVERIFY(w.imBild->updatesEnabled() && w.pnlDetails->updatesEnabled());
    QVERIFY(settled(w));
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Bereit"));
    QCOMPARE(w.shownImage().size(), QSize(50, 40));
    // A decode within the delay: held until the picture is there, then painted with it.
    w.First();
    QVERIFY(w.pictureLoading() && !w.imBild->updatesEnabled());
    QVERIFY(settled(w));
    QVERIFY(w.imBild->updatesEnabled() && w.pnlDetails->updatesEnabled());
    QVERIFY(!delay->isActive());
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: A.png"));
}

// The start windows are made after the first picture; a key pressed before that still
// shows the user information (and never the start logo).
void tst_MainWindow::informationAskedBeforeStartWindowsExist()
{
    Disc disc;
    disc.make();
    QVERIFY(writePicture(disc.path("Info/logo.png"), QSize(64, 48), Qt::yellow));
    disc.config.InformationShow = true;
    disc.config.InformationImage = QStringLiteral("Info\\logo.png");
    TfrmMain w(disc.config);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!userInformationExists());
    QStringList ran;
    setDialogRunner([&ran](QDialog &d) {
        ran << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Accepted);
    });
    QTest::keyClick(&w, Qt::Key_F12);
    QCOMPARE(ran, QStringList{QStringLiteral("lum::TfrmUserinfo")});
    QVERIFY(userInformationExists());
    QTest::keyClick(&w, Qt::Key_F12);
    QCOMPARE(ran.size(), 2);
}

namespace {

// Ghostscript processes this test program started and that still run.
int runningGhostscripts()
{
    int n = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        if (line.contains(QLatin1String("(gs)")) && rest.size() > 1 && rest.at(1) == self)
            ++n;
    }
    return n;
}

} // namespace

// Pictures whose decode would take until Ghostscript's time limit: the window goes on
// taking keys, each step stops the decode it no longer needs, Esc ends it at once.
void tst_MainWindow::windowAnswersWhileAPictureDecodes()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("Ghostscript not installed");
    Disc disc;
    disc.make();
    QDir(disc.path("Leer")).removeRecursively();
    for (int n = 1; n <= 3; ++n)
        QVERIFY(writeFile(disc.path(QStringLiteral("Leer/bild%1.eps").arg(n)),
                          "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n%%EndComments\n{ 1 1 add pop } loop\n"));
    auto window = std::make_unique<TfrmMain>(disc.config);
    TfrmMain &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.OpenSeries(2, QString());
    QVERIFY(w.pictureLoading());
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Datei wird geöffnet..."));
    QTRY_COMPARE(runningGhostscripts(), 1);
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(&w, Qt::Key_Right);
    QCOMPARE(w.pictureIndex(), 2);
    QCOMPARE(w.lblPosition->text(), QStringLiteral("Position: 3 von 3"));
    QCOMPARE(w.history().count(), 4);
    // The first picture's interpreter is stopped; only the last picture's runs.
    QTest::qWait(300);
    QVERIFY(runningGhostscripts() <= 1);
    QTRY_COMPARE(runningGhostscripts(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // And a window that is gone leaves no interpreter behind.
    window.reset();
    QTRY_COMPARE(runningGhostscripts(), 0);
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"

