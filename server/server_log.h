#pragma once

#include <QString>

namespace velmora::server {

// Lines on standard output, one at a time from any thread. Never given a body, a password or a
// token.
void logLine(const QString& text);
// Outside text shown in a line: control characters replaced, cut at max characters.
QString printable(const QString& text, int max = 200);

} // namespace velmora::server
