#include "cover/labtemplate.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "cover/coversettings.h"
#include "platform/filesearch.h"
#include "platform/ini.h"

namespace lum {

namespace {

const QString kCB = QStringLiteral("CB");
const QString kSettings = QStringLiteral("Settings");
const QString kPrinter = QStringLiteral("Printer");
const QString kMasse = QStringLiteral("Masse");

// One key of a template: section, name and the member it belongs to, in the order the
// writer writes them. Flags default as the reader does; numbers default to 0 (margins) or
// to the size defaults.
struct FlagKey {
    const QString *section;
    const char *name;
    bool CoverSettings::*member;
    bool def;
};
struct IntKey {
    const QString *section;
    const char *name;
    SpinValue CoverSettings::*member;
    int def;
};

// The order of the file: flags of CB, the margins of Settings (with the DVD and VHS frames
// among them), the fold flags, the printer, the sizes.
const FlagKey kFirstFlags[] = {
    {&kCB, "cbUFront", &CoverSettings::cbUFront, true},
    {&kCB, "cbUBack", &CoverSettings::cbUBack, true},
    {&kCB, "cbUDouble", &CoverSettings::cbUDouble, true},
    {&kCB, "cbSecFront", &CoverSettings::cbSecFront, false},
};
// cbDouble and cbCD (main window) come here.
const FlagKey kSecondFlags[] = {
    {&kCB, "cbSecImg", &CoverSettings::cbSecImg, false},
    {&kCB, "cbAutosave", &CoverSettings::cbAutosave, true},
    {&kCB, "cbAutoFormat", &CoverSettings::cbAutoFormat, true},
};
const IntKey kMarginsDvd[] = {
    {&kSettings, "ORand", &CoverSettings::spTop, 0},
    {&kSettings, "LRand", &CoverSettings::spLeft, 0},
    {&kSettings, "ORand2", &CoverSettings::spTop2, 0},
    {&kSettings, "LRand2", &CoverSettings::spLeft2, 0},
    {&kSettings, "LRand2Frnt", &CoverSettings::spLeft2front, 0},
    {&kSettings, "ORand2Frnt", &CoverSettings::spTop2Front, 0},
    {&kSettings, "CDOben", &CoverSettings::spCDTop, 0},
    {&kSettings, "CDLeft", &CoverSettings::spCDLeft, 0},
    {&kSettings, "CDOben2", &CoverSettings::spCDTop2, 0},
    {&kSettings, "CDLeft2", &CoverSettings::spCDLeft2, 0},
    {&kSettings, "LRandD", &CoverSettings::spDleft, 0},
    {&kSettings, "ORandD", &CoverSettings::spDTop, 0},
    {&kSettings, "DVDOben", &CoverSettings::spDVDTop, 0},
    {&kSettings, "DVDLeft", &CoverSettings::spDVDLeft, 0},
};
const FlagKey kDvdFrame = {&kSettings, "cbDVD", &CoverSettings::cbUDVD, true};
const IntKey kMarginsVhs[] = {
    {&kSettings, "VHSOben", &CoverSettings::spVHSTop, 0},
    {&kSettings, "VHSLeft", &CoverSettings::spVHSLeft, 0},
};
const FlagKey kVhsFrame = {&kSettings, "cbVHS", &CoverSettings::cbUVHS, true};
const FlagKey kFoldFlags[] = {
    {&kCB, "cbKnickTrennVR", &CoverSettings::cbKnickTrennVR, true},
    {&kCB, "cbKnickTrennD", &CoverSettings::cbKnickTrennD, true},
};
const IntKey kSizes[] = {
    {&kMasse, "Vorderseite", &CoverSettings::spMV, 120},
    {&kMasse, "RB", &CoverSettings::spMRB, 152},
    {&kMasse, "RH", &CoverSettings::spMRH, 118},
    {&kMasse, "KR", &CoverSettings::spMKB, 7},
    {&kMasse, "DopB", &CoverSettings::spMDB, 241},
    {&kMasse, "DopH", &CoverSettings::spMDH, 120},
    {&kMasse, "CD", &CoverSettings::spMCD, 117},
    {&kMasse, "DVDB", &CoverSettings::spMDVDB, 273},
    {&kMasse, "DVDH", &CoverSettings::spMDVDH, 184},
    {&kMasse, "VHSB", &CoverSettings::spMVHSB, 265},
    {&kMasse, "VHSH", &CoverSettings::spMVHSH, 191},
};

// A decimal integer (sign and blanks allowed); anything else gives def, as the profile
// routines' integer reading with a default does.
int readInt(const IniFile &ini, const QString &section, const char *key, int def)
{
    const QString text = ini.value(section, QLatin1String(key), QString()).trimmed();
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : def;
}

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
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString templatePath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QStringLiteral("/") + name;
    return QDir(folder).filePath(name);
}

void readTemplate(const IniFile &ini, CoverSettings &s, TemplateExtras *extras)
{
    const auto flag = [&](const FlagKey &k) { s.*k.member = readFlag(ini, *k.section, k.name, k.def); };
    const auto number = [&](const IntKey &k) { s.*k.member = readInt(ini, *k.section, k.name, k.def); };
    for (const FlagKey &k : kFirstFlags)
        flag(k);
    extras->cbDouble = readFlag(ini, kCB, "cbDouble", false);
    extras->cbCD = readFlag(ini, kCB, "cbCD", false);
    for (const FlagKey &k : kSecondFlags)
        flag(k);
    for (const IntKey &k : kMarginsDvd)
        number(k);
    flag(kDvdFrame);
    for (const IntKey &k : kMarginsVhs)
        number(k);
    flag(kVhsFrame);
    for (const FlagKey &k : kFoldFlags)
        flag(k);
    extras->selectPrinter = readFlag(ini, kCB, "cbSelPrinter", false);
    extras->printer = ini.value(kPrinter, QStringLiteral("Drucker"), QString());
    if (s.cbMVorlagen) {
        for (const IntKey &k : kSizes)
            number(k);
    }
}

void loadTemplate(const QString &path, CoverSettings &settings, TemplateExtras *extras)
{
    IniFile ini;
    if (!ini.load(path))
        ini = IniFile();
    readTemplate(ini, settings, extras);
}

bool writeTemplate(IniFile &ini, const CoverSettings &s, const TemplateExtras &extras, QString *error)
{
    bool ok = true;
    const auto put = [&](const QString &section, const char *key, const QString &value) {
        if (ok && !ini.setValue(section, QLatin1String(key), value, error))
            ok = false;
    };
    const auto flag = [&](const FlagKey &k) { put(*k.section, k.name, (s.*k.member) ? QStringLiteral("1") : QStringLiteral("0")); };
    const auto number = [&](const IntKey &k) { put(*k.section, k.name, QString::number((s.*k.member).value())); };
    for (const FlagKey &k : kFirstFlags)
        flag(k);
    put(kCB, "cbDouble", extras.cbDouble ? QStringLiteral("1") : QStringLiteral("0"));
    put(kCB, "cbCD", extras.cbCD ? QStringLiteral("1") : QStringLiteral("0"));
    for (const FlagKey &k : kSecondFlags)
        flag(k);
    for (const IntKey &k : kMarginsDvd)
        number(k);
    flag(kDvdFrame);
    for (const IntKey &k : kMarginsVhs)
        number(k);
    flag(kVhsFrame);
    for (const FlagKey &k : kFoldFlags)
        flag(k);
    put(kCB, "cbSelPrinter", extras.selectPrinter ? QStringLiteral("1") : QStringLiteral("0"));
    put(kPrinter, "Drucker", extras.printer);
    if (s.cbMVorlagen) {
        for (const IntKey &k : kSizes)
            number(k);
    }
    return ok;
}

bool saveTemplate(const QString &path, const CoverSettings &settings, const TemplateExtras &extras, QString *error)
{
    IniFile ini;
    if (QFileInfo::exists(path) && !ini.load(path, error))
        return false;
    IniFile edited = ini;
    if (!writeTemplate(edited, settings, extras, error))
        return false;
    return edited.save(path, error);
}

} // namespace lum
