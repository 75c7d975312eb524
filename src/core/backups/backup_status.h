#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// What the automatic backups last did, kept in the preferences store of this computer, and the
// dashboard's line made of it.
class BackupStatus {
public:
    struct Line {
        QString headline; // "Dernière sauvegarde : 15/12/2026 à 18:30 (E:/Sauvegardes)"
        QString detail; // the failure's reason, or where the last good copy is; may be empty
        bool alert = false; // shown in red
    };

    // After this many days without a good copy the line turns red.
    static constexpr int kAlertDays = 7;

    // A copy that succeeded at that time, in where ("E:/Sauvegardes", "serveur de sauvegarde").
    static void recordSuccess(const QDateTime& at, const QString& where);
    // An attempt that failed at that time; reason in French.
    static void recordFailure(const QDateTime& at, const QString& reason);

    static std::optional<QDateTime> lastSuccess();
    static QString lastWhere();
    static std::optional<QDateTime> lastFailure();
    static QString lastFailureReason();

    static Line line(const QDateTime& now);
};

} // namespace velmora
