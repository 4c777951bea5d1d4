/*
 * Small text helpers that pad numbers, fill placeholders and trim paths; each returns its result
 * as a string and keeps no state.
 */
#include "common/strings.h"

namespace lum {

QString twoDigits(const QString &number)
{
    if (number.isEmpty())
        return QStringLiteral("00");
    if (number.size() == 1)
        return QLatin1Char('0') + number;
    return number;
}

QString fillEach(const char *text, std::initializer_list<QString> values)
{
    QString s = QString::fromUtf8(text);
    qsizetype from = 0;
    for (const QString &v : values) {
        const qsizetype at = s.indexOf(QLatin1String("%s"), from);
        // Surplus values are dropped; placeholders left without a value stay as they are.
        if (at < 0)
            break;
        s.replace(at, 2, v);
        from = at + v.size();
    }
    return s;
}

QString removeLeadingBackslash(const QString &path)
{
    return path.startsWith(QLatin1Char('\\')) ? path.mid(1) : path;
}

} // namespace lum
