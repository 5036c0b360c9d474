#include "AddRequest.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A request: the magic, the number of paths, then each path as its length and its UTF-8, all numbers 32 bits
// big-endian. The answer is one byte.
constexpr quint32 Magic = 0x434f4144; // "COAD"
constexpr char Taken = 'k';
// Far beyond any list a file manager hands over; a request larger than this is no request.
constexpr qint64 MostBytes = 64 * 1024 * 1024;
constexpr int ConnectWait = 2000;
// The window answers when it has queued the files, not when it has searched their folders.
constexpr int AnswerWait = 30000;

// The user id at the other end of a connection, or -1 when it cannot be told.
qint64 PeerUser(const QLocalSocket &socket)
{
    struct ucred credentials
    {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return qint64(credentials.uid);
}

QByteArray Encode(const QStringList &paths)
{
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out << Magic << quint32(paths.size());
    for (const QString &path : paths) {
        const QByteArray bytes = path.toUtf8();
        out << quint32(bytes.size());
        out.writeRawData(bytes.constData(), int(bytes.size()));
    }
    return request;
}

enum class Parsed { Whole, Partial, Invalid };

// Reads a request from what has arrived so far; nothing is taken on trust before the bytes are there.
Parsed Decode(const QByteArray &data, QStringList &paths)
{
    QDataStream in(data);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    if (in.status() != QDataStream::Ok)
        return data.size() >= 4 && magic != Magic ? Parsed::Invalid : Parsed::Partial;
    if (magic != Magic)
        return Parsed::Invalid;
    paths.clear();
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        in >> length;
        if (in.status() != QDataStream::Ok)
            return Parsed::Partial;
        if (length > MostBytes)
            return Parsed::Invalid;
        if (in.device()->bytesAvailable() < qint64(length))
            return Parsed::Partial;
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        in.readRawData(bytes.data(), int(length));
        paths.append(QString::fromUtf8(bytes));
    }
    return in.atEnd() ? Parsed::Whole : Parsed::Invalid;
}

} // namespace

namespace AddRequest {

std::optional<QStringList> Parse(const QByteArrayList &arguments, const QString &directory)
{
    if (arguments.isEmpty() || arguments.constFirst() != "--add")
        return std::nullopt;
    QStringList paths;
    const QDir base(directory);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).isEmpty())
            continue;
        // As the caller meant it: relative to its directory, "." and ".." left to the file system.
        paths.append(base.absoluteFilePath(QFile::decodeName(arguments.at(i))));
    }
    return paths;
}

QString SocketPath()
{
    // Qt makes the runtime folder (XDG_RUNTIME_DIR, or one of its own) the user's alone, mode 0700.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("corvalen-%1.socket").arg(::getuid()));
}

Handed HandToOpenWindow(const QStringList &paths, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return Handed::Failed;
    };
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(ConnectWait)) {
        if (socket.error() == QLocalSocket::ServerNotFoundError ||
            socket.error() == QLocalSocket::ConnectionRefusedError)
            return Handed::NoWindow;
        return fail(socket.errorString());
    }
    if (PeerUser(socket) != qint64(::getuid()))
        return fail(QStringLiteral("the window at %1 is not this user's").arg(SocketPath()));
    socket.write(Encode(paths));
    if (!socket.waitForBytesWritten(AnswerWait))
        return fail(socket.errorString());
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(AnswerWait))
            return fail(QStringLiteral("the open window did not answer"));
    }
    char answer = 0;
    socket.getChar(&answer);
    if (answer != Taken)
        return fail(QStringLiteral("the open window refused the files"));
    return Handed::Delivered;
}

} // namespace AddRequest

AddServer::AddServer(QObject *parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &AddServer::takeConnection);
}

AddServer::~AddServer() = default;

AddServer::Listening AddServer::listen()
{
    const QString path = AddRequest::SocketPath();
    // A socket that answers belongs to another window; one that does not is left from a window that ended
    // without closing it.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(ConnectWait)) {
        m_error = QStringLiteral("another window listens at %1").arg(path);
        return Listening::OtherWindow;
    }
    QLocalServer::removeServer(path);
    if (!m_server.listen(path)) {
        m_error = QStringLiteral("%1: %2").arg(path, m_server.errorString());
        return Listening::Failed;
    }
    return Listening::Yes;
}

void AddServer::takeConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (PeerUser(*socket) != qint64(::getuid())) {
            socket->abort();
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            QStringList paths;
            const Parsed parsed = received->size() > MostBytes ? Parsed::Invalid : Decode(*received, paths);
            if (parsed == Parsed::Partial)
                return; // the rest is still on its way
            if (parsed == Parsed::Invalid) {
                socket->abort();
                return;
            }
            socket->putChar(Taken);
            socket->flush();
            socket->disconnectFromServer();
            emit filesAdded(paths);
        });
    }
}
