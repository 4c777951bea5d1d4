#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace lum {

// A Windows profile (INI) file held in memory, read and written as the Windows profile
// routines do: names compared without regard to ASCII case, the first of duplicate
// sections and keys wins, values are what follows the first '=' (trimmed, one pair of
// enclosing quotes removed), ';' comments at line start only, CR / LF / CR LF line ends.
// Text is Windows-1252 unless a byte-order mark or the bytes themselves say otherwise.
class IniFile {
public:
    enum class Encoding {
        Cp1252,   // what a new file gets, and every file not recognised as below
        Utf8,     // a UTF-8 mark, or none and bytes that are valid UTF-8 with at least one
                  // multi-byte sequence (what editors on Linux write; German Windows-1252
                  // text is practically never valid UTF-8)
        Utf16Le,  // UTF-16 LE mark
    };

    IniFile() = default;

    // Parses raw file bytes. Never fails: anything unreadable is simply not an entry.
    static IniFile fromBytes(const QByteArray &bytes);

    // Loads a file (platform/fileread.h: regular files only, at most maxBytes). Returns false
    // (and leaves *this empty) when the file cannot be read; error, when given, receives a
    // developer-oriented reason.
    bool load(const QString &path, QString *error = nullptr, qint64 maxBytes = 256 * 1024 * 1024);

    // Section header present (even without entries).
    bool hasSection(const QString &section) const;
    // The value, or def when the section or key is missing or the line has no '='.
    // An existing empty value gives the empty text, not def.
    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    // Key names of the first section of that name, in file order, first spelling of duplicates.
    // Lines without '=' are left out, as the Windows profile routines leave them out.
    QStringList keys(const QString &section) const;
    // Section names in file order, first spelling of duplicates; an empty name ("[]") is
    // left out.
    QStringList sections() const;

    // In-place update: replaces the key's line or adds it (end of the first section of that
    // name; a new section goes at the end of the file). Untouched lines keep their bytes; a
    // value that already reads as given changes nothing. Added lines end like the file's
    // first line (CR LF in a file without line ends).
    // Fails when section, key or value contain CR, LF, NUL or a character the file's
    // encoding cannot hold (Windows-1252 unless marked), and for keys that would not read
    // back as that key: empty, containing '=', starting with ';' or looking like a section
    // header. Nothing is changed then.
    bool setValue(const QString &section, const QString &key, const QString &value,
                  QString *error = nullptr);
    // Removes the key's line (the first one of that name); true when it existed.
    bool removeKey(const QString &section, const QString &key);

    // Section and key arguments of all calls are trimmed like the names in the file, so
    // " Label" finds "Label" and a repeated setValue never adds a second line.

    // The encoding the file was read in; new text is written in the same encoding.
    Encoding encoding() const { return m_encoding; }
    bool hasByteOrderMark() const { return m_bomSize > 0; }

    // The file's bytes as they would be written.
    QByteArray toBytes() const;
    // Writes toBytes() atomically (temporary file + rename).
    bool save(const QString &path, QString *error = nullptr) const;

private:
    struct LineRange {
        qsizetype start = 0;    // first unit of the line
        qsizetype end = 0;      // one past the line's text, before its line end
        qsizetype next = 0;     // one past the line end
    };
    struct Entry {
        LineRange line;
        qsizetype nameStart = 0, nameEnd = 0;
        qsizetype valueStart = -1, valueEnd = -1;   // -1: the line has no '='
    };
    struct SectionBody {
        qsizetype header = -1;  // index into m_headers, -1 when missing
        qsizetype start = 0, end = 0;
    };

    void parse();
    QByteArray indexKey(qsizetype start, qsizetype end) const;
    QByteArray indexKey(const QByteArray &encodedName) const;
    QString firstLineEnd() const;
    qsizetype unitCount() const;
    char16_t unitAt(qsizetype i) const;
    LineRange lineAt(qsizetype start) const;
    QString decode(qsizetype start, qsizetype end) const;
    std::optional<QByteArray> encode(const QString &text) const;
    bool namesEqual(qsizetype start, qsizetype end, const QByteArray &query) const;
    void cutAndTrim(qsizetype &start, qsizetype &end) const;
    void headerName(const LineRange &line, qsizetype *start, qsizetype *end) const;
    bool entryAt(const LineRange &line, Entry *entry) const;
    SectionBody findSection(const QString &section) const;
    std::optional<Entry> findEntry(const SectionBody &body, const QString &key) const;
    void splice(qsizetype unitStart, qsizetype unitEnd, const QByteArray &bytes);

    // The file's bytes exactly as read; every edit splices this buffer and parses again,
    // which keeps untouched lines byte for byte.
    QByteArray m_data;
    Encoding m_encoding = Encoding::Cp1252;
    qsizetype m_bomSize = 0;
    QString m_lineEnd = QStringLiteral("\r\n");  // what added lines end with
    // Start unit of every section header line, in file order.
    std::vector<qsizetype> m_headers;
    // Every section name (indexKey) to its first header in m_headers: a file of many
    // sections is looked up in constant time, not by scanning every header.
    struct KeyHash {
        size_t operator()(const QByteArray &key) const noexcept { return qHash(key); }
    };
    std::unordered_map<QByteArray, qsizetype, KeyHash> m_sectionIndex;
};

// Single-key write to a file on disk, as WritePrivateProfileString does: the file is
// created when missing; written atomically; left untouched when the key already reads as
// value.
bool writeProfileString(const QString &path, const QString &section, const QString &key,
                        const QString &value, QString *error = nullptr);

// A whole file from its lines: Windows-1252, CR LF after every line. Fails (empty optional)
// when a line holds CR, LF, NUL (which would cut the line short on reading) or a character
// without a Windows-1252 form; badLine, when given,
// receives the index of the first such line. Write the result with writeFileAtomically.
std::optional<QByteArray> encodeIniLines(const QStringList &lines, qsizetype *badLine = nullptr);

} // namespace lum
