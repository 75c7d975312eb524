#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace velmora::test {

struct RawAnswer {
    int status = 0; // 0: no answer (connection closed or timed out)
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Sends bytes as they are over a new loopback connection to port and reads one answer. For
// requests a normal client would never send. from: the loopback source address (another
// client machine), the system's choice when empty.
RawAnswer rawExchange(int port, const QByteArray& bytes, int timeoutMs = 10000, const QString& from = {});

// A well-formed request with Content-Length and Connection: close.
RawAnswer rawRequest(int port, const QByteArray& method, const QByteArray& path, const QByteArray& body = {},
    const QByteArray& token = {}, const QByteArray& extraHeaders = {});

} // namespace velmora::test
