/*
 * Reads and writes cover layout templates, which are ini files, through one table that ties each
 * key to a member of CoverSettings or TemplateExtras. readTemplate and writeTemplate walk the same
 * table, so a key added there is both loaded and saved. loadTemplate and saveTemplate put the file
 * access around these two, while templateNames and templatePath list a folder and turn a listed
 * name into a path. The size keys take part only while cbMVorlagen is on, and that switch comes
 * from the caller's settings, since no table entry holds it.
 */
#include "cover/labtemplate.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QFileInfo>

#include "cover/coversettings.h"
#include "platform/filesearch.h"
#include "platform/ini.h"

namespace lum {

namespace {

// Table entries point at these strings instead of copying them, so a section passed to flag() or
// number() must live as long as the table.
const QString kCB = QStringLiteral("CB");
const QString kSettings = QStringLiteral("Settings");
const QString kPrinter = QStringLiteral("Printer");
const QString kMasse = QStringLiteral("Masse");

// One key of a template, in the order the writer writes them: a flag or a number of the
// settings instance, or one of the extras (the window's two switches, the session's printer
// choice). Flags default as the reader does; numbers to 0 (margins) or to the size defaults.
struct Key {
    enum Kind { Flag, Number, ExtraFlag, Printer };
    const QString *section;
    const char *name;
    Kind kind;
    // The kind decides which of these three pointers is set; the others stay null, and for Printer
    // all three do, so check the kind before following one.
    bool CoverSettings::*flag = nullptr;
    SpinValue CoverSettings::*number = nullptr;
    bool TemplateExtras::*extra = nullptr;
    int def = 0;
    bool size = false;  // in the Masse section: only while cbMVorlagen is on
};

Key flag(const QString &section, const char *name, bool CoverSettings::*member, bool def)
{
    return {&section, name, Key::Flag, member, nullptr, nullptr, def ? 1 : 0};
}
Key number(const QString &section, const char *name, SpinValue CoverSettings::*member, int def = 0)
{
    // The size mark comes from the section's address, not its text: an equal string other than
    // kMasse itself would not be tied to cbMVorlagen.
    return {&section, name, Key::Number, nullptr, member, nullptr, def, &section == &kMasse};
}
Key extra(const char *name, bool TemplateExtras::*member)
{
    return {&kCB, name, Key::ExtraFlag, nullptr, nullptr, member, 0};
}

// The order of the file: flags of CB (the window's two switches among them), the margins of
// Settings (with the DVD and VHS frames among them), the fold flags, the printer, the sizes.
const std::vector<Key> &templateKeys()
{
    using S = CoverSettings;
    static const std::vector<Key> keys = {
        flag(kCB, "cbUFront", &S::cbUFront, true),
        flag(kCB, "cbUBack", &S::cbUBack, true),
        flag(kCB, "cbUDouble", &S::cbUDouble, true),
        flag(kCB, "cbSecFront", &S::cbSecFront, false),
        extra("cbDouble", &TemplateExtras::cbDouble),
        extra("cbCD", &TemplateExtras::cbCD),
        flag(kCB, "cbSecImg", &S::cbSecImg, false),
        flag(kCB, "cbAutosave", &S::cbAutosave, true),
        flag(kCB, "cbAutoFormat", &S::cbAutoFormat, true),
        number(kSettings, "ORand", &S::spTop),
        number(kSettings, "LRand", &S::spLeft),
        number(kSettings, "ORand2", &S::spTop2),
        number(kSettings, "LRand2", &S::spLeft2),
        number(kSettings, "LRand2Frnt", &S::spLeft2front),
        number(kSettings, "ORand2Frnt", &S::spTop2Front),
        number(kSettings, "CDOben", &S::spCDTop),
        number(kSettings, "CDLeft", &S::spCDLeft),
        number(kSettings, "CDOben2", &S::spCDTop2),
        number(kSettings, "CDLeft2", &S::spCDLeft2),
        number(kSettings, "LRandD", &S::spDleft),
        number(kSettings, "ORandD", &S::spDTop),
        number(kSettings, "DVDOben", &S::spDVDTop),
        number(kSettings, "DVDLeft", &S::spDVDLeft),
        flag(kSettings, "cbDVD", &S::cbUDVD, true),
        number(kSettings, "VHSOben", &S::spVHSTop),
        number(kSettings, "VHSLeft", &S::spVHSLeft),
        flag(kSettings, "cbVHS", &S::cbUVHS, true),
        flag(kCB, "cbKnickTrennVR", &S::cbKnickTrennVR, true),
        flag(kCB, "cbKnickTrennD", &S::cbKnickTrennD, true),
        extra("cbSelPrinter", &TemplateExtras::selectPrinter),
        {&kPrinter, "Drucker", Key::Printer},
        number(kMasse, "Vorderseite", &S::spMV, 120),
        number(kMasse, "RB", &S::spMRB, 152),
        number(kMasse, "RH", &S::spMRH, 118),
        number(kMasse, "KR", &S::spMKB, 7),
        number(kMasse, "DopB", &S::spMDB, 241),
        number(kMasse, "DopH", &S::spMDH, 120),
        number(kMasse, "CD", &S::spMCD, 117),
        number(kMasse, "DVDB", &S::spMDVDB, 273),
        number(kMasse, "DVDH", &S::spMDVDH, 184),
        number(kMasse, "VHSB", &S::spMVHSB, 265),
        number(kMasse, "VHSH", &S::spMVHSH, 191),
    };
    return keys;
}

// A decimal integer (sign and blanks allowed); anything else gives def, as the profile
// routines' integer reading with a default does.
int readInt(const IniFile &ini, const QString &section, const char *key, int def)
{
    const QString text = ini.value(section, QLatin1String(key), QString()).trimmed();
    // toInt takes the whole text or fails: " 7 " gives 7 after trimming, while "12 mm", "12.5" or
    // a number too large for int gives def.
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : def;
}

// Any number but 0 counts as on, so "2" and "-1" do too; a word such as "true" is no number and
// gives def.
bool readFlag(const IniFile &ini, const QString &section, const char *key, bool def)
{
    return readInt(ini, section, key, def ? 1 : 0) != 0;
}

} // namespace

QStringList templateNames(const QString &folder)
{
    QStringList names;
    for (const FoundFile &f : findFiles(folder.isEmpty() ? QStringLiteral("/") : folder, QStringLiteral("*.lab")))
        names << f.name;
    // Names that differ only in case compare equal at first; the exact comparison then puts
    // "A.lab" before "a.lab", so the order does not depend on how the files were found.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString templatePath(const QString &folder, const QString &name)
{
    // Handled apart because QDir takes an empty path as the current directory, not the root.
    if (folder.isEmpty())
        return QStringLiteral("/") + name;
    return QDir(folder).filePath(name);
}

void readTemplate(const IniFile &ini, CoverSettings &s, TemplateExtras *extras)
{
    for (const Key &k : templateKeys()) {
        // Skipped sizes keep the values they had in s; they are not reset to the table's defaults.
        if (k.size && !s.cbMVorlagen)
            continue;
        const QLatin1String name(k.name);
        switch (k.kind) {
        case Key::Flag:
            s.*k.flag = readFlag(ini, *k.section, k.name, k.def != 0);
            break;
        case Key::Number:
            s.*k.number = readInt(ini, *k.section, k.name, k.def);
            break;
        case Key::ExtraFlag:
            // extras must not be null: the table holds extra flags and the printer, so each read
            // writes through it.
            extras->*k.extra = readFlag(ini, *k.section, k.name, false);
            break;
        case Key::Printer:
            extras->printer = ini.value(*k.section, name, QString());
            break;
        }
    }
}

void loadTemplate(const QString &path, CoverSettings &settings, TemplateExtras *extras)
{
    IniFile ini;
    // A failed load is replaced by an empty ini, so nothing half read gets through and the
    // settings are overwritten with defaults, not left as they were.
    if (!ini.load(path))
        ini = IniFile();
    readTemplate(ini, settings, extras);
}

bool writeTemplate(IniFile &ini, const CoverSettings &s, const TemplateExtras &extras, QString *error)
{
    const auto one = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (const Key &k : templateKeys()) {
        if (k.size && !s.cbMVorlagen)
            continue;
        QString value;
        switch (k.kind) {
        case Key::Flag:
            value = one(s.*k.flag);
            break;
        case Key::Number:
            value = QString::number((s.*k.number).value());
            break;
        case Key::ExtraFlag:
            value = one(extras.*k.extra);
            break;
        case Key::Printer:
            value = extras.printer;
            break;
        }
        // Stops at the first key that fails. Keys set before it stay changed in ini, which
        // saveTemplate then drops without saving.
        if (!ini.setValue(*k.section, QLatin1String(k.name), value, error))
            return false;
    }
    return true;
}

bool saveTemplate(const QString &path, const CoverSettings &settings, const TemplateExtras &extras, QString *error)
{
    IniFile ini;
    // An existing file that cannot be read ends the save here; going on with an empty ini would
    // lose its other lines. A missing file starts empty.
    if (QFileInfo::exists(path) && !ini.load(path, error))
        return false;
    IniFile edited = ini;
    if (!writeTemplate(edited, settings, extras, error))
        return false;
    return edited.save(path, error);
}

} // namespace lum
