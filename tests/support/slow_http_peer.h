#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

namespace velmora::test {

// A loopback HTTP peer for answers our own server never gives: a body sent without
// Content-Length (read until the connection closes), a body held back after its first bytes
// until the test releases it, or no answer at all. Answers are fixed per path.
class SlowHttpPeer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool withLength = true;
        qint64 holdAfter = -1; // send this many body bytes, then wait for release()
        bool never = false; // read the request, answer nothing
    };

    SlowHttpPeer();
    void serve(const QByteArray& path, const Answer& answer);
    // Sends the rest of every held body and closes those connections.
    void release();
    int heldCount() const { return int(m_held.size()); }

    QString url(const QByteArray& path) const; // http://127.0.0.1:{port}{path}
    QString baseUrl() const; // http://127.0.0.1:{port}/api
    const QList<QByteArray>& requestedPaths() const { return m_paths; }

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };
    void answer(QTcpSocket* socket, const QByteArray& path);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Held> m_held;
    QList<QByteArray> m_paths;
};

} // namespace velmora::test
