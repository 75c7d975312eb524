#pragma once

#include <QByteArray>
#include <QList>

#include <memory>

namespace velmora::test {

// Clients that misbehave on purpose, over plain sockets to a loopback port. Each is bounded in
// bytes and in time, and binds to a loopback source address of its own choosing so that a test
// can play several client machines (127.0.0.1, 127.0.0.2...).

struct FloodResult {
    int status = 0; // the answer's status; 0 when none came
    qint64 sent = 0; // bytes of the request that the connection took
    bool closedByServer = false;
    qint64 answeredAfterMs = -1; // from the first byte sent to the answer's head
};

// Sends head, then filler bytes (up to fillerBytes) as fast as the server takes them, while
// reading what comes back. Stops sending once an answer has come; returns when the server
// closes the connection, or at deadlineMs. With listenWhileSending false, it reads nothing
// before it has sent everything, as some HTTP clients do.
FloodResult flood(int port, const QByteArray& head, qint64 fillerBytes, int deadlineMs, const char* from = "127.0.0.1",
    bool listenWhileSending = true);

// Runs one flood per head at once, each on its own thread.
QList<FloodResult> floods(int port, const QList<QByteArray>& heads, qint64 fillerBytes, int deadlineMs);

struct LateReadResult {
    int status = 0;
    qint64 contentLength = -1;
    qint64 bodyBytes = 0; // bytes of the body that came before the connection ended
    bool closedByServer = false;
};

// Sends request, reads nothing for idleMs, then reads the answer until the server closes the
// connection or deadlineMs has passed since the start.
LateReadResult lateRead(int port, const QByteArray& request, int idleMs, int deadlineMs);

struct ProbeResult {
    int status = 0; // 0: no answer within the time allowed
    qint64 elapsedMs = -1;
};

// One GET over a new connection from from, answered within timeoutMs or not at all.
ProbeResult probe(int port, const QByteArray& path, int timeoutMs, const char* from = "127.0.0.2");

// count connections from one address, each sending a request head one line at a time, a line
// every intervalMs, never ending it. Runs on a thread of its own until destroyed.
class SlowHeaders {
public:
    SlowHeaders(int port, int count, int intervalMs, const char* from = "127.0.0.1");
    ~SlowHeaders();
    SlowHeaders(const SlowHeaders&) = delete;
    SlowHeaders& operator=(const SlowHeaders&) = delete;

    int connected() const; // connections established so far
    int closedByServer() const; // connections the server has closed (or reset)
    int answered(int status) const; // connections that got an answer with this status

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The server's peak resident memory (VmHWM) in kB, from /proc; -1 when unreadable.
qint64 peakResidentKb(qint64 pid);

} // namespace velmora::test
