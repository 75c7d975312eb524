/*
 * Keeps registre_demandes, a table derived from demandes and clients with one row per request
 * holding what the list filters, sorts and searches on. Triggers on both source tables put the ids
 * of affected requests into registre_demandes_a_jour, and catchUp hands the model code that
 * backlog before each count or figures read, with writeRows as the model's row writer. count keeps
 * its result per filter key in kept(), which is cleared whenever the model is built or caught up.
 * page reuses count both for its total and to choose between the search index and a row-by-row
 * scan.
 */
#include "requests/registre_demandes_db.h"

#include "database/read_model.h"
#include "database/sql.h"

#include <QHash>
#include <QSet>

#include <limits>

namespace velmora {

using namespace readmodel;

namespace {

// Raised when what the model holds or how it is computed changes: the model is then built again.
constexpr int kModelVersion = 1;

// Each trigger records the request ids whose row may change: a request's own insert, update or
// delete, and every request pointing to a client's old or new id. Updates record both OLD and NEW
// ids so a changed id leaves neither row stale; INSERT OR IGNORE keeps one entry per id however
// many changes occur. Client updates count only when id or nom changes.
const TriggerDef kSourceTriggers[] = {
    { "registre_demandes_demande_ai",
        "CREATE TRIGGER registre_demandes_demande_ai AFTER INSERT ON demandes BEGIN "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) VALUES (NEW.id); END" },
    { "registre_demandes_demande_au",
        "CREATE TRIGGER registre_demandes_demande_au AFTER UPDATE ON demandes BEGIN "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) VALUES (OLD.id); "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) VALUES (NEW.id); END" },
    { "registre_demandes_demande_ad",
        "CREATE TRIGGER registre_demandes_demande_ad AFTER DELETE ON demandes BEGIN "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) VALUES (OLD.id); END" },
    { "registre_demandes_client_ai",
        "CREATE TRIGGER registre_demandes_client_ai AFTER INSERT ON clients BEGIN "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) SELECT id FROM demandes WHERE clientId = NEW.id; END" },
    { "registre_demandes_client_au",
        "CREATE TRIGGER registre_demandes_client_au AFTER UPDATE OF id, nom ON clients BEGIN "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) SELECT id FROM demandes WHERE clientId = OLD.id; "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) SELECT id FROM demandes WHERE clientId = NEW.id; END" },
    { "registre_demandes_client_ad",
        "CREATE TRIGGER registre_demandes_client_ad AFTER DELETE ON clients BEGIN "
        "INSERT OR IGNORE INTO registre_demandes_a_jour (demandeId) SELECT id FROM demandes WHERE clientId = OLD.id; END" },
};

// One index follows the list order (dateTri descending, then demandeId), the other the client
// filter followed by that order, so a page can be read off an index.
const char* const kModelIndexes[] = {
    "CREATE INDEX IF NOT EXISTS registre_demandes_recentes ON registre_demandes (dateTri DESC, demandeId)",
    "CREATE INDEX IF NOT EXISTS registre_demandes_client ON registre_demandes (clientId, dateTri DESC, demandeId)",
};

// The column order of the values writeRows adds; both must stay in step.
const QStringList kColumns { QStringLiteral("demandeId"), QStringLiteral("clientId"), QStringLiteral("type"),
    QStringLiteral("statut"), QStringLiteral("dateTri"), QStringLiteral("recherche") };

QList<Demande> readDemandes(const QSqlDatabase& db, const QList<qint64>& ids)
{
    // ORDER BY id only fixes the read order; callers reorder as they need.
    return readRecords<Demande>(
        db, QStringLiteral("SELECT * FROM demandes WHERE id IN (%1) ORDER BY id").arg(placeholders(ids.size())), variants(ids));
}

// The names of the clients the requests point to.
demandes::ClientNames namesFor(const QSqlDatabase& db, const QList<Demande>& list)
{
    QSet<qint64> ids;
    for (const Demande& d : list)
        ids.insert(d.clientId);
    // The set removes duplicate client ids before the IN list is built.
    const QList<qint64> clients(ids.begin(), ids.end());
    return demandes::ClientNames(readRecords<Client>(
        db, QStringLiteral("SELECT * FROM clients WHERE id IN (%1)").arg(placeholders(clients.size())), variants(clients)));
}

void writeRows(const QSqlDatabase& db, const QList<qint64>& ids)
{
    const QList<Demande> list = readDemandes(db, ids);
    RowWriter writer(db, QStringLiteral("registre_demandes"), kColumns);
    for (const demandes::DemandeRow& r : demandes::prepareDemandes(list, namesFor(db, list))) {
        // The id is the table's primary key, so a request without one is not written.
        if (!r.demande.id)
            continue;
        const QDateTime& date = r.demande.date;
        // An invalid date is stored as the smallest integer, so it sorts last in the newest-first
        // order while dateTri stays NOT NULL.
        writer.add({ *r.demande.id, r.demande.clientId, r.demande.type, r.demande.statut,
            date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), r.haystack.text() });
    }
    // Called after the loop so any rows the writer still holds are sent.
    writer.flush();
}

const ModelDef& model()
{
    // Table, key, columns, source tables, triggers, indexes, version, progress text and row writer
    // in one definition, shared by ensure, drop and catchUp.
    static const ModelDef def {
        QStringLiteral("registre_demandes"),
        QStringLiteral("demandeId"),
        QStringLiteral("demandeId INTEGER PRIMARY KEY, clientId INTEGER, type TEXT, statut TEXT, dateTri INTEGER NOT NULL, "
                       "recherche TEXT NOT NULL"),
        { QStringLiteral("demandes"), QStringLiteral("clients") },
        std::vector<TriggerDef>(std::begin(kSourceTriggers), std::end(kSourceTriggers)),
        std::vector<const char*>(std::begin(kModelIndexes), std::end(kModelIndexes)),
        kModelVersion,
        QStringLiteral("Construction du registre des demandes (%1 demandes)"),
        writeRows,
    };
    return def;
}

KeptValues<int>& kept()
{
    static KeptValues<int> values;
    return values;
}

QString filterKey(const demandes::DemandeFilter& f)
{
    // A control character separates the parts, so search "a" with client 1 gives a different key
    // than search "a1" with no client.
    return QStringList { f.search, f.clientId ? QString::number(*f.clientId) : QString(), f.type, f.statut }.join(QChar(0x1e));
}

// The filter as a WHERE clause and its values (the search tested row by row with scan); false
// when nothing can pass.
bool whereClause(const demandes::DemandeFilter& f, QString* where, QVariantList* binds, bool* bySearchIndex, bool scan = false)
{
    QStringList terms;
    if (f.clientId) {
        terms << QStringLiteral("clientId = ?");
        *binds << *f.clientId;
    }
    if (f.type != demandes::kTous) {
        terms << QStringLiteral("type = ?");
        *binds << f.type;
    }
    if (f.statut != demandes::kTous) {
        terms << QStringLiteral("statut = ?");
        *binds << f.statut;
    }
    // searchTerm adds the search condition through registre_demandes_fts or, with scan, as a test
    // on each row; bySearchIndex reports which was used, and page passes nullptr for it on the
    // scan pass.
    if (!searchTerm(f.search.toLower(), QStringLiteral("registre_demandes_fts"), QStringLiteral("demandeId"), scan, &terms, binds,
            bySearchIndex))
        return false;
    *where = whereOf(terms);
    return true;
}

} // namespace

void RegistreDemandesDB::ensure(const QSqlDatabase& db)
{
    // The kept counts are cleared after building since they may describe the earlier table.
    ensureModel(db, model());
    kept().clear(db);
}

void RegistreDemandesDB::drop(const QSqlDatabase& db) { dropModel(db, model()); }

void RegistreDemandesDB::catchUp(const QSqlDatabase& db)
{
    // Counts are cleared only when the catch-up reports a change, so unchanged data keeps its
    // cache.
    if (catchUpModel(db, model()))
        kept().clear(db);
}

int RegistreDemandesDB::count(const QSqlDatabase& db, const demandes::DemandeFilter& filter)
{
    // Caught up before the cache is read, so pending changes can clear kept counts first.
    catchUp(db);
    const QString key = filterKey(filter);
    if (const auto known = kept().find(db, key))
        return *known;
    QString where;
    QVariantList binds;
    bool indexed = false;
    int count = 0;
    // When no row can pass, 0 is kept without any query.
    if (whereClause(filter, &where, &binds, &indexed)) {
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM registre_demandes") + where, binds);
        count = q.next() ? q.value(0).toInt() : 0;
        // Checked after reading so a failed query throws instead of passing off 0 as the count.
        sql::throwIfFailed(q);
    }
    kept().keep(db, key, count);
    return count;
}

QList<demandes::DemandeRow> RegistreDemandesDB::page(
    const QSqlDatabase& db, const demandes::DemandeFilter& filter, int offset, int limit)
{
    const int total = count(db, filter);
    QString where;
    QVariantList binds;
    bool indexed = false;
    // count runs first: it catches up the model, and a total of 0 saves building any query.
    if (limit <= 0 || total == 0 || !whereClause(filter, &where, &binds, &indexed))
        return {};
    // Example: 1000 requests with 200 matching the search: 200 > 1000 / 8 = 125, so the scan form
    // is used; with 100 matches the index is kept. count(db, {}) is the unfiltered total, itself
    // cached.
    if (indexed && total > count(db, {}) / 8) {
        // Many requests match: walking the order and testing each text finds the rows sooner
        // than ordering every match the index gives.
        where.clear();
        binds.clear();
        // Rebuilt with scan; its result is not tested because the first build already passed.
        whereClause(filter, &where, &binds, nullptr, true);
    }
    // A negative offset is taken as 0.
    binds << limit << std::max(0, offset);
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT demandeId FROM registre_demandes") + where
            + orderBy(QStringLiteral("dateTri"), QStringLiteral("demandeId"), false) + QStringLiteral(" LIMIT ? OFFSET ?"),
        binds);
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    sql::throwIfFailed(q);
    // finish releases the query before readDemandes runs further queries on the same connection.
    q.finish();
    if (ids.isEmpty())
        return {};
    const QList<Demande> list = readDemandes(db, ids);
    QHash<qint64, demandes::DemandeRow> rows;
    // prepareDemandes sorts by date, so rows go through a hash and come back in the order the page
    // query chose.
    for (demandes::DemandeRow& r : demandes::prepareDemandes(list, namesFor(db, list)))
        rows.insert(r.demande.id.value_or(0), std::move(r));
    QList<demandes::DemandeRow> out;
    out.reserve(ids.size());
    for (qint64 id : std::as_const(ids))
        out << rows.value(id);
    return out;
}

demandes::DemandeFigures RegistreDemandesDB::figures(const QSqlDatabase& db)
{
    // Not cached: the figures are computed on every call, after catching up.
    catchUp(db);
    demandes::DemandeFigures f;
    // SUM over a comparison counts the rows where it holds; COALESCE turns the NULL an empty table
    // gives into 0.
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(statut = ?), 0), COALESCE(SUM(type = ?), 0), COALESCE(SUM(type = ?), 0) "
                       "FROM registre_demandes"),
        { demandes::kEnAttente, demandes::kDevis, demandes::kProforma });
    if (q.next()) {
        f.total = q.value(0).toInt();
        f.enAttente = q.value(1).toInt();
        f.devis = q.value(2).toInt();
        f.proformas = q.value(3).toInt();
    }
    sql::throwIfFailed(q);
    return f;
}

} // namespace velmora
