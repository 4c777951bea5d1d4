/*
 * Converts mask text between the stored list, the viewer's patterns, the creator's display text
 * and the editor's lines. The functions keep no state, and they share the two fixed texts for all
 * files, so a comparison and the value it produces cannot drift apart.
 */
#include "common/masks.h"

#include <QSet>
#include <QStringTokenizer>

namespace lum {

namespace {

// Blanks and control characters at both ends, as the creator's text fields are trimmed.
QString trimmedText(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= u' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= u' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString allFilesMask()
{
    return QStringLiteral("*.*");
}

QString allFilesText()
{
    return QStringLiteral("Alle Dateien");
}

QStringList splitMask(const QString &mask)
{
    if (mask.isEmpty())
        return {allFilesMask()};
    QStringList patterns;
    QSet<QString> seen;
    qsizetype pieces = 0;
    for (const QStringView piece : QStringTokenizer(mask, u';')) {
        // The piece is a view into the mask's own buffer, so the pointer difference is its offset.
        // In "*.jpg;*.png" the second piece starts at 6 and ends at 11.
        const qsizetype end = piece.data() - mask.constData() + piece.size();
        // Repeated pieces count towards the limit as well, because the counter rises before the
        // duplicate test. Stopping at the first piece that ends too late is enough, since later
        // pieces end later still.
        if (pieces++ == kMaxMaskPatterns || end > kMaxMaskLength)
            break;
        // Names match without regard to case, so patterns that differ only in case are one.
        const QString folded = piece.toString().toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        patterns.append(piece.toString());
    }
    return patterns;
}

QString displayMask(const QString &mask)
{
    return mask == allFilesMask() ? allFilesText() : mask;
}

QString storedMask(const QString &shown)
{
    return shown.isEmpty() || shown == allFilesText() ? allFilesMask() : shown;
}

QStringList maskListToFilterLines(const QString &maskList)
{
    QStringList lines;
    const QString list = trimmedText(maskList);
    if (list.isEmpty())
        return lines;
    for (const QString &part : list.split(QLatin1Char(';'))) {
        if (part.startsWith(QLatin1String("*.")))
            lines.append(part.mid(2));
    }
    return lines;
}

QString filterLinesToMaskList(const QStringList &lines)
{
    QStringList parts;
    for (const QString &line : lines) {
        const QString text = trimmedText(line);
        if (text.isEmpty())
            continue;
        // Parts gathered so far are dropped: "jpg", "*.*", "png" gives just the text for all
        // files.
        if (text == allFilesMask())
            return allFilesText();
        parts.append(QStringLiteral("*.") + text);
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace lum
