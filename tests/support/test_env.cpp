/*
 * Sets up and tears down global state for each test. The constructor points paths, settings, the
 * database asset and the clock at a fresh temporary folder and sets the cheapest password hashing.
 * The destructor resets each of these. LogCapture adds a log sink for as long as it lives.
 */
#include "support/test_env.h"

#include "database/database_service.h"
#include "updates/update_platform.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/password_hash.h"
#include "util/paths.h"

#include <QCoreApplication>
#include <QSettings>

namespace velmora::test {

TestEnv::TestEnv(const QDateTime& now)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmoraTest"));
    // Closing the shared connection before redirecting makes the next access open a database under
    // the new folder rather than one left by an earlier test.
    DatabaseService::closeShared();
    Paths::redirect(m_dir.path());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    // Cleared right after the path changes, so the preferences start empty.
    QSettings().clear();
    // The path lies in the fresh folder, so nothing is there unless a test writes it.
    DatabaseService::setAssetPath(m_dir.path() + QStringLiteral("/no-asset.db"));
    Clock::pin(now);
    // The cheapest Argon2id digests: tests make many accounts. The real cost is tested on its own.
    password_hash::setCost({ 1, 8192 });
}

TestEnv::~TestEnv()
{
    DatabaseService::closeShared();
    QSettings().clear();
    Paths::reset();
    Clock::unpin();
    password_hash::resetCost();
    update_platform::reset();
    update_platform::resetPackageOpener();
}

QString TestEnv::databasePath() const { return Paths::appSupportDir() + QStringLiteral("/data1.db"); }

void TestEnv::closeDatabase() { DatabaseService::closeShared(); }

LogCapture::LogCapture()
{
    // The sink captures this, so it must be removed, as the destructor does, before the capture
    // goes away.
    m_handle = Log::addSink([this](const QString& line) { m_lines << line; });
}

LogCapture::~LogCapture() { Log::removeSink(m_handle); }

bool LogCapture::contains(const QString& text) const
{
    for (const auto& l : m_lines)
        if (l.contains(text))
            return true;
    return false;
}

int LogCapture::indexOf(const QString& line, int from) const { return m_lines.indexOf(line, from); }

} // namespace velmora::test
