#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

namespace lum {

// One running instance of a program per user. The first process listens on a local socket
// in the user's runtime folder; a later one connects, hands over its message (for example
// the files it was asked to open) and is told to end. A socket left behind by a process that
// crashed is found dead and replaced, so it never stops a start; one of another user (in the
// shared temporary folder, where there is no runtime folder) is never talked to.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the program's name; the socket is made per user from it.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        First,    // this process listens now; messages of later starts arrive as signals
        Handed,   // a running instance took the message: end this process
    };
    // Never fails a start: when no running instance answers and listening is impossible,
    // the result is First all the same.
    Role claim(const QByteArray &message);

    // Where the socket lives.
    QString socketPath() const { return m_path; }

signals:
    void messageReceived(const QByteArray &message);

private:
    void acceptConnections();

    QString m_path;
    QLocalServer *m_server = nullptr;
};

} // namespace lum
