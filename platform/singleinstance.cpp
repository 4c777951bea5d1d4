#include "platform/singleinstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>

namespace lum {

namespace {

// Generous for a loaded machine, short enough that a start never seems to hang.
constexpr int kConnectMs = 1500;
constexpr int kAnswerMs = 3000;
const QByteArray kAck("ok");

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo info(runtime);
    if (!runtime.isEmpty() && info.isDir() && info.isWritable() && info.ownerId() == ::getuid())
        return runtime;
    return QDir::tempPath();
}

// Whether the process at the other end of the connection runs as this user. In the shared
// temporary folder another user may be listening under our socket's name.
bool peerIsThisUser(const QLocalSocket &socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
}

// Sends the message to an instance of this user listening at path; true when one took it.
bool handOver(const QString &path, const QByteArray &message)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    if (!peerIsThisUser(socket))
        return false;
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << message;
    socket.write(frame);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    QByteArray answer;
    while (answer.size() < kAck.size() && socket.waitForReadyRead(kAnswerMs))
        answer += socket.readAll();
    // A running instance that is too busy to answer still exists: this start ends either way.
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent)
{
    m_path = runtimeFolder() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid())
        + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Role SingleInstance::claim(const QByteArray &message)
{
    // Two programs started at the same moment must not both decide they are first.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(5000);

    if (handOver(m_path, message))
        return Role::Handed;

    // Nobody answers: whatever is left at the path belongs to a process that is gone.
    QLocalServer::removeServer(m_path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(m_path))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (locked)
        lock.unlock();
    return Role::First;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QByteArray message;
            in >> message;
            if (!in.commitTransaction())
                return;  // not all there yet
            socket->write(kAck);
            socket->flush();
            socket->disconnectFromServer();
            emit messageReceived(message);
        });
    }
}

} // namespace lum
