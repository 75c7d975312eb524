/*
 * Formats marked log lines and sends each one to standard output and to every registered sink, all
 * under one process-wide lock. Sinks are kept by integer handle; handles are handed out in
 * increasing order from 1 and never reused.
 */
#include "util/log.h"

#include <QMap>
#include <QMutex>

#include <cstdio>

namespace velmora {

namespace {
// Lines may come from a background job: one line at a time reaches the console and the sinks.
struct State {
    // Recursive, so a sink that itself writes a line on the same thread does not deadlock.
    QRecursiveMutex lock;
    QMap<int, Log::Sink> sinks;
    int next = 1;
    bool console = true;
};

State& state()
{
    static State s;
    return s;
}
} // namespace

QString Log::symbol(Marker marker)
{
    switch (marker) {
    case Marker::Info:
        return QStringLiteral("🔵");
    case Marker::Success:
        return QStringLiteral("🟢");
    case Marker::Error:
        return QStringLiteral("🔴");
    case Marker::Warning:
        return QStringLiteral("⚠️");
    case Marker::Done:
        return QStringLiteral("✅");
    case Marker::Migration:
        return QStringLiteral("🔄");
    case Marker::Data:
        return QStringLiteral("📊");
    case Marker::Nothing:
        return QStringLiteral("ℹ️");
    }
    // Reached only for a marker value outside the enumeration, which gives an empty symbol.
    return {};
}

void Log::write(Marker marker, const QString& component, const QString& text)
{
    if (component.isEmpty())
        raw(symbol(marker) + QLatin1Char(' ') + text);
    else
        raw(symbol(marker) + QStringLiteral(" [") + component + QStringLiteral("] ") + text);
}

void Log::raw(const QString& line)
{
    State& s = state();
    QMutexLocker guard(&s.lock);
    if (s.console) {
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fputc('\n', stdout);
        // Flushed after every line so that output appears at once even when stdout is buffered, as
        // when it is piped.
        std::fflush(stdout);
    }
    const auto sinks = s.sinks; // a sink may remove itself
    // Sinks run while the lock is held, so a slow sink delays lines written from other threads.
    for (const auto& sink : sinks)
        sink(line);
}

int Log::addSink(Sink sink)
{
    State& s = state();
    QMutexLocker guard(&s.lock);
    const int handle = s.next++;
    s.sinks.insert(handle, std::move(sink));
    return handle;
}

void Log::removeSink(int handle)
{
    QMutexLocker guard(&state().lock);
    state().sinks.remove(handle);
}

void Log::setConsoleEnabled(bool enabled)
{
    QMutexLocker guard(&state().lock);
    state().console = enabled;
}

} // namespace velmora
