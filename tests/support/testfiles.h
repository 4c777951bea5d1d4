#pragma once

// What the tests keep making: files with given bytes, folders of named entries, pictures of
// one colour, INI text with Windows line ends, and checks that must run as an ordinary user.
// Helpers report failure as false; tests wrap them in QVERIFY (the ...OrFail ones do that
// themselves).

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace lum::test {

// Writes bytes to path, making missing folders; replaces an existing file.
bool writeFile(const QString &path, const QByteArray &bytes);
// The same as a step of a test: a file that cannot be written fails the test, naming it.
void writeFileOrFail(const QString &path, const QByteArray &bytes);
// The file's bytes, empty when it cannot be read.
QByteArray readFile(const QString &path);
// The file's bytes, "<missing>" when there is no such file, so that a comparison says so.
QByteArray readFileOrMissing(const QString &path);

// The text with every "\n" turned into CR LF, as Windows INI files end their lines.
QByteArray crlf(const char *text);

// Makes entries in folder from short descriptions: "name" a file of 10 bytes, "name:0" an
// empty file, "name/" a folder (with parents).
bool makeEntries(const QString &folder, const QStringList &entries);

// A picture of one colour, in the format the suffix names (PNG when it names none).
bool writePicture(const QString &path, QSize size, QColor colour = Qt::darkCyan);
// Whether both pictures have the same size and the same pixel values, read as QRgb.
bool samePixels(const QImage &a, const QImage &b);

// What a hostile disc holds in place of a file: a FIFO without a writer, a link to a
// device that never ends (/dev/zero), a socket, or a sparse file of the given size (no data
// blocks: a gigabyte costs nothing). Missing folders are made.
enum class SpecialFile { Fifo, DeviceLink, Socket, Sparse };
bool makeSpecialFile(const QString &path, SpecialFile kind, qint64 sparseSize = 0);

// An RGB PNG of width x height in one dark colour, compressed row by row: a picture at the
// reader's pixel limit (16384 x 16384) is a few megabytes on disc and is made without ever
// holding its pixels.
bool writeLargePng(const QString &path, int width, int height);

// Runs check with the permissions of an ordinary user: as root (which reads every file,
// and CI runs as root) with the effective user and group "nobody" for its duration,
// otherwise as it is. Folders the check reaches must let others pass (see
// letOthersEnter). False when the user could not be switched (check has not run then) or
// not switched back.
bool asOrdinaryUser(const std::function<void()> &check);
// Lets everyone enter folder and the folders above it up to stopAt (a temporary folder
// is made for its owner only).
bool letOthersEnter(const QString &folder, const QString &stopAt);

} // namespace lum::test
