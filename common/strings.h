#pragma once

#include <initializer_list>

#include <QString>

namespace lum {

// "" -> "00", "7" -> "07", longer texts unchanged.
QString twoDigits(const QString &number);

// Each "%s" of text (UTF-8) in turn gets the next value; a value's own "%s" stays as it is.
QString fillEach(const char *text, std::initializer_list<QString> values);

// Removes exactly one leading backslash.
QString removeLeadingBackslash(const QString &path);

} // namespace lum
