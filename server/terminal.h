#pragma once

#include <QString>

#include <optional>

namespace velmora::server {

bool stdinIsTerminal();
// Reads one line from the terminal without showing it, after printing prompt on stderr.
std::optional<QString> readHiddenLine(const QString& prompt);
// Reads one line from standard input (a pipe or a file), without its line ending.
std::optional<QString> readLine();

} // namespace velmora::server
