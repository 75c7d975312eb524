/*
 * Serves HTTP on a loopback port the system picks. Each accepted socket collects bytes until the
 * head and the body named by Content-Length have arrived. The parsed request is then added to the
 * record and, unless neverAnswer() was the last setting, the stored status and body are written
 * with Connection: close and the socket is shut. answer() and neverAnswer() change only what
 * requests completing afterwards receive.
 */
#include "support/canned_http_peer.h"

#include <QTcpSocket>

namespace velmora::test {

CannedHttpPeer::CannedHttpPeer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // Bytes of one connection may arrive over several reads, so each socket gets its own
            // heap buffer, freed when the socket is destroyed; sockets are children of the peer
            // and go with it.
            auto* buffer = new QByteArray;
            connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request request;
                // The head is split on bare newlines, and each part is trimmed, so a trailing
                // carriage return is dropped from every line; header names are stored in lower
                // case.
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                }
                const qsizetype length = request.headers.value("content-length").toLongLong();
                // E.g. head ending at 40, 60 bytes buffered, Content-Length 20: 60 − 40 − 4 = 16 <
                // 20, so it waits for more. A missing Content-Length reads as 0.
                if (buffer->size() - end - 4 < length)
                    return;
                request.body = buffer->mid(end + 4, length);
                buffer->clear();
                m_requests << request;
                // Silent requests are still recorded; their socket stays open with no answer.
                if (m_silent)
                    return;
                socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(m_status) + " X\r\nContent-Type: application/json\r\n"
                    + "Connection: close\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        }
    });
}

void CannedHttpPeer::answer(int status, const QByteArray& body)
{
    m_status = status;
    m_body = body;
    m_silent = false;
}

void CannedHttpPeer::neverAnswer() { m_silent = true; }

QString CannedHttpPeer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_server.serverPort()); }

} // namespace velmora::test
