#pragma once

#include "documents/export_service.h"

#include <QObject>
#include <QPointer>

#include <atomic>

class QThread;

namespace velmora {

// Writes one export file on a worker thread so that the window stays responsive; progress
// and the outcome arrive as signals on the job's own thread. Destroying a running job stops
// it and waits for the worker (the target path is then left as it was).
class ExportJob : public QObject {
    Q_OBJECT
public:
    ExportJob(ExportTable table, ExportService::Format format, QString path, QObject* parent = nullptr);
    ~ExportJob() override;

    void start();
    void cancel();
    bool isRunning() const;
    const QString& path() const { return m_path; }

signals:
    void progress(qsizetype done, qsizetype total);
    // ok: the file is in place; otherwise error holds the reason, empty when cancelled.
    void finished(bool ok, const QString& error);

private:
    void run();
    void done();

    ExportTable m_table;
    ExportService::Format m_format;
    QString m_path;
    QThread* m_thread = nullptr;
    std::atomic_bool m_cancel { false };
    bool m_ok = false;
    QString m_error;
};

} // namespace velmora
