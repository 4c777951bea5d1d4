#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace lum {

struct CoverSession;
struct CoverWindowSwitches;

// What the cover designer makes; follows from the window's four layout switches, at most
// one of which is on.
enum class CoverLayout { FrontBack, Double, CD, DVD, VHS };

// Designed sizes of the main window, in pixels at 96 dpi.
constexpr QSize kCoverClientSize{620, 341};
// The window's outer width with its fixed frame; the DVD and VHS panels are centred on it.
constexpr int kCoverOuterWidth = 626;
constexpr int kBackPanelDesignWidth = 312;

// One control of the main window as the switch procedures leave it. Geometry in design
// pixels of the client area.
struct CoverControl {
    QRect geometry;
    QString caption;
    QString hint;
    bool visible = true;
    bool checked = false;  // check boxes only
};

// The main window's controls that the six switches move, caption, hint and show, and the
// procedures that run when a switch changes. A procedure may change other switches, whose
// procedures then run in the middle of its own; the order of the steps is what makes the
// result. The window applies what it finds here after every call.
class CoverWindowLayout {
public:
    explicit CoverWindowLayout(CoverSession &session);

    CoverLayout layout() const;

    // Setting a switch to the state it has runs nothing; a change runs its procedure.
    void setSecFront(bool on);
    void setSecIMG(bool on);
    void setDouble(bool on);
    void setCD(bool on);
    void setDVD(bool on);
    void setVHS(bool on);
    // A click on a switch.
    void toggle(CoverControl &box);

    enum class Command {
        Front,       // sbFront, menu "&Vorderseite"
        Back,        // sbBack, menu "&Rückseite"
        Double,      // sbDouble
        MenuDouble,  // menu "&Doppelseite"
        CD,          // sbCD, menu "&CD"
        DVD,         // spDVD, menu "D&VD"
        VHS,         // spVHS
    };
    // Switches the layout for a layout command; returns the side (1 front, 2 back) whose
    // file list the command opens afterwards.
    int command(Command c);

    // Activation: the two-pictures switch off, then each stored switch in the order "2
    // Picture", "2 Front", "Double", "CD", "DVD", "VHS".
    void applyStoredSwitches(const CoverWindowSwitches &stored);

    // Recognition of front and back by shape applies to loads now.
    bool recognitionApplies() const;

    // controls (read them; change them through the calls above)
    CoverControl cbSecFront, cbDouble, cbCD, cbDVD, cbVHS, cbSecIMG;
    CoverControl bFront, bBack, sbTrash1, sbTrash2, Panel1, Panel2;
    bool Image2Visible = true;
    bool Image3Visible = false;  // disc outline over the front slot
    bool Image4Visible = false;  // disc outline over the back slot
    bool sbClipbrd2Visible = true;
    int statusPanelWidths[3] = {8, 288, 300};
    // Both "Bilderkennung" entries.
    bool recognitionEnabled = true;
    // Counts of requests the window carries out: keyboard focus off the switch to the status
    // bar; disc outline drawn again on the front and the back overlay.
    int focusRequests = 0;
    int discOutlineRequests[2] = {0, 0};

private:
    void runSecFront();
    void runSecIMG();
    void runDouble();
    void runCD();
    void runDVD();
    void runVHS();
    void runDiscLayout(bool on, CoverControl &self, int width, const QString &caption,
                       const QString &panelHint, const QString &binHint);
    void reset();
    void centreBin(CoverControl &bin, const CoverControl &panel);
    void finish();

    CoverSession &m_session;
};

} // namespace lum
