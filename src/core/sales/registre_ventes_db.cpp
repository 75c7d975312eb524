/*
 * Keeps a read model of the sales and payments registers in SQLite next to the ventes, payments
 * and clients tables: one row per readable sale, one per readable payment, trigram FTS5 indexes
 * over their search texts, running payment totals and per-client receivables. Triggers on the
 * source tables queue the ids of the sales a write touches; catchUp recomputes those sales and
 * their payments inside one scope, and ensure rebuilds everything when a trigger, the totals row,
 * a search index or the stored fingerprint is missing or differs. Counts and sums read are cached
 * per database file until modelChanged, called after every catchUp that found work and every
 * rebuild, drops them. Counts, pages, figures, receivables and open sales are answered from the
 * model; only the ids of a page are read back as full records.
 */
#include "sales/registre_ventes_db.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "database/query_row.h"
#include "database/read_model.h"
#include "database/sql.h"
#include "util/format.h"
#include "util/log.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <optional>

namespace velmora {

namespace {

// Raised when what the model holds or how it is computed changes: the model is then built again.
constexpr int kModelVersion = 4;

// Category of the log lines written when the model is built.
const QString kLog = QStringLiteral("RegistreVentesDB");

// The triggers that queue the sales a write touches. A payment's venteId is queued only when it
// is a whole number (the queue's key is the sale's id).
using readmodel::TriggerDef;
// INSERT OR IGNORE keeps one queue row per sale, the id being the queue's primary key. Updates
// queue both the old and the new sale, so a payment moved from one sale to another refreshes both,
// and a change to a client queues every sale of that client.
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

// Created after the rows are loaded in a rebuild. The partial index on resteLisible serves the
// open sales' WHERE, and the one on owing rows serves the receivables' fallback query.
const char* const kModelIndexes[] = {
    "CREATE INDEX IF NOT EXISTS registre_ventes_date ON registre_ventes (dateTri)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_total ON registre_ventes (total)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_client ON registre_ventes (cleClient)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_clientId ON registre_ventes (clientId)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_solde ON registre_ventes (solde, dateTri)",
    "CREATE INDEX IF NOT EXISTS registre_ventes_ouvertes ON registre_ventes (venteId) WHERE resteLisible > 0",
    // What clients owe, summed from the owing sales alone.
    "CREATE INDEX IF NOT EXISTS registre_ventes_dues ON registre_ventes (clientId, total, paye) WHERE total - paye > 0",
};

// The external-content search index needs the old text given back with the 'delete' command before
// a row's new text is added, hence the two statements on update. derive is only raised by these
// triggers; a rebuild seeds it with 0.
const TriggerDef kPaymentIndexTriggers[] = {
    { "registre_paiements_fts_ai",
        "CREATE TRIGGER registre_paiements_fts_ai AFTER INSERT ON registre_paiements BEGIN "
        "INSERT INTO registre_paiements_fts (rowid, recherche) VALUES (NEW.paiementId, NEW.recherche); END" },
    { "registre_paiements_fts_ad",
        "CREATE TRIGGER registre_paiements_fts_ad AFTER DELETE ON registre_paiements BEGIN "
        "INSERT INTO registre_paiements_fts (registre_paiements_fts, rowid, recherche) "
        "VALUES ('delete', OLD.paiementId, OLD.recherche); END" },
    { "registre_paiements_fts_au",
        "CREATE TRIGGER registre_paiements_fts_au AFTER UPDATE ON registre_paiements BEGIN "
        "INSERT INTO registre_paiements_fts (registre_paiements_fts, rowid, recherche) "
        "VALUES ('delete', OLD.paiementId, OLD.recherche); "
        "INSERT INTO registre_paiements_fts (rowid, recherche) VALUES (NEW.paiementId, NEW.recherche); END" },
    // The totals over every payment follow the rows; a fractional amount added or taken away
    // marks the running sum as drifted (it is then summed again when read).
    { "registre_paiements_totaux_ai",
        "CREATE TRIGGER registre_paiements_totaux_ai AFTER INSERT ON registre_paiements BEGIN "
        "UPDATE registre_paiements_totaux SET nombre = nombre + 1, attente = attente + NEW.enAttente, "
        "somme = somme + NEW.amount, fractions = fractions + (NEW.amount <> ROUND(NEW.amount)), "
        "absolu = absolu + ABS(NEW.amount), derive = MAX(derive, NEW.amount <> ROUND(NEW.amount)); END" },
    { "registre_paiements_totaux_ad",
        "CREATE TRIGGER registre_paiements_totaux_ad AFTER DELETE ON registre_paiements BEGIN "
        "UPDATE registre_paiements_totaux SET nombre = nombre - 1, attente = attente - OLD.enAttente, "
        "somme = somme - OLD.amount, fractions = fractions - (OLD.amount <> ROUND(OLD.amount)), "
        "absolu = absolu - ABS(OLD.amount), derive = MAX(derive, OLD.amount <> ROUND(OLD.amount)); END" },
    { "registre_paiements_totaux_au",
        "CREATE TRIGGER registre_paiements_totaux_au AFTER UPDATE ON registre_paiements BEGIN "
        "UPDATE registre_paiements_totaux SET attente = attente - OLD.enAttente + NEW.enAttente, "
        "somme = somme - OLD.amount + NEW.amount, "
        "fractions = fractions - (OLD.amount <> ROUND(OLD.amount)) + (NEW.amount <> ROUND(NEW.amount)), "
        "absolu = absolu - ABS(OLD.amount) + ABS(NEW.amount), "
        "derive = MAX(derive, OLD.amount <> ROUND(OLD.amount), NEW.amount <> ROUND(NEW.amount)); END" },
};

// What clients owe follows the owing sales' rows, client by client: the number of owing sales,
// the sum of their whole remainders and the number of fractional ones (a sum over fractions
// is added in order when read).
#define RESTE(ROW) "(" ROW ".total - " ROW ".paye)"
// The remainder as an integer when it is whole, else 0, the fraction being counted apart instead:
// total 15000 and paye 5000 add 10000; total 100.5 and paye 0 add 0 and one fraction.
#define ENTIER(ROW) "CASE WHEN " RESTE(ROW) " = ROUND(" RESTE(ROW) ") THEN CAST(" RESTE(ROW) " AS INTEGER) ELSE 0 END"
#define FRACTION(ROW) "(" RESTE(ROW) " <> ROUND(" RESTE(ROW) "))"
// Adds an owing row to its client's figures, creating the client's row on the first one; a null
// clientId is grouped under 0, and a row with nothing owing adds nothing because of its WHERE.
#define AJOUTE(ROW)                                                                                                              \
    "INSERT INTO registre_creances (clientId, ventes, montantEntier, fractions) SELECT COALESCE(" ROW                            \
    ".clientId, 0), 1, " ENTIER(ROW) ", " FRACTION(ROW) " WHERE " RESTE(                                                         \
        ROW) " > 0 ON CONFLICT (clientId) DO UPDATE SET ventes = ventes + 1, "                                                   \
             "montantEntier = montantEntier + excluded.montantEntier, fractions = fractions + excluded.fractions;"
// Takes an owing row back out of its client's figures and deletes the client's row once its count
// of owing sales reaches 0; a row that owed nothing changes nothing.
#define RETIRE(ROW)                                                                                                              \
    "UPDATE registre_creances SET ventes = ventes - 1, montantEntier = montantEntier - " ENTIER(                                 \
        ROW) ", fractions = "                                                                                                    \
             "fractions - " FRACTION(ROW) " WHERE clientId = COALESCE(" ROW ".clientId, 0) AND " RESTE(                          \
                 ROW) " > 0; "                                                                                                   \
                      "DELETE FROM registre_creances WHERE clientId = COALESCE(" ROW ".clientId, 0) AND ventes = 0;"

// An update takes the old row out before adding the new one, so a sale that changes client or
// becomes paid moves from one count to the other.
const TriggerDef kCreanceTriggers[] = {
    { "registre_creances_ai", "CREATE TRIGGER registre_creances_ai AFTER INSERT ON registre_ventes BEGIN " AJOUTE("NEW") " END" },
    { "registre_creances_ad", "CREATE TRIGGER registre_creances_ad AFTER DELETE ON registre_ventes BEGIN " RETIRE("OLD") " END" },
    { "registre_creances_au",
        "CREATE TRIGGER registre_creances_au AFTER UPDATE ON registre_ventes BEGIN " RETIRE("OLD") " " AJOUTE("NEW") " END" },
};

#undef AJOUTE
#undef RETIRE
#undef FRACTION
#undef ENTIER
#undef RESTE

// The owing sales' figures client by client, from the model's rows.
void fillCreances(const QSqlDatabase& db)
{
    // Wiped first, so the figures match the current rows even where stale ones were left behind.
    sql::exec(db, QStringLiteral("DELETE FROM registre_creances"));
    // The same grouping and whole or fractional split that the triggers apply one row at a time.
    sql::exec(db,
        QStringLiteral("INSERT INTO registre_creances (clientId, ventes, montantEntier, fractions) SELECT COALESCE(clientId, 0), "
                       "COUNT(*), SUM(CASE WHEN total - paye = ROUND(total - paye) THEN CAST(total - paye AS INTEGER) ELSE 0 "
                       "END), SUM(total - paye <> ROUND(total - paye)) FROM registre_ventes WHERE total - paye > 0 GROUP BY "
                       "COALESCE(clientId, 0)"));
    // The triggers go on registre_ventes, so a rebuild that drops that table drops them with it
    // and ensure then calls this again.
    for (const TriggerDef& t : kCreanceTriggers)
        if (!readmodel::triggerExists(db, t.name))
            sql::exec(db, QString::fromLatin1(t.statement));
}

const char* const kPaymentIndexes[] = {
    "CREATE INDEX IF NOT EXISTS registre_paiements_date ON registre_paiements (createdAtTri)",
    // Newest first with equal instants by id: the opening's order, read without sorting a run of
    // payments of the same instant.
    "CREATE INDEX IF NOT EXISTS registre_paiements_recents ON registre_paiements (createdAtTri DESC, paiementId)",
    "CREATE INDEX IF NOT EXISTS registre_paiements_montant ON registre_paiements (amount)",
    "CREATE INDEX IF NOT EXISTS registre_paiements_vente ON registre_paiements (venteId)",
    "CREATE INDEX IF NOT EXISTS registre_paiements_client ON registre_paiements (cleClient)",
    "CREATE INDEX IF NOT EXISTS registre_paiements_attente ON registre_paiements (enAttente, createdAtTri)",
};

// The order must match the values writePayments gives each row.
const QStringList kPaymentColumns { QStringLiteral("paiementId"), QStringLiteral("venteId"), QStringLiteral("amount"),
    QStringLiteral("createdAtTri"), QStringLiteral("cleClient"), QStringLiteral("clientNom"), QStringLiteral("resteVente"),
    QStringLiteral("enAttente"), QStringLiteral("recherche") };

// The order must match the binds in ModelWriter::flush.
const QStringList kColumns { QStringLiteral("venteId"), QStringLiteral("clientId"), QStringLiteral("date"),
    QStringLiteral("dateTri"), QStringLiteral("total"), QStringLiteral("totalEntier"), QStringLiteral("paye"),
    QStringLiteral("solde"), QStringLiteral("avecPaiement"), QStringLiteral("cleClient"), QStringLiteral("clientNom"),
    QStringLiteral("recherche"), QStringLiteral("resteLisible"), QStringLiteral("nomMinuscule") };

using readmodel::Scope;

using readmodel::triggerExists;

// The model version and the system time zone id; ensure rebuilds the model when the stored value
// differs from this.
QString fingerprint() { return QStringLiteral("%1 %2").arg(kModelVersion).arg(QString::fromUtf8(QTimeZone::systemTimeZoneId())); }

using readmodel::placeholders;
using readmodel::variants;

// What the model holds for one sale.
struct ModelRow {
    // 0 when the sale has no id; writeRows leaves such sales out before this is used.
    qint64 venteId = 0;
    qint64 clientId = 0;
    QVariant date; // null without a valid date
    // 0 without a valid date; the date filters and figures also require date to be non-null.
    qint64 dateTri = 0;
    double total = 0;
    // Whole part of the total, summed by the day, week and month figures.
    qint64 totalEntier = 0;
    double paye = 0;
    // Whether the payments add up to the total exactly, by sales::isPaidExactly.
    bool solde = false;
    // Whether any payment was found for the sale, which a paid amount of 0 alone cannot tell.
    bool avecPaiement = false;
    // Sort key of the client's name, from an empty name when the client is not listed.
    QByteArray cleClient;
    QVariant clientNom; // null when the client is not listed
    QString recherche;
    QString nomMinuscule; // the name a payment shows, lower-cased ("client inconnu")
};

// Builds one sale's row from the sale, its client's name (none when not listed) and the sum of its
// payments (none when it has none).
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
    // A sale without payments counts 0 paid.
    const double paid = paidAmount.value_or(0.0);
    r.paye = paid;
    r.solde = sales::isPaidExactly(v.total, paid);
    r.avecPaiement = paidAmount.has_value();
    const QString nom = clientNom.value_or(QString());
    r.cleClient = sales::clientSortKey(nom);
    if (clientNom)
        r.clientNom = *clientNom;
    // The search text holds an empty client name when the client is not listed.
    r.recherche = sales::venteHaystack(v, clientNom ? nom.toLower() : QString()).text();
    r.nomMinuscule = clientNom ? nom.toLower() : QStringLiteral("client inconnu");
    return r;
}

// Writes rows with multi-row statements.
class ModelWriter {
public:
    // Buffers rows and inserts them 50 at a time with one multi-row statement; full batches reuse
    // one prepared statement, and a last short batch gets a statement of its own size.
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
        // The 50-row statement is prepared once, at the first full batch.
        if (!m_full && m_rows.size() == kBatch)
            m_full.emplace(m_db, QStringLiteral("registre_ventes"), kColumns, kBatch);
        std::optional<sql::RowInsert> partial;
        // partial lives only for this flush.
        sql::RowInsert& insert = m_rows.size() == kBatch
            ? *m_full
            : partial.emplace(m_db, QStringLiteral("registre_ventes"), kColumns, m_rows.size());
        // Bind positions run row by row, 14 values per row in kColumns' order.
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
            insert.bind(k++, r.total); // until the sale's readable payments are written
            insert.bind(k++, r.nomMinuscule);
        }
        QString error;
        // A failed insert throws, leaving the rows in the buffer.
        if (!insert.exec(&error))
            throw DatabaseError(error);
        m_rows.clear();
    }

private:
    // 50 rows of 14 columns: 700 values bound per statement.
    static constexpr qsizetype kBatch = 50;
    QSqlDatabase m_db;
    QList<ModelRow> m_rows;
    std::optional<sql::RowInsert> m_full;
};

// The readable sales among ids (a row that cannot be read is left out, as the lists do).
QList<Vente> readVentes(const QSqlDatabase& db, const QString& where, const QVariantList& binds)
{
    // where is appended as text; its values go in as binds.
    QSqlQuery query = sql::exec(db, QStringLiteral("SELECT * FROM ventes ") + where, binds);
    const sql::QueryRow row(query);
    QList<Vente> out;
    while (query.next()) {
        try {
            // A row that cannot be read as a sale skips only that row.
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
            // The first readable row of an id wins; a client without an id gets no name.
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
    // Ordered by sale, then id, so each sale's amounts are added in id order, the order
    // saleBalance and writePayments also use; with fractional amounts the order changes the sum.
    QSqlQuery q = sql::exec(
        db, QStringLiteral("SELECT venteId, amount FROM payments ") + where + QStringLiteral(" ORDER BY venteId, id"), binds);
    sales::PaidAmounts out;
    while (q.next()) {
        // operator[] starts each sale's sum at 0.
        double& sum = out[q.value(0).toLongLong()];
        sum += q.value(1).toDouble();
    }
    sql::throwIfFailed(q);
    return out;
}

// Writes one model row per sale with an id: its client's name when listed and its paid sum when it
// has payments.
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

// Writes the model rows of the readable payments the statement selects (ordered by sale, then
// id), each with what its sale still owes after its readable payments.
void writePayments(const QSqlDatabase& db, const QString& where, const QVariantList& binds)
{
    // LEFT JOIN, so a payment whose sale has no model row is still written, with a total of 0 and
    // "Client inconnu".
    QSqlQuery query = sql::exec(db,
        QStringLiteral("SELECT p.*, r.total AS venteTotal, r.clientNom AS venteClient FROM payments p "
                       "LEFT JOIN registre_ventes r ON r.venteId = p.venteId ")
            + where + QStringLiteral(" ORDER BY p.venteId, p.id"),
        binds);
    const sql::QueryRow row(query);
    readmodel::RowWriter writer(db, QStringLiteral("registre_paiements"), kPaymentColumns);
    struct Group {
        qint64 venteId = 0;
        double total = 0;
        QString nom;
        QList<Payment> payments;
    };
    Group group;
    // Prepared once and executed once per sale.
    QSqlQuery open(db); // what a sale that is listed still owes after its readable payments
    if (!open.prepare(QStringLiteral("UPDATE registre_ventes SET resteLisible = ? WHERE venteId = ?")))
        throw DatabaseError::fromSql(open.lastError());
    // Adds the group's readable payments in id order, stores the sale's remaining on its model
    // row, then writes every payment of the group with that remaining and with pending set when it
    // is above 0.
    const auto writeGroup = [&] {
        double paid = 0.0;
        for (const Payment& p : std::as_const(group.payments))
            paid += p.amount;
        const double reste = sales::remaining(group.total, paid);
        open.addBindValue(reste);
        open.addBindValue(group.venteId);
        if (!open.exec())
            throw DatabaseError::fromSql(open.lastError());
        const QString lowered = group.nom.toLower();
        const QByteArray key = sales::clientSortKey(group.nom);
        for (const Payment& p : std::as_const(group.payments)) {
            // A payment without createdAt sorts as instant 0.
            writer.add({ *p.id, p.venteId, p.amount, p.createdAt.value_or(0), key, group.nom, reste, reste > 0 ? 1 : 0,
                sales::paymentHaystack(p, lowered) });
        }
        group.payments.clear();
    };
    bool started = false;
    while (query.next()) {
        Payment p;
        try {
            p = Payment::fromRow(row);
        } catch (const RecordError&) {
            continue; // left out of the register, as when the whole table is read
        }
        // A payment without an id has no key in the model.
        if (!p.id)
            continue;
        // The grouping relies on the query ordering by venteId: a new sale starts a new group.
        if (!started || p.venteId != group.venteId) {
            if (started)
                writeGroup();
            started = true;
            group.venteId = p.venteId;
            const QVariant total = query.value(QStringLiteral("venteTotal"));
            const QVariant client = query.value(QStringLiteral("venteClient"));
            group.total = total.isNull() ? 0.0 : total.toDouble(); // a sale that is gone counts 0
            group.nom = client.isNull() ? QStringLiteral("Client inconnu") : client.toString();
        }
        group.payments << p;
    }
    sql::throwIfFailed(query);
    // The last group has no following sale to trigger its write; without any readable payment
    // there is none.
    if (started)
        writeGroup();
    writer.flush();
}

// IF NOT EXISTS, so ensure can call this on every start; registre_creances and
// registre_ventes_etat are left in place by a rebuild.
void createModel(const QSqlDatabase& db)
{
    sql::exec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registre_ventes (venteId INTEGER PRIMARY KEY, clientId INTEGER, date INTEGER, "
                       "dateTri INTEGER NOT NULL, total REAL, totalEntier INTEGER NOT NULL, paye REAL NOT NULL, "
                       "solde INTEGER NOT NULL, avecPaiement INTEGER NOT NULL, cleClient BLOB NOT NULL, clientNom TEXT, "
                       "recherche TEXT NOT NULL, resteLisible REAL NOT NULL, nomMinuscule TEXT NOT NULL)"));
    sql::exec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registre_paiements (paiementId INTEGER PRIMARY KEY, venteId INTEGER NOT NULL, "
                       "amount REAL NOT NULL, createdAtTri INTEGER NOT NULL, cleClient BLOB NOT NULL, clientNom TEXT NOT NULL, "
                       "resteVente REAL NOT NULL, enAttente INTEGER NOT NULL, recherche TEXT NOT NULL)"));
    sql::exec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registre_paiements_totaux (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "nombre INTEGER NOT NULL, attente INTEGER NOT NULL, somme REAL NOT NULL, fractions INTEGER NOT NULL, "
                       "absolu REAL NOT NULL, derive INTEGER NOT NULL)"));
    sql::exec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registre_creances (clientId INTEGER PRIMARY KEY, ventes INTEGER NOT NULL, "
                       "montantEntier INTEGER NOT NULL, fractions INTEGER NOT NULL)"));
    // One row per queued sale id, filled by the source triggers and emptied by catchUp.
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS registre_ventes_a_jour (venteId INTEGER PRIMARY KEY)"));
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS registre_ventes_etat (cle TEXT PRIMARY KEY, valeur TEXT)"));
}

// Starts a new generation of the model: what was kept from it is read again.
void modelChanged(const QSqlDatabase& db);

void rebuild(const QSqlDatabase& db)
{
    // The count only feeds the log line.
    QSqlQuery sales = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM ventes"));
    const qint64 count = sales.next() ? sales.value(0).toLongLong() : 0;
    // Finished before the tables are dropped, since no statement may be running meanwhile.
    sales.finish();
    if (count > 0)
        Log::info(kLog, QStringLiteral("Construction du registre des ventes (%1 ventes)").arg(count));
    // The search indexes are dropped before the tables they index.
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_fts"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_paiements_fts"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_paiements"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_paiements_totaux"));
    // Queued ids are dropped: every sale is read again below.
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_a_jour"));
    createModel(db);
    // Triggers on the source tables survive the drops; only the missing ones are created.
    for (const TriggerDef& t : kSourceTriggers)
        if (!triggerExists(db, t.name))
            sql::exec(db, QString::fromLatin1(t.statement));

    // Clients and payments are read whole; only the sales are read in slices.
    const QHash<qint64, QString> clients = readClientNames(db, QString(), {});
    const sales::PaidAmounts paid = readPaid(db, QString(), {});
    // The sales in slices of ids, so that memory stays flat whatever their number.
    qint64 after = std::numeric_limits<qint64>::min();
    while (true) {
        // One slice of up to 5000 sales after the last id reached, in id order.
        const QList<Vente> ventes = readVentes(db, QStringLiteral("WHERE id > ? ORDER BY id LIMIT 5000"), { after });
        // The slice's last id is taken from the table itself, so sales that could not be read
        // still move the loop forward; an empty slice gives NULL and ends it.
        QSqlQuery last = sql::exec(
            db, QStringLiteral("SELECT MAX(id) FROM (SELECT id FROM ventes WHERE id > ? ORDER BY id LIMIT 5000)"), { after });
        if (!last.next() || last.value(0).isNull())
            break;
        after = last.value(0).toLongLong();
        writeRows(db, ventes, clients, paid);
    }
    // Indexes are built once the rows are in, rather than kept up to date row by row.
    for (const char* index : kModelIndexes)
        sql::exec(db, QString::fromLatin1(index));
    // The index holds no text of its own; 'rebuild' fills it from the current rows and the
    // triggers below keep it following them.
    sql::exec(db,
        QStringLiteral("CREATE VIRTUAL TABLE registre_ventes_fts USING fts5(recherche, content='registre_ventes', "
                       "content_rowid='venteId', tokenize='trigram case_sensitive 1')"));
    sql::exec(db, QStringLiteral("INSERT INTO registre_ventes_fts (registre_ventes_fts) VALUES ('rebuild')"));
    for (const TriggerDef& t : kIndexTriggers)
        sql::exec(db, QString::fromLatin1(t.statement));
    // The payments come after the sales: their join reads the sales' total and client name from
    // registre_ventes.
    writePayments(db, QString(), {});
    // The running totals start as sums over the rows just written, with derive at 0.
    sql::exec(db,
        QStringLiteral("INSERT INTO registre_paiements_totaux SELECT 1, COUNT(*), COALESCE(SUM(enAttente), 0), "
                       "COALESCE(SUM(amount), 0), COALESCE(SUM(amount <> ROUND(amount)), 0), COALESCE(SUM(ABS(amount)), 0), 0 "
                       "FROM registre_paiements"));
    for (const char* index : kPaymentIndexes)
        sql::exec(db, QString::fromLatin1(index));
    sql::exec(db,
        QStringLiteral("CREATE VIRTUAL TABLE registre_paiements_fts USING fts5(recherche, content='registre_paiements', "
                       "content_rowid='paiementId', tokenize='trigram case_sensitive 1')"));
    sql::exec(db, QStringLiteral("INSERT INTO registre_paiements_fts (registre_paiements_fts) VALUES ('rebuild')"));
    for (const TriggerDef& t : kPaymentIndexTriggers)
        sql::exec(db, QString::fromLatin1(t.statement));
    // The value ensure compares to decide whether the model must be built again.
    sql::exec(db, QStringLiteral("INSERT OR REPLACE INTO registre_ventes_etat (cle, valeur) VALUES ('empreinte', ?)"),
        { fingerprint() });
    // Drops every count and sum kept for this file.
    modelChanged(db);
}

// Counts already read, per database file, while the model has not changed: paging, sorting and
// going back to an earlier filter then cost no scan. Every change of the model goes through
// catchUp or a rebuild, which start a new generation.
struct CountCache {
    // Guards the whole cache; the register reader's thread and the screen's thread both use it.
    QMutex lock;
    // One counter across all files, so a file never gets back a generation it had before.
    quint64 generation = 0;
    QHash<QString, quint64> generations; // database file -> generation its counts belong to
    QHash<QString, QHash<QString, int>> counts; // database file -> filter key -> count
    QHash<QString, QHash<QString, double>> sums; // database file -> filter and order key -> total
};
CountCache& countCache()
{
    static CountCache cache;
    return cache;
}

// Gives this file a new generation and forgets its counts and sums; the figures cache compares
// generations to know whether its entry still holds.
void modelChanged(const QSqlDatabase& db)
{
    CountCache& c = countCache();
    QMutexLocker locker(&c.lock);
    c.generations[db.databaseName()] = ++c.generation;
    c.counts.remove(db.databaseName());
    c.sums.remove(db.databaseName());
}

// The filter's fields joined by the 0x1e separator; two filters share a key only when every field
// is equal.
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
    // Builds the terms joined by whereOf, appending their values to binds in the same order.
    QStringList terms;
    if (f.clientId) {
        terms << QStringLiteral("clientId = ?");
        *binds << *f.clientId;
    }
    if (f.start) {
        // date IS NOT NULL leaves out sales without a valid date, whose dateTri is 0.
        terms << QStringLiteral("date IS NOT NULL AND dateTri >= ?");
        *binds << f.start->startOfDay().toMSecsSinceEpoch();
    }
    if (f.end) {
        // The end day is included: a sale on day D passes when its instant is before the start of
        // D + 1.
        terms << QStringLiteral("date IS NOT NULL AND dateTri < ?");
        *binds << f.end->addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    // Any other status adds no term.
    if (f.status == sales::VenteStatusFilter::Completed)
        terms << QStringLiteral("solde = 1");
    else if (f.status == sales::VenteStatusFilter::Pending)
        terms << QStringLiteral("solde = 0");
    // The fields never hold the separator: a needle with it matches nothing.
    if (!readmodel::searchTerm(f.search.toLower(), QStringLiteral("registre_ventes_fts"), QStringLiteral("venteId"), false,
            &terms, binds, bySearchIndex))
        return false;
    *where = readmodel::whereOf(terms);
    return true;
}

// The chosen key, with venteId breaking ties.
QString orderClause(sales::VenteSort sort, bool ascending)
{
    QString key;
    switch (sort) {
    case sales::VenteSort::Id:
        key = QStringLiteral("venteId");
        break;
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
    return readmodel::orderBy(key, QStringLiteral("venteId"), ascending);
}

} // namespace

// Creates the model tables if they are missing, then rebuilds the model unless every trigger, the
// single totals row, the stored fingerprint and both search indexes are in place; the receivables
// are refilled when their triggers are gone.
void RegistreVentesDB::ensure(const QSqlDatabase& db)
{
    // A file without the tables the model follows (an old or damaged one) gets none.
    for (const QString& table : { QStringLiteral("ventes"), QStringLiteral("payments"), QStringLiteral("clients") })
        if (!sql::tableExists(db, table))
            return;
    // Created first, so that registre_ventes_etat exists for the fingerprint query.
    createModel(db);
    bool complete = true;
    for (const TriggerDef& t : kSourceTriggers)
        complete = complete && triggerExists(db, t.name);
    for (const TriggerDef& t : kIndexTriggers)
        complete = complete && triggerExists(db, t.name);
    for (const TriggerDef& t : kPaymentIndexTriggers)
        complete = complete && triggerExists(db, t.name);
    QSqlQuery state = sql::exec(db, QStringLiteral("SELECT valeur FROM registre_ventes_etat WHERE cle = 'empreinte'"));
    const bool current = state.next() && state.value(0).toString() == fingerprint();
    state.finish(); // no statement may be running while the model is dropped
    QSqlQuery totals = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM registre_paiements_totaux"));
    // The totals table must hold exactly its one row.
    complete = complete && totals.next() && totals.value(0).toInt() == 1;
    totals.finish();
    if (!complete || !current || !sql::tableExists(db, QStringLiteral("registre_ventes_fts"))
        || !sql::tableExists(db, QStringLiteral("registre_paiements_fts")))
        rebuild(db);
    // Built over the model's rows (its triggers go with them when the model is built again).
    bool creances = true;
    // These triggers are not part of the rebuild decision: missing ones only refill the
    // receivables.
    for (const TriggerDef& t : kCreanceTriggers)
        creances = creances && triggerExists(db, t.name);
    if (!creances)
        fillCreances(db);
}

// The source triggers live on ventes, payments and clients and are dropped by name; the model's
// own triggers go with its tables.
void RegistreVentesDB::drop(const QSqlDatabase& db)
{
    for (const TriggerDef& t : kSourceTriggers)
        sql::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t.name)));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_fts"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_paiements_fts"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_paiements"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_paiements_totaux"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_creances"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_a_jour"));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS registre_ventes_etat"));
}

// Brings the model up to date with the queued sales, chunk by chunk inside one scope, then starts
// a new generation.
void RegistreVentesDB::catchUp(const QSqlDatabase& db)
{
    // Nothing queued: no scope, no write, and the cached counts are kept.
    QSqlQuery pending = sql::exec(db, QStringLiteral("SELECT venteId FROM registre_ventes_a_jour LIMIT 1"));
    if (!pending.next())
        return;
    // Finished before the scope begins writing.
    pending.finish();
    // The chunks' changes are committed together at scope.commit(); a throw skips the commit.
    Scope scope(db);
    readmodel::forEachQueuedChunk(db, QStringLiteral("registre_ventes_a_jour"), QStringLiteral("venteId"),
        [&](const QList<qint64>&, const QString& in, const QVariantList& binds) {
            // A deleted sale is not read back, so its model row is removed below and not written
            // again.
            const QList<Vente> ventes = readVentes(db, QStringLiteral("WHERE id IN ") + in, binds);
            QSet<qint64> clientIds;
            for (const Vente& v : ventes)
                clientIds.insert(v.clientId);
            const QList<qint64> clientList(clientIds.begin(), clientIds.end());
            // Names only of the clients of this chunk's sales.
            const QHash<qint64, QString> clients = readClientNames(
                db, QStringLiteral("WHERE id IN (%1)").arg(placeholders(clientList.size())), variants(clientList));
            const sales::PaidAmounts paid = readPaid(db, QStringLiteral("WHERE venteId IN ") + in, binds);
            // Delete then write again; the triggers on registre_ventes keep the search index and
            // the receivables following.
            sql::exec(db, QStringLiteral("DELETE FROM registre_ventes WHERE venteId IN ") + in, binds);
            writeRows(db, ventes, clients, paid);
            // The payments of these sales, wherever the model had them (a payment moved to another sale).
            sql::exec(db,
                QStringLiteral(
                    "DELETE FROM registre_paiements WHERE venteId IN %1 OR paiementId IN (SELECT id FROM payments WHERE "
                    "venteId IN %1)")
                    .arg(in),
                binds + binds);
            // Reads the sale rows just written through its join, for their totals and client
            // names.
            writePayments(db, QStringLiteral("WHERE p.venteId IN ") + in, binds);
            // Queue rows go in the same scope as the rows they asked for.
            sql::exec(db, QStringLiteral("DELETE FROM registre_ventes_a_jour WHERE venteId IN ") + in, binds);
        });
    scope.commit();
    // The caches are dropped only once the changes are committed.
    modelChanged(db);
}

namespace {
// The number of sales passing the filter, from the cache when this filter was counted in the
// current generation; a filter that nothing can pass counts 0 and is kept as well.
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

// The reader thread passes upToDate false, the request having caught up already on the shared
// connection.
int RegistreVentesDB::count(const QSqlDatabase& db, const Selection& s, bool upToDate)
{
    if (upToDate)
        catchUp(db);
    return countOf(db, s.filter);
}

// The page's sales in the sort order: positions and join data from the model, full records read
// back for those ids only.
QList<sales::RegisterRow> RegistreVentesDB::page(const QSqlDatabase& db, const Selection& s, int offset, int limit, bool upToDate)
{
    if (upToDate)
        catchUp(db);
    QString where;
    QVariantList binds;
    bool indexed = false;
    if (!whereClause(s.filter, &where, &binds, &indexed) || limit <= 0)
        return {};
    // A search matching more than an eighth of all sales is tested row by row in the sort order
    // instead: with 80000 sales, one matching 12000 is scanned, one matching 5000 uses the index.
    // Both counts come from the cache once known.
    if (indexed && countOf(db, s.filter) > countOf(db, {}) / 8) {
        // Many sales match: walking the sort order and testing each text finds the page sooner
        // than ordering every match the index gives.
        sales::RegisterFilter scan = s.filter;
        const QString needle = scan.search.toLower();
        scan.search.clear();
        where.clear();
        binds.clear();
        // The WHERE built again without the search, then the lowered needle tested with instr on
        // each row's text.
        whereClause(scan, &where, &binds, &indexed);
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        where += QStringLiteral("instr(recherche, ?) > 0");
        binds << needle;
    }
    // A negative offset reads from the start.
    binds << limit << std::max(0, offset);
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT venteId, paye, solde, clientNom, avecPaiement FROM registre_ventes") + where
            + orderClause(s.sort, s.ascending) + QStringLiteral(" LIMIT ? OFFSET ?"),
        binds);
    QList<qint64> ids;
    // Rows by id, while ids keeps the sort order.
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
    // A sale that can no longer be read keeps its model data with a default sale.
    for (Vente& v : readVentes(db, QStringLiteral("WHERE id IN (%1)").arg(placeholders(ids.size())), variants(ids)))
        rows[*v.id].vente = std::move(v);
    QList<sales::RegisterRow> out;
    out.reserve(ids.size());
    // Output in the model's sort order, not the order the records came back in.
    for (qint64 id : std::as_const(ids))
        out << rows.value(id);
    return out;
}

namespace {
// The last figures read, per database file: while the model is unchanged and the day the same,
// the next ones only take out the sales that left the week and the thirty days since.
struct FiguresCache {
    // One entry per database file, holding the bounds and figures of the last read.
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

// 0 for a file whose model has not changed in this process.
quint64 generationOf(const QSqlDatabase& db)
{
    CountCache& c = countCache();
    QMutexLocker locker(&c.lock);
    return c.generations.value(db.databaseName(), 0);
}

// The whole totals of the sales dated after after and up to upTo; 0 when the interval is empty.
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

// jour sums today's local day, from its start to the start of the next; semaine and mois sum the
// sales dated after now minus 7 and 30 days.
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
    // With the same generation and day and windows that only moved forward, the previous figures
    // are reused, minus the sales that left each window: read at 10:00 and again at 10:05, semaine
    // loses the sales dated between 10:00 and 10:05 seven days ago. jour is kept as is.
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
    // Stored each time, so the next call subtracts from these figures.
    QMutexLocker locker(&cache.lock);
    cache.entries.insert(db.databaseName(), e);
    return e.figures;
}

namespace {

// The payments filter, as a WHERE clause and its values; false when nothing can pass.
// With scan, the search tests each row's text instead of asking the trigram index.
bool paymentWhere(
    const sales::PaymentFilter& f, QString* where, QVariantList* binds, bool* bySearchIndex = nullptr, bool scan = false)
{
    if (bySearchIndex)
        *bySearchIndex = false;
    QStringList terms;
    // Exact match on the stored name, "Client inconnu" included.
    if (f.client != QLatin1String("Tous")) {
        terms << QStringLiteral("clientNom = ?");
        *binds << f.client;
    }
    // The bounds as the rules compare them: a bound no amount can meet keeps nothing, an
    // infinite one that every amount meets sets no term.
    if (!readmodel::boundTerms(QStringLiteral("amount"),
            f.minimum.isEmpty() ? std::nullopt : std::optional<double>(sales::amountBound(f.minimum, 0)),
            f.maximum.isEmpty() ? std::nullopt
                                : std::optional<double>(sales::amountBound(f.maximum, std::numeric_limits<double>::infinity())),
            &terms, binds))
        return false;
    // enAttente was set when the payment's row was written: its sale still had more than 0 to pay.
    if (f.nonSoldees)
        terms << QStringLiteral("enAttente = 1");
    if (!readmodel::searchTerm(f.search.toLower(), QStringLiteral("registre_paiements_fts"), QStringLiteral("paiementId"), scan,
            &terms, binds, bySearchIndex))
        return false;
    *where = readmodel::whereOf(terms);
    return true;
}

// The chosen key, with paiementId breaking ties.
QString paymentOrder(sales::PaymentSort sort, bool ascending)
{
    QString key;
    switch (sort) {
    case sales::PaymentSort::Id:
        key = QStringLiteral("paiementId");
        break;
    case sales::PaymentSort::CreatedAt:
        key = QStringLiteral("createdAtTri");
        break;
    case sales::PaymentSort::Amount:
        key = QStringLiteral("amount");
        break;
    case sales::PaymentSort::VenteId:
        key = QStringLiteral("venteId");
        break;
    case sales::PaymentSort::Client:
        key = QStringLiteral("cleClient");
        break;
    }
    return readmodel::orderBy(key, QStringLiteral("paiementId"), ascending);
}

// The leading "p" keeps payment keys apart from the sales keys in the same per-file cache.
QString paymentKey(const sales::PaymentFilter& f)
{
    return QStringList { QStringLiteral("p"), f.search, f.client, f.minimum, f.maximum,
        f.nonSoldees ? QStringLiteral("1") : QString() }
        .join(QChar(0x1e));
}

} // namespace

namespace {

// The payments passing the filter, counted once per filter while the model is unchanged.
int paymentCount(const QSqlDatabase& db, const sales::PaymentFilter& filter)
{
    // Cached like the sales count; a filter with no term reads the count the totals row keeps
    // instead of counting rows.
    const QString key = paymentKey(filter);
    CountCache& c = countCache();
    {
        QMutexLocker locker(&c.lock);
        const auto known = c.counts.value(db.databaseName()).constFind(key);
        if (known != c.counts.value(db.databaseName()).constEnd())
            return *known;
    }
    QString where;
    QVariantList binds;
    int count = 0;
    if (paymentWhere(filter, &where, &binds)) {
        QSqlQuery q = sql::exec(db,
            where.isEmpty() ? QStringLiteral("SELECT nombre FROM registre_paiements_totaux")
                            : QStringLiteral("SELECT COUNT(*) FROM registre_paiements") + where,
            binds);
        count = q.next() ? q.value(0).toInt() : 0;
    }
    QMutexLocker locker(&c.lock);
    c.counts[db.databaseName()].insert(key, count);
    return count;
}

} // namespace

int RegistrePaiementsDB::count(const QSqlDatabase& db, const Selection& s, bool upToDate)
{
    if (upToDate)
        RegistreVentesDB::catchUp(db);
    return paymentCount(db, s.filter);
}

// Same shape as the sales page: positions from the model, readable payment records read back for
// the page's ids.
QList<sales::PaymentRow> RegistrePaiementsDB::page(
    const QSqlDatabase& db, const Selection& s, int offset, int limit, bool upToDate)
{
    if (upToDate)
        RegistreVentesDB::catchUp(db);
    QString where;
    QVariantList binds;
    bool indexed = false;
    if (!paymentWhere(s.filter, &where, &binds, &indexed) || limit <= 0)
        return {};
    // The default filter keeps every payment, so this switches to a scan when the search matches
    // more than an eighth of them.
    if (indexed && paymentCount(db, s.filter) > paymentCount(db, {}) / 8) {
        // Many payments match: walking the sort order and testing each text finds the rows
        // sooner than ordering every match the index gives.
        where.clear();
        binds.clear();
        // scan makes the search term test each row's text instead of asking the index.
        paymentWhere(s.filter, &where, &binds, nullptr, true);
    }
    binds << limit << std::max(0, offset);
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT paiementId, clientNom, resteVente, enAttente FROM registre_paiements") + where
            + paymentOrder(s.sort, s.ascending) + QStringLiteral(" LIMIT ? OFFSET ?"),
        binds);
    QList<qint64> ids;
    QHash<qint64, sales::PaymentRow> rows;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        ids << id;
        sales::PaymentRow& row = rows[id];
        row.clientNom = q.value(1).toString();
        row.saleRemaining = q.value(2).toDouble();
        row.pending = q.value(3).toInt() == 1;
    }
    sql::throwIfFailed(q);
    if (ids.isEmpty())
        return {};
    QSqlQuery records
        = sql::exec(db, QStringLiteral("SELECT * FROM payments WHERE id IN (%1)").arg(placeholders(ids.size())), variants(ids));
    const sql::QueryRow record(records);
    while (records.next()) {
        try {
            // An unreadable payment leaves its row with a default payment; one without an id is
            // not placed.
            Payment p = Payment::fromRow(record);
            if (p.id)
                rows[*p.id].payment = std::move(p);
        } catch (const RecordError&) {
        }
    }
    sql::throwIfFailed(records);
    QList<sales::PaymentRow> out;
    out.reserve(ids.size());
    // Output in the model's sort order.
    for (qint64 id : std::as_const(ids))
        out << rows.value(id);
    return out;
}

// Count, pending count, total and average of the payments passing the filter, from the cache when
// known; pending may be null.
sales::PaymentFigures RegistrePaiementsDB::figures(const QSqlDatabase& db, const Selection& s, int* pending, bool upToDate)
{
    if (upToDate)
        RegistreVentesDB::catchUp(db);
    sales::PaymentFigures f;
    if (pending)
        *pending = 0;
    // Kept per filter while the model is unchanged; a total of whole amounts is the same in any
    // order, one with fractions is kept per order too (the list adds them in its order).
    const QString key = paymentKey(s.filter);
    const QString waitingKey = key + QStringLiteral("|attente");
    const QString wholeKey = key + QStringLiteral("|somme");
    // The total of an order-sensitive sum is kept under the filter plus sort and direction.
    const QString orderKey = key + QStringLiteral("|%1|%2").arg(int(s.sort)).arg(s.ascending);
    CountCache& c = countCache();
    bool counted = false;
    int waiting = 0;
    {
        QMutexLocker locker(&c.lock);
        const QHash<QString, int> counts = c.counts.value(db.databaseName());
        const QHash<QString, double> sums = c.sums.value(db.databaseName());
        // A hit needs both counts; the total is taken from the whole sum when there is one, else
        // from this order's sum.
        counted = counts.contains(key) && counts.contains(waitingKey);
        if (counted) {
            f.count = counts.value(key);
            waiting = counts.value(waitingKey);
            const auto sum = sums.constFind(wholeKey) != sums.constEnd() ? sums.constFind(wholeKey) : sums.constFind(orderKey);
            if (sum != sums.constEnd()) {
                f.total = *sum;
                f.average = f.count > 0 ? f.total / f.count : 0;
                if (pending)
                    *pending = waiting;
                return f;
            }
        }
    }
    QString where;
    QVariantList binds;
    bool whole = true;
    if (paymentWhere(s.filter, &where, &binds)) {
        const QString from = QStringLiteral(" FROM registre_paiements") + where;
        // Not counted yet: one query gives count, pending count and sum columns; already counted
        // but without a sum for this order, only the sum is read below.
        if (!counted) {
            // Everything in one pass (over every payment, the totals the model keeps); the amounts
            // are read one by one only when fractions or sums beyond 2^53 make the order of
            // addition matter.
            QSqlQuery q = where.isEmpty()
                ? sql::exec(db,
                    QStringLiteral("SELECT nombre, attente, somme, fractions + derive, absolu FROM registre_paiements_totaux"))
                : sql::exec(db,
                    QStringLiteral("SELECT COUNT(*), COALESCE(SUM(enAttente), 0), ")
                        + readmodel::sumColumns(QStringLiteral("amount")) + from,
                    binds);
            std::optional<double> total;
            if (q.next()) {
                f.count = q.value(0).toInt();
                waiting = q.value(1).toInt();
                total = readmodel::wholeSum(q, 2);
            }
            q.finish();
            whole = total.has_value();
            if (total)
                f.total = *total;
        } else {
            // Forces the sum in this order, kept under the order's key.
            whole = false;
        }
        // Amounts added one by one in the list's own order.
        if (!whole)
            f.total = readmodel::sumInOrder(db, QStringLiteral("amount"), from, binds, paymentOrder(s.sort, s.ascending));
        f.average = f.count > 0 ? f.total / f.count : 0;
    }
    if (pending)
        *pending = waiting;
    QMutexLocker locker(&c.lock);
    c.counts[db.databaseName()].insert(key, f.count);
    c.counts[db.databaseName()].insert(waitingKey, waiting);
    // A whole total is kept once for every order; a fractional one only for this order.
    c.sums[db.databaseName()].insert(whole ? wholeKey : orderKey, f.total);
    return f;
}

// How many clients and sales owe, and how much in all, by the owing sales' total minus paid.
sales::Creances RegistrePaiementsDB::creances(const QSqlDatabase& db, bool upToDate)
{
    if (upToDate)
        RegistreVentesDB::catchUp(db);
    sales::Creances c;
    // From the figures kept client by client while every remainder is whole (any order of
    // addition gives the same sum below 2^53).
    QSqlQuery kept = sql::exec(db,
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(ventes), 0), COALESCE(SUM(montantEntier), 0), COALESCE(SUM(fractions), 0) "
                       "FROM registre_creances"));
    // Exact when no remainder is fractional and the whole sum is below 2^53; without any owing
    // sale this gives zeros.
    if (kept.next() && kept.value(3).toLongLong() == 0 && kept.value(2).toLongLong() < (qint64(1) << 53)) {
        c.clients = kept.value(0).toLongLong();
        c.ventes = kept.value(1).toLongLong();
        c.montant = double(kept.value(2).toLongLong());
        return c;
    }
    sql::throwIfFailed(kept);
    kept.finish();
    // One pass over the owing sales' index; their amounts are read one by one only when fractions
    // or sums beyond 2^53 make the order of addition matter.
    const QString from = QStringLiteral(" FROM registre_ventes WHERE total - paye > 0");
    const QString owed = QStringLiteral("(total - paye)");
    QSqlQuery q
        = sql::exec(db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT clientId), ") + readmodel::sumColumns(owed) + from);
    // Stays 0 when the query returns no row.
    std::optional<double> montant = 0.0;
    if (q.next()) {
        c.ventes = q.value(0).toLongLong();
        c.clients = q.value(1).toLongLong();
        montant = readmodel::wholeSum(q, 2);
    }
    q.finish();
    // Fallback: remainders added in sale id order.
    c.montant = montant ? *montant : readmodel::sumInOrder(db, owed, from, {}, QStringLiteral(" ORDER BY venteId"));
    return c;
}

// The sale's total and client from the model, 0 and "Client inconnu" when it has no row; its
// payments added in id order, as writePayments adds them for resteLisible.
sales::SaleBalance RegistrePaiementsDB::saleBalance(const QSqlDatabase& db, qint64 venteId)
{
    RegistreVentesDB::catchUp(db);
    sales::SaleBalance b;
    b.venteId = venteId;
    b.clientNom = QStringLiteral("Client inconnu");
    QSqlQuery sale = sql::exec(db, QStringLiteral("SELECT total, clientNom FROM registre_ventes WHERE venteId = ?"), { venteId });
    if (sale.next()) {
        b.total = sale.value(0).toDouble();
        if (!sale.value(1).isNull())
            b.clientNom = sale.value(1).toString();
    }
    sale.finish();
    QSqlQuery paid = sql::exec(
        db, QStringLiteral("SELECT amount FROM registre_paiements WHERE venteId = ? ORDER BY paiementId"), { venteId });
    while (paid.next())
        b.paid += paid.value(0).toDouble();
    sql::throwIfFailed(paid);
    b.remaining = sales::remaining(b.total, b.paid);
    return b;
}

namespace {
// The sales with something readable left to pay, and with a query, those whose decimal id or
// lowered client name contains it: "12" keeps sale 312 and a client named "Boutique 12"; an
// unknown client is matched as "client inconnu".
QString openWhere(const QString& query, QVariantList* binds)
{
    const QString needle = query.toLower();
    if (needle.isEmpty())
        return QStringLiteral(" WHERE resteLisible > 0");
    *binds << needle << needle;
    return QStringLiteral(" WHERE resteLisible > 0 AND (instr(CAST(venteId AS TEXT), ?) > 0 OR instr(nomMinuscule, ?) > 0)");
}
} // namespace

int RegistrePaiementsDB::countOpenSales(const QSqlDatabase& db, const QString& query)
{
    RegistreVentesDB::catchUp(db);
    QVariantList binds;
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM registre_ventes") + openWhere(query, &binds), binds);
    return q.next() ? q.value(0).toInt() : 0;
}

// Open sales in id order, one page at a time; the remaining shown is resteLisible, what is left
// after the readable payments.
QList<sales::SaleBalance> RegistrePaiementsDB::openSales(const QSqlDatabase& db, const QString& query, int offset, int limit)
{
    RegistreVentesDB::catchUp(db);
    QVariantList binds;
    const QString where = openWhere(query, &binds);
    binds << limit << std::max(0, offset);
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT venteId, total, resteLisible, clientNom FROM registre_ventes") + where
            + QStringLiteral(" ORDER BY venteId LIMIT ? OFFSET ?"),
        binds);
    QList<sales::SaleBalance> out;
    while (q.next()) {
        sales::SaleBalance b;
        b.venteId = q.value(0).toLongLong();
        b.total = q.value(1).toDouble();
        b.remaining = q.value(2).toDouble();
        b.clientNom = q.value(3).isNull() ? QStringLiteral("Client inconnu") : q.value(3).toString();
        out << b;
    }
    sql::throwIfFailed(q);
    return out;
}

} // namespace velmora
