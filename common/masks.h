#pragma once

// File masks of Lumerando.dat: one or more patterns with the wildcards * and ?, separated
// by ';' ("*.jpg;*.jpeg;*.png"). "*.*" stands for all files.
//
// The viewer uses a mask as it stands. The creator shows it in two other forms: its series
// lists show "*.*" as "Alle Dateien" (displayMask / storedMask), and its series editor
// edits one extension a line (maskListToFilterLines / filterLinesToMaskList).

#include <QString>
#include <QStringList>

namespace lum {

// "*.*": every file.
QString allFilesMask();
// "Alle Dateien": the creator's display form of allFilesMask().
QString allFilesText();

// How much of a mask counts: the first kMaxMaskPatterns pieces, and of those only the ones
// that end within the first kMaxMaskLength characters. A producer's mask is a few dozen
// patterns; a mask made to be matched against every file name of a disc a million times
// is cut short instead.
constexpr qsizetype kMaxMaskPatterns = 256;
constexpr qsizetype kMaxMaskLength = 4096;

// The viewer's patterns of a mask: split at every ';', each piece unchanged (a blank after
// ';' stays part of the next pattern, which then normally matches nothing), pieces that
// repeat an earlier one without regard to case left out, within the bounds above. An empty
// mask is allFilesMask().
QStringList splitMask(const QString &mask);

// The creator's list column: allFilesMask() is shown as allFilesText(), anything else as
// it stands.
QString displayMask(const QString &mask);
// Back to the file: allFilesText() and the empty text become allFilesMask().
QString storedMask(const QString &shown);

// The series editor's lines of a mask list: the list is trimmed and split at ';'; every
// part that begins with "*." yields the rest of the part as one line, other parts (also
// allFilesText() and parts with a blank in front) are dropped. "*.jpg;*.png" gives
// {"jpg", "png"}.
QStringList maskListToFilterLines(const QString &maskList);

// The mask list of the editor's lines: every trimmed, non-empty line becomes "*." + line,
// joined by ';'. A line "*.*" makes the result allFilesText() and ends the conversion.
// No lines (or only blank ones) give the empty text.
QString filterLinesToMaskList(const QStringList &lines);

} // namespace lum
