#pragma once

#include "sales/cloture.h"

#include <QList>

#include <optional>

namespace velmora {

// The day's closings and the records they add up.
class ClotureDB {
public:
    const QString tableName = QStringLiteral("clotures");

    // The sales dated within [fromMs, toMs), the payments received within it (in id order) and,
    // for every cashier (userId 0), the expenses dated within it; for one cashier, only the
    // sales and payments he recorded. Rows that cannot be read fail the whole read.
    sales::JourneeCaisse journee(qint64 fromMs, qint64 toMs, qint64 userId) const;

    std::optional<Cloture> getCloture(const QString& jour, qint64 userId) const;
    QList<Cloture> getAllClotures() const; // unreadable rows left out, with a warning
    // Writes the closing unless the day is already closed for that cashier (none then).
    std::optional<qint64> createIfAbsent(const Cloture& cloture) const;

    // Every account, for the cashier choice: id and full name (else login), by name.
    QList<QPair<qint64, QString>> caissiers() const;
};

} // namespace velmora
