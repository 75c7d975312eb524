/*
 * Runs the sales and payments register reads on a thread of their own and reports only the newest
 * one. Each request first brings the model up to date on the caller's connection, then takes the
 * next id from an atomic counter and queues the read to the worker. The worker drops a read whose
 * id is no longer the latest before it starts, between its count and its page, and after it ends,
 * so an outdated result is never emitted. The destructor sets the latest id to 0 so that nothing
 * still running is reported, closes the worker's connection on its own thread, then stops the
 * thread.
 */
#include "sales/register_reader.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "database/scoped_connection.h"
#include "sales/registre_ventes_db.h"

#include <QAtomicInt>

#include <memory>

namespace velmora::sales {

namespace {
// The number of sales from which the register reads in the background; a lone setting shared
// between threads, so relaxed loads and stores are enough.
QAtomicInt g_threshold = 20000;
}

// Lives on the reader's thread with its own read-only connection, opened at the first read.
class RegisterReader::Worker : public QObject {
public:
    Worker(RegisterReader* reader, QString path)
        : m_reader(reader)
        , m_path(std::move(path))
    {
    }

    // Counts the matching sales first, then reads only the rows of the page window that the count,
    // the page and the page size give.
    void run(const Request& request, quint64 id)
    {
        Result result;
        result.id = id;
        if (!read(
                id,
                [&](const QSqlDatabase& db) {
                    const RegistreVentesDB::Selection selection { request.filter, request.sort, request.ascending };
                    result.count = RegistreVentesDB::count(db, selection, false);
                    // A newer request came during the count: the page is not read and this read
                    // reports nothing.
                    if (id != m_reader->latest())
                        return false;
                    result.window = paging::window(result.count, request.page, request.pageSize);
                    result.rows = RegistreVentesDB::page(db, selection, result.window.first, result.window.shown, false);
                    return true;
                },
                &result.error))
            return;
        // On a DatabaseError the partly filled result is replaced by one holding only the id and
        // the message, so no stale count or rows go out with the error.
        if (!result.error.isEmpty())
            result = Result { id, 0, {}, {}, result.error };
        Q_EMIT m_reader->finished(result);
    }

    // Reads the figures and the pending count, then the first request.rows rows from offset 0;
    // what clients owe is read only for the filter that keeps the payments of owing sales.
    void run(const PaymentRequest& request, quint64 id)
    {
        PaymentResult result;
        result.id = id;
        if (!read(
                id,
                [&](const QSqlDatabase& db) {
                    const RegistrePaiementsDB::Selection selection { request.filter, request.sort, request.ascending };
                    result.figures = RegistrePaiementsDB::figures(db, selection, &result.pending, false);
                    if (id != m_reader->latest())
                        return false;
                    result.rows = RegistrePaiementsDB::page(db, selection, 0, request.rows, false);
                    // Without that filter owed stays nullopt.
                    if (request.filter.nonSoldees)
                        result.owed = RegistrePaiementsDB::creances(db, false);
                    return true;
                },
                &result.error))
            return;
        if (!result.error.isEmpty())
            result = PaymentResult { id, {}, 0, {}, std::nullopt, result.error };
        Q_EMIT m_reader->paymentsFinished(result);
    }

    void close() { m_connection.reset(); }

private:
    // Runs the read on this thread's connection; false when a newer request came meanwhile.
    template <typename Read> bool read(quint64 id, Read&& body, QString* error)
    {
        // Compares against the id the reader handed out last; the destructor stores 0 there, which
        // no request id equals.
        const auto stale = [&] { return id != m_reader->latest(); };
        if (stale())
            return false;
        try {
            // Opened at the first read and kept for the later ones, on this thread only.
            if (!m_connection)
                m_connection = std::make_unique<ScopedConnection>(m_path, true);
            // A connection that fails to open is thrown as a DatabaseError, caught just below, so
            // it reaches the caller as the result's error.
            if (!m_connection->isOpen())
                throw DatabaseError(m_connection->errorText());
            if (!body(m_connection->database()))
                return false;
        } catch (const DatabaseError& e) {
            *error = e.message();
        }
        // Checked again after the body: a request made meanwhile makes this result unreported, an
        // error included.
        return !stale();
    }

    RegisterReader* m_reader;
    QString m_path;
    std::unique_ptr<ScopedConnection> m_connection;
};

RegisterReader::RegisterReader(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<velmora::sales::RegisterReader::Result>();
    qRegisterMetaType<velmora::sales::RegisterReader::PaymentResult>();
    // The shared database's file, so that the worker's own connection opens the same data.
    m_path = DatabaseService().database().databaseName();
    m_worker = new Worker(this, m_path);
    // From here the queued invocations run the worker's methods on m_thread.
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("RegisterReader"));
    m_thread.start();
}

RegisterReader::~RegisterReader()
{
    m_latest.storeRelease(0); // nothing more is reported
    // Blocking, so the worker's connection is closed on the thread that opened it before that
    // thread is stopped and the worker deleted.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

quint64 RegisterReader::request(const Request& request)
{
    // Runs on the caller's thread and connection; when it throws, no id is taken and nothing is
    // queued.
    RegistreVentesDB::catchUp(DatabaseService().database());
    // fetchAndAdd returns the previous value, so ids start at 1 and each request gets the next
    // one; an older request still queued then finds itself stale.
    const quint64 id = m_latest.fetchAndAddOrdered(1) + 1;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, id] { worker->run(request, id); }, Qt::QueuedConnection);
    return id;
}

quint64 RegisterReader::request(const PaymentRequest& request)
{
    RegistreVentesDB::catchUp(DatabaseService().database());
    const quint64 id = m_latest.fetchAndAddOrdered(1) + 1;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, id] { worker->run(request, id); }, Qt::QueuedConnection);
    return id;
}

// Read by the screens to choose between reading in place and handing the read to this thread.
int RegisterReader::threshold() { return g_threshold.loadRelaxed(); }
void RegisterReader::setThreshold(int sales) { g_threshold.storeRelaxed(sales); }

} // namespace velmora::sales
