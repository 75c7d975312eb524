/*
 * Runs ExportService::writeFile on a QThread created by start, passing a callback that reports
 * progress and answers false once cancel has been asked. When the thread ends, done runs on the
 * job's thread, releases the thread and reports m_ok and m_error.
 */
#include "documents/export_job.h"

#include "documents/export_error.h"

#include <QThread>

#include <exception>

namespace velmora {

ExportJob::ExportJob(ExportTable table, ExportService::Format format, QString path, QObject* parent)
    : QObject(parent)
    , m_table(std::move(table))
    , m_format(format)
    , m_path(std::move(path))
{
}

ExportJob::~ExportJob()
{
    // Cancel is raised before waiting, so the writer sees it at its next progress call; the thread
    // is deleted directly because done can no longer run.
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void ExportJob::start()
{
    // A second start is ignored while a worker exists; done clears m_thread, so the job can be
    // started again once it has finished.
    if (m_thread)
        return;
    m_thread = QThread::create([this] { run(); });
    connect(m_thread, &QThread::finished, this, &ExportJob::done);
    m_thread->start();
}

void ExportJob::cancel() { m_cancel = true; }

bool ExportJob::isRunning() const { return m_thread && m_thread->isRunning(); }

void ExportJob::run()
{
    try {
        m_ok = ExportService::writeFile(m_table, m_format, m_path, [this](qsizetype done, qsizetype total) {
            if (m_cancel)
                return false;
            emit progress(done, total);
            return true;
        });
    } catch (const ExportError& e) {
        // Exceptions are caught here so that none leaves the worker thread, and their text becomes
        // the reported error.
        m_error = e.message();
    } catch (const std::exception& e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
}

void ExportJob::done()
{
    m_thread->deleteLater();
    m_thread = nullptr;
    emit finished(m_ok, m_error);
}

} // namespace velmora
