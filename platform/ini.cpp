/*
 * Reads and edits INI text in its raw bytes, so that lines an edit does not touch keep their exact
 * form. fromBytes settles the encoding first; from then on positions are code units counted behind
 * the byte-order mark, read by unitAt and turned into text by decode. parse notes where headers
 * start and indexes their names, and findSection and findEntry go from there to a line. Edits pass
 * through splice, which parses again, so positions taken before an edit are void after it.
 */
#include "platform/ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/fileread.h"

namespace lum {

namespace {

// CR and LF matter for names passed in by callers, which trimmed() cleans; within a line they do
// not occur, since lineAt stops before them.
constexpr bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x0B || c == 0x0C || c == u'\r' || c == u'\n' || c == 0x1A;
}

constexpr char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

QString trimmed(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b].unicode()))
        ++b;
    while (e > b && isBlank(s[e - 1].unicode()))
        --e;
    return s.mid(b, e - b);
}

// Leaves letters beyond A to Z alone, so that keys and sections judge duplicates by the rule of
// the lookup: "Key" equals "KEY", but "Ä" and "ä" differ.
QString foldedAscii(QString s)
{
    for (QChar &c : s)
        c = QChar(foldAscii(c.unicode()));
    return s;
}

// Valid UTF-8 that is not plain ASCII. Pure ASCII reads the same either way and stays
// Windows-1252, so that new text in it is written as Windows would write it.
bool looksLikeUtf8(QByteArrayView bytes)
{
    bool multiByte = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            multiByte = true;
            break;
        }
    }
    return multiByte && bytes.isValidUtf8();
}

bool hasLineBreakOrNul(const QString &s)
{
    for (QChar c : s) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

} // namespace

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_data = bytes;
    // The mark stays in m_data and is merely stepped over through m_bomSize, so save writes it
    // back.
    if (bytes.startsWith("\xFF\xFE")) {
        ini.m_encoding = Encoding::Utf16Le;
        ini.m_bomSize = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.m_encoding = Encoding::Utf8;
        ini.m_bomSize = 3;
    } else if (looksLikeUtf8(bytes)) {
        ini.m_encoding = Encoding::Utf8;
    }
    // parse and firstLineEnd read through unitAt, so the encoding and the size of the mark must be
    // set by now.
    ini.parse();
    ini.m_lineEnd = ini.firstLineEnd();
    return ini;
}

QString IniFile::firstLineEnd() const
{
    const qsizetype n = unitCount();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = unitAt(i);
        if (c == u'\n')
            return QStringLiteral("\n");
        if (c == u'\r')
            return i + 1 < n && unitAt(i + 1) == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

bool IniFile::load(const QString &path, QString *error, qint64 maxBytes)
{
    *this = IniFile();
    FileRead file = readRegularFile(path, maxBytes);
    if (!file.ok()) {
        if (error)
            *error = file.detail;
        return false;
    }
    *this = fromBytes(file.data);
    return true;
}

qsizetype IniFile::unitCount() const
{
    const qsizetype bytes = m_data.size() - m_bomSize;
    // A dangling odd byte of a UTF-16 file is kept but is no unit.
    return m_encoding == Encoding::Utf16Le ? bytes / 2 : bytes;
}

// Does not check i against unitCount; callers must. UTF-16 has the low byte first: 41 01 gives
// 0x0141. In UTF-8 a unit is a byte, not a character, which is enough here because the ASCII
// characters searched for never occur inside a multi-byte sequence.
char16_t IniFile::unitAt(qsizetype i) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(m_data.constData()) + m_bomSize;
    if (m_encoding == Encoding::Utf16Le)
        return char16_t(p[2 * i] | (p[2 * i + 1] << 8));
    return p[i];
}

// end lies before the line break and next behind it, with CR LF taken as one break: "a=1\r\nb"
// read from 0 gives end 3 and next 5. Both are equal when the text stops without a break, which
// setValue relies on.
IniFile::LineRange IniFile::lineAt(qsizetype start) const
{
    const qsizetype n = unitCount();
    LineRange line;
    line.start = start;
    qsizetype i = start;
    while (i < n) {
        const char16_t c = unitAt(i);
        if (c == u'\r' || c == u'\n')
            break;
        ++i;
    }
    line.end = i;
    if (i < n && unitAt(i) == u'\r')
        ++i;
    if (i < n && unitAt(i) == u'\n')
        ++i;
    line.next = i;
    return line;
}

QString IniFile::decode(qsizetype start, qsizetype end) const
{
    const char *p = m_data.constData() + m_bomSize;
    switch (m_encoding) {
    case Encoding::Cp1252:
        return decodeCp1252(QByteArrayView(p + start, end - start));
    case Encoding::Utf8:
        return QString::fromUtf8(p + start, end - start);
    case Encoding::Utf16Le: {
        QString s(end - start, Qt::Uninitialized);
        for (qsizetype i = start; i < end; ++i)
            s[i - start] = QChar(unitAt(i));
        return s;
    }
    }
    return {};
}

// Gives nothing when the text does not fit the file's encoding; lookups then find nothing and
// setValue refuses the change. UTF-16 cannot fail, as units are copied one by one.
std::optional<QByteArray> IniFile::encode(const QString &text) const
{
    switch (m_encoding) {
    case Encoding::Cp1252:
        return encodeCp1252(text);
    case Encoding::Utf8:
        // A lone surrogate would silently become a replacement character.
        if (!QStringView(text).isValidUtf16())
            return std::nullopt;
        return text.toUtf8();
    case Encoding::Utf16Le: {
        QByteArray out(text.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            out[2 * i] = char(c & 0xFF);
            out[2 * i + 1] = char(c >> 8);
        }
        return out;
    }
    }
    return std::nullopt;
}

// query holds the searched name already encoded like the file.
bool IniFile::namesEqual(qsizetype start, qsizetype end, const QByteArray &query) const
{
    const int width = m_encoding == Encoding::Utf16Le ? 2 : 1;
    if ((end - start) * width != query.size())
        return false;
    const auto *q = reinterpret_cast<const unsigned char *>(query.constData());
    for (qsizetype i = start; i < end; ++i) {
        const qsizetype k = (i - start) * width;
        const char16_t qc = width == 2 ? char16_t(q[k] | (q[k + 1] << 8)) : char16_t(q[k]);
        if (foldAscii(unitAt(i)) != foldAscii(qc))
            return false;
    }
    return true;
}

// Cuts [b, e) at its first NUL, then trims it.
void IniFile::cutAndTrim(qsizetype &b, qsizetype &e) const
{
    // The cut comes first because blanks in front of the NUL become trailing ones only through it.
    for (qsizetype i = b; i < e; ++i) {
        if (unitAt(i) == 0) {
            e = i;
            break;
        }
    }
    while (b < e && isBlank(unitAt(b)))
        ++b;
    while (e > b && isBlank(unitAt(e - 1)))
        --e;
}

// Expects a line that parse has found to hold a bracket pair. The name runs to the last closing
// bracket, so "[a]b] x" gives "a]b", and the rest of the line is ignored.
void IniFile::headerName(const LineRange &line, qsizetype *start, qsizetype *end) const
{
    qsizetype s = line.start;
    while (s < line.end && isBlank(unitAt(s)))
        ++s;
    qsizetype close = line.end - 1;
    while (close > s && unitAt(close) != u']')
        --close;
    qsizetype b = s + 1, e = close;
    cutAndTrim(b, e);
    *start = b;
    *end = e;
}

// Fills entry from a line of a section body; false for blank and comment lines.
bool IniFile::entryAt(const LineRange &line, Entry *entry) const
{
    qsizetype s = line.start, e = line.end;
    while (s < e && isBlank(unitAt(s)))
        ++s;
    while (e > s && isBlank(unitAt(e - 1)))
        --e;
    // A semicolon starts a comment only at the front of a line; in "a=1 ; x" it belongs to the
    // value.
    if (s == e || unitAt(s) == u';')
        return false;
    qsizetype eq = s;
    while (eq < e && unitAt(eq) != u'=')
        ++eq;

    entry->line = line;
    entry->nameStart = s;
    entry->nameEnd = eq;
    cutAndTrim(entry->nameStart, entry->nameEnd);
    // -1 marks a line without an equals sign. It is still an entry: value answers with the
    // default, keys passes over it, setValue can give it a value and removeKey can delete it.
    if (eq == e) {
        entry->valueStart = entry->valueEnd = -1;
        return true;
    }
    qsizetype vb = eq + 1, ve = e;
    cutAndTrim(vb, ve);
    // Takes off one pair of matching quotes; the length test keeps a lone quote from serving as
    // both ends. A value of two quotes becomes empty, with start equal to end, which differs from
    // the -1 of a missing value.
    if (ve - vb >= 2) {
        const char16_t q = unitAt(vb);
        if ((q == u'"' || q == u'\'') && unitAt(ve - 1) == q) {
            ++vb;
            --ve;
        }
    }
    entry->valueStart = vb;
    entry->valueEnd = ve;
    return true;
}

// A section name as the index holds it: the units of the name in the file's encoding, ASCII
// letters folded, so that a lookup compares exactly as namesEqual does.
QByteArray IniFile::indexKey(qsizetype start, qsizetype end) const
{
    QByteArray key;
    key.reserve((end - start) * 2);
    for (qsizetype i = start; i < end; ++i) {
        const char16_t c = foldAscii(unitAt(i));
        key += char(c & 0xFF);
        key += char(c >> 8);
    }
    return key;
}

// Must give the same bytes as the overload taking positions, or findSection would miss sections.
// Both write two bytes for a unit, low byte first, whatever the encoding: "A" in a one-byte file
// becomes 61 00.
QByteArray IniFile::indexKey(const QByteArray &encodedName) const
{
    const int width = m_encoding == Encoding::Utf16Le ? 2 : 1;
    const auto *q = reinterpret_cast<const unsigned char *>(encodedName.constData());
    QByteArray key;
    key.reserve(encodedName.size() / width * 2);
    for (qsizetype k = 0; k + width <= encodedName.size(); k += width) {
        const char16_t c = foldAscii(width == 2 ? char16_t(q[k] | (q[k + 1] << 8)) : char16_t(q[k]));
        key += char(c & 0xFF);
        key += char(c >> 8);
    }
    return key;
}

void IniFile::parse()
{
    m_headers.clear();
    m_sectionIndex.clear();
    const qsizetype n = unitCount();
    qsizetype pos = 0;
    while (pos < n) {
        const LineRange line = lineAt(pos);
        qsizetype s = line.start;
        while (s < line.end && isBlank(unitAt(s)))
            ++s;
        if (s < line.end && unitAt(s) == u'[') {
            // A line that opens a bracket without closing it is no header and stays in the body of
            // the section before it.
            for (qsizetype i = line.end - 1; i > s; --i) {
                if (unitAt(i) == u']') {
                    qsizetype b, e;
                    headerName(line, &b, &e);
                    // The first of duplicate sections wins.
                    m_sectionIndex.try_emplace(indexKey(b, e), qsizetype(m_headers.size()));
                    // Repeated headers are recorded too, because findSection ends a body at the
                    // next header, whatever its name. The index took the list's size before this
                    // push, which is this header's position.
                    m_headers.push_back(line.start);
                    break;
                }
            }
        }
        pos = line.next;
    }
}

IniFile::SectionBody IniFile::findSection(const QString &section) const
{
    SectionBody body;
    const std::optional<QByteArray> query = encode(trimmed(section));
    if (!query)
        return body;
    const auto found = m_sectionIndex.find(indexKey(*query));
    if (found == m_sectionIndex.end())
        return body;
    const size_t h = size_t(found->second);
    body.header = qsizetype(h);
    body.start = lineAt(m_headers[h]).next;
    body.end = h + 1 < m_headers.size() ? m_headers[h + 1] : unitCount();
    return body;
}

std::optional<IniFile::Entry> IniFile::findEntry(const SectionBody &body, const QString &key) const
{
    if (body.header < 0)
        return std::nullopt;
    const std::optional<QByteArray> query = encode(trimmed(key));
    if (!query)
        return std::nullopt;
    Entry entry;
    for (qsizetype pos = body.start; pos < body.end;) {
        const LineRange line = lineAt(pos);
        if (entryAt(line, &entry) && namesEqual(entry.nameStart, entry.nameEnd, *query))
            return entry;
        pos = line.next;
    }
    return std::nullopt;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section).header >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    const std::optional<Entry> entry = findEntry(findSection(section), key);
    // "a=" has an empty value and gives an empty string, not the default.
    if (!entry || entry->valueStart < 0)
        return def;
    return decode(entry->valueStart, entry->valueEnd);
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    const SectionBody body = findSection(section);
    if (body.header < 0)
        return result;
    QSet<QString> seen;
    Entry entry;
    for (qsizetype pos = body.start; pos < body.end;) {
        const LineRange line = lineAt(pos);
        if (entryAt(line, &entry) && entry.valueStart >= 0) {
            const QString name = decode(entry.nameStart, entry.nameEnd);
            const QString folded = foldedAscii(name);
            if (!seen.contains(folded)) {
                seen.insert(folded);
                result.append(name);
            }
        }
        pos = line.next;
    }
    return result;
}

QStringList IniFile::sections() const
{
    QStringList result;
    QSet<QString> seen;
    for (qsizetype start : m_headers) {
        qsizetype b, e;
        headerName(lineAt(start), &b, &e);
        const QString name = decode(b, e);
        const QString folded = foldedAscii(name);
        // An unnamed "[]" is left out of the list, though as a header it still ends the section
        // before it.
        if (!name.isEmpty() && !seen.contains(folded)) {
            seen.insert(folded);
            result.append(name);
        }
    }
    return result;
}

// Takes positions in units but a replacement in bytes: in UTF-16 with its two-byte mark, units 5
// to 7 are bytes 12 to 16. Parsing again is needed because headers behind the change have moved.
void IniFile::splice(qsizetype unitStart, qsizetype unitEnd, const QByteArray &bytes)
{
    const int width = m_encoding == Encoding::Utf16Le ? 2 : 1;
    m_data.replace(m_bomSize + unitStart * width, (unitEnd - unitStart) * width, bytes);
    parse();
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value,
                       QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Section and key are trimmed before the test for line breaks, so a break at their ends is
    // dropped; the value is tested as given.
    const QString sec = trimmed(section);
    const QString name = trimmed(key);
    if (hasLineBreakOrNul(sec) || hasLineBreakOrNul(name) || hasLineBreakOrNul(value))
        return fail(QStringLiteral("section, key or value contains CR, LF or NUL"));
    if (name.isEmpty())
        return fail(QStringLiteral("empty key"));
    if (name.contains(u'=') || name.startsWith(u';')
        || (name.startsWith(u'[') && name.contains(u']')))
        return fail(QStringLiteral("key \"%1\" would not read back as a key").arg(name));

    // Everything is encoded before the first change, so a failure leaves the text as it was.
    const std::optional<QByteArray> encSec = encode(sec);
    const std::optional<QByteArray> encName = encode(name);
    const std::optional<QByteArray> encValue = encode(value);
    const std::optional<QByteArray> crlf = encode(m_lineEnd);
    const std::optional<QByteArray> equals = encode(QStringLiteral("="));
    if (!encSec || !encName || !encValue)
        return fail(QStringLiteral("text cannot be encoded in the file's encoding (Windows-1252 unless the file has a byte-order mark)"));

    const SectionBody body = findSection(sec);
    if (body.header >= 0) {
        if (const std::optional<Entry> entry = findEntry(body, name)) {
            // An equal value leaves the line alone with its quotes and spacing: setting 1 where
            // the file has a = "1" changes nothing.
            if (entry->valueStart >= 0 && decode(entry->valueStart, entry->valueEnd) == value)
                return true;
            // Keep the file's spelling of the name; the raw bytes of that spelling are
            // copied so that nothing is re-encoded.
            const int width = m_encoding == Encoding::Utf16Le ? 2 : 1;
            QByteArray line = m_data.mid(m_bomSize + entry->nameStart * width,
                                         (entry->nameEnd - entry->nameStart) * width);
            line += *equals + *encValue;
            // Replacing up to line.end keeps the line's own break. Indentation and blanks around
            // the equals sign go: "  Key = old" becomes "Key=new".
            splice(entry->line.start, entry->line.end, line);
            return true;
        }
        // After the last entry, or right after the header when there is none.
        LineRange after = lineAt(m_headers[size_t(body.header)]);
        Entry entry;
        // Stops at the last entry, so blank and comment lines closing the section stay behind the
        // new key.
        for (qsizetype pos = body.start; pos < body.end;) {
            const LineRange line = lineAt(pos);
            if (entryAt(line, &entry))
                after = line;
            pos = line.next;
        }
        QByteArray insert;
        // The text ends here without a break; unless one is added, the new key would be joined to
        // that line.
        if (after.next == after.end)
            insert += *crlf;
        insert += *encName + *equals + *encValue + *crlf;
        splice(after.next, after.next, insert);
        return true;
    }

    const qsizetype end = unitCount();
    QByteArray insert;
    if (end > 0 && unitAt(end - 1) != u'\r' && unitAt(end - 1) != u'\n')
        insert += *crlf;
    insert += *encode(QStringLiteral("[")) + *encSec + *encode(QStringLiteral("]")) + *crlf;
    insert += *encName + *equals + *encValue + *crlf;
    splice(end, end, insert);
    return true;
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const std::optional<Entry> entry = findEntry(findSection(section), key);
    if (!entry)
        return false;
    // Removes the first match with its line break; if the key is repeated further down the
    // section, value finds that line from now on.
    splice(entry->line.start, entry->line.next, QByteArray());
    return true;
}

QByteArray IniFile::toBytes() const
{
    return m_data;
}

bool IniFile::save(const QString &path, QString *error) const
{
    return writeFileAtomically(path, m_data, error);
}

bool writeProfileString(const QString &path, const QString &section, const QString &key,
                        const QString &value, QString *error)
{
    IniFile ini;
    // Only a missing file may start empty: an unreadable one would otherwise be replaced
    // by a file holding this single key.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        // exists() follows links, so a link with a missing target is tested separately and goes
        // through load too, rather than passing for a missing file.
        if (!ini.load(path, error))
            return false;
    }
    const QByteArray before = ini.toBytes();
    if (!ini.setValue(section, key, value, error))
        return false;
    // An unchanged file is not written: a read-only medium or a file another program
    // watches is left alone.
    if (ini.toBytes() == before && QFileInfo::exists(path))
        return true;
    return ini.save(path, error);
}

// All or nothing: the first line that holds CR, LF or NUL or does not fit Windows-1252 ends the
// work, and badLine, if given, receives its index counted from 0. On success badLine is not
// written; an empty list gives empty bytes, not a failure.
std::optional<QByteArray> encodeIniLines(const QStringList &lines, qsizetype *badLine)
{
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        std::optional<QByteArray> bytes;
        if (!hasLineBreakOrNul(line))
            bytes = encodeCp1252(line);
        if (!bytes) {
            if (badLine)
                *badLine = i;
            return std::nullopt;
        }
        out += *bytes;
        out += "\r\n";
    }
    return out;
}

} // namespace lum
