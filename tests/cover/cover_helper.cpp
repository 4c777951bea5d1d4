// Helper processes for the cover tests: the single instance and concurrent settings saves.
//   cover_helper instance <name> <message>   claims the instance; prints "first" (then every
//                                            message received, until one is "quit") or "handed"
//   cover_helper save-loop <store file>      saves the settings with generation 1, 2, 3, … in
//                                            every margin and the picture folder, until killed
//   cover_helper own <store file> <prefix> <count>   writes <prefix>0 … one value per save
//   cover_helper squat <socket path>         listens there (as another user would); prints
//                                            "listening", then what any connection sends

#include <cstdio>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>

#include "cover/coversettings.h"
#include "platform/registry.h"
#include "platform/singleinstance.h"

using namespace lum;

namespace {

void say(const QByteArray &line)
{
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

int instance(const QString &name, const QByteArray &message)
{
    SingleInstance single(name);
    if (single.claim(message) == SingleInstance::Role::Handed) {
        say("handed");
        return 0;
    }
    say("first");
    QObject::connect(&single, &SingleInstance::messageReceived, [](const QByteArray &m) {
        say("message " + m);
        if (m == "quit")
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

int saveLoop(const QString &file)
{
    CoverSession session;
    CoverSettings settings(session);
    for (int generation = 1;; ++generation) {
        for (const CoverSettings::IntValue &v : CoverSettings::intValues())
            if (!(settings.*v.member).limited())
                settings.*v.member = generation;
        settings.eDaten = QStringLiteral("gen-%1").arg(generation);
        RegistryKey key(kCoverRegistryKey, file);
        if (settings.WriteRegistry(key).failed())
            return 1;
    }
}

int own(const QString &file, const QString &prefix, int count)
{
    for (int i = 0; i < count; ++i) {
        RegistryKey key(kCoverRegistryKey, file);
        key.writeDword(prefix + QString::number(i), quint32(i));
        if (!key.commit().ok)
            return 1;
    }
    return 0;
}

int squat(const QString &path)
{
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    if (!server.listen(path))
        return 1;
    say("listening");
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket *socket = server.nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { say("got " + socket->readAll().toHex()); });
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 4 && a[1] == QLatin1String("instance"))
        return instance(a[2], a[3].toUtf8());
    if (a.size() >= 3 && a[1] == QLatin1String("save-loop"))
        return saveLoop(a[2]);
    if (a.size() >= 5 && a[1] == QLatin1String("own"))
        return own(a[2], a[3], a[4].toInt());
    if (a.size() >= 3 && a[1] == QLatin1String("squat"))
        return squat(a[2]);
    std::fprintf(stderr, "usage: see the top of cover_helper.cpp\n");
    return 2;
}
