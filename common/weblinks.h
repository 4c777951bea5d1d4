#pragma once

// The two addresses a disc hands to the desktop's opener: the producer's homepage and a new
// e-mail to the producer. A disc is a stranger's input, so each reaches the opener only in
// the form it stands for: a web page, or a mail with one recipient list and a subject.

#include <optional>

#include <QString>

namespace lum {

// "mailto:" + address + "?subject=" + subject, each percent-encoded where a mailto address
// cannot carry the character as it stands. In the address that is everything but letters,
// digits and "-._~!$'()*+,;:@" (so '?', '&', '=', '#', '%' and '/' can neither start header
// fields of their own, such as attach=, cc= or body=, nor end the address); the subject
// keeps the same characters except '+' (many mail programs read it as a blank). Non-ASCII
// is encoded as UTF-8. The mail program thus receives exactly the address and the subject
// as configured, and nothing else.
QString mailtoTarget(const QString &address, const QString &subject);

// The encoding of a subject alone.
QString encodeMailtoValue(const QString &text);

// The web address the homepage button opens: an address that begins, ignoring case, with
// "http://" or "https://", or a bare "www." address with "http://" put in front, as a
// fully encoded URL with a host. Anything else (file:, javascript:, smb:, custom schemes,
// paths, an empty host) gives nothing: the button then reports a missing file.
std::optional<QString> homepageTarget(const QString &address);

} // namespace lum
