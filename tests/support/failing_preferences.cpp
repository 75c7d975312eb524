/*
 * Registers a QSettings format that stores the whole map through QDataStream and refuses every
 * write while a process-wide flag is set. User-scope preferences are pointed at a numbered folder
 * for each simulated start. restart() copies the current file into the next folder, so QSettings
 * objects made afterwards read only what reached disk.
 */
#include "support/failing_preferences.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

namespace {
bool& writesFail()
{
    // The read and write callbacks are plain function pointers and cannot carry state, so the flag
    // is one static shared by every instance.
    static bool fail = false;
    return fail;
}

bool readPrefs(QIODevice& device, QSettings::SettingsMap& map)
{
    QDataStream in(&device);
    QMap<QString, QVariant> values;
    in >> values;
    // A stream error at the end of the device, as with an empty file, is accepted and yields
    // whatever map was read.
    if (in.status() != QDataStream::Ok && !device.atEnd())
        return false;
    map = values;
    return true;
}

bool writePrefs(QIODevice& device, const QSettings::SettingsMap& map)
{
    if (writesFail())
        return false;
    QDataStream out(&device);
    out << QMap<QString, QVariant>(map);
    return out.status() == QDataStream::Ok;
}

QSettings::Format format()
{
    // Registered once per process; later calls return the same format.
    static const QSettings::Format f = QSettings::registerFormat(QStringLiteral("prefs"), readPrefs, writePrefs);
    return f;
}

QString folder(const QString& root, int start) { return root + QStringLiteral("/prefs-start-%1").arg(start); }
} // namespace

FailingPreferences::FailingPreferences()
{
    // The root is taken from the default QSettings file before this format becomes the default.
    m_root = QFileInfo(QSettings().fileName()).absolutePath();
    writesFail() = false;
    QSettings::setPath(format(), QSettings::UserScope, folder(m_root, m_starts));
    QSettings::setDefaultFormat(format());
}

FailingPreferences::~FailingPreferences()
{
    writesFail() = false;
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

void FailingPreferences::setWritesFail(bool fail) { writesFail() = fail; }

void FailingPreferences::restart()
{
    // Values this process could not save stay pending in QSettings' cache: nothing may write
    // them while the file is copied.
    const bool failing = writesFail();
    writesFail() = true;
    const QString before = QSettings().fileName();
    ++m_starts;
    QSettings::setPath(format(), QSettings::UserScope, folder(m_root, m_starts));
    const QString after = QSettings().fileName();
    QDir().mkpath(QFileInfo(after).absolutePath());
    // Each start has its own folder, e.g. prefs-start-0 then prefs-start-1, so the copy never
    // meets an existing file.
    QFile::copy(before, after);
    writesFail() = failing;
}

} // namespace velmora::test
