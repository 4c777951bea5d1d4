/*
 * Loads and saves the cover settings as named registry values and keeps the sorted address list.
 * Two static tables tie each value name to its member and its default, and reading, writing and
 * resetting look values up there by name. A load also fills the CoverSession with folder, printer
 * name and switches, and a save takes some of them back from there. Writes are gathered on the
 * RegistryKey and go out with commit(), whose outcome becomes a CoverRegistryError. A stored value
 * of the wrong type ends a read at that value, while a missing one is no error.
 */
#include "cover/coversettings.h"

#include <algorithm>

#include <QDir>
#include <QStandardPaths>

#include "platform/registry.h"

namespace lum {

const QString kCoverRegistryKey = QStringLiteral("Software\\Tesmarin\\Etuidruck");

namespace {

// The folder default of a store written on Windows.
const QString kWindowsFolderDefault = QStringLiteral("\\.");
// The list is read as URL0 and written as Url0. Both name the same value only where names are
// compared without regard to case, as the Windows registry does.
const QString kAddressPrefixRead = QStringLiteral("URL");
const QString kAddressPrefixWrite = QStringLiteral("Url");

using Error = CoverRegistryError;

Error wrongType(const QString &name)
{
    Error e;
    e.kind = Error::Kind::WrongType;
    e.valueName = name;
    return e;
}

// damagedCopy is passed on even when the commit succeeded, so a caller has to look at it
// separately from failure.
Error fromCommit(const RegCommitResult &r)
{
    Error e;
    e.damagedCopy = r.damagedCopy;
    if (!r.ok) {
        e.kind = Error::Kind::WriteFailed;
        e.detail = r.error;
    }
    return e;
}

// What the store's text means here: the Windows default stands for our own default.
QString folderFromStore(const QString &stored, const QString &linuxDefault)
{
    // Only the exact Windows default is replaced; other text, including an empty string, is kept
    // as stored.
    return stored == kWindowsFolderDefault ? linuxDefault : stored;
}

// The number of address values URL0, URL1, … that exist without a gap from 0.
int addressCount(const RegistryKey &key)
{
    int n = 0;
    while (key.valueExists(kAddressPrefixRead + QString::number(n)))
        ++n;
    return n;
}

// Texts that differ only in case are ordered by a second, case-sensitive comparison, so "ABC"
// comes before "abc" and only identical texts are equal. Sorting and inserting must both use this
// order.
bool lessAddress(const QString &a, const QString &b)
{
    // A sorted list box orders without regard to case.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

void SpinValue::setText(const QString &text)
{
    bool ok = false;
    // toInt fails on empty text, on "12 mm" and on numbers outside int; all of these give the
    // minimum.
    const int v = text.trimmed().toInt(&ok);
    *this = ok ? v : m_min;
}

// Both pointers are kept, so session and printers must outlive this object. printers may be null,
// which the code checks before use; the session is used unchecked.
CoverSettings::CoverSettings(CoverSession &session, PrinterDirectory *printers)
    : m_session(&session), m_printers(printers)
{
}

const std::vector<CoverSettings::IntValue> &CoverSettings::intValues()
{
    using S = CoverSettings;
    // Each row holds the stored name, the member, the default for a missing value and a control
    // name. The first letter of the stored name carries meaning: setStandardSizes resets the rows
    // starting with 'M', so a new margin must not start with it and a new label size must.
    static const std::vector<IntValue> values = {
        {"Linker Rand Front", &S::spLeft, 50, "spLeft"},
        {"Oberer Rand Front", &S::spTop, 10, "spTop"},
        {"Linker Rand Back", &S::spLeft2, 36, "spLeft2"},
        {"Oberer Rand Back", &S::spTop2, 130, "spTop2"},
        {"Linker Rand Back 2", &S::spLeft2front, 50, "spLeft2front"},
        {"Oberer Rand Back 2", &S::spTop2Front, 130, "spTop2Front"},
        {"Doppelseite links", &S::spDleft, 30, "spDleft"},
        {"Doppelseite oben", &S::spDTop, 30, "spDTop"},
        {"CD-oben", &S::spCDTop, 12, "spCDTop"},
        {"CD-links", &S::spCDLeft, 50, "spCDLeft"},
        {"CD-oben 2", &S::spCDTop2, 160, "spCDTop2"},
        {"CD-links 2", &S::spCDLeft2, 50, "spCDLeft2"},
        {"DVD links", &S::spDVDLeft, 10, "spDVDLeft"},
        {"DVD oben", &S::spDVDTop, 10, "spDVDTop"},
        {"VHS links", &S::spVHSLeft, 10, "spVHSLeft"},
        {"VHS oben", &S::spVHSTop, 10, "spVHSTop"},
        {"MVorderseite", &S::spMV, 120, "spMV"},
        {"MBackW", &S::spMRB, 152, "spMRB"},
        {"MBackH", &S::spMRH, 118, "spMRH"},
        {"MKB", &S::spMKB, 7, "spMKB"},
        {"MCD", &S::spMCD, 117, "spMCD"},
        {"MDopW", &S::spMDB, 241, "spMDB"},
        {"MDopH", &S::spMDH, 120, "spMDH"},
        {"MDVDW", &S::spMDVDB, 273, "spMDVDB"},
        {"MDVDH", &S::spMDVDH, 184, "spMDVDH"},
        {"MVHSW", &S::spMVHSB, 265, "spMVHSB"},
        {"MVHSH", &S::spMVHSH, 191, "spMVHSH"},
    };
    return values;
}

const std::vector<CoverSettings::FlagValue> &CoverSettings::flagValues()
{
    using S = CoverSettings;
    static const std::vector<FlagValue> values = {
        {"UFront", &S::cbUFront, true, "cbUFront"},
        {"UBack", &S::cbUBack, true, "cbUBack"},
        {"UDouble", &S::cbUDouble, true, "cbUDouble"},
        {"AutoSave", &S::cbAutosave, true, "cbAutosave"},
        {"AutoFormat", &S::cbAutoFormat, true, "cbAutoFormat"},
        {"TrennerVR", &S::cbKnickTrennVR, true, "cbKnickTrennVR"},
        {"TrennerD", &S::cbKnickTrennD, true, "cbKnickTrennD"},
        {"SelPrinter", &S::cbSelPrinter, true, "cbSelPrinter"},
        {"UDVD", &S::cbUDVD, true, "cbUDVD"},
        {"UVHS", &S::cbUVHS, true, "cbUVHS"},
        {"MVorlagen", &S::cbMVorlagen, true, "cbMVorlagen"},
    };
    return values;
}

QString CoverSettings::defaultPictureFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the system reports no pictures folder.
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

QString CoverSettings::defaultTemplateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tesmarin/Etuidruck/Vorlagen");
}

CoverRegistryError CoverSettings::ReadRegistry()
{
    RegistryKey key(kCoverRegistryKey);
    return ReadRegistry(key);
}

// Members are assigned as the values are read, so a wrong type leaves a mixture: values before it
// are new, those after it keep their old state, and the session switches and the printer at the
// end are not updated.
CoverRegistryError CoverSettings::ReadRegistry(RegistryKey &key)
{
    // One step per stored value, in the order they are read: a wrong type stops the load
    // exactly there.
    const auto text = [&](const char *name, const QString &def, QString *out) {
        // Only WrongType stops the load; any other status that is not ok yields the default.
        const RegString r = key.readString(QLatin1String(name));
        if (r.status == RegStatus::WrongType)
            return false;
        *out = r.ok() ? r.value : def;
        return true;
    };
    const auto flag = [&](const char *name, bool def, bool *out) {
        const RegDword r = key.readDword(QLatin1String(name));
        if (r.status == RegStatus::WrongType)
            return false;
        *out = r.ok() ? r.value != 0 : def;
        return true;
    };
    const auto number = [&](const IntValue &v) {
        const RegDword r = key.readDword(QLatin1String(v.name));
        if (r.status == RegStatus::WrongType)
            return false;
        // The stored DWORD is reinterpreted as signed, so 4294967291 is read as -5. WriteRegistry
        // makes the reverse conversion.
        this->*v.member = r.ok() ? qint32(r.value) : v.missingDefault;
        return true;
    };
    const auto flagByName = [&](const char *name) {
        for (const FlagValue &f : flagValues())
            if (qstrcmp(f.name, name) == 0)
                return flag(f.name, f.missingDefault, &(this->*f.member));
        // A name missing from the table ends here and is reported by the caller like a wrong type.
        return false;
    };
    const auto numberByName = [&](const char *name) {
        for (const IntValue &v : intValues())
            if (qstrcmp(v.name, name) == 0)
                return number(v);
        return false;
    };

    QString daten, vorlagen;
    if (!text("Daten", kWindowsFolderDefault, &daten))
        return wrongType(QStringLiteral("Daten"));
    eDaten = folderFromStore(daten, defaultPictureFolder());
    // Set at once, so the session has the new folder even if a later value stops the load.
    m_session->pictureFolder = eDaten;
    if (!text("Vorlagen", kWindowsFolderDefault, &vorlagen))
        return wrongType(QStringLiteral("Vorlagen"));
    eLabels = folderFromStore(vorlagen, defaultTemplateFolder());

    // Each entry must be PrinterName or stand in one of the two tables. A table row not listed
    // here would never be loaded. "2 Front" and "2 Picture" are absent because readWindowSwitches
    // reads them.
    static const char *const order[] = {
        "UFront", "UBack", "UDouble", "AutoSave", "AutoFormat", "TrennerVR", "TrennerD", "SelPrinter",
        "Linker Rand Front", "Oberer Rand Front", "Linker Rand Back", "Oberer Rand Back",
        "Linker Rand Back 2", "Oberer Rand Back 2", "Doppelseite links", "Doppelseite oben",
        "CD-oben", "CD-links", "CD-oben 2", "CD-links 2", "DVD links", "DVD oben", "UDVD",
        "VHS links", "VHS oben", "UVHS", "PrinterName", "MVorlagen", "MVorderseite", "MBackW",
        "MBackH", "MKB", "MCD", "MDopW", "MDopH", "MDVDW", "MDVDH", "MVHSW", "MVHSH",
    };
    for (const char *name : order) {
        bool ok;
        if (qstrcmp(name, "PrinterName") == 0) {
            // A missing printer name defaults to the current printer, or to an empty name when
            // there is no printer directory.
            const QString current = m_printers ? m_printers->currentPrinter() : QString();
            ok = text(name, current, &m_session->printerName);
        } else if (std::any_of(flagValues().begin(), flagValues().end(),
                               [&](const FlagValue &f) { return qstrcmp(f.name, name) == 0; })) {
            ok = flagByName(name);
        } else {
            ok = numberByName(name);
        }
        if (!ok)
            return wrongType(QLatin1String(name));
    }

    // The old list is dropped only once all the values above have been read, so an earlier wrong
    // type leaves the addresses untouched.
    ListBox.clear();
    const int n = addressCount(key);
    for (int i = 0; i < n; ++i) {
        const QString name = kAddressPrefixRead + QString::number(i);
        const RegString r = key.readString(name);
        if (r.status == RegStatus::WrongType)
            return wrongType(name);
        if (r.ok())
            ListBox << r.value;
    }
    // The stored order need not be the sorted one, and addAddress searches on the assumption that
    // the list is sorted.
    sortAddresses();

    m_session->autoSave = cbAutosave;
    m_session->autoFormat = cbAutoFormat;
    // The stored choice is what a later save writes back; leaving the session's copy at
    // whatever it was would store a value the user never chose.
    m_session->selectPrinter = cbSelPrinter;
    // Depends on the frame switches, so it runs after they have been loaded.
    updateFoldEnabling();
    m_session->recognitionMark = cbAutoFormat;
    // Uses the session's printerName, which the loop above has just set.
    SelectStoredPrinter();
    return {};
}

CoverRegistryError CoverSettings::WriteRegistry()
{
    RegistryKey key(kCoverRegistryKey);
    return WriteRegistry(key);
}

CoverRegistryError CoverSettings::WriteRegistry(RegistryKey &key)
{
    // Reloading comes first because the address count further down looks at what the key holds.
    // Nothing is committed until WriteAddressListTo, so settings and addresses go out in a single
    // commit.
    key.reload();
    const auto flag = [&](const char *name, bool v) { key.writeDword(QLatin1String(name), v ? 1 : 0); };
    // A name that is not in intValues() writes nothing and raises no error, so the lists below
    // must spell the names exactly as the table does.
    const auto number = [&](const char *name) {
        for (const IntValue &v : intValues())
            if (qstrcmp(v.name, name) == 0)
                key.writeDword(QLatin1String(name), quint32(qint32((this->*v.member).value())));
    };

    key.writeString(QStringLiteral("Daten"), eDaten);
    key.writeString(QStringLiteral("Vorlagen"), eLabels);
    flag("UFront", cbUFront);
    flag("UBack", cbUBack);
    flag("UDouble", cbUDouble);
    flag("2 Front", cbSecFront);
    flag("2 Picture", cbSecImg);
    flag("AutoSave", cbAutosave);
    flag("AutoFormat", cbAutoFormat);
    flag("TrennerVR", cbKnickTrennVR);
    flag("TrennerD", cbKnickTrennD);
    // Taken from the session and not from cbSelPrinter, so a changed check box is saved only once
    // the session's copy has been changed too. PrinterName below also comes from the session.
    flag("SelPrinter", m_session->selectPrinter);
    for (const char *name : {"Linker Rand Front", "Oberer Rand Front", "Linker Rand Back", "Oberer Rand Back",
                             "Linker Rand Back 2", "Oberer Rand Back 2", "Doppelseite links", "Doppelseite oben",
                             "CD-oben", "CD-links", "CD-oben 2", "CD-links 2", "DVD links", "DVD oben"})
        number(name);
    flag("UDVD", cbUDVD);
    number("VHS links");
    number("VHS oben");
    flag("UVHS", cbUVHS);
    key.writeString(QStringLiteral("PrinterName"), m_session->printerName);
    flag("MVorlagen", cbMVorlagen);
    for (const char *name : {"MVorderseite", "MBackW", "MBackH", "MKB", "MDopW", "MDopH", "MCD", "MDVDW", "MDVDH",
                             "MVHSW", "MVHSH"})
        number(name);
    return WriteAddressListTo(key);
}

// Saves the addresses alone; other settings changed in this object stay unsaved.
CoverRegistryError CoverSettings::WriteAddressList()
{
    RegistryKey key(kCoverRegistryKey);
    key.reload();
    return WriteAddressListTo(key);
}

CoverRegistryError CoverSettings::WriteAddressListTo(RegistryKey &key)
{
    // The old entries go before the new ones are written, since a shorter list would otherwise
    // keep its old tail: with three stored and one left, the next load would read three again. The
    // loop runs to n inclusive, one name past the last counted entry.
    const int n = addressCount(key);
    for (int i = 0; i <= n; ++i)
        key.deleteValue(kAddressPrefixRead + QString::number(i));
    for (int i = 0; i < ListBox.size(); ++i)
        key.writeString(kAddressPrefixWrite + QString::number(i), ListBox.at(i));
    return fromCommit(key.commit());
}

void CoverSettings::SelectStoredPrinter()
{
    if (!m_printers)
        return;
    const QStringList names = m_printers->printerNames();
    // The name must match exactly. If the stored printer is not among the names, the current
    // printer stays and the session keeps the stored name, so a later save writes it back.
    for (const QString &name : names) {
        if (name == m_session->printerName) {
            m_printers->setCurrentPrinter(name);
            return;
        }
    }
}

int CoverSettings::addAddress(const QString &text)
{
    // Needs a sorted list. upper_bound puts a text behind its equals and duplicates are kept:
    // adding "b" to a, b, b gives index 3.
    const auto at = std::upper_bound(ListBox.begin(), ListBox.end(), text, lessAddress);
    const int index = int(at - ListBox.begin());
    ListBox.insert(index, text);
    return index;
}

void CoverSettings::sortAddresses()
{
    std::stable_sort(ListBox.begin(), ListBox.end(), lessAddress);
}

void CoverSettings::updateFoldEnabling()
{
    // Matches printFrontBack, which draws the back folds only for a framed back insert and never
    // for a second front. Only the enabled state changes here; the fold switches keep their
    // values.
    cbKnickTrennVREnabled = cbUBack && !cbSecFront;
    cbKnickTrennDEnabled = cbUDouble;
}

void CoverSettings::setStandardSizes()
{
    // Margins and flags stay as they are; MVorlagen begins with 'M' too but is a flag and so not
    // in this table. Nothing is saved here.
    for (const IntValue &v : intValues())
        if (v.name[0] == 'M')
            this->*v.member = v.missingDefault;
}

// A missing value leaves its optional as it was, so the caller can tell "never stored" from
// "stored as off". On a wrong type the switches already read stay set.
CoverRegistryError readWindowSwitches(RegistryKey &key, CoverWindowSwitches *switches)
{
    const std::pair<const char *, std::optional<bool> CoverWindowSwitches::*> order[] = {
        {"2 Picture", &CoverWindowSwitches::secImg}, {"2 Front", &CoverWindowSwitches::secFront},
        {"Double", &CoverWindowSwitches::dbl},       {"CD", &CoverWindowSwitches::cd},
        {"DVD", &CoverWindowSwitches::dvd},          {"VHS", &CoverWindowSwitches::vhs},
    };
    for (const auto &[name, member] : order) {
        const RegDword r = key.readDword(QLatin1String(name));
        if (r.status == RegStatus::WrongType)
            return wrongType(QLatin1String(name));
        if (r.ok())
            switches->*member = r.value != 0;
    }
    return {};
}

// The bools are stored as 0 or 1, and all six go out in one commit. "2 Front" and "2 Picture" are
// the same values that WriteRegistry writes from the settings.
CoverRegistryError writeWindowSwitches(RegistryKey &key, bool secFront, bool secImg, bool dbl, bool cd, bool dvd,
                                       bool vhs)
{
    key.writeDword(QStringLiteral("2 Front"), secFront);
    key.writeDword(QStringLiteral("2 Picture"), secImg);
    key.writeDword(QStringLiteral("Double"), dbl);
    key.writeDword(QStringLiteral("CD"), cd);
    key.writeDword(QStringLiteral("DVD"), dvd);
    key.writeDword(QStringLiteral("VHS"), vhs);
    return fromCommit(key.commit());
}

CoverRegistryError readPrintCounter(RegistryKey &key, qint32 *counter)
{
    // Reloaded first so that counting starts from the stored number and not from what the key held
    // before.
    key.reload();
    const RegDword r = key.readDword(QStringLiteral("AnzPrint"));
    if (r.status == RegStatus::WrongType)
        return wrongType(QStringLiteral("AnzPrint"));
    // A missing value leaves *counter alone, so the caller's number serves as the starting point.
    if (r.ok())
        *counter = qint32(r.value);
    return {};
}

// Reads, adds one and commits. The caller's counter is already raised when the commit fails, so it
// can then be one ahead of the store.
CoverRegistryError countPrint(RegistryKey &key, qint32 *counter)
{
    if (CoverRegistryError e = readPrintCounter(key, counter); e.failed())
        return e;
    // Signed 32-bit arithmetic that wraps instead of overflowing.
    *counter = qint32(quint32(*counter) + 1u);
    // After 2147483647 the counter continues at -2147483648; the cast back to unsigned stores the
    // same 32 bits.
    key.writeDword(QStringLiteral("AnzPrint"), quint32(*counter));
    return fromCommit(key.commit());
}

// Commits immediately without reloading, so anything else still pending on the same key goes out
// as well.
CoverRegistryError writeFlagNow(RegistryKey &key, const QString &name, bool value)
{
    key.writeDword(name, value ? 1 : 0);
    return fromCommit(key.commit());
}

CoverRegistryError writeStringNow(RegistryKey &key, const QString &name, const QString &value)
{
    key.writeString(name, value);
    return fromCommit(key.commit());
}

} // namespace lum
