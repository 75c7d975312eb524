/*
 * Exercises a loopback server through raw non-blocking POSIX sockets, each bound to a chosen
 * loopback source address so the server sees separate clients. Every read goes through readSome,
 * which keeps only the first part of what arrives, and statusOf, which finds the status once the
 * answer head is whole. flood, lateRead and probe run on the calling thread and return a result
 * struct. floods runs one flood per head on its own thread. SlowHeaders owns a worker thread that
 * shares counters through State until the destructor stops and joins it.
 */
#include "support/hostile_http.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::test {

namespace {

// A connected socket from the loopback address from, non-blocking; -1 on failure.
int connectFrom(int port, const char* from)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local {};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
        || ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// The status of the answer head in received, once it is whole; 0 before.
int statusOf(const QByteArray& received)
{
    if (!received.contains("\r\n\r\n"))
        return 0;
    // The status is the second word of the first line: HTTP/1.1 413 Payload Too Large gives 413,
    // and a head with no number there gives 0.
    return received.left(received.indexOf("\r\n")).split(' ').value(1).toInt();
}

enum class ReadOutcome { Data, Nothing, Closed };

ReadOutcome readSome(int fd, QByteArray* received)
{
    char buffer[16384];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
        // Only the head matters: keep little of what follows.
        if (received->size() < 65536)
            received->append(buffer, n);
        return ReadOutcome::Data;
    }
    // Transient errors mean try again later; end of stream or any other error counts as closed.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return ReadOutcome::Nothing;
    return ReadOutcome::Closed;
}

} // namespace

FloodResult flood(int port, const QByteArray& head, qint64 fillerBytes, int deadlineMs, const char* from, bool listenWhileSending)
{
    FloodResult result;
    const int fd = connectFrom(port, from);
    if (fd < 0)
        return result;
    // One shared 256 KiB block of 'a' supplies the body, sent in pieces until fillerBytes have
    // gone.
    static const QByteArray filler(256 * 1024, 'a');
    QByteArray pending = head;
    qint64 fillerLeft = fillerBytes;
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < deadlineMs) {
        // Sending stops once a status has been read or the server has closed, even if filler
        // remains.
        const bool wantSend = result.status == 0 && !result.closedByServer && (!pending.isEmpty() || fillerLeft > 0);
        // With listenWhileSending false, nothing is read while data remains to send, so an early
        // answer is seen only after the last byte has gone.
        const bool listen = listenWhileSending || !wantSend;
        pollfd p { fd, short((listen ? POLLIN : 0) | (wantSend ? POLLOUT : 0)), 0 };
        ::poll(&p, 1, 20);
        if (listen && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
            const ReadOutcome outcome = readSome(fd, &received);
            // answeredAfterMs is set once, when the first whole head shows a status, counted from
            // the clock started after connecting.
            if (result.status == 0 && (result.status = statusOf(received)) != 0)
                result.answeredAfterMs = clock.elapsed();
            if (outcome == ReadOutcome::Closed) {
                result.closedByServer = true;
                break;
            }
        }
        if (wantSend && (p.revents & POLLOUT)) {
            const char* data = pending.isEmpty() ? filler.constData() : pending.constData();
            const qint64 size = pending.isEmpty() ? std::min<qint64>(fillerLeft, filler.size()) : pending.size();
            // MSG_NOSIGNAL makes a send on a closed connection return an error instead of raising
            // SIGPIPE.
            const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
            if (n > 0) {
                result.sent += n;
                // Head bytes go out before filler; after a partial send the rest of the head stays
                // pending.
                if (pending.isEmpty())
                    fillerLeft -= n;
                else
                    pending.remove(0, n);
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                // Refused mid-request: what was answered before may still be read.
                while (readSome(fd, &received) == ReadOutcome::Data) { }
                if (result.status == 0 && (result.status = statusOf(received)) != 0)
                    result.answeredAfterMs = clock.elapsed();
                result.closedByServer = true;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

QList<FloodResult> floods(int port, const QList<QByteArray>& heads, qint64 fillerBytes, int deadlineMs)
{
    // Results are sized up front, so each thread writes only its own element and the list never
    // reallocates while threads run; all threads are joined before it is returned.
    QList<FloodResult> results(heads.size());
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < heads.size(); ++i)
        threads.emplace_back([&, i] { results[i] = flood(port, heads.at(i), fillerBytes, deadlineMs); });
    for (std::thread& t : threads)
        t.join();
    return results;
}

LateReadResult lateRead(int port, const QByteArray& request, int idleMs, int deadlineMs)
{
    LateReadResult result;
    QElapsedTimer clock;
    // The clock starts before connecting and before the idle sleep, so deadlineMs covers both.
    clock.start();
    const int fd = connectFrom(port, "127.0.0.1");
    if (fd < 0)
        return result;
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    // Nothing is read during idleMs, so the answer piles up in the socket buffers until the read
    // loop starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    QByteArray head;
    qint64 received = 0;
    char buffer[65536];
    while (clock.elapsed() < deadlineMs) {
        pollfd p { fd, POLLIN, 0 };
        ::poll(&p, 1, 20);
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0) {
            result.closedByServer = true;
            break;
        }
        received += n;
        if (head.size() < 16384)
            head.append(buffer, std::min<qsizetype>(n, 16384));
    }
    ::close(fd);
    const qsizetype end = head.indexOf("\r\n\r\n");
    // Without a whole head the status and lengths are left unset.
    if (end < 0)
        return result;
    result.status = statusOf(head);
    for (const QByteArray& line : head.left(end).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            result.contentLength = line.mid(15).trimmed().toLongLong();
    // E.g. 10000 bytes received with the blank line at offset 100 gives 10000 − 100 − 4 = 9896
    // body bytes.
    result.bodyBytes = received - end - 4;
    return result;
}

ProbeResult probe(int port, const QByteArray& path, int timeoutMs, const char* from)
{
    ProbeResult result;
    QElapsedTimer clock;
    clock.start();
    const int fd = connectFrom(port, from);
    if (fd < 0)
        return result;
    // Connection: close asks the server to end the connection after answering.
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    QByteArray received;
    while (clock.elapsed() < timeoutMs) {
        pollfd p { fd, POLLIN, 0 };
        ::poll(&p, 1, 10);
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ReadOutcome outcome = readSome(fd, &received);
        // Stops at the first whole head; elapsedMs is measured from before connecting.
        if ((result.status = statusOf(received)) != 0) {
            result.elapsedMs = clock.elapsed();
            break;
        }
        if (outcome == ReadOutcome::Closed)
            break;
    }
    ::close(fd);
    return result;
}

// Shared by the owner and the worker thread: the counters are atomics read from other threads, and
// lock guards the map from closing status to number of connections.
struct SlowHeaders::State {
    std::atomic<bool> stop { false };
    std::atomic<int> connected { 0 };
    std::atomic<int> closed { 0 };
    std::mutex lock;
    std::map<int, int> statuses;
    std::thread thread;
};

SlowHeaders::SlowHeaders(int port, int count, int intervalMs, const char* from)
    : m_state(std::make_shared<State>())
{
    // The thread gets a raw pointer, and the destructor joins it before m_state can go; from is
    // read by the thread while connecting, so the text it points to must still exist then.
    m_state->thread = std::thread([state = m_state.get(), port, count, intervalMs, from] {
        struct Peer {
            int fd = -1;
            QByteArray received;
            bool open = true;
        };
        std::vector<Peer> peers;
        // The head is never ended by a blank line, so the server keeps waiting for more headers.
        const QByteArray start = "GET /api/health/ HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (int i = 0; i < count; ++i) {
            Peer peer;
            peer.fd = connectFrom(port, from);
            if (peer.fd < 0)
                continue;
            ::send(peer.fd, start.constData(), size_t(start.size()), MSG_NOSIGNAL);
            peers.push_back(peer);
            state->connected += 1;
        }
        QElapsedTimer sinceLine;
        sinceLine.start();
        int line = 0;
        while (!state->stop) {
            std::vector<pollfd> polls;
            for (const Peer& peer : peers)
                polls.push_back(pollfd { peer.fd, short(peer.open ? POLLIN : 0), 0 });
            ::poll(polls.data(), polls.size(), 20);
            // Every intervalMs one more header line, X-Slow-1, X-Slow-2 and so on, goes to each
            // open connection.
            const bool sendLine = sinceLine.elapsed() >= intervalMs;
            if (sendLine) {
                sinceLine.restart();
                ++line;
            }
            for (size_t i = 0; i < peers.size(); ++i) {
                Peer& peer = peers[i];
                if (!peer.open)
                    continue;
                if ((polls[i].revents & (POLLIN | POLLHUP | POLLERR))
                    && readSome(peer.fd, &peer.received) == ReadOutcome::Closed) {
                    peer.open = false;
                    state->closed += 1;
                    std::lock_guard guard(state->lock);
                    // Connections the server closed before any answer head count under status 0.
                    state->statuses[statusOf(peer.received)] += 1;
                    continue;
                }
                if (sendLine) {
                    const QByteArray text = "X-Slow-" + QByteArray::number(line) + ": a\r\n";
                    ::send(peer.fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
                }
            }
        }
        // Every socket is closed here, including those the server already closed, since only this
        // loop holds them.
        for (const Peer& peer : peers)
            ::close(peer.fd);
    });
}

SlowHeaders::~SlowHeaders()
{
    // The loop checks stop after each poll of up to 20 ms, so the join returns shortly after.
    m_state->stop = true;
    m_state->thread.join();
}

int SlowHeaders::connected() const { return m_state->connected; }

int SlowHeaders::closedByServer() const { return m_state->closed; }

int SlowHeaders::answered(int status) const
{
    std::lock_guard guard(m_state->lock);
    const auto found = m_state->statuses.find(status);
    return found == m_state->statuses.end() ? 0 : found->second;
}

qint64 peakResidentKb(qint64 pid)
{
    // Linux only: VmHWM in /proc/<pid>/status is the peak resident set size, e.g. VmHWM:   51234
    // kB gives 51234; -1 when the file or the line is missing.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace velmora::test
