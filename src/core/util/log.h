#pragma once

#include <QString>

#include <functional>

namespace velmora {

// Console lines with their markers. Callers never pass a password, digest or token.
class Log {
public:
    enum class Marker { Info, Success, Error, Warning, Done, Migration, Data, Nothing };

    static QString symbol(Marker marker);
    // "{marker} [{component}] {text}"; without component: "{marker} {text}".
    static void write(Marker marker, const QString& component, const QString& text);
    // A line exactly as given (for the few lines that carry no marker or their own indent).
    static void raw(const QString& line);

    static void info(const QString& component, const QString& text) { write(Marker::Info, component, text); }
    static void success(const QString& component, const QString& text) { write(Marker::Success, component, text); }
    static void error(const QString& component, const QString& text) { write(Marker::Error, component, text); }
    static void warning(const QString& component, const QString& text) { write(Marker::Warning, component, text); }

    using Sink = std::function<void(const QString&)>;
    // Adds a receiver of every line; returns a handle for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int handle);
    static void setConsoleEnabled(bool enabled);
};

} // namespace velmora
