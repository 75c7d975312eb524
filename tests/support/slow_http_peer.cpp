/*
 * Serves canned HTTP answers on a loopback port that the system picks. Each new socket gets its
 * own buffer, which gathers bytes until a full request head arrives. The path is then recorded and
 * answer looks up what to send. Answers held back are parked in m_held until release writes the
 * rest and closes those connections.
 */
#include "support/slow_http_peer.h"

#include <QTcpSocket>

namespace velmora::test {

SlowHttpPeer::SlowHttpPeer()
{
    // Port 0 lets the system choose a port; url reads the chosen one back from m_server.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Parenting each socket to the peer keeps it alive as long as the peer and deletes it
            // with the peer.
            socket->setParent(this);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // The path is the second word of the request line, so "GET /api/x HTTP/1.1" gives
                // "/api/x". Clearing the buffer also throws away any body bytes that came after
                // the head.
                const QByteArray path = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1);
                buffer->clear();
                m_paths << path;
                answer(socket, path);
            });
        }
    });
}

void SlowHttpPeer::serve(const QByteArray& path, const Answer& answer) { m_answers.insert(path, answer); }

void SlowHttpPeer::answer(QTcpSocket* socket, const QByteArray& path)
{
    // A path never passed to serve gets a 404 with the body "{}".
    const Answer a = m_answers.value(path, Answer { 404, "{}" });
    if (a.never)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: application/octet-stream\r\n"
        + "Connection: close\r\n";
    if (a.withLength)
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    head += "\r\n";
    // For example, a 10-byte body with holdAfter 4 sends the head and 4 bytes now and the other 6
    // on release. A holdAfter of 10 or more sends the whole body at once.
    if (a.holdAfter >= 0 && a.holdAfter < a.body.size()) {
        socket->write(head + a.body.left(a.holdAfter));
        socket->flush();
        m_held << Held { socket, a.body.mid(a.holdAfter) };
        return;
    }
    socket->write(head + a.body);
    socket->disconnectFromHost();
}

void SlowHttpPeer::release()
{
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held& h : held) {
        // The QPointer is null if the socket was deleted in the meantime.
        if (!h.socket)
            continue;
        h.socket->write(h.rest);
        h.socket->disconnectFromHost();
    }
}

QString SlowHttpPeer::url(const QByteArray& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QString::fromLatin1(path));
}

QString SlowHttpPeer::baseUrl() const { return url("/api"); }

} // namespace velmora::test
