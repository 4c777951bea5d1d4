#include "common/weblinks.h"

#include <QByteArray>
#include <QUrl>

namespace lum {

namespace {

QString percentEncoded(const QString &text, const QByteArray &keep)
{
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || keep.contains(char(c))) {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

QString encodeMailtoValue(const QString &text)
{
    // Unreserved characters and the delimiters that a mailto header value may hold as they
    // stand. '+' is encoded although allowed: many mail programs read it as a blank.
    return percentEncoded(text, QByteArrayLiteral("-._~!$'()*,;:@"));
}

QString mailtoTarget(const QString &address, const QString &subject)
{
    // The characters an address may hold as they stand in a mailto URL; ',' separates
    // recipients, '+' belongs to many addresses.
    const QString to = percentEncoded(address, QByteArrayLiteral("-._~!$'()*+,;:@"));
    return QStringLiteral("mailto:") + to + QStringLiteral("?subject=") + encodeMailtoValue(subject);
}

std::optional<QString> homepageTarget(const QString &address)
{
    QString text = address;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        text.prepend(QLatin1String("http://"));
    else if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
             && !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return std::nullopt;
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

} // namespace lum
