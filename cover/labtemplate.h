#pragma once

#include <QString>
#include <QStringList>

namespace lum {

class IniFile;
struct CoverSettings;

// What a layout template (.lab) holds beside the settings instance's own values: two of the
// main window's layout switches and the session's printer choice.
struct TemplateExtras {
    bool cbDouble = false;       // main window, double page
    bool cbCD = false;           // main window, CD labels
    bool selectPrinter = false;  // session: show the print dialog before printing
    QString printer;             // session PrinterName ("Drucker"; empty when absent)
};

// The names (with extension) of the templates in folder: every file matching *.lab in any
// letter case, hidden ones included, sorted by name as the list shows them.
QStringList templateNames(const QString &folder);

// Where a listed template lives: folder + entry name. An empty folder text means the root
// folder, as "\name" means the root of the current drive on Windows.
QString templatePath(const QString &folder, const QString &name);

// Reads a template into settings: every key with its default when missing or not a number;
// the sizes only when settings.cbMVorlagen is on (they clamp to their ranges). Touches
// nothing but settings and extras; the caller applies the window switches and session state.
void readTemplate(const IniFile &ini, CoverSettings &settings, TemplateExtras *extras);
// Same from a file; a missing or unreadable file leaves every default of the template.
void loadTemplate(const QString &path, CoverSettings &settings, TemplateExtras *extras);

// Writes the keys into ini in place: existing keys are replaced where they stand, new ones
// added to their section, lines and keys that are not ours kept byte for byte. The sizes
// only when settings.cbMVorlagen is on. Fails when a text cannot be written (a printer name
// the file's code page cannot hold); error gets a developer-oriented reason.
bool writeTemplate(IniFile &ini, const CoverSettings &settings, const TemplateExtras &extras, QString *error = nullptr);
// Same on a file, created when missing, written atomically.
bool saveTemplate(const QString &path, const CoverSettings &settings, const TemplateExtras &extras,
                  QString *error = nullptr);

} // namespace lum
