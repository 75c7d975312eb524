#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The texts of the backup screens.
namespace velmora::backup_texts {

// "Créé le 5/3/2026 à 9:05": day, month and hour without leading zeros, local time.
QString created(const QDateTime& when);
// Bytes in mebibytes with one decimal: "1.5 MB".
QString megabytes(qint64 bytes);
// "Taille: 1.5 MB".
QString sizeLine(qint64 bytes);
// Day and month of the last backup without leading zeros ("5/3"), or "Aucun".
QString lastBackup(const std::optional<QDateTime>& when);

QString restoreQuestion(const QString& name);
QString deleteQuestion(const QString& name);

} // namespace velmora::backup_texts
