#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace lum {

class RegistryKey;

// The key below the current user that holds every stored setting of the cover designer.
extern const QString kCoverRegistryKey;  // "Software\Tesmarin\Etuidruck"

// An integer setting that behaves like a spin edit: every assignment is clamped into
// [min, max], except that a range of 0..0 means no limit.
class SpinValue {
public:
    constexpr SpinValue(int value = 0, int min = 0, int max = 0) : m_min(min), m_max(max) { m_value = clamp(value); }
    constexpr SpinValue &operator=(int v)
    {
        m_value = clamp(v);
        return *this;
    }
    constexpr operator int() const { return m_value; }
    constexpr int value() const { return m_value; }
    constexpr int min() const { return m_min; }
    constexpr int max() const { return m_max; }
    constexpr bool limited() const { return m_min != 0 || m_max != 0; }
    constexpr int clamp(int v) const { return !limited() ? v : v < m_min ? m_min : v > m_max ? m_max : v; }
    // Free text as typed into the control: a number (blanks around it allowed), anything
    // else reads as the lower bound.
    void setText(const QString &text);

private:
    int m_value = 0;
    int m_min = 0;
    int m_max = 0;
};

// Asks the system about printers. The model needs no print module; the program hands in
// an implementation that knows the real printers.
class PrinterDirectory {
public:
    virtual ~PrinterDirectory() = default;
    // The printers the system knows, in the system's order.
    virtual QStringList printerNames() const = 0;
    // The printer that printing uses now (initially the system's default).
    virtual QString currentPrinter() const = 0;
    virtual void setCurrentPrinter(const QString &name) = 0;
};

// What the program keeps once for the whole run, beside every settings instance.
struct CoverSession {
    QString pictureFolder;        // follows eDaten of whichever instance changed it last
    QString printerName;          // stored as PrinterName
    bool selectPrinter = true;    // stored as SelPrinter
    bool autoSave = true;         // store the window's switches at exit
    bool autoFormat = true;       // in memory: recognition of front and back by shape
    bool recognitionMark = true;  // the check mark of both "Bilderkennung" entries
};

// Why a load or save of the settings stopped.
struct CoverRegistryError {
    enum class Kind { None, WrongType, WriteFailed };
    Kind kind = Kind::None;
    QString valueName;    // WrongType: the value that has another type than expected
    QString detail;       // WriteFailed: developer-oriented reason
    QString damagedCopy;  // a save found an unreadable store and kept it under this name

    bool failed() const { return kind != Kind::None; }
};

// Everything the settings dialog edits, named after the dialog's controls. Values are what
// the controls would hold; sizes clamp like the spin edits, margins have no limit.
struct CoverSettings {
    // Folders. The Windows default "\." (root of the current drive) has no meaning here:
    // the picture folder defaults to the user's pictures folder, the template folder to a
    // folder of the program's own below the user's data folder.
    QString eDaten;
    QString eLabels;

    // flags
    bool cbSelPrinter = true;
    bool cbAutosave = true;
    bool cbAutoFormat = true;
    bool cbMVorlagen = true;
    bool cbSecFront = false;  // stored as "2 Front", read by the main window
    bool cbSecImg = false;    // stored as "2 Picture", read by the main window
    bool cbUFront = true;
    bool cbUBack = true;
    bool cbUDouble = true;
    bool cbUDVD = true;
    bool cbUVHS = true;
    bool cbKnickTrennVR = true;
    bool cbKnickTrennD = true;
    // derived enabling of the two fold-line boxes
    bool cbKnickTrennVREnabled = true;
    bool cbKnickTrennDEnabled = true;

    // margins in millimetres from the paper's top or left edge (no limit)
    SpinValue spLeft{50};
    SpinValue spTop{10};
    SpinValue spLeft2{35};
    SpinValue spTop2{125};
    SpinValue spLeft2front{0};
    SpinValue spTop2Front{0};
    SpinValue spDleft{30};
    SpinValue spDTop{10};
    SpinValue spCDTop{12};
    SpinValue spCDLeft{50};
    SpinValue spCDTop2{166};
    SpinValue spCDLeft2{50};
    SpinValue spDVDLeft{0};
    SpinValue spDVDTop{0};
    SpinValue spVHSLeft{0};
    SpinValue spVHSTop{0};

    // sizes in millimetres
    SpinValue spMV{120, 1, 130};     // edge of the square front (and second front)
    SpinValue spMRB{152, 1, 160};    // back width
    SpinValue spMRH{118, 1, 250};    // back height
    SpinValue spMKB{7, 1, 100};      // fold line distance from the back's side edges
    SpinValue spMDB{241, 1, 300};    // double page width
    SpinValue spMDH{120, 1, 150};    // double page height
    SpinValue spMCD{117, 1, 130};    // CD label diameter
    SpinValue spMDVDB{273, 1, 300};  // DVD cover width
    SpinValue spMDVDH{184};          // DVD cover height
    SpinValue spMVHSB{265, 1, 300};  // VHS cover width
    SpinValue spMVHSH{191};          // VHS cover height

    // Web addresses and folders of the links window, kept sorted.
    QStringList ListBox;

    // The settings instance works on the program's session state and asks printers for the
    // current printer; printers may be null (then there is no current printer).
    explicit CoverSettings(CoverSession &session, PrinterDirectory *printers = nullptr);

    // Loads every stored value (missing ones take their defaults), then the derived state:
    // the session's flags, printer name and picture folder, the enabling of the fold-line
    // boxes, the recognition mark, and the stored printer as the current one. A value of
    // the wrong type stops the load there; what was loaded before it stays.
    CoverRegistryError ReadRegistry();
    CoverRegistryError ReadRegistry(RegistryKey &key);
    // Stores every value of the instance and the address list; the window's own values
    // (layout switches, print counter) and values unknown here are left as they are.
    CoverRegistryError WriteRegistry();
    CoverRegistryError WriteRegistry(RegistryKey &key);
    // Stores the address list alone (the links window's save).
    CoverRegistryError WriteAddressList();
    // Makes the printer named by the session's printer name current, when the system has one
    // of exactly that name.
    void SelectStoredPrinter();

    // Inserts text at its place in the sorted address list; returns its index.
    int addAddress(const QString &text);
    void sortAddresses();
    // The fold-line boxes' enabling after a change of the frame or second-front flags.
    void updateFoldEnabling();
    // "S&tandard Werte": the eleven sizes to their defaults, nothing else.
    void setStandardSizes();

    CoverSession &session() { return *m_session; }
    const CoverSession &session() const { return *m_session; }
    PrinterDirectory *printers() const { return m_printers; }

    // Table of the stored integers and flags, in the order ReadRegistry reads them; the
    // dialog and the tests walk it instead of naming every value again.
    struct IntValue {
        const char *name;            // value name in the store
        SpinValue CoverSettings::*member;
        int missingDefault;
        const char *control;
    };
    struct FlagValue {
        const char *name;
        bool CoverSettings::*member;
        bool missingDefault;
        const char *control;
    };
    static const std::vector<IntValue> &intValues();
    static const std::vector<FlagValue> &flagValues();
    // The defaults of the folders, as described above.
    static QString defaultPictureFolder();
    static QString defaultTemplateFolder();

private:
    CoverRegistryError WriteAddressListTo(RegistryKey &key);

    CoverSession *m_session;
    PrinterDirectory *m_printers = nullptr;
};

// Copying a settings instance copies its values; both keep working on the same session.
// (The dialog holds an editable copy of the hidden instance's values.)

// The main window's own stored values.
struct CoverWindowSwitches {
    std::optional<bool> secImg;    // "2 Picture"
    std::optional<bool> secFront;  // "2 Front"
    std::optional<bool> dbl;       // "Double"
    std::optional<bool> cd;        // "CD"
    std::optional<bool> dvd;       // "DVD"
    std::optional<bool> vhs;       // "VHS"
};

// Reads the six switch values that exist; a value of the wrong type stops there.
CoverRegistryError readWindowSwitches(RegistryKey &key, CoverWindowSwitches *switches);
// Writes all six ("2 Front", "2 Picture", "Double", "CD", "DVD", "VHS") and commits.
CoverRegistryError writeWindowSwitches(RegistryKey &key, bool secFront, bool secImg, bool dbl, bool cd,
                                       bool dvd, bool vhs);
// The print counter: counter takes the stored AnzPrint when there is one, is increased by
// one and written back.
CoverRegistryError countPrint(RegistryKey &key, qint32 *counter);
// counter takes the stored AnzPrint when there is one.
CoverRegistryError readPrintCounter(RegistryKey &key, qint32 *counter);
// A single flag or text written at once ("AutoFormat" after "Bilderkennung", "PrinterName"
// after the printer setup).
CoverRegistryError writeFlagNow(RegistryKey &key, const QString &name, bool value);
CoverRegistryError writeStringNow(RegistryKey &key, const QString &name, const QString &value);

} // namespace lum
