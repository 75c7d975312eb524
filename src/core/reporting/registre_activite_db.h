#pragma once

#include "reporting/activite.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>

#include <utility>

namespace velmora {

// The reports' sums kept beside the records. registre_activite holds one row per readable sale
// with its instant, month, total and costs (computed by Activite, the reports' rules in memory);
// registre_activite_mois their sums by month and registre_activite_produits each product's
// estimated profit over all sales. Triggers on the sales, their lines and the stock entries
// queue what a write touches; every read first recomputes it.
class RegistreActiviteDB {
public:
    static void ensure(const QSqlDatabase& db);
    static void drop(const QSqlDatabase& db);
    static void catchUp(const QSqlDatabase& db);

    // The sales and expenses dated in [start, end): whole months from their sums, the days
    // around them from their rows.
    static reporting::SourceActivite::Sommes sommes(const QSqlDatabase& db, qint64 start, qint64 end);
    static reporting::SourceActivite::Sommes toutes(const QSqlDatabase& db);
    // Estimated profit by month key (year x 100 + month), first to last inclusive.
    static QHash<int, double> beneficeParMois(const QSqlDatabase& db, int first, int last);
    // The products of largest estimated profit, largest first (ties by id), at most limit.
    static QList<std::pair<qint64, double>> meilleursProduits(const QSqlDatabase& db, int limit);
};

namespace reporting {

// The activity read from the database for each period asked for.
class ActiviteEnregistree : public SourceActivite {
public:
    explicit ActiviteEnregistree(const QSqlDatabase& db);
    Sommes sommes(const Period& period) const override;
    Sommes toutes() const override;

private:
    QSqlDatabase m_db;
};

} // namespace reporting

} // namespace velmora
