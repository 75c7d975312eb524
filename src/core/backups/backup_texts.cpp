/*
 * Builds the French texts of the backup screens from dates, sizes and backup names, turning dates
 * into local time first.
 */
#include "backups/backup_texts.h"

namespace velmora::backup_texts {

QString created(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    // Each arg fills the lowest remaining placeholder in turn; only the minute is padded to two
    // digits, which gives 9:05 but 5/3.
    return QStringLiteral("Créé le %1/%2/%3 à %4:%5")
        .arg(local.date().day())
        .arg(local.date().month())
        .arg(local.date().year())
        .arg(local.time().hour())
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

// Divides by 1024 twice and keeps one decimal: 1572864 bytes gives "1.5 MB".
QString megabytes(qint64 bytes) { return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / 1024.0 / 1024.0, 'f', 1)); }

QString sizeLine(qint64 bytes) { return QStringLiteral("Taille: ") + megabytes(bytes); }

QString lastBackup(const std::optional<QDateTime>& when)
{
    // An empty optional means there is no backup yet.
    if (!when)
        return QStringLiteral("Aucun");
    const QDate day = when->toLocalTime().date();
    return QStringLiteral("%1/%2").arg(day.day()).arg(day.month());
}

QString restoreQuestion(const QString& name)
{
    // Every restore replaces the accounts too: a backup without its users table is refused.
    return QStringLiteral("Êtes-vous sûr de vouloir restaurer le backup \"%1\" ?\n\nCette action remplacera toutes les "
                          "données actuelles.\nLes comptes utilisateurs seront remplacés par ceux de la sauvegarde.")
        .arg(name);
}

QString deleteQuestion(const QString& name)
{
    return QStringLiteral("Êtes-vous sûr de vouloir supprimer définitivement le backup \"%1\" ?").arg(name);
}

} // namespace velmora::backup_texts
