// Lumerando.dat as a disc may bring it, and everything the viewer makes of it before it
// reaches the file system or the desktop's opener: the catalogue and its masks, the mail
// address and subject, the homepage. Checks that the rules hold for any file:
//   - a mask never yields more than the bounded number of patterns, none twice;
//   - the mail program gets one address and the subject, exactly as configured;
//   - the homepage is a web address or nothing.
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include "common/masks.h"
#include "common/projectfile.h"
#include "common/weblinks.h"
#include "platform/filesearch.h"
#include "platform/ini.h"

namespace {

QString g_disc;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A small disc the series may point into, with names in several cases.
void makeDisc()
{
    static QTemporaryDir dir;
    g_disc = dir.path() + QLatin1Char('/');
    for (const char *folder : {"Bilder", "Bilder/Sommer", "info", "Texte"})
        QDir().mkpath(g_disc + QLatin1String(folder));
    for (const char *file : {"Bilder/a.jpg", "Bilder/B.JPG", "Bilder/c.png", "Bilder/Sommer/x.jpeg", "Texte/liesmich.txt",
                             "Texte/.versteckt"}) {
        QFile f(g_disc + QLatin1String(file));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
}

void checkMask(const QString &folder, const QString &mask)
{
    const QStringList patterns = lum::splitMask(mask);
    check(patterns.size() <= lum::kMaxMaskPatterns);
    QSet<QString> folded;
    for (const QString &p : patterns) {
        check(!folded.contains(p.toCaseFolded()));
        folded.insert(p.toCaseFolded());
    }
    for (const lum::FoundFile &f : lum::findFiles(folder, patterns))
        check(!f.name.isEmpty() && !(f.attributes & lum::AttrDirectory));
}

void checkMail(const QString &address, const QString &subject)
{
    const QString target = lum::mailtoTarget(address, subject);
    check(target.startsWith(QLatin1String("mailto:")));
    check(target.count(QLatin1Char('?')) == 1);
    check(!target.contains(QLatin1Char('#')) && !target.contains(QLatin1Char('&')));
    // Text that is not valid UTF-16 (a lone surrogate from a UTF-16 file) cannot travel as
    // UTF-8 unchanged; the structure above still holds for it.
    if (!QStringView(address).isValidUtf16() || !QStringView(subject).isValidUtf16())
        return;
    const QUrl url(target, QUrl::StrictMode);
    check(url.isValid());
    check(url.scheme() == QLatin1String("mailto"));
    check(url.path(QUrl::FullyDecoded) == address);
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    check(items.size() == 1 && items.first().first == QLatin1String("subject") && items.first().second == subject);
}

void checkHomepage(const QString &address)
{
    const std::optional<QString> target = lum::homepageTarget(address);
    const bool web = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
    if (!target) {
        return;
    }
    check(web);
    check(target->startsWith(QLatin1String("http://")) || target->startsWith(QLatin1String("https://")));
    const QUrl url(*target, QUrl::StrictMode);
    check(url.isValid() && !url.host().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    makeDisc();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const lum::ProjectConfig config = lum::projectConfigFrom(lum::IniFile::fromBytes(bytes));
    for (const lum::SeriesList *stored : {&config.Images, &config.Miscellaneous}) {
        for (const lum::SeriesEntry &s : lum::viewerSeries(*stored, g_disc))
            checkMask(s.folder, s.mask);
    }
    checkMask(g_disc + QStringLiteral("Bilder/"), config.Label);  // any text as a mask
    checkMail(config.EMailAddress, config.EMailSubject);
    checkHomepage(config.HomepageAddress);
    const int seconds = config.splashscreenSeconds();
    check(seconds >= 1 && seconds <= 99);
    // What the creator would write back from it reads again without harm.
    if (const std::optional<QByteArray> written = lum::projectFileBytes(config))
        (void)lum::projectConfigFrom(lum::IniFile::fromBytes(*written));
    return 0;
}
