#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::test {

// A small installer: a shell script that writes "started" into marker when it runs.
QByteArray installerScript(const QString& marker);

// SHA-256 of data in lower-case hexadecimal.
QString sha256Hex(const QByteArray& data);

// Writes data to path (creating its folder); false on failure.
bool writeFile(const QString& path, const QByteArray& data);

} // namespace velmora::test
