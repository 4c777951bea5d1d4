#include "platform/registry.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/fileread.h"

namespace lum {

namespace {

const QString kHive = QStringLiteral("HKEY_CURRENT_USER");
const QString kRegedit4 = QStringLiteral("REGEDIT4");
const QString kVersion5 = QStringLiteral("Windows Registry Editor Version 5.00");
// Long enough for a slow disk, short enough that a hung writer does not hang the caller.
constexpr int kLockTimeoutMs = 10000;
// The hexadecimal form of a text value (type 1, a plain string).
const QString kTextAsHex = QStringLiteral("hex(1)");
// Far beyond any store of settings; a larger file is no store of ours.
constexpr qint64 kMaxStoreBytes = 16 * 1024 * 1024;

enum class StoreFile { Missing, Read, Unusable };

// The store's bytes. A FIFO, device or socket in its place is never opened (it would block or
// act), a file beyond the bound never read: both are unusable, like a folder or a file that
// cannot be read.
StoreFile readStore(const QString &path, QByteArray *bytes, QString *why = nullptr)
{
    FileRead r = readRegularFile(path, kMaxStoreBytes);
    if (r.ok()) {
        *bytes = std::move(r.data);
        return StoreFile::Read;
    }
    bytes->clear();
    if (why)
        *why = r.detail;
    return r.error == FileReadError::NotFound ? StoreFile::Missing : StoreFile::Unusable;
}

// An exclusive lock on a file beside the store, held as long as the object lives. The
// system drops it when the holder ends in any way, so a killed writer never leaves a lock
// behind. The lock file itself stays: removing it would let two writers lock different files.
class StoreLock {
public:
    explicit StoreLock(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    bool lock(int timeoutMs)
    {
        if (m_fd < 0)
            return false;
        QDeadlineTimer deadline(timeoutMs);
        int pause = 1;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
                return false;
            QThread::msleep(pause);
            pause = std::min(pause * 2, 20);
        }
        return true;
    }

private:
    int m_fd = -1;
};

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString normalisedKeyPath(QString path)
{
    // Blanks and backslashes at either end, in any mix, until neither is left.
    for (QString before; before != path;) {
        before = path;
        path = path.trimmed();
        while (path.endsWith(QLatin1Char('\\')))
            path.chop(1);
        while (path.startsWith(QLatin1Char('\\')))
            path.remove(0, 1);
    }
    return path;
}

// Hives as regedit abbreviates them on the command line; files use the long form.
QString expandHive(const QString &path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('\\'));
    const QString hive = slash < 0 ? path : path.left(slash);
    if (sameName(hive, QStringLiteral("HKCU")))
        return kHive + path.mid(hive.size());
    return path;
}

QString decodeFile(const QByteArray &bytes, RegDocument::Dialect *dialect, bool *oddUtf16)
{
    *oddUtf16 = false;
    if (bytes.startsWith("\xFF\xFE")) {
        *dialect = RegDocument::Dialect::Version5;
        QByteArray body = bytes.mid(2);
        if (body.size() % 2) {
            *oddUtf16 = true;
            body.chop(1);
        }
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(body.constData()), body.size() / 2);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // A file edited on Linux is UTF-8 without a mark; Windows-1252 text that is not plain
    // ASCII is almost never valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    return decodeCp1252(bytes);
}

// Reads a quoted text starting at text[i] == '"'. Inside, "\\" and "\"" are escapes; a
// backslash before anything else stands for itself. Returns false when the closing quote
// is missing.
bool readQuoted(const QString &text, qsizetype &i, QString *out)
{
    out->clear();
    ++i;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            ++i;
            return true;
        }
        if (c == QLatin1Char('\\') && i + 1 < text.size()
            && (text.at(i + 1) == QLatin1Char('\\') || text.at(i + 1) == QLatin1Char('"'))) {
            out->append(text.at(i + 1));
            i += 2;
            continue;
        }
        out->append(c);
        ++i;
    }
    return false;
}

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

void skipBlanks(const QString &text, qsizetype &i)
{
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
}

// The rest of a line after a value may hold blanks and nothing else.
bool onlyBlanksFrom(const QString &text, qsizetype i)
{
    skipBlanks(text, i);
    return i == text.size();
}

enum class LineKind { Blank, Value, Deletion, Damaged };

// Parses the data after '=' of a value line; continuation lines of hex data are already
// joined.
LineKind parseData(const QString &line, qsizetype i, RegValue *value)
{
    skipBlanks(line, i);
    if (i >= line.size())
        return LineKind::Damaged;
    if (line.at(i) == QLatin1Char('"')) {
        QString text;
        if (!readQuoted(line, i, &text) || !onlyBlanksFrom(line, i))
            return LineKind::Damaged;
        value->type = RegType::String;
        value->text = text;
        return LineKind::Value;
    }
    if (line.at(i) == QLatin1Char('-') && onlyBlanksFrom(line, i + 1))
        return LineKind::Deletion;
    const QString rest = line.mid(i).trimmed();
    if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = rest.mid(6).trimmed();
        if (digits.isEmpty() || digits.size() > 8)
            return LineKind::Damaged;
        bool ok = false;
        const uint v = digits.toUInt(&ok, 16);
        if (!ok || digits.contains(QLatin1Char('+')) || digits.contains(QLatin1Char('-')))
            return LineKind::Damaged;
        value->type = RegType::Dword;
        value->dword = v;
        return LineKind::Value;
    }
    if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return LineKind::Damaged;
        const QString kind = rest.left(colon).toLower();
        if (kind != QLatin1String("hex")) {
            // hex(N) with a hexadecimal type number
            if (!kind.startsWith(QLatin1String("hex(")) || !kind.endsWith(QLatin1Char(')')))
                return LineKind::Damaged;
            bool ok = false;
            kind.mid(4, kind.size() - 5).toUInt(&ok, 16);
            if (!ok)
                return LineKind::Damaged;
        }
        QString bytes = rest.mid(colon + 1);
        bytes.remove(QLatin1Char(' '));
        bytes.remove(QLatin1Char('\t'));
        QByteArray data;
        for (const QString &b : bytes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const uint byte = b.toUInt(&ok, 16);
            if (!ok || b.size() > 2)
                return LineKind::Damaged;
            data.append(char(byte));
        }
        if (kind == kTextAsHex) {
            // A text in its hexadecimal form: UTF-16 LE, usually with a final zero.
            if (data.size() % 2)
                return LineKind::Damaged;
            QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2);
            if (text.endsWith(QChar(0)))
                text.chop(1);
            value->type = RegType::String;
            value->text = text;
            return LineKind::Value;
        }
        value->type = RegType::Other;
        value->text = kind + QLatin1Char(':') + bytes;
        return LineKind::Value;
    }
    return LineKind::Damaged;
}

LineKind parseValueLine(const QString &line, RegValue *value)
{
    qsizetype i = 0;
    skipBlanks(line, i);
    QString name;
    if (line.at(i) == QLatin1Char('@')) {
        ++i;
    } else if (!readQuoted(line, i, &name)) {
        return LineKind::Damaged;
    }
    skipBlanks(line, i);
    if (i >= line.size() || line.at(i) != QLatin1Char('='))
        return LineKind::Damaged;
    value->name = name;
    return parseData(line, i + 1, value);
}

void setValue(RegKeyData &key, RegValue value)
{
    for (RegValue &v : key.values) {
        if (sameName(v.name, value.name)) {
            value.name = v.name;  // the first spelling stays
            v = std::move(value);
            return;
        }
    }
    key.values.push_back(std::move(value));
}

void removeValue(RegKeyData &key, const QString &name)
{
    std::erase_if(key.values, [&](const RegValue &v) { return sameName(v.name, name); });
}

QString valueLine(const RegValue &v)
{
    const QString name = v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
    switch (v.type) {
    case RegType::String:
        if (v.text.contains(QLatin1Char('\n')) || v.text.contains(QChar(0))) {
            // A line break (a folder may be named so) would end the line: the text goes in
            // its hexadecimal form instead, which an import reads as the same text.
            QString hex = name + QLatin1Char('=') + kTextAsHex + QLatin1Char(':');
            const auto byte = [&hex](uint b) { hex += QStringLiteral("%1,").arg(b, 2, 16, QLatin1Char('0')); };
            for (const QChar c : v.text) {
                byte(c.unicode() & 0xFF);
                byte(c.unicode() >> 8);
            }
            return hex + QStringLiteral("00,00");
        }
        return name + QLatin1Char('=') + quoted(v.text);
    case RegType::Dword:
        return name + QStringLiteral("=dword:") + QStringLiteral("%1").arg(v.dword, 8, 16, QLatin1Char('0'));
    case RegType::Other:
        break;
    }
    return name + QLatin1Char('=') + v.text;
}

} // namespace

const RegKeyData *RegDocument::findKey(const QString &path) const
{
    const QString wanted = normalisedKeyPath(expandHive(path));
    for (const RegKeyData &k : keys)
        if (sameName(k.path, wanted))
            return &k;
    return nullptr;
}

RegKeyData *RegDocument::findKey(const QString &path)
{
    return const_cast<RegKeyData *>(std::as_const(*this).findKey(path));
}

RegDocument RegDocument::parse(const QByteArray &bytes)
{
    RegDocument doc;
    bool oddUtf16 = false;
    const QString text = decodeFile(bytes, &doc.dialect, &oddUtf16);
    if (oddUtf16)
        ++doc.damagedLines;

    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);

    RegKeyData *current = nullptr;
    bool inDeletedKey = false;
    bool headerSeen = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.contains(QChar(0))) {
            ++doc.damagedLines;
            continue;
        }
        if (!headerSeen && doc.keys.empty() && !current) {
            if (trimmed == kRegedit4) {
                headerSeen = true;
                continue;
            }
            if (trimmed == kVersion5) {
                headerSeen = true;
                doc.dialect = Dialect::Version5;
                continue;
            }
        }
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']'))) {
                ++doc.damagedLines;
                current = nullptr;
                inDeletedKey = false;
                continue;
            }
            // Normalised before the minus is looked for: a path the writer would put after
            // the bracket must not turn into a deletion on the next read.
            QString path = normalisedKeyPath(trimmed.mid(1, trimmed.size() - 2));
            inDeletedKey = path.startsWith(QLatin1Char('-'));
            if (inDeletedKey)
                path.remove(0, 1);
            path = normalisedKeyPath(expandHive(path));
            if (path.isEmpty()) {
                ++doc.damagedLines;
                current = nullptr;
                continue;
            }
            if (inDeletedKey) {
                // An export that deletes a key (and with it its subkeys) before filling it.
                const QString prefix = path + QLatin1Char('\\');
                std::erase_if(doc.keys, [&](const RegKeyData &k) {
                    return sameName(k.path, path) || k.path.startsWith(prefix, Qt::CaseInsensitive);
                });
                current = nullptr;
                continue;
            }
            current = doc.findKey(path);
            if (!current) {
                doc.keys.push_back({path, {}});
                current = &doc.keys.back();
            }
            continue;
        }
        // hex data may go on over lines that end in a backslash
        while (line.trimmed().endsWith(QLatin1Char('\\')) && n + 1 < lines.size()
               && line.contains(QLatin1String("=hex"), Qt::CaseInsensitive)
               && !line.trimmed().endsWith(QLatin1String("\"\\"))) {
            line = line.trimmed();
            line.chop(1);
            line += lines.at(++n).trimmed();
        }
        if (line.contains(QChar(0))) {
            ++doc.damagedLines;
            continue;
        }
        RegValue value;
        const LineKind kind = parseValueLine(line, &value);
        if (kind == LineKind::Damaged || (!current && !inDeletedKey)) {
            ++doc.damagedLines;
            continue;
        }
        if (!current)
            continue;  // values under a deleted key are not read (regedit refuses them too)
        if (kind == LineKind::Deletion)
            removeValue(*current, value.name);
        else
            setValue(*current, std::move(value));
    }
    return doc;
}

QByteArray RegDocument::serialize() const
{
    QString text = dialect == Dialect::Version5 ? kVersion5 : kRegedit4;
    text += QStringLiteral("\r\n\r\n");
    for (const RegKeyData &k : keys) {
        text += QLatin1Char('[') + k.path + QStringLiteral("]\r\n");
        for (const RegValue &v : k.values)
            text += valueLine(v) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    if (dialect == Dialect::Version5) {
        QByteArray out("\xFF\xFE", 2);
        out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return out;
    }
    // Windows-1252 bytes that happen to form UTF-8 ("Ã¤") would be read back as UTF-8 (a file
    // without a mark is taken as UTF-8 when it is valid UTF-8): such text gets the mark.
    if (std::optional<QByteArray> cp = encodeCp1252(text)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString asUtf8 = utf8.decode(*cp);
        if (utf8.hasError() || asUtf8 == text)
            return *cp;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString currentUserStoreFile(const QString &keyPath)
{
    QStringList parts = normalisedKeyPath(keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && sameName(parts.first(), QStringLiteral("Software")))
        parts.removeFirst();
    if (parts.isEmpty())
        parts << QStringLiteral("registry");
    for (QString &p : parts) {
        p.replace(QLatin1Char('/'), QLatin1Char('_'));
        p.replace(QChar(0), QLatin1Char('_'));
        if (p == QLatin1String(".") || p == QLatin1String(".."))
            p = QStringLiteral("_");
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QStringLiteral(".reg");
}

RegistryKey::RegistryKey(const QString &keyPath, const QString &file)
    : m_file(file.isEmpty() ? currentUserStoreFile(keyPath) : file),
      m_path(normalisedKeyPath(keyPath)),
      m_fullPath(kHive + QLatin1Char('\\') + m_path)
{
    reload();
}

void RegistryKey::reload()
{
    QByteArray bytes;
    const StoreFile read = readStore(m_file, &bytes);
    m_snapshot = RegDocument::parse(bytes);
    m_damaged = m_snapshot.damaged() || read == StoreFile::Unusable;
    apply(m_snapshot, m_fullPath, m_changes);
}

bool RegistryKey::exists() const
{
    return m_snapshot.findKey(m_fullPath) != nullptr;
}

const RegValue *RegistryKey::find(const QString &name) const
{
    const RegKeyData *key = m_snapshot.findKey(m_fullPath);
    if (!key)
        return nullptr;
    for (const RegValue &v : key->values)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

bool RegistryKey::valueExists(const QString &name) const
{
    return find(name) != nullptr;
}

RegString RegistryKey::readString(const QString &name) const
{
    const RegValue *v = find(name);
    if (!v)
        return {};
    if (v->type != RegType::String)
        return {RegStatus::WrongType, {}};
    return {RegStatus::Ok, v->text};
}

RegDword RegistryKey::readDword(const QString &name) const
{
    const RegValue *v = find(name);
    if (!v)
        return {};
    if (v->type != RegType::Dword)
        return {RegStatus::WrongType, 0};
    return {RegStatus::Ok, v->dword};
}

QStringList RegistryKey::valueNames() const
{
    QStringList names;
    if (const RegKeyData *key = m_snapshot.findKey(m_fullPath))
        for (const RegValue &v : key->values)
            names << v.name;
    return names;
}

void RegistryKey::writeString(const QString &name, const QString &value)
{
    m_changes.push_back({Change::SetString, name, value, 0});
    apply(m_snapshot, m_fullPath, {m_changes.back()});
}

void RegistryKey::writeDword(const QString &name, quint32 value)
{
    m_changes.push_back({Change::SetDword, name, {}, value});
    apply(m_snapshot, m_fullPath, {m_changes.back()});
}

void RegistryKey::deleteValue(const QString &name)
{
    m_changes.push_back({Change::Delete, name, {}, 0});
    apply(m_snapshot, m_fullPath, {m_changes.back()});
}

void RegistryKey::apply(RegDocument &doc, const QString &fullPath, const std::vector<Change> &changes)
{
    if (changes.empty())
        return;
    RegKeyData *key = doc.findKey(fullPath);
    if (!key) {
        doc.keys.push_back({fullPath, {}});
        key = &doc.keys.back();
    }
    for (const Change &c : changes) {
        switch (c.kind) {
        case Change::SetString:
            setValue(*key, {c.name, RegType::String, c.text, 0});
            break;
        case Change::SetDword:
            setValue(*key, {c.name, RegType::Dword, {}, c.dword});
            break;
        case Change::Delete:
            removeValue(*key, c.name);
            break;
        }
    }
}

RegCommitResult RegistryKey::commit()
{
    RegCommitResult result;
    const QFileInfo info(m_file);
    if (!QDir().mkpath(info.absolutePath())) {
        result.error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return result;
    }
    StoreLock lock(m_file + QStringLiteral(".lock"));
    if (!lock.lock(kLockTimeoutMs)) {
        result.error = QStringLiteral("the store %1 stays locked").arg(m_file);
        return result;
    }

    // Temporary files of writers that were killed before their rename; under the lock no
    // other writer can be using one.
    const QString base = info.fileName();
    for (const QString &name : QDir(info.absolutePath()).entryList({base + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
        const QString tail = name.mid(base.size() + 1);
        if (std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            QFile::remove(info.absolutePath() + QLatin1Char('/') + name);
    }

    QByteArray current;
    QString why;
    const StoreFile read = readStore(m_file, &current, &why);
    const QFileInfo found(m_file);
    if (read == StoreFile::Unusable && (found.isDir() || (found.isFile() && !found.isReadable()))) {
        // A folder, or a file the user shut us out of, is not ours to replace.
        result.error = QStringLiteral("the store %1 cannot be read: %2").arg(m_file, why);
        return result;
    }
    RegDocument doc = RegDocument::parse(current);
    if (doc.damaged() || read == StoreFile::Unusable) {
        // Keep what could not be read where a person can find it; never overwrite an
        // earlier copy. What cannot be read at all (too large, not a file) is moved aside.
        QString copy = m_file + QStringLiteral(".damaged");
        for (int n = 2; QFileInfo(copy).exists() || QFileInfo(copy).isSymLink(); ++n)
            copy = m_file + QStringLiteral(".damaged-%1").arg(n);
        if (read == StoreFile::Unusable) {
            if (!QFile::rename(m_file, copy)) {
                result.error = QStringLiteral("cannot move %1 aside").arg(m_file);
                return result;
            }
        } else if (!writeFileAtomically(copy, current, &result.error)) {
            return result;
        }
        result.damagedCopy = copy;
    }
    if (!doc.findKey(m_fullPath))
        doc.keys.push_back({m_fullPath, {}});
    apply(doc, m_fullPath, m_changes);
    if (!writeFileAtomically(m_file, doc.serialize(), &result.error))
        return result;
    m_changes.clear();
    m_snapshot = std::move(doc);
    m_damaged = false;
    result.ok = true;
    return result;
}

} // namespace lum
