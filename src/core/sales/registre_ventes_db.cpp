#include "sales/registre_ventes_db.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "database/query_row.h"
#include "database/sql.h"
#include "util/format.h"
#include "util/log.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QTimeZone>

#include <optional>

namespace velmora {

namespace {

// Raised when what the model holds or how it is computed changes: the model is then built again.
constexpr int kModelVersion = 2;
// Sales read, computed and written per statement.
constexpr int kChunk = 400;
// A search of fewer characters cannot use the trigram index.
constexpr int kTrigram = 3;

const QString kLog = QStringLiteral("RegistreVentesDB");

// The triggers that queue the sales a write touches. A payment's venteId is queued only when it
// is a whole number (the queue's key is the sale's id).
struct TriggerDef {
    const char* name;
    const char* statement;
};
const TriggerDef kSourceTriggers[] = {
    { "registre_ventes_vente_ai",
        "CREATE TRIGGER registre_ventes_vente_ai AFTER INSERT ON ventes BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) VALUES (NEW.id); END" },
    { "registre_ventes_vente_au",
        "CREATE TRIGGER registre_ventes_vente_au AFTER UPDATE ON ventes BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) VALUES (OLD.id); "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) VALUES (NEW.id); END" },
    { "registre_ventes_vente_ad",
        "CREATE TRIGGER registre_ventes_vente_ad AFTER DELETE ON ventes BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) VALUES (OLD.id); END" },
    { "registre_ventes_paiement_ai",
        "CREATE TRIGGER registre_ventes_paiement_ai AFTER INSERT ON payments BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT NEW.venteId WHERE typeof(NEW.venteId) = 'integer'; "
        "END" },
    { "registre_ventes_paiement_au",
        "CREATE TRIGGER registre_ventes_paiement_au AFTER UPDATE ON payments BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT OLD.venteId WHERE typeof(OLD.venteId) = 'integer'; "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT NEW.venteId WHERE typeof(NEW.venteId) = 'integer'; "
        "END" },
    { "registre_ventes_paiement_ad",
        "CREATE TRIGGER registre_ventes_paiement_ad AFTER DELETE ON payments BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT OLD.venteId WHERE typeof(OLD.venteId) = 'integer'; "
        "END" },
    { "registre_ventes_client_ai",
        "CREATE TRIGGER registre_ventes_client_ai AFTER INSERT ON clients BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT id FROM ventes WHERE clientId = NEW.id; END" },
    { "registre_ventes_client_au",
        "CREATE TRIGGER registre_ventes_client_au AFTER UPDATE ON clients BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT id FROM ventes WHERE clientId = OLD.id; "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT id FROM ventes WHERE clientId = NEW.id; END" },
    { "registre_ventes_client_ad",
        "CREATE TRIGGER registre_ventes_client_ad AFTER DELETE ON clients BEGIN "
        "INSERT OR IGNORE INTO registre_ventes_a_jour (venteId) SELECT id FROM ventes WHERE clientId = OLD.id; END" },
};

// The search index follows the model's rows.
const TriggerDef kIndexTriggers[] = {
    { "registre_ventes_fts_ai",
        "CREATE TRIGGER registre_ventes_fts_ai AFTER INSERT ON registre_ventes BEGIN "
        "INSERT INTO registre_ventes_fts (rowid, recherche) VALUES (NEW.venteId, NEW.recherche); END" },
    { "registre_ventes_fts_ad",
        "CREATE TRIGGER registre_ventes_fts_ad AFTER DELETE ON registre_ventes BEGIN "
        "INSERT INTO registre_ventes_fts (registre_ventes_fts, rowid, recherche) VALUES ('delete', OLD.venteId, OLD.recherche); "
        "END" },
    { "registre_ventes_fts_au",
        "CREATE TRIGGER registre_ventes_fts_au AFTER UPDATE ON registre_ventes BEGIN "
        "INSERT INTO registre_ventes_fts (registre_ventes_fts, rowid, recherche) VALUES ('delete', OLD.venteId, OLD.recherche); "
        "INSERT INTO registre_ventes_fts (rowid, recherche) VALUES (NEW.venteId, NEW.recherche); END" },
};

const char* const kModelIndexes[] = {
    "CREATE INDEX IF NOT EXISTS registre_ventes_date ON registre_ventes (dateTri)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_total ON registre_ventes (total)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_client ON registre_ventes (cleClient)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_clientId ON registre_ventes (clientId)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_solde ON registre_ventes (solde, dateTri)",
};

const QStringList kColumns { QStringLiteral("venteId"), QStringLiteral("clientId"), QStringLiteral("date"),
    QStringLiteral("dateTri"), QStringLiteral("total"), QStringLiteral("totalEntier"), QStringLiteral("paye"),
    QStringLiteral("solde"), QStringLiteral("avecPaiement"), QStringLiteral("cleClient"), QStringLiteral("clientNom"),
    QStringLiteral("recherche") };

// A transaction on db: the shared connection's scope (a savepoint when one is open), else the
// connection's own.
class Scope {
public:
    explicit Scope(const QSqlDatabase& db)
        : m_db(db)
    {
        if (DatabaseService::isShared(db)) {
            m_shared.emplace();
        } else if (!m_db.transaction()) {
            throw DatabaseError::fromSql(m_db.lastError());
        }
    }
    ~Scope()
    {
        if (!m_shared && !m_done)
            m_db.rollback();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    void commit()
    {
        if (m_shared) {
            m_shared->commit();
        } else if (!m_db.commit()) {
            throw DatabaseError::fromSql(m_db.lastError());
        }
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    std::optional<DatabaseService::Transaction> m_shared;
    bool m_done = false;
};

bool triggerExists(const QSqlDatabase& db, const char* name)
{
    QSqlQuery q = sql::exec(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), { QString::fromLatin1(name) });
    return q.next();
}

QString fingerprint() { return QStringLiteral("%1 %2").arg(kModelVersion).arg(QString::fromUtf8(QTimeZone::systemTimeZoneId())); }

QString placeholders(qsizetype n)
{
    QString out;
    out.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}

QVariantList variants(const QList<qint64>& ids)
{
    QVariantList out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out << id;
    return out;
}

// What the model holds for one sale.
struct ModelRow {
    qint64 venteId = 0;
    qint64 clientId = 0;
    QVariant date; // null without a valid date
    qint64 dateTri = 0;
    double total = 0;
    qint64 totalEntier = 0;
    double paye = 0;
    bool solde = false;
    bool avecPaiement = false;
    QByteArray cleClient;
    QVariant clientNom; // null when the client is not listed
    QString recherche;
};

ModelRow modelRow(const Vente& v, const std::optional<QString>& clientNom, std::optional<double> paidAmount)
{
    ModelRow r;
    r.venteId = v.id.value_or(0);
    r.clientId = v.clientId;
    if (v.date.isValid()) {
        r.dateTri = v.date.toMSecsSinceEpoch();
        r.date = r.dateTri;
    }
    r.total = v.total;
    r.totalEntier = format::truncWhole(v.total);
    const double paid = paidAmount.value_or(0.0);
    r.paye = paid;
    r.solde = sales::isPaidExactly(v.total, paid);
    r.avecPaiement = paidAmount.has_value();
    const QString nom = clientNom.value_or(QString());
    r.cleClient = sales::clientSortKey(nom);
    if (clientNom)
        r.clientNom = *clientNom;
    r.recherche = sales::venteHaystack(v, clientNom ? nom.toLower() : QString()).text();
    return r;
}

// Writes rows with multi-row statements.
class ModelWriter {
public:
    explicit ModelWriter(const QSqlDatabase& db)
        : m_db(db)
    {
    }
    void add(ModelRow row)
    {
        m_rows << std::move(row);
        if (m_rows.size() == kBatch)
            flush();
    }
    void flush()
    {
        if (m_rows.isEmpty())
            return;
        if (!m_full && m_rows.size() == kBatch)
            m_full.emplace(m_db, QStringLiteral("registre_ventes"), kColumns, kBatch);
        std::optional<sql::RowInsert> partial;
        sql::RowInsert& insert = m_rows.size() == kBatch
            ? *m_full
            : partial.emplace(m_db, QStringLiteral("registre_ventes"), kColumns, m_rows.size());
        int k = 0;
        for (const ModelRow& r : std::as_const(m_rows)) {
            insert.bind(k++, r.venteId);
            insert.bind(k++, r.clientId);
            insert.bind(k++, r.date);
            insert.bind(k++, r.dateTri);
            insert.bind(k++, r.total);
            insert.bind(k++, r.totalEntier);
            insert.bind(k++, r.paye);
            insert.bind(k++, r.solde ? 1 : 0);
            insert.bind(k++, r.avecPaiement ? 1 : 0);
            insert.bind(k++, r.cleClient);
            insert.bind(k++, r.clientNom);
            insert.bind(k++, r.recherche);
        }
        QString error;
        if (!insert.exec(&error))
            throw DatabaseError(error);
        m_rows.clear();
    }

private:
    static constexpr qsizetype kBatch = 50;
    QSqlDatabase m_db;
    QList<ModelRow> m_rows;
    std::optional<sql::RowInsert> m_full;
};

// The readable sales among ids (a row that cannot be read is left out, as the lists do).
QList<Vente> readVentes(const QSqlDatabase& db, const QString& where, const QVariantList& binds)
{
    QSqlQuery query = sql::exec(db, QStringLiteral("SELECT * FROM ventes ") + where, binds);
    const sql::QueryRow row(query);
    QList<Vente> out;
    while (query.next()) {
        try {
            out.append(Vente::fromRow(row));
        } catch (const RecordError&) {
            // left out of the register, as when the whole table is read
        }
    }
    sql::throwIfFailed(query);
    return out;
}

// Client names by id, of the readable clients among the statement's rows.
QHash<qint64, QString> readClientNames(const QSqlDatabase& db, const QString& where, const QVariantList& binds)
{
    QSqlQuery query = sql::exec(db, QStringLiteral("SELECT * FROM clients ") + where, binds);
    const sql::QueryRow row(query);
    QHash<qint64, QString> out;
    while (query.next()) {
        try {
            const Client c = Client::fromRow(row);
            if (c.id && !out.contains(*c.id))
                out.insert(*c.id, c.nom);
        } catch (const RecordError&) {
        }
    }
    sql::throwIfFailed(query);
    return out;
}

// Paid amounts: each sale's payments added in the order of their ids, from 0.
sales::PaidAmounts readPaid(const QSqlDatabase& db, const QString& where, const QVariantList& binds)
{
    QSqlQuery q = sql::exec(
        db, QStringLiteral("SELECT venteId, amount FROM payments ") + where + QStringLiteral(" ORDER BY venteId, id"), binds);
    sales::PaidAmounts out;
    while (q.next()) {
        double& sum = out[q.value(0).toLongLong()];
        sum += q.value(1).toDouble();
    }
    sql::throwIfFailed(q);
    return out;
}

void writeRows(
    const QSqlDatabase& db, const QList<Vente>& ventes, const QHash<qint64, QString>& clients, const sales::PaidAmounts& paid)
{
    ModelWriter writer(db);
    for (const Vente& v : ventes) {
        if (!v.id)
            continue;
        const auto it = clients.constFind(v.clientId);
        const auto amount = paid.constFind(*v.id);
        writer.add(modelRow(v, it == clients.constEnd() ? std::nullopt : std::optional<QString>(*it),
            amount == paid.constEnd() ? std::nullopt : std::optional<double>(*amount)));
    }
    writer.flush();
}

void createModel(const QSqlDatabase& db)
{
    sql::exec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registre_ventes (venteId INTEGER PRIMARY KEY, clientId INTEGER, date INTEGER, "
                       "dateTri INTEGER NOT NULL, total REAL, totalEntier INTEGER NOT NULL, paye REAL NOT NULL, "
                       "solde INTEGER NOT NULL, avecPaiement INTEGER NOT NULL, cleClient BLOB NOT NULL, clientNom TEXT, "
                       "recherche TEXT NOT NULL)"));
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS registre_ventes_a_jour (venteId INTEGER PRIMARY KEY)"));
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS registre_ventes_etat (cle TEXT PRIMARY KEY, valeur TEXT)"));
}

// Starts a new generation of the model: what was kept from it is read again.
void modelChanged(const QSqlDatabase& db);

void rebuild(const QSqlDatabase& db)
{
    QSqlQuery sales = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM ventes"));
    const qint64 count = sales.next() ? sales.value(0).toLongLong() : 0;
    sales.finish();
    if (count > 0)
        Log::info(kLog, QStringLiteral("Construction du registre des ventes (%1 ventes)").arg(count));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_fts"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_a_jour"));
    createModel(db);
    for (const TriggerDef& t : kSourceTriggers)
        if (!triggerExists(db, t.name))
            sql::exec(db, QString::fromLatin1(t.statement));

    const QHash<qint64, QString> clients = readClientNames(db, QString(), {});
    const sales::PaidAmounts paid = readPaid(db, QString(), {});
    // The sales in slices of ids, so that memory stays flat whatever their number.
    qint64 after = std::numeric_limits<qint64>::min();
    while (true) {
        const QList<Vente> ventes = readVentes(db, QStringLiteral("WHERE id > ? ORDER BY id LIMIT 5000"), { after });
        QSqlQuery last = sql::exec(
            db, QStringLiteral("SELECT MAX(id) FROM (SELECT id FROM ventes WHERE id > ? ORDER BY id LIMIT 5000)"), { after });
        if (!last.next() || last.value(0).isNull())
            break;
        after = last.value(0).toLongLong();
        writeRows(db, ventes, clients, paid);
    }
    for (const char* index : kModelIndexes)
        sql::exec(db, QString::fromLatin1(index));
    sql::exec(db,
        QStringLiteral("CREATE VIRTUAL TABLE registre_ventes_fts USING fts5(recherche, content='registre_ventes', "
                       "content_rowid='venteId', tokenize='trigram case_sensitive 1')"));
    sql::exec(db, QStringLiteral("INSERT INTO registre_ventes_fts (registre_ventes_fts) VALUES ('rebuild')"));
    for (const TriggerDef& t : kIndexTriggers)
        sql::exec(db, QString::fromLatin1(t.statement));
    sql::exec(db, QStringLiteral("INSERT OR REPLACE INTO registre_ventes_etat (cle, valeur) VALUES ('empreinte', ?)"),
        { fingerprint() });
    modelChanged(db);
}

// Counts already read, per database file, while the model has not changed: paging, sorting and
// going back to an earlier filter then cost no scan. Every change of the model goes through
// catchUp or a rebuild, which start a new generation.
struct CountCache {
    QMutex lock;
    quint64 generation = 0;
    QHash<QString, quint64> generations; // database file -> generation its counts belong to
    QHash<QString, QHash<QString, int>> counts; // database file -> filter key -> count
};
CountCache& countCache()
{
    static CountCache cache;
    return cache;
}

void modelChanged(const QSqlDatabase& db)
{
    CountCache& c = countCache();
    QMutexLocker locker(&c.lock);
    c.generations[db.databaseName()] = ++c.generation;
    c.counts.remove(db.databaseName());
}

QString filterKey(const sales::RegisterFilter& f)
{
    return QStringList { f.search, f.start ? f.start->toString(Qt::ISODate) : QString(),
        f.end ? f.end->toString(Qt::ISODate) : QString(), f.clientId ? QString::number(*f.clientId) : QString(),
        QString::number(int(f.status)) }
        .join(QChar(0x1e));
}

// The filter, as a WHERE clause and its values; false when nothing can pass.
bool whereClause(const sales::RegisterFilter& f, QString* where, QVariantList* binds, bool* bySearchIndex)
{
    QStringList terms;
    if (f.clientId) {
        terms << QStringLiteral("clientId = ?");
        *binds << *f.clientId;
    }
    if (f.start) {
        terms << QStringLiteral("date IS NOT NULL AND dateTri >= ?");
        *binds << f.start->startOfDay().toMSecsSinceEpoch();
    }
    if (f.end) {
        terms << QStringLiteral("date IS NOT NULL AND dateTri < ?");
        *binds << f.end->addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    if (f.status == sales::VenteStatusFilter::Completed)
        terms << QStringLiteral("solde = 1");
    else if (f.status == sales::VenteStatusFilter::Pending)
        terms << QStringLiteral("solde = 0");
    const QString needle = f.search.toLower();
    *bySearchIndex = false;
    if (!needle.isEmpty()) {
        // The fields never hold the separator: a needle with it matches nothing.
        if (needle.contains(QChar(catalogue::Haystack::kSeparator)))
            return false;
        if (needle.toUcs4().size() >= kTrigram) {
            QString phrase = needle;
            phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            terms << QStringLiteral("venteId IN (SELECT rowid FROM registre_ventes_fts WHERE registre_ventes_fts MATCH ?)");
            *binds << QStringLiteral("\"%1\"").arg(phrase);
            *bySearchIndex = true;
        } else {
            terms << QStringLiteral("instr(recherche, ?) > 0");
            *binds << needle;
        }
    }
    if (!terms.isEmpty())
        *where = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return true;
}

QString orderClause(sales::VenteSort sort, bool ascending)
{
    QString key;
    switch (sort) {
    case sales::VenteSort::Id:
        return ascending ? QStringLiteral(" ORDER BY venteId") : QStringLiteral(" ORDER BY venteId DESC");
    case sales::VenteSort::Client:
        key = QStringLiteral("cleClient");
        break;
    case sales::VenteSort::Date:
        key = QStringLiteral("dateTri");
        break;
    case sales::VenteSort::Total:
        key = QStringLiteral("total");
        break;
    }
    // Equal keys stay in the order of the sales' ids, whichever way the key goes.
    return QStringLiteral(" ORDER BY %1 %2, venteId").arg(key, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

} // namespace

void RegistreVentesDB::ensure(const QSqlDatabase& db)
{
    // A file without the tables the model follows (an old or damaged one) gets none.
    for (const QString& table : { QStringLiteral("ventes"), QStringLiteral("payments"), QStringLiteral("clients") })
        if (!sql::tableExists(db, table))
            return;
    createModel(db);
    bool complete = true;
    for (const TriggerDef& t : kSourceTriggers)
        complete = complete && triggerExists(db, t.name);
    for (const TriggerDef& t : kIndexTriggers)
        complete = complete && triggerExists(db, t.name);
    QSqlQuery state = sql::exec(db, QStringLiteral("SELECT valeur FROM registre_ventes_etat WHERE cle = 'empreinte'"));
    const bool current = state.next() && state.value(0).toString() == fingerprint();
    state.finish(); // no statement may be running while the model is dropped
    if (!complete || !current || !sql::tableExists(db, QStringLiteral("registre_ventes_fts")))
        rebuild(db);
}

void RegistreVentesDB::drop(const QSqlDatabase& db)
{
    for (const TriggerDef& t : kSourceTriggers)
        sql::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t.name)));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_fts"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_a_jour"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_etat"));
}

void RegistreVentesDB::catchUp(const QSqlDatabase& db)
{
    QSqlQuery pending = sql::exec(db, QStringLiteral("SELECT venteId FROM registre_ventes_a_jour LIMIT 1"));
    if (!pending.next())
        return;
    pending.finish();
    Scope scope(db);
    while (true) {
        QList<qint64> ids;
        QSqlQuery q
            = sql::exec(db, QStringLiteral("SELECT venteId FROM registre_ventes_a_jour ORDER BY venteId LIMIT %1").arg(kChunk));
        while (q.next())
            ids << q.value(0).toLongLong();
        sql::throwIfFailed(q);
        q.finish();
        if (ids.isEmpty())
            break;
        const QVariantList binds = variants(ids);
        const QString in = QStringLiteral("(%1)").arg(placeholders(ids.size()));
        const QList<Vente> ventes = readVentes(db, QStringLiteral("WHERE id IN ") + in, binds);
        QSet<qint64> clientIds;
        for (const Vente& v : ventes)
            clientIds.insert(v.clientId);
        const QList<qint64> clientList(clientIds.begin(), clientIds.end());
        const QHash<qint64, QString> clients
            = readClientNames(db, QStringLiteral("WHERE id IN (%1)").arg(placeholders(clientList.size())), variants(clientList));
        const sales::PaidAmounts paid = readPaid(db, QStringLiteral("WHERE venteId IN ") + in, binds);
        sql::exec(db, QStringLiteral("DELETE FROM registre_ventes WHERE venteId IN ") + in, binds);
        writeRows(db, ventes, clients, paid);
        sql::exec(db, QStringLiteral("DELETE FROM registre_ventes_a_jour WHERE venteId IN ") + in, binds);
    }
    scope.commit();
    modelChanged(db);
}

namespace {
int countOf(const QSqlDatabase& db, const sales::RegisterFilter& filter)
{
    const QString key = filterKey(filter);
    CountCache& c = countCache();
    {
        QMutexLocker locker(&c.lock);
        const auto known = c.counts.value(db.databaseName()).constFind(key);
        if (known != c.counts.value(db.databaseName()).constEnd())
            return *known;
    }
    QString where;
    QVariantList binds;
    bool indexed = false;
    int count = 0;
    if (whereClause(filter, &where, &binds, &indexed)) {
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM registre_ventes") + where, binds);
        count = q.next() ? q.value(0).toInt() : 0;
    }
    QMutexLocker locker(&c.lock);
    c.counts[db.databaseName()].insert(key, count);
    return count;
}
} // namespace

int RegistreVentesDB::count(const QSqlDatabase& db, const Selection& s, bool upToDate)
{
    if (upToDate)
        catchUp(db);
    return countOf(db, s.filter);
}

QList<sales::RegisterRow> RegistreVentesDB::page(const QSqlDatabase& db, const Selection& s, int offset, int limit, bool upToDate)
{
    if (upToDate)
        catchUp(db);
    QString where;
    QVariantList binds;
    bool indexed = false;
    if (!whereClause(s.filter, &where, &binds, &indexed) || limit <= 0)
        return {};
    if (indexed && countOf(db, s.filter) > countOf(db, {}) / 8) {
        // Many sales match: walking the sort order and testing each text finds the page sooner
        // than ordering every match the index gives.
        sales::RegisterFilter scan = s.filter;
        const QString needle = scan.search.toLower();
        scan.search.clear();
        where.clear();
        binds.clear();
        whereClause(scan, &where, &binds, &indexed);
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        where += QStringLiteral("instr(recherche, ?) > 0");
        binds << needle;
    }
    binds << limit << std::max(0, offset);
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT venteId, paye, solde, clientNom, avecPaiement FROM registre_ventes") + where
            + orderClause(s.sort, s.ascending) + QStringLiteral(" LIMIT ? OFFSET ?"),
        binds);
    QList<qint64> ids;
    QHash<qint64, sales::RegisterRow> rows;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        ids << id;
        sales::RegisterRow& row = rows[id];
        row.paid = q.value(1).toDouble();
        row.paidExactly = q.value(2).toInt() == 1;
        if (!q.value(3).isNull())
            row.clientNom = q.value(3).toString();
        row.hasPayments = q.value(4).toInt() == 1;
    }
    sql::throwIfFailed(q);
    if (ids.isEmpty())
        return {};
    for (Vente& v : readVentes(db, QStringLiteral("WHERE id IN (%1)").arg(placeholders(ids.size())), variants(ids)))
        rows[*v.id].vente = std::move(v);
    QList<sales::RegisterRow> out;
    out.reserve(ids.size());
    for (qint64 id : std::as_const(ids))
        out << rows.value(id);
    return out;
}

namespace {
// The last figures read, per database file: while the model is unchanged and the day the same,
// the next ones only take out the sales that left the week and the thirty days since.
struct FiguresCache {
    QMutex lock;
    struct Entry {
        quint64 generation = 0;
        qint64 dayStart = 0;
        qint64 weekStart = 0;
        qint64 monthStart = 0;
        sales::RegisterFigures figures;
    };
    QHash<QString, Entry> entries;
};
FiguresCache& figuresCache()
{
    static FiguresCache cache;
    return cache;
}

quint64 generationOf(const QSqlDatabase& db)
{
    CountCache& c = countCache();
    QMutexLocker locker(&c.lock);
    return c.generations.value(db.databaseName(), 0);
}

qint64 sumBetween(const QSqlDatabase& db, qint64 after, qint64 upTo)
{
    if (upTo <= after)
        return 0;
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT COALESCE(SUM(totalEntier), 0) FROM registre_ventes WHERE date IS NOT NULL AND dateTri > ? AND "
                       "dateTri <= ?"),
        { after, upTo });
    return q.next() ? q.value(0).toLongLong() : 0;
}
} // namespace

sales::RegisterFigures RegistreVentesDB::figures(const QSqlDatabase& db, const QDateTime& now)
{
    catchUp(db);
    const QDate today = now.toLocalTime().date();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    FiguresCache::Entry e;
    e.generation = generationOf(db);
    e.weekStart = nowMs - 7LL * 24 * 3600 * 1000;
    e.monthStart = nowMs - 30LL * 24 * 3600 * 1000;
    e.dayStart = today.startOfDay().toMSecsSinceEpoch();
    const qint64 dayEnd = today.addDays(1).startOfDay().toMSecsSinceEpoch();

    FiguresCache& cache = figuresCache();
    std::optional<FiguresCache::Entry> last;
    {
        QMutexLocker locker(&cache.lock);
        const auto it = cache.entries.constFind(db.databaseName());
        if (it != cache.entries.constEnd())
            last = *it;
    }
    if (last && last->generation == e.generation && last->dayStart == e.dayStart && last->weekStart <= e.weekStart
        && last->monthStart <= e.monthStart) {
        e.figures = last->figures;
        e.figures.semaine -= sumBetween(db, last->weekStart, e.weekStart);
        e.figures.mois -= sumBetween(db, last->monthStart, e.monthStart);
    } else {
        QSqlQuery q = sql::exec(db,
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN dateTri >= ? AND dateTri < ? THEN totalEntier END), 0), "
                           "COALESCE(SUM(CASE WHEN dateTri > ? THEN totalEntier END), 0), "
                           "COALESCE(SUM(CASE WHEN dateTri > ? THEN totalEntier END), 0) "
                           "FROM registre_ventes WHERE date IS NOT NULL AND dateTri >= ?"),
            { e.dayStart, dayEnd, e.weekStart, e.monthStart, std::min(e.dayStart, e.monthStart + 1) });
        if (q.next()) {
            e.figures.jour = q.value(0).toLongLong();
            e.figures.semaine = q.value(1).toLongLong();
            e.figures.mois = q.value(2).toLongLong();
        }
    }
    QMutexLocker locker(&cache.lock);
    cache.entries.insert(db.databaseName(), e);
    return e.figures;
}

} // namespace velmora
