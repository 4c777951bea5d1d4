#pragma once

#include <functional>

#include <QFrame>
#include <QMainWindow>
#include <QStringList>

#include "cover/coverlayout.h"
#include "cover/coversettings.h"
#include "cover/coverslots.h"
#include "platform/messagebox.h"

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace lum {

class SystemPrinters;
class TEtuiMain;

// A slot's picture, stretched over the whole widget (Image1, Image2).
class SlotImage : public QWidget {
public:
    explicit SlotImage(QWidget *parent);
    void setPicture(const QImage &image);
    const QImage &picture() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QImage m_image;
    QImage m_scaled;  // m_image at the widget's device size, made when first painted
};

// The disc outline over a slot in the CD layout (Image3, Image4): a black circle touching
// the four edges, everything else transparent.
class DiscOverlay : public QWidget {
public:
    explicit DiscOverlay(QWidget *parent);
    void draw();
    int drawings() const { return m_drawings; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_drawings = 0;
};

// Panel1 and Panel2: a framed panel that holds a slot, takes dropped files and opens its
// file list on a double click (also over the picture or the overlay).
class SlotPanel : public QFrame {
public:
    SlotPanel(int side, TEtuiMain *window, QWidget *parent);
    SlotImage *image = nullptr;
    DiscOverlay *overlay = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void dragEnterEvent(QDragEnterEvent *) override;
    void dragMoveEvent(QDragMoveEvent *) override;
    void dragLeaveEvent(QDragLeaveEvent *) override;
    void dropEvent(QDropEvent *) override;

private:
    QStringList m_dragged;  // the files of the drag over the panel
    int m_side;
    TEtuiMain *m_window;
};

// What cover printing, the settings dialog and the small windows plug into the main window.
// Every hook may be empty: the command then does nothing beyond what the window itself does
// (the print command still counts). A hook that opens a window of the program does so with
// RunOwnWindow, so that the activation steps follow its closing; the settings command runs
// them itself after its hook.
struct CoverHooks {
    std::function<void(TEtuiMain &)> settingsDialog;        // modal "Einstellungen"
    std::function<void(TEtuiMain &, CoverLayout)> print;    // the page of the layout, not a test print
    std::function<void(TEtuiMain &)> linksWindow;           // "Im Internet suchen"
    std::function<void(TEtuiMain &)> printCounterWindow;    // double click on the background
    std::function<void(TEtuiMain &)> informationWindow;     // "&Info"
    std::function<void(TEtuiMain &)> help;                  // "&Hilfe"
};
CoverHooks &coverHooks();

// The file list for one side: returns the chosen files, empty when cancelled. Replaced by
// tests; the default is the picture-open dialog with preview.
struct FileListState {
    QString startFolder;
    QString proposedName;
    QStringList chosen;
};
using FileListChooser = std::function<QStringList(QWidget *parent, int side, FileListState &state)>;
void setFileListChooser(FileListChooser chooser);

// A message of the cover designer with an OK button, captioned with the program's title.
void showCoverMessage(const QString &text, MsgIcon icon);

// The cover designer's main window.
class TEtuiMain : public QMainWindow {
    Q_OBJECT
public:
    // printers may be null (tests): then printer setup does nothing.
    TEtuiMain(CoverSession &session, SystemPrinters *printers, const QStringList &arguments = {},
              QWidget *parent = nullptr);
    ~TEtuiMain() override;

    // The start after the window was created: loads the settings, shows the window and runs
    // the activation steps.
    void Start();
    // The activation steps, as after one of the program's own windows has closed.
    void FormActivate();
    // Opens one of the program's own windows modally and runs the activation afterwards.
    int RunOwnWindow(QDialog &dialog);

    // Pictures handed over as files (command line, a later start): as if dropped on the front
    // panel; when a dialog of the program is open they wait until it is closed.
    void OpenFiles(const QStringList &files);
    // Brings the window, and its open dialog if there is one, to the front.
    void BringToFront();

    // For printing and the settings dialog.
    CoverWindowLayout &layoutState() { return m_layout; }
    CoverSlots &pictureSlots() { return m_slots; }
    CoverSettings &settings() { return m_settings; }
    CoverSession &session() { return m_session; }
    SystemPrinters *printers() const { return m_printers; }
    qint32 printCounter() const { return m_printCounter; }
    // Sets a switch as the program does (runs its procedure when it changes) and shows the result.
    void SetSwitch(CoverControl &box, bool on);
    // The file list state (start folder, proposed name).
    FileListState &fileListState() { return m_fileList; }
    // Layout factor: design pixels to logical pixels.
    double scale() const { return m_scale; }
    QRect scaled(const QRect &design) const;

    // The commands, as the controls and menus run them.
    void OpenFileList(int side);
    void DropFiles(const QStringList &files, int side);
    void PasteInto(int side);
    void EmptyClipboard();
    void SwapPictures();
    void CopyPicture(int from);
    void EmptySlot(int side);
    void EmptyBoth();
    void ToggleRecognition();
    // Recognition on or off as the settings hold it (the menus' "Bilderkennung", a settings
    // dialog's box, a loaded template): the in-memory flag, the settings model's switch and
    // both menu marks.
    void SetRecognition(bool on);
    void SettingsCommand();
    void PrintCommand();
    void PrinterSetupCommand();
    void LayoutCommand(CoverWindowLayout::Command command);
    // The enabling that a repaint of the window recomputes.
    void UpdateCommandStates();
    void UpdateClipboardCommands();
    static bool clipboardHasPicture();
    // Tells the user what went wrong with the settings store (a damaged store kept aside only
    // once per run); true when the command that met it must stop.
    bool ReportRegistryError(const CoverRegistryError &error);

    // controls, named as designed
    QWidget *client = nullptr;
    QFrame *ToolBar1 = nullptr;
    QToolButton *sbClose = nullptr, *sbKonfig = nullptr, *sbPrint = nullptr, *sbFront = nullptr,
                *sbBack = nullptr, *sbDouble = nullptr, *sbCD = nullptr, *spDVD = nullptr, *spVHS = nullptr,
                *sbClipbrd1 = nullptr, *sbClipbrd2 = nullptr, *sbChange = nullptr, *sbClear = nullptr;
    QCheckBox *cbSecIMG = nullptr, *cbSecFront = nullptr, *cbDouble = nullptr, *cbCD = nullptr,
              *cbDVD = nullptr, *cbVHS = nullptr;
    QPushButton *bFront = nullptr, *bBack = nullptr;
    QToolButton *sbTrash1 = nullptr, *sbTrash2 = nullptr;
    SlotPanel *Panel1 = nullptr, *Panel2 = nullptr;
    SlotImage *Image1 = nullptr, *Image2 = nullptr;
    DiscOverlay *Image3 = nullptr, *Image4 = nullptr;
    QFrame *StatusBar = nullptr;
    QLabel *StatusPanels[3] = {nullptr, nullptr, nullptr};
    QAction *miEinstellungen = nullptr, *miBeenden = nullptr, *miDrucken = nullptr, *miDruckerKonfiguration = nullptr,
            *miVorderseite = nullptr, *miRueckseite = nullptr, *miDoppelseite = nullptr, *miCD = nullptr,
            *miDVD = nullptr, *miVHS = nullptr, *miHilfe = nullptr, *miInfo = nullptr, *miInternet = nullptr;
    QMenu *pmFront = nullptr, *pmBack = nullptr;
    // the entries of both shortcut menus by index (separators included)
    QList<QAction *> pmFrontItems, pmBackItems;

signals:
    // After every change of what the window shows (tests wait on it).
    void stateApplied();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // handlers
    void sbCloseClick();
    void cbSwitchClick(QCheckBox *box);
    void bFrontClick();
    void bBackClick();
    void sbTrash1Click();
    void sbTrash2Click();
    void FormDblClick();
    void FormMouseMove();
    void FormDestroy();
    void pmPopup(int side);

    void BuildControls();
    void BuildMenu();
    void BuildShortcutMenus();
    double ComputeScale() const;
    void ApplyLayout();
    void ApplySlots();
    void ReportFailures();
    void ProcessPendingFiles();
    // Runs load on the slots with the pictures read off the window thread.
    void LoadIntoSlots(std::function<void(CoverSlots &)> load);
    CoverControl &modelControl(QCheckBox *box);

    CoverSession &m_session;
    SystemPrinters *m_printers;
    CoverSettings m_settings;
    CoverWindowLayout m_layout;
    CoverSlots m_slots;
    FileListState m_fileList;
    QStringList m_arguments;
    QStringList m_pendingFiles;
    qint32 m_printCounter = 0;
    double m_scale = 1.0;
    int m_appliedFocusRequests = 0;
    int m_appliedDiscRequests[2] = {0, 0};
    bool m_applying = false;
    bool m_loading = false;  // pictures are being read for the slots
    bool m_damagedReported = false;
};

} // namespace lum
