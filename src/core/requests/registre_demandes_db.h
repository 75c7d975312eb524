#pragma once

#include "requests/demande_rules.h"

#include <QList>
#include <QSqlDatabase>

namespace velmora {

// The requests register read page by page. Its read model, registre_demandes, holds one row per
// readable request with its client, type, status, date and searched texts (built by
// prepareDemandes, the rules of the list in memory) and a trigram index over the texts.
// Triggers on demandes, and on the names of clients, queue the requests a write touches.
class RegistreDemandesDB {
public:
    static void ensure(const QSqlDatabase& db);
    static void drop(const QSqlDatabase& db);
    static void catchUp(const QSqlDatabase& db);

    // How many requests pass the filter.
    static int count(const QSqlDatabase& db, const demandes::DemandeFilter& filter);
    // The requests passing the filter, newest first (equal dates in id order), from offset on.
    static QList<demandes::DemandeRow> page(const QSqlDatabase& db, const demandes::DemandeFilter& filter, int offset, int limit);
    // The four figures over every request.
    static demandes::DemandeFigures figures(const QSqlDatabase& db);
};

} // namespace velmora
