#include "platform/uilanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lum {

namespace {

// A translation file has a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxTranslationBytes = 8 * 1024 * 1024;

QByteArray readTranslation(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTranslationBytes)
        return {};
    return file.readAll();
}

} // namespace

void useGermanLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QByteArray readQtGermanTexts(const QString &runtimeFolder)
{
    const QString name = QStringLiteral("qtbase_de.qm");
    for (const QString &dir : {runtimeFolder.isEmpty() ? QString() : runtimeFolder + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (dir.isEmpty())
            continue;
        QByteArray data = readTranslation(dir + QLatin1Char('/') + name);
        if (!data.isEmpty())
            return data;
    }
    return {};
}

bool installQtGermanTexts(QByteArray texts)
{
    // QTranslator reads from the bytes it is given for as long as it is installed.
    static QByteArray bytes;
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    if (texts.isEmpty() || !QCoreApplication::instance())
        return false;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(reinterpret_cast<const uchar *>(texts.constData()), int(texts.size()))) {
        delete t;
        return false;
    }
    bytes = std::move(texts);
    translator = t;
    QCoreApplication::installTranslator(t);
    return true;
}

bool installQtGermanTexts()
{
    return installQtGermanTexts(readQtGermanTexts());
}

} // namespace lum
