#pragma once

// Checks the creator runs on what the user types.

#include <QString>

namespace lum {

// A start-logo time as typed: not empty, digits 0-9 only, and neither "0" nor "00".
// Leading zeros are fine ("05" is five seconds).
bool isSecondsText(const QString &text);

// The homepage address begins, ignoring case, with "www." or "http://", or with "https://",
// which nearly every homepage uses today.
bool hasUrlPrefix(const QString &text);

bool containsAmpersand(const QString &text);

// Any of / : * ? " < > | and, with withBackslash, also '\'. These cannot be part of a file
// or folder name on Windows, where the disc is played.
bool containsForbiddenCharacters(const QString &text, bool withBackslash);

// A name made only of dots and blanks ("." and ".." among them) would name the folder
// itself, its parent or nothing a Windows system can create.
bool isOnlyDotsAndBlanks(const QString &text);

} // namespace lum
