#pragma once

#include <QByteArrayList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// `corvalen --add FILE...`: the files and folders a file manager hands over ("Open with"). A window that is open
// already takes them through a local socket of the user's own, in the runtime folder; otherwise the program
// opens its window with them.
namespace AddRequest {

// The paths after "--add", made absolute against directory (the caller's); nothing when the arguments do not
// start with "--add", which leaves them to the encoder.
std::optional<QStringList> Parse(const QByteArrayList &arguments, const QString &directory);

// The socket of this user's window: in the runtime folder (only the user may enter it), named with the user id.
QString SocketPath();

enum class Handed {
    Delivered, // the open window has them
    NoWindow,  // no window listens
    Failed,    // a window listens, but did not take them
};
// Hands paths to the open window and waits for it to say it has them. error says why it failed.
Handed HandToOpenWindow(const QStringList &paths, QString *error = nullptr);

} // namespace AddRequest

// The open window's end of the socket: each request of the same user is announced once whole, and answered.
class AddServer : public QObject
{
    Q_OBJECT

public:
    explicit AddServer(QObject *parent = nullptr);
    ~AddServer() override;

    enum class Listening { Yes, OtherWindow, Failed };
    // Listens on AddRequest::SocketPath(), unless another window listens there already; errorString says why
    // it failed.
    Listening listen();
    QString errorString() const { return m_error; }

signals:
    void filesAdded(const QStringList &paths);

private:
    void takeConnection();

    QLocalServer m_server;
    QString m_error;
};
