#include "tests/support/testfiles.h"

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace lum::test {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void writeFileOrFail(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(writeFile(path, bytes), qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray readFileOrMissing(const QString &path)
{
    return QFile::exists(path) ? readFile(path) : QByteArray("<missing>");
}

QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

bool makeEntries(const QString &folder, const QStringList &entries)
{
    for (const QString &e : entries) {
        if (e.endsWith(QLatin1Char('/'))) {
            if (!QDir(folder).mkpath(e))
                return false;
            continue;
        }
        const bool empty = e.endsWith(QLatin1String(":0"));
        if (!writeFile(folder + QLatin1Char('/') + (empty ? e.chopped(2) : e), empty ? QByteArray() : "0123456789"))
            return false;
    }
    return true;
}

bool writePicture(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QDir().mkpath(QFileInfo(path).path()) && img.save(path, suffix.isEmpty() ? "PNG" : suffix.constData());
}

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

bool makeSpecialFile(const QString &path, SpecialFile kind, qint64 sparseSize)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case SpecialFile::Fifo:
        return ::mkfifo(native.constData(), 0644) == 0;
    case SpecialFile::DeviceLink:
        return ::symlink("/dev/zero", native.constData()) == 0;
    case SpecialFile::Socket: {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (size_t(native.size()) >= sizeof addr.sun_path)
            return false;
        std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);  // the name stays
        return bound;
    }
    case SpecialFile::Sparse: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(sparseSize);
    }
    }
    return false;
}

namespace {

void pngChunk(QFile &f, const char *type, const QByteArray &data)
{
    uchar word[4];
    qToBigEndian(quint32(data.size()), word);
    f.write(reinterpret_cast<const char *>(word), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    f.write(body);
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))), word);
    f.write(reinterpret_cast<const char *>(word), 4);
}

} // namespace

bool writeLargePng(const QString &path, int width, int height)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, 0);
    qToBigEndian(quint32(width), ihdr.data());
    qToBigEndian(quint32(height), ihdr.data() + 4);
    ihdr[8] = 8;  // bits per sample
    ihdr[9] = 2;  // RGB
    pngChunk(f, "IHDR", ihdr);
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return false;
    QByteArray row(1 + 3 * qsizetype(width), 0);
    for (int x = 0; x < width; ++x)
        row[1 + 3 * x + 2] = char(0x60);
    QByteArray out(1 << 20, 0);
    const auto pump = [&](int flush) {
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            const qsizetype n = out.size() - qsizetype(z.avail_out);
            if (n > 0)
                pngChunk(f, "IDAT", out.first(n));
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < height; ++y) {
        z.next_in = reinterpret_cast<Bytef *>(row.data());
        z.avail_in = uInt(row.size());
        pump(Z_NO_FLUSH);
    }
    pump(Z_FINISH);
    deflateEnd(&z);
    pngChunk(f, "IEND", {});
    return f.error() == QFileDevice::NoError;
}

bool asOrdinaryUser(const std::function<void()> &check)
{
    if (geteuid() != 0) {
        check();
        return true;
    }
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return false;
    // Real and effective ids both, since access() asks the real one; the saved ids stay
    // root's, which is what allows the way back. The group goes first: once the user is no
    // longer root, the group cannot be changed.
    if (setresgid(nobody->pw_gid, nobody->pw_gid, 0) != 0)
        return false;
    if (setresuid(nobody->pw_uid, nobody->pw_uid, 0) != 0) {
        (void)setresgid(0, 0, 0);
        return false;
    }
    check();
    return setresuid(0, 0, 0) == 0 && setresgid(0, 0, 0) == 0;
}

bool letOthersEnter(const QString &folder, const QString &stopAt)
{
    QString f = QFileInfo(folder).absoluteFilePath();
    const QString stop = QFileInfo(stopAt).absoluteFilePath();
    for (;;) {
        struct stat st;
        const QByteArray native = QFile::encodeName(f);
        if (::stat(native.constData(), &st) != 0)
            return false;
        if (::chmod(native.constData(), (st.st_mode & 07777) | S_IXOTH | S_IXGRP) != 0)
            return false;
        if (f == stop || f == QLatin1String("/") || !f.startsWith(stop))
            return true;
        f = QFileInfo(f).path();
    }
}

} // namespace lum::test
