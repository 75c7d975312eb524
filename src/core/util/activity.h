#pragma once

#include "util/clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

inline constexpr qint64 kRecentSeconds = 2592000; // 30 days
inline constexpr qint64 kActiveSeconds = 7776000; // 90 days

enum class ActivityStatus { Recent, Actif, Inactif };

// From the last modification: within 30 days "Récent", within 90 days "Actif", else (or never) "Inactif".
ActivityStatus activityStatus(const std::optional<QDateTime>& updatedAt, const QDateTime& now = Clock::now());
QString activityStatusText(ActivityStatus status);

// "Aucune activité", "À l'instant", "Il y a 5 minutes", "Il y a 1 heure", "Il y a 3 jours"...
QString lastActivity(const std::optional<QDateTime>& updatedAt, const QDateTime& now = Clock::now());
// "Aujourd'hui", "2 jours", "3 mois" (from 31 days), "1 an" (from 366 days), "2 ans".
QString accountAge(const QDateTime& createdAt, const QDateTime& now = Clock::now());

// Whole days elapsed from then to now (negative when then is later).
qint64 wholeDaysBetween(const QDateTime& then, const QDateTime& now);

} // namespace velmora
