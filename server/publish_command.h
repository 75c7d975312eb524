#pragma once

#include "server_options.h"

#include <QStringList>

namespace velmora::server {

// "publish FILE --version V --build N [--changelog URL] [--platform windows|linux]": copies the
// installer into the platform's updates folder and writes the manifest that names it with its
// SHA-256.
int publishCommand(const CommandLine& line, const QStringList& arguments);

} // namespace velmora::server
