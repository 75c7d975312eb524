/*
 * Speaks HTTP over a bare QTcpSocket. rawExchange writes the bytes unchanged, then alternates
 * short waits for writing and for reading. It stops once the head and a Content-Length body have
 * arrived, once the peer has closed, or at the deadline. rawRequest builds a well-formed request
 * and passes it to rawExchange with the default time-out.
 */
#include "support/raw_http.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace velmora::test {

RawAnswer rawExchange(int port, const QByteArray& bytes, int timeoutMs, const QString& from)
{
    RawAnswer answer;
    QTcpSocket socket;
    // A source address that cannot be bound gives the empty answer, with status 0.
    if (!from.isEmpty() && !socket.bind(QHostAddress(from)))
        return answer;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(timeoutMs))
        return answer;
    socket.write(bytes);
    QByteArray received;
    // The deadline starts only after connecting, so one exchange can take up to about twice
    // timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    qsizetype headerEnd = -1;
    qsizetype length = -1;
    while (!deadline.hasExpired()) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(50);
        // Checking bytesAvailable also picks up data that is already buffered, which
        // waitForReadyRead would not report again.
        if (socket.waitForReadyRead(50) || socket.bytesAvailable() > 0)
            received += socket.readAll();
        // The head is parsed only once, the first time the blank line shows up.
        if (headerEnd < 0 && (headerEnd = received.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> lines = received.left(headerEnd).split('\n');
            // The status is the second space-separated word of the first line: "HTTP/1.1 404 Not
            // Found" gives 404, and a missing or non-numeric word gives 0. Header lines still end
            // in '\r', which trimmed() removes.
            answer.status = lines.value(0).split(' ').value(1).toInt();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    answer.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            length = answer.headers.value("content-length", "-1").toLongLong();
        }
        // For example, with headerEnd 40 and a length of 5, reading stops once 49 bytes are in.
        // Without Content-Length, reading goes on until the peer closes or the deadline passes.
        if (headerEnd >= 0 && length >= 0 && received.size() - headerEnd - 4 >= length)
            break;
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
    }
    if (headerEnd >= 0)
        answer.body = received.mid(headerEnd + 4, length >= 0 ? length : -1);
    return answer;
}

RawAnswer rawRequest(int port, const QByteArray& method, const QByteArray& path, const QByteArray& body, const QByteArray& token,
    const QByteArray& extraHeaders)
{
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!token.isEmpty())
        request += "Authorization: Token " + token + "\r\n";
    // POST and PUT always carry a Content-Length, even for an empty body, where it is 0.
    if (!body.isEmpty() || method == "POST" || method == "PUT")
        request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Each line of extraHeaders must already end in \r\n. The \r\n added here closes the head.
    request += extraHeaders + "\r\n" + body;
    return rawExchange(port, request);
}

} // namespace velmora::test
