#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class QCollator;

namespace lum {

enum FileAttribute : unsigned {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,   // name starts with '.'
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
};

struct FoundFile {
    QString name;      // file name without folder
    qint64 size = 0;
    unsigned attributes = 0;
};

// Windows wildcard match ('*' any run, '?' one character), without regard to case, on a
// whole file name. "*.*" matches every name, with or without a dot; more generally a
// trailing ".*" may also match nothing ("Bild*.*" matches "Bild1"). A trailing '.' asks
// for names without a dot ("*." matches "README", not "a.txt").
bool matchesWildcard(const QString &pattern, const QString &name);

// Lists the files (never folders, never "." or "..") of folder whose names match pattern,
// hidden files included, with sizes and attributes. The pattern is used as given: no
// trimming. Order is the directory's order. A missing folder gives an empty list.
QList<FoundFile> findFiles(const QString &folder, const QString &pattern);

// Same, and with includeFolders also the folders (AttrDirectory, size 0).
QList<FoundFile> findEntries(const QString &folder, const QString &pattern, bool includeFolders);

// The entries whose names match any of patterns, found in one reading of the folder: each
// entry appears once however many patterns it matches. Patterns are used as given; empty
// ones match nothing, and patterns that differ only in letter case are tried once.
QList<FoundFile> findFiles(const QString &folder, const QStringList &patterns);
QList<FoundFile> findEntries(const QString &folder, const QStringList &patterns, bool includeFolders);

// The order in which file lists are shown: the locale's collation without regard to case,
// plain rather than numeric ("bild10" before "bild2"), punctuation counted. A locale of C
// stands for German, because a "C" environment would otherwise put umlauts behind 'z'.
QCollator fileOrderCollator(const QLocale &locale = QLocale::system());

// Sorts entries of one folder by name in that order; names the collation cannot tell apart
// (a.jpg and A.jpg, two files on Linux) keep a fixed order by code point.
void sortByName(QList<FoundFile> &entries, const QLocale &locale = QLocale::system());

} // namespace lum
