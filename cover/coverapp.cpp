/*
 * Starts the cover designer and takes one of three ways: batch printing without a window, handing
 * the pictures to an instance already running, or opening the main window. pictureArguments turns
 * the arguments into absolute paths, which encodeFiles packs into bytes for the other instance and
 * decodeFiles unpacks there. Pictures that arrive later in a message go through the same OpenFiles
 * call as the window's own arguments.
 */
#include "cover/coverapp.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "cover/batchprint.h"
#include "cover/coverhooks.h"
#include "cover/Unit1.h"
#include "cover/systemprinters.h"
#include "platform/guardedapp.h"
#include "platform/singleinstance.h"
#include "platform/uilanguage.h"

namespace lum {

namespace {

QByteArray encodeFiles(const QStringList &files)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << files;
    return bytes;
}

QStringList decodeFiles(const QByteArray &bytes)
{
    QStringList files;
    QDataStream in(bytes);
    in >> files;
    // A truncated or empty message yields an empty list, so the window still comes to the front
    // but opens nothing.
    return in.status() == QDataStream::Ok ? files : QStringList();
}

} // namespace

QStringList pictureArguments(const QStringList &arguments)
{
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (i == 0 && a == QLatin1String("open"))
            continue;
        // A file URL is taken without a check that the file exists. Other arguments count when
        // they name an existing file, and the rest drop out silently.
        if (a.startsWith(QLatin1String("file://")))
            files << QUrl(a).toLocalFile();
        else if (QFileInfo(a).isFile())
            files << QFileInfo(a).absoluteFilePath();
    }
    return files;
}

int runCover(int argc, char **argv)
{
    // QCoreApplication::arguments() needs the application object, which the batch path does not
    // create here, so argv is decoded by hand.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    // Printing from the command line needs no window and no single instance.
    if (isBatchCommand(rawArguments))
        return batchPrintMain(argc, argv);

    GuardedApplication app(argc, argv);
    app.setReport([](const QString &message) {
        showCoverMessage(message, MsgIcon::Error);
        return GuardedApplication::Outcome::GoOn;
    });
    QApplication::setApplicationName(QStringLiteral("Etuidruck"));
    QApplication::setOrganizationName(QStringLiteral("Tesmarin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tesmarin.Etuidruck"));
    // Qt's own dialogs (file list, printer setup) in German, whatever the host's language.
    useGermanLocale();
    installQtGermanTexts();

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    SingleInstance instance(QStringLiteral("Etuidruck"));
    if (instance.claim(encodeFiles(pictureArguments(arguments))) == SingleInstance::Role::Handed)
        return 0;

    installCoverHooks();
    // Declared before the window that is given them, so session and printers are destroyed after
    // it.
    CoverSession session;
    SystemPrinters printers;
    TEtuiMain window(session, &printers, arguments);
    QObject::connect(&instance, &SingleInstance::messageReceived, &window, [&window](const QByteArray &message) {
        window.BringToFront();
        const QStringList files = decodeFiles(message);
        if (!files.isEmpty())
            window.OpenFiles(files);
    });
    window.Start();
    window.OpenFiles(pictureArguments(arguments));
    return app.exec();
}

} // namespace lum
