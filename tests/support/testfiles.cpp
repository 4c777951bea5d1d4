#include "tests/support/testfiles.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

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
