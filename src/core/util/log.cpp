#include "util/log.h"

#include <QMap>

#include <cstdio>

namespace velmora {

namespace {
struct State {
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
    if (s.console) {
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    const auto sinks = s.sinks; // a sink may remove itself
    for (const auto& sink : sinks)
        sink(line);
}

int Log::addSink(Sink sink)
{
    State& s = state();
    const int handle = s.next++;
    s.sinks.insert(handle, std::move(sink));
    return handle;
}

void Log::removeSink(int handle) { state().sinks.remove(handle); }

void Log::setConsoleEnabled(bool enabled) { state().console = enabled; }

} // namespace velmora
