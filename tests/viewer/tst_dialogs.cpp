#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>

#include "common/messages.h"
#include "platform/folderlist.h"
#include "platform/messagebox.h"
#include "platform/shellopen.h"
#include "platform/thumbnails.h"
#include "tests/support/testfiles.h"
#include "viewer/dialogs.h"
#include "viewer/lmGlobal.h"
#include "viewer/lmInfo.h"
#include "viewer/lmOeffnen.h"
#include "viewer/lmSplashscreen.h"
#include "viewer/lmStart.h"
#include "viewer/lmUserinfo.h"
#include "viewer/filelist.h"
#include "viewer/openlist.h"

using namespace lum;
using namespace lum::test;

namespace {

// Two picture series (three files, none) and one other-file series in a fresh folder.
struct SeriesFixture {
    QTemporaryDir dir;
    SeriesList pictures;
    SeriesList others;
    SeriesFixture()
    {
        const QString root = dir.path() + QLatin1Char('/');
        for (const char *n : {"c.png", "a.png", "B.PNG"})
            QVERIFY(writeFile(root + "Farben/" + n, "x"));
        // Empty files: never a picture of the series, but a file like any other.
        QVERIFY(writeFile(root + "Farben/0-leer.png", ""));
        QVERIFY(writeFile(root + "Farben/liesmich.txt", "x"));
        QDir().mkpath(root + "Leer");
        QVERIFY(writeFile(root + "Texte/brief.txt", "Hallo"));
        QVERIFY(writeFile(root + "Texte/leer.txt", ""));
        pictures = {{root + "Farben/", "Farben", "*.png"}, {root + "Leer/", "Leer", "*.*"}};
        others = {{root + "Texte/", "Texte", "*.*"}};
    }
};

struct MessageRecorder {
    QList<MessageRequest> seen;
    MessageRecorder()
    {
        setMessageHandler([this](const MessageRequest &r) {
            seen.append(r);
            return MsgResult::Ok;
        });
    }
    ~MessageRecorder() { setMessageHandler({}); }
};

} // namespace

class tst_dialogs : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void frameKeysAndTitleBar();
    void frameDrag();
    void startDialogPresetAndResult();
    void showStartDialogKeepsSettingsOnCancel();
    void openPictureMode();
    void openPictureResultAndViewModeKept();
    void openOtherMode();
    void largeIconsAreThumbnails();
    void splashClosesAfterItsTime();
    void splashClosesOnKeyAndClick();
    void userInfoPicture_data();
    void userInfoPicture();
    void userInfoText_data();
    void userInfoText();
    void userInfoTextFromHostileFiles();
    void logoAndFrameKeepFittedPicturesOnly();
    void startWindowsOrderAndLogo_data();
    void startWindowsOrderAndLogo();
    void programInformation();
};

void tst_dialogs::cleanup()
{
    setDialogRunner({});
    setProcessStarter({});
    setMessageHandler({});
}

void tst_dialogs::frameKeysAndTitleBar()
{
    TfrmStart dlg(nullptr, 1.0);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Automatischer Bildwechsel"));
    QCOMPARE(dlg.titleBarText(), QStringLiteral(" Automatischer Bildwechsel"));
    QCOMPARE(dlg.pnlTitelleiste->height(), 20);
    QCOMPARE(dlg.sbKreuz->toolTip(), QStringLiteral("Schließen"));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dlg.sbKreuz->geometry().right() >= dlg.pnlTitelleiste->width() - 2);

    dlg.setTitleBarActive(true);
    QCOMPARE(dlg.pnlTitelleiste->palette().color(QPalette::Window), QColor(80, 80, 80));
    QVERIFY(dlg.lblTitelleiste->font().bold());
    dlg.setTitleBarActive(false);
    QCOMPARE(dlg.pnlTitelleiste->palette().color(QPalette::Window), QColor(128, 128, 128));
    QVERIFY(!dlg.lblTitelleiste->font().bold());

    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QRect screen = dlg.screen()->geometry();
    QVERIFY(qAbs(dlg.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(dlg.frameGeometry().center().y() - screen.center().y()) <= 1);
    QCOMPARE(QApplication::focusWidget(), dlg.cbAnfang);

    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());

    dlg.show();
    QTest::keyClick(dlg.cbAnfang, Qt::Key_Return);  // Enter confirms from any control
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    dlg.show();
    dlg.setResult(QDialog::Accepted);
    dlg.sbKreuz->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void tst_dialogs::frameDrag()
{
    TfrmInfo dlg(nullptr, 1.0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QPoint before = dlg.pos();
    QWidget *bar = dlg.lblTitelleiste;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(30, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 35), bar->mapToGlobal(QPointF(70, 35)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(70, 35));
    QTRY_COMPARE(dlg.pos(), before + QPoint(40, 25));

    // Pressing in the content does not move the window.
    const QPoint after = dlg.pos();
    QTest::mousePress(dlg.content(), Qt::LeftButton, {}, QPoint(30, 30));
    QMouseEvent move2(QEvent::MouseMove, QPointF(90, 90), dlg.content()->mapToGlobal(QPointF(90, 90)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.content(), &move2);
    QCOMPARE(dlg.pos(), after);
}

void tst_dialogs::startDialogPresetAndResult()
{
    TfrmStart dlg(nullptr, 1.0);
    SlideshowSettings s;
    s.seconds = 1;
    s.beginAtStart = false;
    s.endless = true;
    s.useAsDefault = true;
    dlg.setSettings(s);
    QCOMPARE(dlg.edtSekunden->text(), QStringLiteral("1 Sekunde"));
    QVERIFY(!dlg.cbAnfang->isChecked());
    QVERIFY(dlg.cbStandard->isChecked());
    dlg.udSekunden->btnWeniger->click();  // stays at the lower bound
    QCOMPARE(dlg.settings().seconds, 1);
    dlg.udSekunden->btnMehr->click();
    QCOMPARE(dlg.edtSekunden->text(), QStringLiteral("2 Sekunden"));

    s.seconds = 99;
    dlg.setSettings(s);
    dlg.udSekunden->btnMehr->click();
    QCOMPARE(dlg.edtSekunden->text(), QStringLiteral("99 Sekunden"));

    // Arrow keys do not change the time.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(dlg.settings().seconds, 99);

    dlg.cbEndlos->setChecked(false);
    const SlideshowSettings back = dlg.settings();
    QCOMPARE(back.seconds, 99);
    QVERIFY(!back.beginAtStart);
    QVERIFY(!back.endless);
    QVERIFY(back.useAsDefault);
}

void tst_dialogs::showStartDialogKeepsSettingsOnCancel()
{
    QWidget main;
    SlideshowSettings s;  // start values: 5 s, begin at start, endless, no default
    int shown = 0;
    bool answer = false;
    setDialogRunner([&](QDialog &d) {
        auto *start = qobject_cast<TfrmStart *>(&d);
        if (!start)
            return int(QDialog::Rejected);
        ++shown;
        // The dialog is preset from the settings of the session, never from a cancelled run.
        const QString preset = start->edtSekunden->text();
        [&] { QCOMPARE(preset, shown == 3 ? QStringLiteral("7 Sekunden") : QStringLiteral("5 Sekunden")); }();
        start->setSettings({7, false, false, true});
        return int(answer ? QDialog::Accepted : QDialog::Rejected);
    });
    QVERIFY(!showStartDialog(&main, s));
    QCOMPARE(s.seconds, 5);
    QVERIFY(s.endless);
    answer = true;
    QVERIFY(showStartDialog(&main, s));
    QCOMPARE(s.seconds, 7);
    QVERIFY(!s.beginAtStart);
    QVERIFY(!s.endless);
    QVERIFY(s.useAsDefault);
    QVERIFY(showStartDialog(&main, s));
    QCOMPARE(shown, 3);
}

void tst_dialogs::openPictureMode()
{
    SeriesFixture fx;
    TfrmOeffnen dlg(OpenMode::Pictures, fx.pictures, 0, OpenViewMode::List, nullptr, 1.0);
    dlg.resize(900, 600);
    QCOMPARE(dlg.titleBarText(), QStringLiteral(" Bildserie öffnen"));
    QCOMPARE(dlg.icSuchenIn->count(), 2);
    QCOMPARE(dlg.icSuchenIn->currentText(), QStringLiteral("Farben"));
    QVERIFY(!dlg.sbOeffnenBilderserie->isHidden());
    QVERIFY(dlg.sbOeffnenSonstigeDateien->isHidden());
    QCOMPARE(dlg.sbAbbrechenSchliessen->text(), QStringLiteral("Abbrechen"));
    QVERIFY(dlg.kmnOeffnen->isVisible());
    QVERIFY(!dlg.kmnMitVerknuepfungOeffnen->isVisible());

    // The list is what the main window pages through: the empty 0-leer.png is not in it.
    QCOMPARE(dlg.lblStatuszeile->text(), QStringLiteral("3 Dateien in der Serie \"Farben\""));
    QCOMPARE(dlg.fileList().count(), int(buildFileList(fx.pictures.first().folder, fx.pictures.first().mask).size()));
    QCOMPARE(dlg.selectedFileName(), QStringLiteral("a.png"));  // first entry selected
    QVERIFY(dlg.sbOeffnenBilderserie->isEnabled());

    dlg.icSuchenIn->setCurrentIndex(1);
    QCOMPARE(dlg.lblStatuszeile->text(), QStringLiteral("Keine Dateien in der Serie \"Leer\""));
    QVERIFY(dlg.selectedFileName().isEmpty());
    QVERIFY(!dlg.sbOeffnenBilderserie->isEnabled());
    dlg.openAction();  // nothing selected: the dialog stays
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    emit dlg.pmKontextmenue->aboutToShow();
    QVERIFY(!dlg.kmnOeffnen->isEnabled());

    dlg.icSuchenIn->setCurrentIndex(0);
    QCOMPARE(dlg.selectedFileName(), QStringLiteral("a.png"));
    emit dlg.pmKontextmenue->aboutToShow();
    QVERIFY(dlg.kmnOeffnen->isEnabled());
    QVERIFY(dlg.kmnListe->isChecked());
    QVERIFY(!dlg.kmnDetails->isChecked());

    // Details columns follow the list width: 4a, 2a, 2a, 2a.
    dlg.setViewMode(OpenViewMode::Details);
    QCOMPARE(dlg.slDateiliste->currentWidget(), dlg.tvDetails);
    const int a = (dlg.slDateiliste->width() - 30) / 10;
    QCOMPARE(dlg.tvDetails->columnWidth(0), 4 * a);
    QCOMPARE(dlg.tvDetails->columnWidth(3), 2 * a);
    // The selection survives the view switch.
    QCOMPARE(dlg.selectedFileName(), QStringLiteral("a.png"));
    // The view buttons and the context entries choose the same modes.
    dlg.kmnGrosseSymbole->trigger();
    QCOMPARE(dlg.viewMode(), OpenViewMode::LargeIcons);
    QVERIFY(dlg.sbGrosseSymbole->isChecked());
    QCOMPARE(dlg.lvSymbole->viewMode(), QListView::IconMode);
    dlg.sbKleineSymbole->click();
    QCOMPARE(dlg.viewMode(), OpenViewMode::SmallIcons);
    QCOMPARE(dlg.lvSymbole->flow(), QListView::LeftToRight);
    dlg.sbListe->click();
    QCOMPARE(dlg.lvSymbole->flow(), QListView::TopToBottom);
}

void tst_dialogs::openPictureResultAndViewModeKept()
{
    SeriesFixture fx;
    QWidget main;
    OpenDialogState state;
    const QRect place(10, 120, 780, 460);
    setDialogRunner([&](QDialog &d) {
        auto *o = qobject_cast<TfrmOeffnen *>(&d);
        if (!o)
            return int(QDialog::Rejected);
        [&] {
            QCOMPARE(o->geometry(), place);
            QCOMPARE(o->viewMode(), state.viewMode);
        }();
        o->setViewMode(OpenViewMode::Details);
        o->tvDetails->setCurrentIndex(o->fileList().index(2, 0));
        d.show();
        QTest::keyClick(o->tvDetails, Qt::Key_Return);  // Enter opens
        return d.result();
    });
    const PictureChoice choice = showOpenPictureSeries(&main, fx.pictures, 0, place, state);
    QVERIFY(choice.accepted);
    QCOMPARE(choice.series, 0);
    QCOMPARE(choice.fileName, QStringLiteral("c.png"));
    QCOMPARE(state.viewMode, OpenViewMode::Details);

    // Cancel: no choice, but the view mode is still kept for the next opening.
    setDialogRunner([&](QDialog &d) {
        auto *o = qobject_cast<TfrmOeffnen *>(&d);
        [&] { QCOMPARE(o->viewMode(), OpenViewMode::Details); }();
        o->setViewMode(OpenViewMode::SmallIcons);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    const PictureChoice cancelled = showOpenPictureSeries(&main, fx.pictures, 0, place, state);
    QVERIFY(!cancelled.accepted);
    QCOMPARE(state.viewMode, OpenViewMode::SmallIcons);
}

void tst_dialogs::openOtherMode()
{
    SeriesFixture fx;
    QWidget main;
    OpenDialogState state;
    state.rememberedOtherSeries = 5;  // out of range: the first series is chosen
    MessageRecorder messages;
    QStringList started;
    bool startWorks = true;
    setProcessStarter([&](const QString &, const QStringList &args) {
        started = args;
        return startWorks;
    });
    setDialogRunner([&](QDialog &d) {
        auto *o = qobject_cast<TfrmOeffnen *>(&d);
        [&] {
            QCOMPARE(o->titleBarText(), QStringLiteral(" Sonstige Dateien öffnen"));
            QVERIFY(o->sbOeffnenBilderserie->isHidden());
            QVERIFY(!o->sbOeffnenSonstigeDateien->isHidden());
            QCOMPARE(o->sbAbbrechenSchliessen->text(), QStringLiteral("Schließen"));
            QCOMPARE(o->pmKontextmenue->defaultAction(), o->kmnMitVerknuepfungOeffnen);
            QCOMPARE(o->lblStatuszeile->text(), QStringLiteral("2 Dateien in der Serie \"Texte\""));
        }();
        d.show();
        QTest::keyClick(o->lvSymbole, Qt::Key_Return);
        // The dialog stays open after handing the file to the shell.
        [&] { QVERIFY(d.isVisible()); }();
        startWorks = false;
        o->sbOeffnenSonstigeDateien->click();
        [&] { QVERIFY(d.isVisible()); }();
        o->sbAbbrechenSchliessen->click();
        return d.result();
    });
    showOpenOtherFiles(&main, fx.others, QRect(10, 120, 780, 460), state);

    // Opener found on this machine: it received the full path as one argument.
    if (!started.isEmpty())
        QCOMPARE(started.last(), fx.dir.path() + QStringLiteral("/Texte/brief.txt"));
    // The failed launch, and only it, was reported with the shell-launch text.
    QCOMPARE(messages.seen.size(), 1);
    QCOMPARE(messages.seen.first().caption, QStringLiteral("Lumerando - Fehler"));
    QCOMPARE(messages.seen.first().text, shellLaunchText(31));
    QCOMPARE(state.rememberedOtherSeries, 0);
}

void tst_dialogs::largeIconsAreThumbnails()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Fotos/");
    QDir().mkpath(folder);
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(QColor(200, 20, 20));
    QVERIFY(photo.save(folder + QStringLiteral("rot.jpg"), "JPEG", 90));
    QVERIFY(writeFile(folder + QStringLiteral("kaputt.jpg"), "kein Bild"));
    const SeriesList series{{folder, QStringLiteral("Fotos"), QStringLiteral("*.jpg")}};

    const auto iconOf = [](TfrmOeffnen &dlg, const QString &name) {
        const FolderListModel &m = dlg.fileList();
        return m.data(m.index(m.rowOf(name), 0), Qt::DecorationRole).value<QIcon>();
    };
    TfrmOeffnen dlg(OpenMode::Pictures, series, 0, OpenViewMode::LargeIcons, nullptr, 1.0);
    dlg.resize(900, 600);
    dlg.show();
    const QIcon typeIcon = iconOf(dlg, QStringLiteral("kaputt.jpg"));
    iconOf(dlg, QStringLiteral("rot.jpg"));  // asks for it, made on the worker
    ThumbnailMaker::instance().waitForDone();
    QTRY_VERIFY(iconOf(dlg, QStringLiteral("rot.jpg")).cacheKey() != typeIcon.cacheKey());
    const QList<QSize> sizes = iconOf(dlg, QStringLiteral("rot.jpg")).availableSizes();
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes.first(), QSize(96, 96));
    // 1600 x 1200 fitted: 96 x 72, centred.
    const QImage thumb = iconOf(dlg, QStringLiteral("rot.jpg")).pixmap(sizes.first()).toImage();
    QVERIFY(qAbs(qRed(thumb.pixel(48, 48)) - 200) < 16 && qGreen(thumb.pixel(48, 48)) < 40);
    QCOMPARE(qAlpha(thumb.pixel(48, 5)), 0);
    QCOMPARE(qAlpha(thumb.pixel(48, 20)), 255);
    // A file the reader refuses keeps its type icon.
    ThumbnailMaker::instance().waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(iconOf(dlg, QStringLiteral("kaputt.jpg")).availableSizes().contains(QSize(96, 96)), false);
    // The other views show type icons.
    dlg.setViewMode(OpenViewMode::Details);
    QVERIFY(!iconOf(dlg, QStringLiteral("rot.jpg")).availableSizes().contains(QSize(96, 96)));

    // Kept for the run: the next dialog has it at once.
    TfrmOeffnen again(OpenMode::Pictures, series, 0, OpenViewMode::LargeIcons, nullptr, 1.0);
    again.setViewMode(OpenViewMode::LargeIcons);
    QVERIFY(iconOf(again, QStringLiteral("rot.jpg")).availableSizes().contains(QSize(96, 96)));
}

void tst_dialogs::splashClosesAfterItsTime()
{
    QImage logo(120, 80, QImage::Format_RGB32);
    logo.fill(Qt::red);
    TfrmSplashscreen splash(logo, QStringLiteral("Meine CD"), 1);
    QCOMPARE(splash.size(), QSize(122, 82));
    QCOMPARE(splash.windowTitle(), QStringLiteral("Meine CD"));
    QCOMPARE(splash.intervalMs(), 1000);
    QElapsedTimer clock;
    clock.start();
    splash.show();
    QVERIFY(splash.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
    QVERIFY(clock.elapsed() >= 900);
    QCOMPARE(splash.result(), int(QDialog::Accepted));
}

void tst_dialogs::splashClosesOnKeyAndClick()
{
    QImage logo(50, 40, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    TfrmSplashscreen splash(logo, QStringLiteral("T"), 99);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::keyClick(&splash, Qt::Key_A);
    QVERIFY(!splash.isVisible());
    QVERIFY(!splash.tmrSchliessen->isActive());

    splash.show();
    QTest::mouseClick(splash.imBild, Qt::LeftButton);
    QVERIFY(!splash.isVisible());
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(0, 0));  // on the frame
    QVERIFY(!splash.isVisible());
}

void tst_dialogs::userInfoPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("small picture shown unscaled") << "small" << true;
    QTest::newRow("large picture scaled into the frame") << "large" << true;
    QTest::newRow("frame-sized picture not scaled") << "exact" << true;
    QTest::newRow("missing file shows the title") << "missing" << false;
    QTest::newRow("folder shows the title") << "folder" << false;
    QTest::newRow("empty file shows the title") << "empty" << false;
    QTest::newRow("not a picture shows the title") << "garbage" << false;
    QTest::newRow("FIFO shows the title at once") << "fifo" << false;
    QTest::newRow("link to /dev/zero shows the title") << "device" << false;
    QTest::newRow("file beyond the bound shows the title") << "huge" << false;
}

void tst_dialogs::userInfoPicture()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    const QString path = dir.path() + "/bild.png";
    QSize expectedShown;
    if (kind == "small") {
        QVERIFY(writePicture(path, {200, 100}, Qt::green));
        expectedShown = {200, 100};
    } else if (kind == "large") {
        QVERIFY(writePicture(path, {800, 300}, Qt::green));
        expectedShown = {400, 150};
    } else if (kind == "exact") {
        QVERIFY(writePicture(path, {400, 300}, Qt::green));
        expectedShown = {400, 300};
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "empty") {
        QVERIFY(writeFile(path, {}));
    } else if (kind == "garbage") {
        QVERIFY(writeFile(path, "this is not a picture at all"));
    } else if (kind == "fifo") {
        QVERIFY(makeSpecialFile(path, SpecialFile::Fifo));
    } else if (kind == "device") {
        QVERIFY(makeSpecialFile(path, SpecialFile::DeviceLink));
    } else if (kind == "huge") {
        QVERIFY(writePicture(path, {20, 20}, Qt::green));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(kMaxInformationPictureBytes + 1));
    }
    TfrmUserinfo dlg(QStringLiteral("Meine CD"), path, QString(), nullptr, 1.0);
    QCOMPARE(dlg.titleBarText(), QStringLiteral(" Informationen"));
    QCOMPARE(dlg.imBild->size(), QSize(400, 300));
    QCOMPARE(dlg.pictureLoaded(), loaded);
    if (loaded) {
        QCOMPARE(dlg.imBild->pixmap().size(), expectedShown);
        QVERIFY(dlg.imBild->text().isEmpty());
    } else {
        QCOMPARE(dlg.imBild->text(), QStringLiteral("Meine CD"));
        QVERIFY(dlg.takeLogo().isNull());
    }
    // No text file: the title stands in the text field.
    QCOMPARE(dlg.moText->toPlainText(), QStringLiteral("Meine CD"));
    QVERIFY(dlg.moText->isReadOnly());
}

void tst_dialogs::userInfoText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Windows-1252 umlauts and euro") << QByteArray("Gr\xFC\xDF" "e \x80 5\r\nZeile 2") << QString::fromUtf8("Grüße € 5\nZeile 2");
    QTest::newRow("UTF-8 without mark") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e") << QString::fromUtf8("Grüße");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" "M\xC3\xA4rz") << QString::fromUtf8("März");
    QTest::newRow("plain ASCII") << QByteArray("abc") << QStringLiteral("abc");
    QTest::newRow("empty file stays empty") << QByteArray() << QString();
    QTest::newRow("UTF-16 with mark, as Windows writes Unicode") << QByteArray("\xFF\xFEG\0r\0\xFC\0\xDF\0e\0", 12)
                                                                  << QString::fromUtf8("Grüße");
    QTest::newRow("text ends at a NUL") << QByteArray("sichtbar\0unsichtbar", 19) << QStringLiteral("sichtbar");
    QTest::newRow("control characters shown as such") << QByteArray("a\x01" "b\tc\x7F")
                                                       << QStringLiteral("a\uFFFDb\tc\uFFFD");
}

void tst_dialogs::userInfoText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path() + "/text.txt", bytes));
    TfrmUserinfo dlg(QStringLiteral("Titel"), QString(), dir.path() + "/text.txt", nullptr, 1.0);
    QCOMPARE(dlg.moText->toPlainText(), expected);
    QCOMPARE(dlg.moText->textCursor().position(), 0);
    // Missing text file and a folder in its place fall back to the title.
    TfrmUserinfo missing(QStringLiteral("Titel"), QString(), dir.path() + "/fehlt.txt", nullptr, 1.0);
    QCOMPARE(missing.moText->toPlainText(), QStringLiteral("Titel"));
    TfrmUserinfo folder(QStringLiteral("Titel"), QString(), dir.path(), nullptr, 1.0);
    QCOMPARE(folder.moText->toPlainText(), QStringLiteral("Titel"));
}

// What a hostile disc puts in place of the text file: the title stands in the field, at once
// and without reading more than the bound.
void tst_dialogs::userInfoTextFromHostileFiles()
{
    QTemporaryDir dir;
    QVERIFY(makeSpecialFile(dir.filePath("fifo.txt"), SpecialFile::Fifo));
    QVERIFY(makeSpecialFile(dir.filePath("zero.txt"), SpecialFile::DeviceLink));
    QVERIFY(makeSpecialFile(dir.filePath("nul.txt"), SpecialFile::Sparse, 1LL << 30));
    QVERIFY(writeFile(dir.filePath("lang.txt"), QByteArray(kMaxInformationTextBytes + 1, 'a')));
    for (const char *name : {"fifo.txt", "zero.txt", "nul.txt", "lang.txt"}) {
        TfrmUserinfo dlg(QStringLiteral("Titel"), QString(), dir.filePath(QLatin1String(name)), nullptr, 1.0);
        QVERIFY2(dlg.moText->toPlainText() == QStringLiteral("Titel"), name);
    }
    // Within the bound but one endless word: broken anywhere, not searched for word ends.
    QVERIFY(writeFile(dir.filePath("wort.txt"), QByteArray(kMaxInformationTextBytes, 'a')));
    TfrmUserinfo word(QStringLiteral("Titel"), QString(), dir.filePath("wort.txt"), nullptr, 1.0);
    QCOMPARE(word.moText->toPlainText().size(), kMaxInformationTextBytes);
    QCOMPARE(word.moText->wordWrapMode(), QTextOption::WrapAnywhere);
    QVERIFY(writeFile(dir.filePath("normal.txt"), "Ein ganz normaler Text."));
    TfrmUserinfo normal(QStringLiteral("Titel"), QString(), dir.filePath("normal.txt"), nullptr, 1.0);
    QCOMPARE(normal.moText->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// One decode serves both windows, and neither keeps the picture in its own size: the logo
// gets it fitted into the screen, the window into its frame.
void tst_dialogs::logoAndFrameKeepFittedPicturesOnly()
{
    QTemporaryDir dir;
    QVERIFY(writePicture(dir.filePath("logo.png"), {3000, 1500}, Qt::green));
    TfrmUserinfo dlg(QStringLiteral("T"), dir.filePath("logo.png"), QString(), nullptr, 1.0, QSize(1022, 766));
    QVERIFY(dlg.pictureLoaded());
    QCOMPARE(dlg.imBild->pixmap().size(), QSize(400, 200));
    const QImage logo = dlg.takeLogo();
    QCOMPARE(logo.size(), QSize(1022, 511));
    QVERIFY(dlg.takeLogo().isNull());  // handed out once
    TfrmUserinfo plain(QStringLiteral("T"), dir.filePath("logo.png"), QString(), nullptr, 1.0);
    QVERIFY(plain.takeLogo().isNull());
    QCOMPARE(plain.imBild->pixmap().size(), QSize(400, 200));
}

void tst_dialogs::startWindowsOrderAndLogo_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("image");   // as stored in Lumerando.dat
    QTest::addColumn<bool>("splash");
    QTest::addColumn<bool>("userinfo");
    QTest::addColumn<bool>("logo");

    QTest::newRow("logo after the user information") << true << "\\Info\\Logo.png" << true << true << true;
    QTest::newRow("path without leading backslash") << true << "Info\\Logo.png" << true << true << true;
    QTest::newRow("logo not wanted") << true << "Info\\Logo.png" << false << true << false;
    QTest::newRow("picture missing: no logo") << true << "Info\\fehlt.png" << true << true << false;
    QTest::newRow("no user information: neither window") << false << "Info\\Logo.png" << true << false << false;
}

void tst_dialogs::startWindowsOrderAndLogo()
{
    QFETCH(bool, show);
    QFETCH(QString, image);
    QFETCH(bool, splash);
    QTemporaryDir dir;
    QVERIFY(writePicture(dir.path() + "/info/logo.png", {64, 48}, Qt::yellow));  // case differs from the file
    ViewerConfig config;
    config.ViewerFolder = dir.path() + QLatin1Char('/');
    config.Title = QStringLiteral("Meine CD");
    config.InformationShow = show;
    config.InformationImage = image;
    config.Splashscreen = splash;
    config.SplashscreenTime = QStringLiteral("4");

    auto *main = new QWidget;
    QStringList ran;
    setDialogRunner([&](QDialog &d) {
        ran << QString::fromLatin1(d.metaObject()->className());
        if (auto *s = qobject_cast<TfrmSplashscreen *>(&d)) {
            [&] {
                QCOMPARE(s->intervalMs(), 4000);
                QCOMPARE(s->windowTitle(), QStringLiteral("Meine CD"));
                QCOMPARE(s->size(), QSize(66, 50));
            }();
        }
        return int(QDialog::Accepted);
    });
    const bool logoShown = createStartWindows(main, config);
    QTEST(logoShown, "logo");
    QTEST(userInformationExists(), "userinfo");
    const QStringList logoRun = logoShown ? QStringList{"lum::TfrmSplashscreen"} : QStringList{};
    QCOMPARE(ran, logoRun);
    // The windows belong to the main window for the whole run.
    QVERIFY(main->findChild<TfrmInfo *>());
    QVERIFY(main->findChild<TfrmStart *>());
    QCOMPARE(main->findChild<TfrmUserinfo *>() != nullptr, show);

    ran.clear();
    showUserInformation(main);
    showProgramInformation(main);
    const QStringList expected = show ? QStringList{"lum::TfrmUserinfo", "lum::TfrmInfo"} : QStringList{"lum::TfrmInfo"};
    QCOMPARE(ran, expected);
    delete main;
    QVERIFY(!userInformationExists());
}

void tst_dialogs::programInformation()
{
    TfrmInfo dlg(nullptr, 1.0);
    QCOMPARE(dlg.titleBarText(), QStringLiteral(" Programminformationen"));
    QCOMPARE(dlg.lblProgramm->text(), QStringLiteral("Lumerando, Version 1.4"));
    QVERIFY(dlg.lblProgramm->font().bold());
    QVERIFY(dlg.lblHomepage->text().contains(makerHomepage()));
    QVERIFY(!makerHomepage().isEmpty());

    const QUrl mail(makerSupportMailto());
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), makerSupportAddress());
    QCOMPARE(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Anfrage zu Lumerando"));

    MessageRecorder messages;
    QStringList started;
    setProcessStarter([&](const QString &, const QStringList &args) {
        started = args;
        return true;
    });
    dlg.lblEMailClick();
    if (!started.isEmpty())
        QCOMPARE(started.last(), makerSupportMailto());
    started.clear();
    dlg.lblHomepageClick();
    if (!started.isEmpty())
        QCOMPARE(started.last(), makerHomepage());
    // Without an opener on the machine each link reports the failed launch once.
    QVERIFY(messages.seen.size() == 0 || messages.seen.size() == 2);
}

QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
