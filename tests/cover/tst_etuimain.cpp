/*
 * Drives the real main window through its buttons, menus, drops and the clipboard, and checks
 * picture slots, layout, session and store together. Fixture points the configuration and data
 * folders at temporary ones, records message boxes and answers the file list with whatever a test
 * has put into chosen. The window is built only by start(), so a test can prepare the store before
 * it. Tests also change the store behind the running window, which shows when the program reads it
 * again. The handlers and hooks are shared by the whole process, and Fixture clears them at its
 * end.
 */
#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "cover/NewConf.h"
#include "cover/Unit1.h"
#include "cover/filelist.h"
#include "platform/dialogrunner.h"
#include "platform/messagebox.h"
#include "platform/registry.h"

using namespace lum;

namespace {

// One flat colour is enough, since the tests tell pictures apart by path and size.
QString picture(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// The resident size right now, not the peak. The kernel gives it in kB, and -1 means it could not
// be read.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Opens the store at its default place, so it must be called after Fixture has set the
// configuration folder. Every call reads the file anew.
RegistryKey store()
{
    return RegistryKey(kCoverRegistryKey);
}

// A fresh user for every test; message boxes are recorded instead of shown.
struct Fixture {
    QTemporaryDir config;
    QTemporaryDir pictures;
    CoverSession session;
    QStringList messages;
    // What the next file list returns. Left empty, it acts like a cancelled dialog.
    QStringList chosen;
    int fileListOpenings = 0;
    std::unique_ptr<TEtuiMain> window;

    // The environment must be set before any window or key exists, because the default paths
    // depend on it.
    Fixture()
    {
        // The store and the default folders of a user who has never run the program.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("XDG_DATA_HOME", config.filePath(QStringLiteral("data")).toUtf8());
        // Answers every message with Ok at once, so no test waits for a click.
        setMessageHandler([this](const MessageRequest &r) {
            messages << r.text;
            return MsgResult::Ok;
        });
        setFileListChooser([this](QWidget *, int, FileListState &) {
            ++fileListOpenings;
            return chosen;
        });
    }
    // The window goes first, while the handlers it may call still exist. These are removed next,
    // because they point into this object.
    ~Fixture()
    {
        window.reset();
        setMessageHandler({});
        setFileListChooser({});
        coverHooks() = {};
    }
    // Problems in the store are reported during this call, so messages can be checked as soon as
    // it returns.
    TEtuiMain &start()
    {
        window = std::make_unique<TEtuiMain>(session, nullptr);
        window->Start();
        return *window;
    }
    // Plays the end of the program and a new start. The session is blanked between the two
    // windows, so whatever the new one knows must come from the store.
    void restart()
    {
        window->close();
        window.reset();
        session = CoverSession();
        start();
    }
};

} // namespace

class tst_EtuiMain : public QObject {
    Q_OBJECT
private slots:
    void firstStart();
    void controlsAtTheirPlacesAtAnyFontSize_data();
    void controlsAtTheirPlacesAtAnyFontSize();
    void fileListAndCommandEnabling();
    void fileListFitsTheScreen();
    void dropOnThePanels();
    void pasteAndClipboardCommands();
    void printCommandCountsAndPrintsTheLayout();
    void switchesStoredAtExitOnlyWithAutoSave();
    void closingAnOwnWindowReturnsTheStoredLayout();
    void recognitionToggle();
    void wrongTypeInTheStoreIsReported();
    void twoLargePicturesStayWithinMemory();
};

void tst_EtuiMain::firstStart()
{
    Fixture f;
    TEtuiMain &w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Etuidruck von Tesmarin"));
    QCOMPARE(w.layoutState().layout(), CoverLayout::FrontBack);
    QVERIFY(!w.cbSecFront->isChecked() && !w.cbSecIMG->isChecked());
    QVERIFY(!w.cbSecIMG->isVisibleTo(&w));
    QVERIFY(!w.sbTrash1->isEnabled() && !w.sbTrash2->isEnabled());
    QVERIFY(!w.miDrucken->isEnabled() && !w.sbPrint->isEnabled());
    // Item 10 of both menus is the recognition switch. It is on for a new user and can be used in
    // the front and back layout.
    QVERIFY(w.pmFrontItems[10]->isEnabled() && w.pmFrontItems[10]->isChecked());
    QCOMPARE(w.session().pictureFolder, CoverSettings::defaultPictureFolder());
    // Nothing is written by starting.
    QVERIFY(!store().exists());
}

void tst_EtuiMain::controlsAtTheirPlacesAtAnyFontSize_data()
{
    // 0 stands for the font that is already set.
    QTest::addColumn<int>("pointSize");
    QTest::newRow("desktop font") << 0;
    QTest::newRow("large font") << 16;
}

void tst_EtuiMain::controlsAtTheirPlacesAtAnyFontSize()
{
    QFETCH(int, pointSize);
    const QFont original = QApplication::font();
    if (pointSize) {
        QFont big = original;
        big.setPointSize(pointSize);
        // Set before the window is built, so that the window is laid out with it from the start.
        QApplication::setFont(big);
    }
    Fixture f;
    TEtuiMain &w = f.start();
    QVERIFY(w.scale() >= 1.0);
    QCOMPARE(w.client->size(), w.scaled({0, 0, 620, 341}).size());
    const CoverWindowLayout &l = w.layoutState();
    // Places in design units as they are for the front and back layout; w.scaled turns them into
    // pixels for the current font.
    const std::pair<QWidget *, QRect> designed[] = {
        {w.ToolBar1, {0, 0, 617, 33}},      {w.cbSecFront, {334, 7, 85, 17}}, {w.cbDouble, {422, 7, 59, 17}},
        {w.cbCD, {480, 7, 35, 17}},         {w.cbDVD, {520, 7, 43, 17}},      {w.cbVHS, {568, 7, 43, 17}},
        {w.bFront, {8, 40, 89, 17}},        {w.bBack, {296, 40, 89, 17}},     {w.sbTrash1, {116, 38, 33, 25}},
        {w.sbTrash2, {440, 38, 33, 25}},    {w.Panel1, {8, 64, 250, 250}},    {w.Panel2, {298, 64, 312, 250}},
        {w.StatusBar, {0, 316, 620, 25}},   {w.sbClose, {8, 5, 23, 23}},      {w.sbClear, {284, 5, 23, 23}},
    };
    for (const auto &[widget, rect] : designed)
        QVERIFY2(widget->geometry() == w.scaled(rect), qPrintable(widget->objectName()));
    // The layout keeps the design units; only the widgets carry scaled places.
    QCOMPARE(l.Panel2.geometry, QRect(298, 64, 312, 250));

    // Every caption the switches can give fits its control.
    const QFontMetrics fm(w.font());
    // The & marks a shortcut letter and takes no room, so "Do&ppelseite" is measured as
    // "Doppelseite". The extra is the space the control needs beside its text.
    const auto fits = [&](QWidget *control, const QString &caption, int extra) {
        QString plain = caption;
        plain.remove(QLatin1Char('&'));
        return fm.horizontalAdvance(plain) + extra <= control->width() && fm.height() <= control->height();
    };
    // A check box draws its box and a gap before the caption.
    const int box = w.style()->pixelMetric(QStyle::PM_IndicatorWidth) + w.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    for (QCheckBox *c : {w.cbSecFront, w.cbDouble, w.cbCD, w.cbDVD, w.cbVHS, w.cbSecIMG})
        QVERIFY2(fits(c, c->text(), box), qPrintable(c->text()));
    // The front button is measured with captions that other layouts give it, without switching to
    // them.
    for (const char *c : {"Do&ppelseite", "&2. Vorderseite", "&1. Seite", "CD &2"})
        QVERIFY2(fits(w.bFront, QString::fromUtf8(c), 4), c);

    // The settings dialog shows all nine tabs in one row, and its buttons.
    {
        // The block ends the dialog before the font is put back.
        TCDSetup dialog(w);
        // Showing the dialog makes its layout run; before that the places of tabs and buttons mean
        // nothing.
        dialog.show();
        const QTabBar *tabs = dialog.PageControl1->tabBar();
        QCOMPARE(tabs->count(), 9);
        // Tab places are relative to the tab bar, so both are brought into the dialog's
        // coordinates. A tab that had to be scrolled to would lie outside the bar.
        const QRect bar(tabs->mapTo(&dialog, QPoint(0, 0)), tabs->size());
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i).translated(bar.topLeft());
            QVERIFY2(bar.contains(tab) && dialog.PageControl1->geometry().contains(tab), qPrintable(tabs->tabText(i)));
        }
        for (QPushButton *b : {dialog.bSave, dialog.bTestdruck, dialog.bAbbruch})
            QVERIFY(dialog.rect().contains(b->geometry()));
        dialog.reject();
    }
    // The font belongs to the whole application and would otherwise carry over into later tests.
    QApplication::setFont(original);
}

void tst_EtuiMain::fileListAndCommandEnabling()
{
    Fixture f;
    TEtuiMain &w = f.start();
    const QString square = picture(f.pictures, QStringLiteral("q.png"), {400, 400});
    const QString wide = picture(f.pictures, QStringLiteral("w.png"), {1000, 999});

    // Cancelled: nothing changes.
    w.OpenFileList(2);
    QCOMPARE(f.fileListOpenings, 1);
    QVERIFY(!w.pictureSlots().anyPicture());

    // The wide picture comes first on purpose: recognition must still bring the square one to the
    // front.
    f.chosen = {wide, square};
    w.bFront->click();
    QCOMPARE(w.pictureSlots().slot(1).status, square);
    QCOMPARE(w.pictureSlots().slot(2).status, wide);
    QCOMPARE(w.StatusPanels[1]->toolTip(), square);
    QVERIFY(w.sbTrash1->isEnabled() && w.sbTrash2->isEnabled());
    // Printing and swapping become available with the pictures; no separate update is asked for.
    QVERIFY(w.miDrucken->isEnabled() && w.sbChange->isEnabled());
    QVERIFY(w.pmBackItems[2]->isEnabled() && w.pmBackItems[5]->isEnabled());
    QCOMPARE(w.Image1->picture().size(), QSize(400, 400));

    // The back bin empties the back only; the front menu's copy fills it again.
    w.sbTrash2->click();
    QVERIFY(!w.sbTrash2->isEnabled() && !w.pmBackItems[4]->isEnabled());
    // Copies the front over to the back just emptied, so both slots now name the square file.
    w.pmFrontItems[2]->trigger();
    QCOMPARE(w.pictureSlots().slot(2).status, square);
    w.pmBackItems[5]->trigger();  // "Beide löschen"
    QVERIFY(!w.pictureSlots().anyPicture());
    QVERIFY(!w.sbPrint->isEnabled() && !w.pmFrontItems[7]->isEnabled());

    // A layout command switches and opens the file list of its side.
    f.chosen = {square};
    w.sbCD->click();
    QCOMPARE(w.layoutState().layout(), CoverLayout::CD);
    // The third opening, after the cancelled one and the click on the front button. It shows that
    // the CD button opens the list by itself.
    QCOMPARE(f.fileListOpenings, 3);
    QVERIFY(w.Image3->isVisibleTo(w.Panel1) && w.Image3->drawings() >= 1);
    // Recognition cannot be used in the CD layout.
    QVERIFY(!w.pmFrontItems[10]->isEnabled());

    // An unreadable picture is reported, the slot keeps its picture.
    f.chosen = {f.pictures.filePath(QStringLiteral("fehlt.png"))};
    w.OpenFileList(1);
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QStringLiteral("fehlt.png")));
    QVERIFY(w.pictureSlots().slot(1).hasPicture());
}

void tst_EtuiMain::fileListFitsTheScreen()
{
    // The picture-open dialog with its preview, on a screen of 800 x 600.
    Fixture f;
    TEtuiMain &w = f.start();
    QSize shown;
    QStringList filters;
    // Stands in for running the dialog: notes its size and name filters and rejects it, so nothing
    // waits for a user and the call returns no files.
    setDialogRunner([&](QDialog &d) {
        shown = d.size();
        if (auto *files = qobject_cast<QFileDialog *>(&d))
            filters = files->nameFilters();
        return int(QDialog::Rejected);
    });
    FileListState state;
    // Called directly, because the window's own way to the list is replaced by the Fixture.
    QVERIFY(choosePictureFiles(&w, state).isEmpty());
    // The runner refers to local variables and must not outlive them.
    setDialogRunner({});
    QVERIFY(filters.first().startsWith(QStringLiteral("Alle Bilddateien (*.jpg *.jpeg")));
    // Measured against the screen the test really runs on, without the areas the desktop reserves.
    const QSize screen = w.screen()->availableGeometry().size();
    QVERIFY2(shown.width() < screen.width() && shown.height() < screen.height(),
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(shown.width()).arg(shown.height())
                            .arg(screen.width()).arg(screen.height())));
}

void tst_EtuiMain::dropOnThePanels()
{
    Fixture f;
    TEtuiMain &w = f.start();
    const QString square = picture(f.pictures, QStringLiteral("q.png"), {300, 300});
    const QString wide = picture(f.pictures, QStringLiteral("w.png"), {400, 300});
    // The panels must be on screen before events are sent to them.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The events only point to this object, so it has to live until the drop has been handled.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(square)});
    const QPoint at = w.Panel2->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Panel2, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Panel2, &drop);
    // Waits, because the loading need not be finished when sendEvent returns. The square went to
    // Panel2 but belongs to slot 1.
    QTRY_VERIFY(w.pictureSlots().slot(1).hasPicture());  // recognised as a front
    QCOMPARE(w.fileListState().proposedName, square);

    // Without recognition (second front) two files go to front and back, on either panel.
    w.SetSwitch(w.layoutState().cbSecFront, true);
    w.DropFiles({wide, square}, 2);
    QCOMPARE(w.pictureSlots().slot(1).status, wide);
    QCOMPARE(w.pictureSlots().slot(2).status, square);
    // With several files, the last one dropped becomes the proposal for the next file list.
    QCOMPARE(w.fileListState().proposedName, square);

    // Text that is no file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("hallo"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Panel1, &refused);
    QVERIFY(!refused.isAccepted());
}

void tst_EtuiMain::pasteAndClipboardCommands()
{
    Fixture f;
    TEtuiMain &w = f.start();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard belongs to the desktop and may hold something already, so the test starts by
    // emptying it.
    clipboard->clear();
    // Activating the window makes it look at the clipboard again, which sets the paste and clear
    // buttons.
    w.FormActivate();
    QVERIFY(!w.sbClipbrd1->isEnabled() && !w.sbClipbrd2->isEnabled() && !w.sbClear->isEnabled());

    const QString wide = picture(f.pictures, QStringLiteral("w.png"), {400, 300});
    f.chosen = {wide};
    w.SetSwitch(w.layoutState().cbSecFront, true);
    w.OpenFileList(2);
    QImage copied(64, 48, QImage::Format_RGB32);
    copied.fill(Qt::red);
    clipboard->setImage(copied);
    // The change of the clipboard can arrive through the event loop, hence the wait.
    QTRY_VERIFY(w.sbClipbrd1->isEnabled());
    QVERIFY(w.sbClipbrd2->isEnabled() && w.sbClear->isEnabled() && w.pmBackItems[9]->isEnabled());
    w.sbClipbrd2->click();
    // 64 x 48 is the size of the copied image; the loaded file had 400 x 300.
    QCOMPARE(w.pictureSlots().slot(2).picture.size(), QSize(64, 48));
    QCOMPARE(w.pictureSlots().slot(2).status, wide);  // the name stays

    // A picture file copied in a file manager pastes its picture.
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(wide)});
    clipboard->setMimeData(mime);
    QTRY_VERIFY(w.sbClipbrd1->isEnabled());
    w.PasteInto(1);
    QCOMPARE(w.pictureSlots().slot(1).picture.size(), QSize(400, 300));

    w.sbClear->click();
    QVERIFY(!w.sbClear->isEnabled() && !w.sbClipbrd1->isEnabled() && !w.sbClipbrd2->isEnabled());
    QVERIFY(!TEtuiMain::clipboardHasPicture());
}

void tst_EtuiMain::printCommandCountsAndPrintsTheLayout()
{
    Fixture f;
    TEtuiMain &w = f.start();
    QList<CoverLayout> printed;
    // A click on a disabled button does nothing, so not even the counter may appear in the store.
    w.sbPrint->click();  // disabled: no picture yet
    QVERIFY(!store().valueExists(QStringLiteral("AnzPrint")));

    f.chosen = {picture(f.pictures, QStringLiteral("q.png"), {100, 100})};
    w.OpenFileList(1);
    // No print hook is set yet. The counter is still raised, from nothing to 1.
    w.PrintCommand();  // no printing yet: counts and stops
    QCOMPARE(store().readDword(QStringLiteral("AnzPrint")).value, 1u);

    coverHooks().print = [&](TEtuiMain &, CoverLayout l) { printed << l; };
    {
        RegistryKey key = store();
        // Changes the count behind the window, which has 1 in mind. Getting 42 below and not 2
        // shows that the stored value is read again before counting.
        key.writeDword(QStringLiteral("AnzPrint"), 41);
        QVERIFY(key.commit().ok);
    }
    // In CD with the second front still on, the CD page is printed.
    w.SetSwitch(w.layoutState().cbSecFront, true);
    w.SetSwitch(w.layoutState().cbCD, true);
    // Item 7 of the front menu is the print command.
    w.pmFrontItems[7]->trigger();
    // One entry also shows that the earlier command, before the hook was set, was not made up for.
    QCOMPARE(printed, QList<CoverLayout>{CoverLayout::CD});
    QCOMPARE(w.printCounter(), 42);
    QCOMPARE(store().readDword(QStringLiteral("AnzPrint")).value, 42u);
}

void tst_EtuiMain::switchesStoredAtExitOnlyWithAutoSave()
{
    Fixture f;
    f.start();
    // Changed in the running window only; the restart below has to carry it into the store.
    f.window->SetSwitch(f.window->layoutState().cbDVD, true);
    f.restart();
    QCOMPARE(f.window->layoutState().layout(), CoverLayout::DVD);
    // Switches that are off are stored as well, with the value 0.
    QCOMPARE(store().readDword(QStringLiteral("2 Front")).value, 0u);

    {
        RegistryKey key = store();
        key.writeDword(QStringLiteral("AutoSave"), 0);
        QVERIFY(key.commit().ok);
    }
    // This exit still saves, since the running session loaded auto-save as on. Only the new window
    // works with it off.
    f.restart();
    f.window->SetSwitch(f.window->layoutState().cbCD, true);
    f.restart();
    // The change to CD was not stored, so the layout of the last saving exit returns.
    QCOMPARE(f.window->layoutState().layout(), CoverLayout::DVD);
}

void tst_EtuiMain::closingAnOwnWindowReturnsTheStoredLayout()
{
    Fixture f;
    TEtuiMain &w = f.start();
    {
        // Written while the window runs; it does not notice until one of its own windows has
        // closed.
        RegistryKey key = store();
        key.writeDword(QStringLiteral("Double"), 1);
        key.writeDword(QStringLiteral("2 Picture"), 1);
        QVERIFY(key.commit().ok);
    }
    // A layout that exists only in memory and must be gone after the dialog.
    w.SetSwitch(w.layoutState().cbVHS, true);
    int opened = 0;
    // Takes the place of the settings dialog and returns at once, which counts as closing it.
    coverHooks().settingsDialog = [&](TEtuiMain &) { ++opened; };
    w.sbKonfig->click();
    QCOMPARE(opened, 1);
    QCOMPARE(w.layoutState().layout(), CoverLayout::Double);
    QVERIFY(w.cbSecIMG->isChecked());
    // The double layout has a square back panel: 250 wide from 306, against 312 from 298 in the
    // front and back layout.
    QCOMPARE(w.Panel2->geometry(), w.scaled({306, 64, 250, 250}));
    QVERIFY(!w.pmFrontItems[10]->isEnabled());  // no recognition in the double layout
}

void tst_EtuiMain::recognitionToggle()
{
    Fixture f;
    TEtuiMain &w = f.start();
    // Switched in the back menu, yet both menus must show it, and the store has it at once without
    // waiting for the exit.
    w.pmBackItems[10]->trigger();
    QVERIFY(!w.session().autoFormat);
    QVERIFY(!w.pmFrontItems[10]->isChecked() && !w.pmBackItems[10]->isChecked());
    QCOMPARE(store().readDword(QStringLiteral("AutoFormat")).value, 0u);

    // With auto-save off only the running program changes.
    w.session().autoSave = false;
    w.pmFrontItems[10]->trigger();
    QVERIFY(w.session().autoFormat);
    // The session says on while the store still says off. Reading the settings again therefore
    // turns recognition back off.
    QCOMPARE(store().readDword(QStringLiteral("AutoFormat")).value, 0u);
    QVERIFY(!w.settings().ReadRegistry().failed());
    QVERIFY(!w.session().autoFormat);
}

void tst_EtuiMain::wrongTypeInTheStoreIsReported()
{
    Fixture f;
    {
        // Both values are strings where numbers are expected, and both are in the store before the
        // window starts.
        RegistryKey key = store();
        key.writeString(QStringLiteral("CD"), QStringLiteral("ja"));
        key.writeString(QStringLiteral("MKB"), QStringLiteral("7"));
        QVERIFY(key.commit().ok);
    }
    TEtuiMain &w = f.start();
    // Settings and window switches are read separately and each read reports its own bad value,
    // MKB first and CD second. The window opens all the same.
    QCOMPARE(f.messages.size(), 2);
    QVERIFY(f.messages.at(0).contains(QStringLiteral("MKB")));
    QVERIFY(f.messages.at(1).contains(QStringLiteral("„CD“")));
    QVERIFY(w.isVisible());
}

void tst_EtuiMain::twoLargePicturesStayWithinMemory()
{
    Fixture f;
    TEtuiMain &w = f.start();
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        // 24 megapixels with detail, so that the file is as large as a photo's.
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            // In RGB32 each pixel fills one QRgb, so a row can be written directly, which is much
            // faster than setting single pixels.
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 255, (y * 3 + i * 90) & 255, (x ^ y) & 255);
        }
        files << f.pictures.filePath(QStringLiteral("photo%1.jpg").arg(i));
        QVERIFY(image.save(files.last(), "JPG", 90));
    }
    // Recognition would send both pictures to the back, as neither is square. With the second
    // front on they fill both slots.
    w.SetSwitch(w.layoutState().cbSecFront, true);
    w.DropFiles(files, 1);
    QVERIFY(w.pictureSlots().slot(1).hasPicture() && w.pictureSlots().slot(2).hasPicture());
    QCOMPARE(w.pictureSlots().slot(2).picture.size(), QSize(6000, 4000));
    const qint64 rss = residentBytes();
    qInfo("resident with two 24-megapixel pictures: %.1f MiB", rss / 1048576.0);
    // Decoded, one picture takes 6000 x 4000 x 4 bytes, about 92 MiB, and two take 183 MiB before
    // the program itself is counted. The check for more than 0 catches a size that could not be
    // read.
    QVERIFY(rss > 0 && rss < 250LL * 1024 * 1024);
}

// Widgets, screen and clipboard need a full application here, not just a core one.
QTEST_MAIN(tst_EtuiMain)
#include "tst_etuimain.moc"
