#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

namespace velmora::test {

// A loopback HTTP peer that answers every request with one fixed status and body, or never
// answers at all. It stands for backup servers other than ours (other keys, other shapes, a
// server that hangs) and records what the client sent.
class CannedHttpPeer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path as sent, still percent-encoded
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    CannedHttpPeer();
    void answer(int status, const QByteArray& body);
    void neverAnswer();

    QString baseUrl() const; // http://127.0.0.1:{port}/api
    const QList<Request>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    bool m_silent = false;
    QList<Request> m_requests;
};

} // namespace velmora::test
