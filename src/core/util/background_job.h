#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>

namespace velmora {

// Progress of a background job, written by the worker and read by the user-interface thread.
struct JobProgress {
    std::atomic<int> stage { 0 };
    std::atomic<qint64> done { 0 };
    std::atomic<qint64> total { 0 }; // 0: unknown
};

// Runs work on the global thread pool and then done(result) on context's thread. While it runs,
// progress (when given) is called every 100 ms with the job's stage and counters. When context
// is destroyed first, the work still finishes but neither callback runs. work must not throw.
template <typename R>
void runInBackground(QObject* context, std::function<R(JobProgress&)> work, std::function<void(R)> done,
    std::function<void(int stage, qint64 done, qint64 total)> progress = {})
{
    auto state = std::make_shared<JobProgress>();
    auto* watcher = new QFutureWatcher<R>(context);
    if (progress) {
        auto* timer = new QTimer(watcher);
        timer->setInterval(100);
        QObject::connect(timer, &QTimer::timeout, watcher,
            [state, progress] { progress(state->stage.load(), state->done.load(), state->total.load()); });
        timer->start();
    }
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        R result = watcher->result();
        watcher->deleteLater();
        done(std::move(result));
    });
    watcher->setFuture(QtConcurrent::run([state, work = std::move(work)] { return work(*state); }));
}

} // namespace velmora
