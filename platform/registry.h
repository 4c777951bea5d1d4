#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace lum {

// The settings store that stands in for the registry of the current user: a text file in
// the form of a registry export ("REGEDIT4", key headers in brackets, "Name"="text",
// "Name"=dword:0000000a), so that people can read and edit it and settings exported on
// Windows can be dropped in. Key and value names are compared without regard to case and
// keep the spelling they were first written with. Values of types other than string and
// DWORD (hex:…, hex(7):…) are kept as written but cannot be read here; a string in its
// hexadecimal form (hex(1):…, UTF-16) is a string, and a string with a line break is written so.
//
// Many processes may use one file at once: reading takes a snapshot (the file is only ever
// replaced whole, by a rename); writing collects changes and applies them in one step under
// a lock to the file as it is at that moment, so that values written by others since the
// snapshot survive.

enum class RegType { String, Dword, Other };

enum class RegStatus {
    Ok,
    Missing,    // no such value (or key)
    WrongType,  // the value exists with another type
};

struct RegString {
    RegStatus status = RegStatus::Missing;
    QString value;
    bool ok() const { return status == RegStatus::Ok; }
};

struct RegDword {
    RegStatus status = RegStatus::Missing;
    quint32 value = 0;
    bool ok() const { return status == RegStatus::Ok; }
};

struct RegValue {
    QString name;      // spelling as first written; empty for a key's default value ("@")
    RegType type = RegType::String;
    QString text;      // String: the text; Other: the data as written after '=' (hex…)
    quint32 dword = 0;
};

struct RegKeyData {
    QString path;      // full path as first written, e.g. HKEY_CURRENT_USER\Software\A\B
    std::vector<RegValue> values;
};

// The parsed file: keys in file order. Reading never fails; lines that cannot be read are
// skipped and counted, and everything readable is kept.
struct RegDocument {
    enum class Dialect { Regedit4, Version5 };
    std::vector<RegKeyData> keys;
    Dialect dialect = Dialect::Regedit4;
    int damagedLines = 0;

    bool damaged() const { return damagedLines > 0; }
    const RegKeyData *findKey(const QString &path) const;
    RegKeyData *findKey(const QString &path);

    static RegDocument parse(const QByteArray &bytes);
    // Regedit4 as Windows-1252 when every text fits, otherwise UTF-8 with a byte-order mark;
    // Version5 as UTF-16 LE with its mark, as Windows writes it. CR LF line ends.
    QByteArray serialize() const;
};

// Where keys below HKEY_CURRENT_USER live: "Software\Maker\Program" is kept in
// <user config folder>/Maker/Program.reg (XDG_CONFIG_HOME or ~/.config), together with its
// subkeys. Components that are not plain names ("..", slashes) are replaced by '_'.
QString currentUserStoreFile(const QString &keyPath);

struct RegCommitResult {
    bool ok = false;
    QString error;            // developer-oriented reason when !ok
    // When the file found at the time of writing had unreadable lines it is kept under this
    // name beside the new one instead of being overwritten.
    QString damagedCopy;
};

// One key below HKEY_CURRENT_USER, opened on its store file.
class RegistryKey {
public:
    // keyPath relative to HKEY_CURRENT_USER, e.g. "Software\Tesmarin\Etuidruck"; the file
    // defaults to currentUserStoreFile(keyPath).
    explicit RegistryKey(const QString &keyPath, const QString &file = QString());

    const QString &file() const { return m_file; }
    const QString &keyPath() const { return m_path; }
    // The snapshot had unreadable lines (they were skipped).
    bool damaged() const { return m_damaged; }

    // Reads the file again (pending changes stay pending and are still seen by reads).
    void reload();

    bool exists() const;  // the key's header is present (in the snapshot) or a change is pending
    bool valueExists(const QString &name) const;
    RegString readString(const QString &name) const;
    RegDword readDword(const QString &name) const;
    // The value names of the key, in file order.
    QStringList valueNames() const;

    // Changes are collected until commit(); reads see them at once.
    void writeString(const QString &name, const QString &value);
    void writeDword(const QString &name, quint32 value);
    void deleteValue(const QString &name);
    bool hasPendingChanges() const { return !m_changes.empty(); }

    // Applies the pending changes, in their order, to the file as it is now: takes the lock,
    // reads the file again, changes only the values named, writes a temporary file and
    // renames it into place. On failure the file is untouched and the changes stay pending.
    // Creates the key (and the file and its folder) when missing, also with no changes.
    RegCommitResult commit();

private:
    struct Change {
        enum Kind { SetString, SetDword, Delete } kind;
        QString name;
        QString text;
        quint32 dword = 0;
    };
    const RegValue *find(const QString &name) const;
    static void apply(RegDocument &doc, const QString &fullPath, const std::vector<Change> &changes);

    QString m_file;
    QString m_path;      // relative to HKEY_CURRENT_USER
    QString m_fullPath;  // with the hive
    RegDocument m_snapshot;  // with the pending changes applied
    std::vector<Change> m_changes;
    bool m_damaged = false;
};

} // namespace lum
