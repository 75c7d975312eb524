#pragma once

#include "backups/local_backup.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

// The automatic backups: a local copy (see LocalBackup), then, when the settings ask for it and
// the shop is signed in to the backup server, a server backup; each run records its outcome in
// BackupStatus. The copy runs on a background thread over connections of its own, so the
// counter keeps selling while it runs.
class AutoBackup : public QObject {
    Q_OBJECT
public:
    enum class Trigger { Closing, Daily, Manual };

    struct Outcome {
        bool success = false; // every part asked for succeeded
        QString copyPath; // the local copy, when it was made
        QString where; // where the good copies went ("E:/Sauvegardes et serveur de sauvegarde")
        QString reason; // the failures, in French
    };

    explicit AutoBackup(QObject* parent = nullptr);
    ~AutoBackup() override;

    // The instance the shell owns, when there is one (the settings screen's "Sauvegarder
    // maintenant" asks it).
    static AutoBackup* current();

    // Whether the daily copy is due at now: the daily choice is on, its time has passed today
    // and today's copy has not been started yet (a program started after the time makes it then).
    static bool dailyDue(const AutoBackupSettings& settings, const QDateTime& now, const std::optional<QDate>& lastDaily);
    static std::optional<QDate> lastDaily();

    // Checks the schedule against Clock::now() (the shell's timer calls it) and starts the daily
    // run when it is due. Returns whether a run started.
    bool tick();

    // Starts a run in the background; false (nothing started) while one runs.
    bool start(Trigger trigger);
    bool isRunning() const { return m_running; }

    // The closing run, on the calling thread: waits for a run in progress instead of starting
    // another, otherwise copies, then sends the server backup when asked (waiting for its
    // answer within the request time-out). Nothing when the settings do not ask for it.
    std::optional<Outcome> runAtClosing();

signals:
    void started(velmora::AutoBackup::Trigger trigger);
    void finished(const velmora::AutoBackup::Outcome& outcome);

private:
    struct Local {
        LocalBackup::Outcome copy;
        QString folder;
    };
    static Local copyNow(const QString& databasePath, const AutoBackupSettings& settings, const QDateTime& now);
    // The server part (when asked), then the record and the signal.
    void conclude(const Local& local, const AutoBackupSettings& settings, const QDateTime& at, std::function<void(Outcome)> done);
    static Outcome record(const Local& local, const std::optional<QString>& serverFailure, bool serverSent, const QDateTime& at);

    bool m_running = false;
    QFuture<void> m_future;
};

} // namespace velmora
