/*
 * Tests typed text by plain character comparison, without changing it or keeping any state.
 */
#include "creator/textchecks.h"

namespace lum {

bool isSecondsText(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("00"))
        return false;
    for (const QChar c : text) {
        // Comparing with '0' and '9' instead of calling QChar::isDigit keeps out the digits of
        // other scripts, and signs and blanks fail as well.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool hasUrlPrefix(const QString &text)
{
    return text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool containsAmpersand(const QString &text)
{
    return text.contains(QLatin1Char('&'));
}

bool containsForbiddenCharacters(const QString &text, bool withBackslash)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        case '\\':
            // Callers that pass a path rather than a single name can leave the backslash allowed.
            if (withBackslash)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool isOnlyDotsAndBlanks(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            return false;
    }
    // Empty text runs through the loop without a mismatch, so it has to be excluded here.
    return !text.isEmpty();
}

} // namespace lum
