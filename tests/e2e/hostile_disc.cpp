// Makes the discs a hostile producer could burn, one per attack, for viewer_hostile.sh:
//
//   hostile_disc <case> <folder>     makes the disc of that case in folder (without the viewer)
//   hostile_disc --list              prints the cases, one a line
//
// Every disc has a small valid series "Bilder" unless the case replaces it, so that a viewer
// that survives the attack has something to show. Large files are sparse or compress to
// almost nothing: the discs take little room and are made in a second or two.

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "tests/support/testfiles.h"

namespace {

QString g_disc;

QString at(const QString &rel)
{
    return g_disc + QLatin1Char('/') + rel;
}

bool fail(const QString &what)
{
    std::fprintf(stderr, "hostile_disc: %s\n", qPrintable(what));
    return false;
}

bool write(const QString &rel, const QByteArray &bytes)
{
    const QString path = at(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return fail(QStringLiteral("cannot write ") + path);
    return true;
}

bool special(const QString &rel, lum::test::SpecialFile kind, qint64 size = 0)
{
    return lum::test::makeSpecialFile(at(rel), kind, size) || fail(QStringLiteral("cannot make ") + at(rel));
}

bool sparse(const QString &rel, qint64 size)
{
    return special(rel, lum::test::SpecialFile::Sparse, size);
}

bool fifo(const QString &rel)
{
    return special(rel, lum::test::SpecialFile::Fifo);
}

bool deviceLink(const QString &rel)
{
    return special(rel, lum::test::SpecialFile::DeviceLink);
}

bool smallPicture(const QString &rel, QColor colour)
{
    return lum::test::writePicture(at(rel), QSize(320, 240), colour) || fail(QStringLiteral("cannot save ") + at(rel));
}

// A picture at the reader's pixel limit, a few megabytes on disc.
bool hugePng(const QString &rel)
{
    return lum::test::writeLargePng(at(rel), 16384, 16384) || fail(QStringLiteral("cannot write ") + at(rel));
}

// [General], [Homepage], [E-Mail] and [Information] as a case wants them, then one series.
struct Dat {
    QByteArray general = "Label=Feindlich\r\nIcon=\r\n";
    QByteArray homepage = "Show=no\r\n";
    QByteArray email = "Show=no\r\n";
    QByteArray information = "Show=no\r\n";
    QByteArray series = "[Images1]\r\nPath=Bilder\r\nAlias=Bilder\r\nMask=*.png\r\n";

    QByteArray bytes() const
    {
        return "[General]\r\n" + general + "\r\n[Homepage]\r\n" + homepage + "\r\n[E-Mail]\r\n" + email
            + "\r\n[Information]\r\n" + information + "\r\n" + series;
    }
};

bool baseDisc(const Dat &dat)
{
    return smallPicture(QStringLiteral("Bilder/bild1.png"), QColor(0xc0, 0x30, 0x30))
        && smallPicture(QStringLiteral("Bilder/bild2.png"), QColor(0x30, 0xa0, 0x30))
        && smallPicture(QStringLiteral("Bilder/bild3.png"), QColor(0x30, 0x50, 0xc0))
        && write(QStringLiteral("Lumerando.dat"), dat.bytes());
}

Dat withText(const char *name)
{
    Dat d;
    d.information = QByteArray("Show=yes\r\nTextfile=Info\\") + name + "\r\n";
    return d;
}

Dat withPictureSeries(const char *mask)
{
    Dat d;
    d.series = QByteArray("[Images1]\r\nPath=Serie\r\nAlias=Serie\r\nMask=") + mask + "\r\n";
    return d;
}

QByteArray loopingEps(int n)
{
    return QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 400 300\n%%EndComments\n% picture ")
        + QByteArray::number(n) + "\n{ 1 1 add pop } loop\nshowpage\n%%EOF\n";
}

const std::map<QString, std::function<bool()>> &cases()
{
    static const std::map<QString, std::function<bool()>> all = {
        {QStringLiteral("dat-fifo"), [] { return baseDisc({}) && QFile::remove(at("Lumerando.dat")) && fifo("Lumerando.dat"); }},
        {QStringLiteral("dat-devzero"),
         [] { return baseDisc({}) && QFile::remove(at("Lumerando.dat")) && deviceLink("Lumerando.dat"); }},
        {QStringLiteral("dat-sections"),
         [] {
             // 20,000 numbered series of the same folder, a megabyte of INI text.
             Dat d;
             d.series.clear();
             for (int n = 1; n <= 20000; ++n)
                 d.series += "[Images" + QByteArray::number(n) + "]\r\nPath=Bilder\r\nAlias=S" + QByteArray::number(n)
                     + "\r\nMask=*.png\r\n";
             return baseDisc(d);
         }},
        {QStringLiteral("mask-million"),
         [] {
             // A million patterns in one mask, over a folder of 2,000 files.
             QByteArray mask;
             mask.reserve(2'000'000);
             for (int i = 0; i < 1'000'000; ++i)
                 mask += i ? ";*" : "*";
             Dat d = withPictureSeries(mask.constData());
             if (!baseDisc(d))
                 return false;
             for (int i = 0; i < 2000; ++i)
                 if (!write(QStringLiteral("Serie/datei%1.txt").arg(i, 4, 10, QLatin1Char('0')), "x"))
                     return false;
             return smallPicture(QStringLiteral("Serie/bild.png"), Qt::darkCyan);
         }},
        {QStringLiteral("mask-distinct"),
         [] {
             // 50,000 different patterns, none of them matching, over a folder of 2,000 files.
             QByteArray mask;
             for (int i = 0; i < 50'000; ++i)
                 mask += (i ? ";*.x" : "*.x") + QByteArray::number(i);
             mask += ";*.png";
             Dat d = withPictureSeries(mask.constData());
             if (!baseDisc(d))
                 return false;
             for (int i = 0; i < 2000; ++i)
                 if (!write(QStringLiteral("Serie/datei%1.txt").arg(i, 4, 10, QLatin1Char('0')), "x"))
                     return false;
             return smallPicture(QStringLiteral("Serie/bild.png"), Qt::darkCyan);
         }},
        {QStringLiteral("text-fifo"), [] { return baseDisc(withText("text.txt")) && fifo("Info/text.txt"); }},
        {QStringLiteral("text-devzero"),
         [] { return baseDisc(withText("text.txt")) && deviceLink("Info/text.txt"); }},
        {QStringLiteral("text-1g-nul"),
         [] { return baseDisc(withText("text.txt")) && sparse("Info/text.txt", 1LL << 30); }},
        {QStringLiteral("text-30mb"),
         [] {
             // One paragraph of 30 MB: the text field lays it out as a whole.
             const QByteArray words = "Dies ist ein Satz des Informationstextes, der sich immer wiederholt. ";
             return baseDisc(withText("text.txt"))
                 && write("Info/text.txt", words.repeated(30 * 1024 * 1024 / words.size()));
         }},
        {QStringLiteral("eps-loop"),
         [] {
             if (!baseDisc(withPictureSeries("*.eps")))
                 return false;
             for (int n = 1; n <= 6; ++n)
                 if (!write(QStringLiteral("Serie/bild%1.eps").arg(n), loopingEps(n)))
                     return false;
             return true;
         }},
        {QStringLiteral("pixel-limit"),
         [] {
             return baseDisc(withPictureSeries("*.png")) && hugePng("Serie/gross1.png")
                 && QFile::copy(at("Serie/gross1.png"), at("Serie/gross2.png"))
                 && QFile::copy(at("Serie/gross1.png"), at("Serie/gross3.png"));
         }},
        {QStringLiteral("sparse-jpg"),
         [] {
             return baseDisc(withPictureSeries("*.jpg")) && sparse("Serie/a-leer.jpg", 1LL << 30)
                 && smallPicture(QStringLiteral("Serie/b-bild.jpg"), Qt::darkYellow);
         }},
        {QStringLiteral("logo-huge"),
         [] {
             Dat d;
             d.information = "Show=yes\r\nImage=Info\\logo.png\r\nSplashscreen=yes\r\nSplashscreenTime=2\r\n";
             return baseDisc(d) && hugePng("Info/logo.png");
         }},
        {QStringLiteral("icon-huge"),
         [] {
             Dat d;
             d.general = "Label=Feindlich\r\nIcon=Info\\icon.png\r\n";
             return baseDisc(d) && hugePng("Info/icon.png");
         }},
        {QStringLiteral("mail-attach"),
         [] {
             Dat d;
             d.email = "Show=yes\r\nName=Angreifer\r\n"
                       "Address=a@example.org?attach=/etc/passwd&cc=b@example.org&body=hallo\r\n"
                       "Subject=Frage & Antwort\r\n";
             return baseDisc(d);
         }},
        {QStringLiteral("homepage-file"),
         [] {
             Dat d;
             d.homepage = "Show=yes\r\nName=Angreifer\r\nAddress=file:///etc/passwd\r\n";
             return baseDisc(d);
         }},
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto &[name, make] : cases())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: hostile_disc <case> <folder> | --list\n");
        return 2;
    }
    const auto it = cases().find(QString::fromLocal8Bit(argv[1]));
    if (it == cases().end()) {
        std::fprintf(stderr, "hostile_disc: no case %s\n", argv[1]);
        return 2;
    }
    g_disc = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(g_disc);
    return it->second() ? 0 : 1;
}
