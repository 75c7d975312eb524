/*
 * File helpers for update tests: a shell installer that leaves a marker file, a SHA-256 digest in
 * hexadecimal, and a write that creates missing folders.
 */
#include "support/update_fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

QByteArray installerScript(const QString& marker) { return "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n"; }

QString sha256Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when the file opens and every byte is written. A folder that could not be made
    // shows up as a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace velmora::test
