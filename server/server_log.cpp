/*
 * Writes log lines to standard output under a function-local mutex, flushing after each, so lines
 * from different threads never mix. Also makes outside text printable before it is put in a line.
 */
#include "server_log.h"

#include <cstdio>
#include <mutex>

namespace velmora::server {

void logLine(const QString& text)
{
    static std::mutex lock;
    const QByteArray bytes = text.toUtf8();
    std::lock_guard guard(lock);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString printable(const QString& text, int max)
{
    QString out = text.left(max);
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    // A cut text is marked: with max 200, a text of 205 characters gives 200 characters plus
    // "...".
    if (text.size() > max)
        out += QStringLiteral("...");
    return out;
}

} // namespace velmora::server
