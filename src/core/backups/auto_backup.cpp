/*
 * Runs the automatic backups. A run copies the database file on a QtConcurrent thread, then, in
 * the object's own thread, optionally sends a server backup, and finally records the outcome and
 * emits finished. m_running stays true from started until finished, so a second start is refused.
 * The daily schedule compares the settings with the local date last stored under kLastDaily.
 * runAtClosing waits for a run with a nested event loop.
 */
#include "backups/auto_backup.h"

#include "backups/backup_config.h"
#include "backups/backup_service.h"
#include "backups/backup_status.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/settings.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace velmora {

namespace {
// Set by each constructor and cleared only by the destructor of that same instance.
AutoBackup* g_current = nullptr;
const QString kLastDaily = QStringLiteral("auto_backup/last_daily");
const QString kComponent = QStringLiteral("AutoBackup");
const QString kServer = QStringLiteral("serveur de sauvegarde");
} // namespace

AutoBackup::AutoBackup(QObject* parent)
    : QObject(parent)
{
    // Registered so the enum and struct can travel through queued signal connections.
    qRegisterMetaType<velmora::AutoBackup::Outcome>();
    qRegisterMetaType<velmora::AutoBackup::Trigger>();
    g_current = this;
}

AutoBackup::~AutoBackup()
{
    if (g_current == this)
        g_current = nullptr;
    // Blocks until any background copy ends before the object goes away.
    m_future.waitForFinished();
}

AutoBackup* AutoBackup::current() { return g_current; }

// Example: with a daily time of 20:00 and now 20:05 local, a last date of yesterday or none gives
// true, while a last date of today gives false. At 19:59 the result is false whatever the last
// date.
bool AutoBackup::dailyDue(const AutoBackupSettings& settings, const QDateTime& now, const std::optional<QDate>& last)
{
    if (!settings.daily || !settings.dailyTime.isValid())
        return false;
    const QDateTime local = now.toLocalTime();
    return local.time() >= settings.dailyTime && (!last || *last < local.date());
}

std::optional<QDate> AutoBackup::lastDaily()
{
    // A missing or malformed stored date reads as no daily run yet.
    const QDate date = QDate::fromString(Settings::value(kLastDaily).toString(), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool AutoBackup::tick()
{
    if (m_running || !dailyDue(AutoBackupSettings::load(), Clock::now(), lastDaily()))
        return false;
    return start(Trigger::Daily);
}

AutoBackup::Local AutoBackup::copyNow(const QString& databasePath, const AutoBackupSettings& settings, const QDateTime& now)
{
    Local local;
    local.folder = settings.folder;
    local.copy = LocalBackup::takeCopy(databasePath, settings.folder, now, settings.keep);
    if (local.copy.success)
        Log::success(kComponent, QStringLiteral("Copie locale écrite: %1").arg(local.copy.path));
    else
        Log::error(kComponent, QStringLiteral("Copie locale impossible: %1").arg(local.copy.reason));
    return local;
}

bool AutoBackup::start(Trigger trigger)
{
    if (m_running)
        return false;
    const AutoBackupSettings settings = AutoBackupSettings::load();
    const QDateTime now = Clock::now();
    // The date is stored when the run starts, so a daily run that fails is not started again on
    // the same day.
    if (trigger == Trigger::Daily)
        Settings::setValue(kLastDaily, now.toLocalTime().date().toString(Qt::ISODate));
    QString path;
    try {
        // If the database cannot be reached, no copy is tried. The run still goes through started,
        // the server part and finished, carrying this reason.
        path = DatabaseService().database().databaseName();
    } catch (const DatabaseError& e) {
        Local local;
        local.folder = settings.folder;
        local.copy.reason = QStringLiteral("base de données inaccessible: %1").arg(e.message());
        m_running = true;
        emit started(trigger);
        conclude(local, settings, now, [this](const Outcome& outcome) {
            m_running = false;
            emit finished(outcome);
        });
        return true;
    }
    m_running = true;
    emit started(trigger);
    // Shared so the background task can write the copy result and the watcher callback can read it
    // after the task ends.
    auto local = std::make_shared<Local>();
    // copyNow is static and the task captures only values, so the worker thread never touches this
    // object.
    m_future = QtConcurrent::run([local, path, settings, now] { *local = copyNow(path, settings, now); });
    auto* watcher = new QFutureWatcher<void>(this);
    // The connection's context is this, so conclude runs in this object's thread, not the
    // worker's.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, local, settings, now] {
        watcher->deleteLater();
        conclude(*local, settings, now, [this](const Outcome& outcome) {
            m_running = false;
            emit finished(outcome);
        });
    });
    watcher->setFuture(m_future);
    return true;
}

void AutoBackup::conclude(
    const Local& local, const AutoBackupSettings& settings, const QDateTime& at, std::function<void(Outcome)> done)
{
    // Without the server option or a token, the outcome covers only the local part, with
    // serverSent false.
    if (!settings.toServer || !BackupConfig::hasToken()) {
        done(record(local, std::nullopt, false, at));
        return;
    }
    BackupService::createBackup(BackupService::generateBackupName(), QStringLiteral("Sauvegarde automatique"), this,
        [local, at, done = std::move(done)](const BackupResult& result) {
            if (result.success)
                Log::success(kComponent, QStringLiteral("Sauvegarde envoyée au serveur"));
            else
                Log::error(kComponent, QStringLiteral("Sauvegarde au serveur impossible: %1").arg(result.failureText()));
            done(record(local, result.success ? std::nullopt : std::optional<QString>(result.failureText()), true, at));
        });
}

// Example: the copy succeeded in "E:/Sauvegardes" and the server answered "délai dépassé". Then
// where is "E:/Sauvegardes", reason is "serveur de sauvegarde: délai dépassé" and success is
// false, and both a success and a failure are recorded at the same time.
AutoBackup::Outcome AutoBackup::record(
    const Local& local, const std::optional<QString>& serverFailure, bool serverSent, const QDateTime& at)
{
    Outcome outcome;
    QStringList where;
    QStringList reasons;
    if (local.copy.success) {
        where << local.folder;
        outcome.copyPath = local.copy.path;
    } else {
        reasons << local.copy.reason;
    }
    if (serverSent) {
        if (serverFailure)
            reasons << QStringLiteral("%1: %2").arg(kServer, *serverFailure);
        else
            where << kServer;
    }
    outcome.where = where.join(QStringLiteral(" et "));
    outcome.reason = reasons.join(QStringLiteral("; "));
    outcome.success = reasons.isEmpty();
    if (!where.isEmpty())
        BackupStatus::recordSuccess(at, outcome.where);
    if (!reasons.isEmpty())
        BackupStatus::recordFailure(at, outcome.reason);
    return outcome;
}

std::optional<AutoBackup::Outcome> AutoBackup::runAtClosing()
{
    if (!m_running) {
        // Only a database that this run of the program opened is copied.
        if (!AutoBackupSettings::load().atClosing || !DatabaseService::isOpen())
            return std::nullopt;
        start(Trigger::Closing);
    }
    std::optional<Outcome> outcome;
    QEventLoop loop;
    // Connected before exec so a finished emitted while the loop runs is caught; the lambda fills
    // outcome and quits the loop.
    connect(this, &AutoBackup::finished, &loop, [&outcome, &loop](const Outcome& o) {
        outcome = o;
        loop.quit();
    });
    // The loop runs only if the run has not already ended by this point.
    if (m_running)
        loop.exec();
    return outcome;
}

} // namespace velmora
