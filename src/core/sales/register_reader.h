#pragma once

#include "sales/payment_register.h"
#include "sales/vente_register.h"
#include "util/paging.h"

#include <QAtomicInteger>
#include <QObject>
#include <QThread>

#include <optional>

namespace velmora::sales {

// Reads the sales or payments register on a connection and a thread of their own, so that a long
// read (a one-letter search over a million sales) never holds the screen. The newest request
// wins: an older one still waiting is dropped, one already running is not reported.
// The model is brought up to date on the shared connection when a request is made; the thread
// only reads.
class RegisterReader : public QObject {
    Q_OBJECT
public:
    struct Request {
        RegisterFilter filter;
        VenteSort sort = VenteSort::Date;
        bool ascending = false;
        int page = 1;
        int pageSize = 10;
    };
    struct Result {
        quint64 id = 0;
        int count = 0;
        paging::Window window;
        QList<RegisterRow> rows;
        QString error; // the read's failure, rows and count then empty
    };
    // The payments' figures (their count included) and first rows, and what clients owe when
    // the filter keeps the payments of owing sales.
    struct PaymentRequest {
        PaymentFilter filter;
        PaymentSort sort = PaymentSort::CreatedAt;
        bool ascending = false;
        int rows = 100;
    };
    struct PaymentResult {
        quint64 id = 0;
        PaymentFigures figures;
        int pending = 0;
        QList<PaymentRow> rows;
        std::optional<Creances> owed;
        QString error;
    };

    explicit RegisterReader(QObject* parent = nullptr);
    ~RegisterReader() override;

    // Hands the read to the thread; returns its id. Throws DatabaseError when the model cannot
    // be brought up to date.
    quint64 request(const Request& request);
    quint64 request(const PaymentRequest& request);
    quint64 latest() const { return m_latest.loadAcquire(); }

    // The register reads in the background from this many sales on (below, a read takes less
    // than a frame and the screen reads in place).
    static int threshold();
    static void setThreshold(int sales); // tests

Q_SIGNALS:
    // The newest request's result, on the thread that made the request.
    void finished(const velmora::sales::RegisterReader::Result& result);
    void paymentsFinished(const velmora::sales::RegisterReader::PaymentResult& result);

private:
    class Worker;
    QThread m_thread;
    Worker* m_worker = nullptr;
    QAtomicInteger<quint64> m_latest = 0;
    QString m_path;
};

} // namespace velmora::sales

Q_DECLARE_METATYPE(velmora::sales::RegisterReader::Result)
Q_DECLARE_METATYPE(velmora::sales::RegisterReader::PaymentResult)
