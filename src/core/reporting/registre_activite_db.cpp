/*
 * Keeps a derived table registre_activite with one row per readable sale (its date, month key,
 * total and costs), plus per-month sums and per-product estimated profits, and answers report sums
 * from them. SQLite triggers on ventes, vente_details and stocks queue the touched sale and
 * product ids; the model definition hands writeRows to ensureModel and catchUpModel to rewrite the
 * queued sales, and triggers on registre_activite queue the months whose sums writeMois redoes.
 * Every public read first calls catchUp, so figures follow the source tables. sommes splits a
 * range into partial edges summed from rows and whole months read from the month sums. A PrixScope
 * lets one build or catch-up read each product's purchase prices only once on its thread.
 */
#include "reporting/registre_activite_db.h"

#include "database/read_model.h"
#include "database/sql.h"
#include "expenses/registre_depenses_db.h"
#include "records/record_support.h"
#include "reporting/montants_db.h"

#include <QSet>

#include <limits>
#include <optional>

namespace velmora {

using namespace readmodel;
using reporting::SourceActivite;

namespace {

// Raised when what the model holds or how it is computed changes: the model is then built again.
constexpr int kModelVersion = 1;
// Raised when the sums by month or by product change.
constexpr int kSommesVersion = 1;

// A sale's costs follow its lines and the entries of their products dated on or before its day:
// an entry queues the sales of its product from the day before its own (any time zone's day).
#define VENTES_DU_PRODUIT(ROW)                                                                                                   \
    "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) SELECT d.venteId FROM vente_details d JOIN ventes v ON v.id = "    \
    "d.venteId WHERE d.produitId = " ROW ".produitId AND (v.date >= (julianday(substr(" ROW ".dateEntree, 1, 10)) - "            \
    "2440588.5) * 86400000.0 OR julianday(substr(" ROW ".dateEntree, 1, 10)) IS NULL);"
// A product's profit follows its lines of readable sales.
#define PRODUITS_DE_LA_VENTE(ROW)                                                                                                \
    "INSERT OR IGNORE INTO registre_activite_produits_a_jour (produitId) SELECT produitId FROM vente_details WHERE venteId "     \
    "= " ROW ".id AND produitId IS NOT NULL;"

const TriggerDef kSourceTriggers[] = {
    { "registre_activite_vente_ai",
        "CREATE TRIGGER registre_activite_vente_ai AFTER INSERT ON ventes BEGIN "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) VALUES (NEW.id); " PRODUITS_DE_LA_VENTE("NEW") " END" },
    { "registre_activite_vente_au",
        "CREATE TRIGGER registre_activite_vente_au AFTER UPDATE ON ventes BEGIN "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) VALUES (OLD.id); "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) VALUES (NEW.id); " PRODUITS_DE_LA_VENTE(
            "OLD") " " PRODUITS_DE_LA_VENTE("NEW") " END" },
    { "registre_activite_vente_ad",
        "CREATE TRIGGER registre_activite_vente_ad AFTER DELETE ON ventes BEGIN "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) VALUES (OLD.id); " PRODUITS_DE_LA_VENTE("OLD") " END" },
    { "registre_activite_ligne_ai",
        "CREATE TRIGGER registre_activite_ligne_ai AFTER INSERT ON vente_details BEGIN "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) SELECT NEW.venteId WHERE NEW.venteId IS NOT NULL; "
        "INSERT OR IGNORE INTO registre_activite_produits_a_jour (produitId) SELECT NEW.produitId WHERE NEW.produitId IS NOT "
        "NULL; END" },
    { "registre_activite_ligne_au",
        "CREATE TRIGGER registre_activite_ligne_au AFTER UPDATE ON vente_details BEGIN "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) SELECT OLD.venteId WHERE OLD.venteId IS NOT NULL; "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) SELECT NEW.venteId WHERE NEW.venteId IS NOT NULL; "
        "INSERT OR IGNORE INTO registre_activite_produits_a_jour (produitId) SELECT OLD.produitId WHERE OLD.produitId IS NOT "
        "NULL; "
        "INSERT OR IGNORE INTO registre_activite_produits_a_jour (produitId) SELECT NEW.produitId WHERE NEW.produitId IS NOT "
        "NULL; END" },
    { "registre_activite_ligne_ad",
        "CREATE TRIGGER registre_activite_ligne_ad AFTER DELETE ON vente_details BEGIN "
        "INSERT OR IGNORE INTO registre_activite_a_jour (venteId) SELECT OLD.venteId WHERE OLD.venteId IS NOT NULL; "
        "INSERT OR IGNORE INTO registre_activite_produits_a_jour (produitId) SELECT OLD.produitId WHERE OLD.produitId IS NOT "
        "NULL; END" },
    { "registre_activite_entree_ai",
        "CREATE TRIGGER registre_activite_entree_ai AFTER INSERT ON stocks BEGIN " VENTES_DU_PRODUIT("NEW") " END" },
    { "registre_activite_entree_au",
        "CREATE TRIGGER registre_activite_entree_au AFTER UPDATE ON stocks BEGIN " VENTES_DU_PRODUIT("OLD") " " VENTES_DU_PRODUIT(
            "NEW") " END" },
    { "registre_activite_entree_ad",
        "CREATE TRIGGER registre_activite_entree_ad AFTER DELETE ON stocks BEGIN " VENTES_DU_PRODUIT("OLD") " END" },
};

#undef VENTES_DU_PRODUIT
#undef PRODUITS_DE_LA_VENTE

// The first index holds every column addRange reads, so range sums never touch the table. The
// second is named by INDEXED BY in writeMois, and SQLite fails that statement if the index is
// missing.
const char* const kModelIndexes[] = {
    // The days of a period around its whole months, summed from the index alone.
    "CREATE INDEX IF NOT EXISTS registre_activite_date ON registre_activite (dateTri, total, coutLignes, coutReel, couvert)",
    // A month's sales in id order.
    "CREATE INDEX IF NOT EXISTS registre_activite_mois_ventes ON registre_activite (mois)",
};

// The month sums follow the model's rows.
const TriggerDef kMoisTriggers[] = {
    { "registre_activite_mois_ai",
        "CREATE TRIGGER registre_activite_mois_ai AFTER INSERT ON registre_activite BEGIN "
        "INSERT OR IGNORE INTO registre_activite_mois_a_jour (mois) VALUES (NEW.mois); END" },
    { "registre_activite_mois_au",
        "CREATE TRIGGER registre_activite_mois_au AFTER UPDATE ON registre_activite BEGIN "
        "INSERT OR IGNORE INTO registre_activite_mois_a_jour (mois) VALUES (OLD.mois); "
        "INSERT OR IGNORE INTO registre_activite_mois_a_jour (mois) VALUES (NEW.mois); END" },
    { "registre_activite_mois_ad",
        "CREATE TRIGGER registre_activite_mois_ad AFTER DELETE ON registre_activite BEGIN "
        "INSERT OR IGNORE INTO registre_activite_mois_a_jour (mois) VALUES (OLD.mois); END" },
};

// The order must match the values writeRows passes to writer.add for each sale.
const QStringList kColumns { QStringLiteral("venteId"), QStringLiteral("dateTri"), QStringLiteral("mois"),
    QStringLiteral("total"), QStringLiteral("coutLignes"), QStringLiteral("coutReel"), QStringLiteral("couvert") };

// The purchase prices read during one build or catch-up, each product's entries once.
struct PrixLus {
    // Built from the entries of the products listed in produits.
    reporting::PrixAchats prix;
    // Every product whose entries were asked for, including those that have none, so no product is
    // fetched twice.
    QSet<qint64> produits;
    // Once set, prix holds every entry and no further read is made.
    bool tous = false; // every entry read
};
// Set only by the outermost PrixScope of the thread; null outside any scope.
thread_local PrixLus* t_prixLus = nullptr;

class PrixScope {
public:
    // Only the outermost scope installs its own store. A nested one, such as the catch-up inside
    // ensure, keeps the outer store, so prices read earlier are reused.
    PrixScope()
        : m_outer(t_prixLus)
    {
        if (!m_outer)
            t_prixLus = &m_prix;
    }
    ~PrixScope()
    {
        // Only the scope that installed the pointer clears it; it points at this object's own
        // member, which is also why copying is deleted.
        if (!m_outer)
            t_prixLus = nullptr;
    }
    PrixScope(const PrixScope&) = delete;
    PrixScope& operator=(const PrixScope&) = delete;

private:
    PrixLus* m_outer;
    PrixLus m_prix;
};

// Without an active scope, the caller's local optional holds the prices, and they last only for
// that call.
const reporting::PrixAchats& prixDes(
    const MontantsDB& db, const std::vector<MontantsDB::LigneVendue>& lignes, std::optional<PrixLus>& local)
{
    PrixLus* lus = t_prixLus;
    if (!lus)
        lus = &local.emplace();
    if (lus->tous)
        return lus->prix;
    QList<qint64> manquants;
    for (const MontantsDB::LigneVendue& l : lignes)
        if (!lus->produits.contains(l.produitId)) {
            lus->produits.insert(l.produitId);
            manquants << l.produitId;
        }
    // Many products (a build): every entry at once rather than a long list of ids.
    constexpr qsizetype kTous = 200;
    // A large first request (no product read before, at least 200 new ones) reads every entry in
    // one query, e.g. a build whose first batch holds 500 products. Later batches fetch only the
    // products still missing.
    if (manquants.size() >= kTous && lus->produits.size() == manquants.size()) {
        lus->prix = reporting::PrixAchats(db.entreesStock());
        lus->tous = true;
    } else if (!manquants.isEmpty()) {
        lus->prix.ajouter(db.entreesStock(manquants));
    }
    return lus->prix;
}

// Rows are computed only for the sales MontantsDB can read, and their lines are fetched by those
// ids alone.
void writeRows(const QSqlDatabase& db, const QList<qint64>& ids)
{
    const MontantsDB montants(db);
    const std::vector<MontantsDB::VenteMontant> ventes = montants.ventes(ids);
    if (ventes.empty())
        return;
    QList<qint64> lues;
    lues.reserve(qsizetype(ventes.size()));
    for (const MontantsDB::VenteMontant& v : ventes)
        lues << v.id;
    const std::vector<MontantsDB::LigneVendue> lignes = montants.lignesVendues(lues);
    std::optional<PrixLus> local;
    // activite.vente(i) answers for ventes[i], so the loop below pairs each cost with its sale by
    // index.
    const reporting::Activite activite(ventes, lignes, prixDes(montants, lignes, local), {});
    reporting::MonthKeys months;
    RowWriter writer(db, QStringLiteral("registre_activite"), kColumns);
    for (size_t i = 0; i < ventes.size(); ++i) {
        const reporting::Activite::CoutsVente c = activite.vente(i);
        writer.add({ ventes[i].id, c.ms, months.keyOf(c.ms), c.total, c.coutLignes, c.coutReel, c.couvert });
    }
    // Writes what the add calls collected.
    writer.flush();
}

const ModelDef& model()
{
    static const ModelDef def {
        QStringLiteral("registre_activite"),
        QStringLiteral("venteId"),
        QStringLiteral("venteId INTEGER PRIMARY KEY, dateTri INTEGER NOT NULL, mois INTEGER NOT NULL, total REAL NOT NULL, "
                       "coutLignes REAL NOT NULL, coutReel REAL NOT NULL, couvert REAL NOT NULL"),
        { QStringLiteral("ventes"), QStringLiteral("vente_details"), QStringLiteral("stocks"), QStringLiteral("depenses") },
        std::vector<TriggerDef>(std::begin(kSourceTriggers), std::end(kSourceTriggers)),
        std::vector<const char*>(std::begin(kModelIndexes), std::end(kModelIndexes)),
        kModelVersion,
        QStringLiteral("Construction des sommes des rapports (%1 ventes)"),
        writeRows,
        false,
    };
    return def;
}

// The sums of the months (all of them, or those queued), each added in id order.
void writeMois(const QSqlDatabase& db, bool queued)
{
    if (queued)
        sql::exec(db,
            QStringLiteral("DELETE FROM registre_activite_mois WHERE mois IN (SELECT mois FROM registre_activite_mois_a_jour)"));
    sql::exec(db,
        QStringLiteral(
            "INSERT INTO registre_activite_mois (mois, nombre, ventes, coutEstime, coutLignes, coutReel, couvert, "
            "benefice) SELECT mois, COUNT(*), TOTAL(total), TOTAL(total * ?), TOTAL(coutLignes), TOTAL(coutReel), "
            "TOTAL(couvert), TOTAL(total - coutLignes) FROM registre_activite INDEXED BY registre_activite_mois_ventes")
            + (queued ? QStringLiteral(" WHERE mois IN (SELECT mois FROM registre_activite_mois_a_jour)") : QString())
            + QStringLiteral(" GROUP BY mois"),
        { reporting::kCoefficientCout });
    sql::exec(db, QStringLiteral("DELETE FROM registre_activite_mois_a_jour"));
}

// Each product's estimated profit over its lines of readable sales, added in line order.
void writeProduits(const QSqlDatabase& db, bool queued)
{
    if (queued)
        sql::exec(db,
            QStringLiteral("DELETE FROM registre_activite_produits WHERE produitId IN (SELECT produitId FROM "
                           "registre_activite_produits_a_jour)"));
    sql::exec(db,
        QStringLiteral("INSERT INTO registre_activite_produits (produitId, benefice) SELECT d.produitId, TOTAL(d.total - "
                       "d.quantite * d.prixUnitaire * ?) FROM vente_details d WHERE "
                       "d.produitId IS NOT NULL AND d.venteId IN (SELECT venteId FROM registre_activite)")
            + (queued ? QStringLiteral(" AND d.produitId IN (SELECT produitId FROM registre_activite_produits_a_jour)")
                      : QString())
            + QStringLiteral(" GROUP BY d.produitId"),
        { reporting::kCoefficientCout });
    sql::exec(db, QStringLiteral("DELETE FROM registre_activite_produits_a_jour"));
}

// Every statement uses IF NOT EXISTS, so this runs on each ensure. The rang index matches the
// ORDER BY of meilleursProduits.
void createSommes(const QSqlDatabase& db)
{
    sql::exec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registre_activite_mois (mois INTEGER PRIMARY KEY, nombre INTEGER NOT NULL, "
                       "ventes REAL NOT NULL, coutEstime REAL NOT NULL, coutLignes REAL NOT NULL, coutReel REAL NOT NULL, "
                       "couvert REAL NOT NULL, benefice REAL NOT NULL)"));
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS registre_activite_mois_a_jour (mois INTEGER PRIMARY KEY)"));
    sql::exec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registre_activite_produits (produitId INTEGER PRIMARY KEY, benefice REAL NOT "
                       "NULL)"));
    sql::exec(db,
        QStringLiteral("CREATE INDEX IF NOT EXISTS registre_activite_produits_rang ON registre_activite_produits (benefice DESC, "
                       "produitId)"));
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS registre_activite_produits_a_jour (produitId INTEGER PRIMARY KEY)"));
}

// Stored under the key 'sommes' in registre_activite_etat; raising kSommesVersion makes ensure
// rebuild every sum.
QString sommesFingerprint() { return QString::number(kSommesVersion); }

bool hasPending(const QSqlDatabase& db, const QString& queue)
{
    // The queue name is formatted into the SQL; both calls in this file pass fixed table names.
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(queue));
    const bool pending = q.next();
    q.finish();
    return pending;
}

using Sommes = SourceActivite::Sommes;

// Column order matches the SELECT of both addRange and addMonths.
void add(Sommes* s, const QSqlQuery& q)
{
    s->nombreVentes += q.value(0).toLongLong();
    s->ventes += q.value(1).toDouble();
    s->coutEstime += q.value(2).toDouble();
    s->coutLignes += q.value(3).toDouble();
    s->coutReel += q.value(4).toDouble();
    s->couvert += q.value(5).toDouble();
}

// The sales of [start, end) from their rows.
void addRange(const QSqlDatabase& db, Sommes* s, qint64 start, qint64 end)
{
    if (start >= end)
        return;
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT COUNT(*), TOTAL(total), TOTAL(total * ?), TOTAL(coutLignes), TOTAL(coutReel), TOTAL(couvert) "
                       "FROM registre_activite WHERE dateTri >= ? AND dateTri < ?"),
        { reporting::kCoefficientCout, start, end });
    // An aggregate without GROUP BY returns one row even for no matching sale, with TOTAL giving
    // 0.0.
    if (q.next())
        add(s, q);
    sql::throwIfFailed(q);
}

// The sales of the months from first (included) to last (excluded; none: every month on), one
// month after the other.
void addMonths(const QSqlDatabase& db, Sommes* s, int first, std::optional<int> last)
{
    // ORDER BY mois adds the doubles in the same order on every read, so the same months always
    // give the same rounding.
    QSqlQuery q = sql::exec(db,
        QStringLiteral(
            "SELECT nombre, ventes, coutEstime, coutLignes, coutReel, couvert FROM registre_activite_mois WHERE mois >= ?")
            + (last ? QStringLiteral(" AND mois < ?") : QString()) + QStringLiteral(" ORDER BY mois"),
        last ? QVariantList { first, *last } : QVariantList { first });
    while (q.next())
        add(s, q);
    sql::throwIfFailed(q);
}

// The expenses dated in [start, end) (none: all), added in id order.
double sommeDepenses(const QSqlDatabase& db, std::optional<std::pair<qint64, qint64>> range)
{
    // The expense read model is brought up to date before it is summed.
    RegistreDepensesDB::catchUp(db);
    const QString from
        = QStringLiteral(" FROM registre_depenses") + (range ? QStringLiteral(" WHERE dateTri >= ? AND dateTri < ?") : QString());
    const QVariantList binds = range ? QVariantList { range->first, range->second } : QVariantList {};
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT ") + sumColumns(QStringLiteral("montant")) + from, binds);
    std::optional<double> total = 0.0;
    if (q.next())
        total = wholeSum(q, 0);
    sql::throwIfFailed(q);
    q.finish();
    // When wholeSum gives no value from the aggregate, the sum is redone row by row in depenseId
    // order. A query that returns no row keeps 0.
    return total ? *total : sumInOrder(db, QStringLiteral("montant"), from, binds, QStringLiteral(" ORDER BY depenseId"));
}

QDate firstOfMonth(qint64 ms)
{
    const QDate day = rec::fromMs(ms).date();
    return { day.year(), day.month(), 1 };
}

// March 2026 gives 202603. addMonths compares this key with mois, so the stored keys must use the
// same form.
int keyOf(const QDate& first) { return first.year() * 100 + first.month(); }

} // namespace

// Does nothing until every source table exists. The sums count as complete only when all three
// month triggers exist and the stored fingerprint matches. Otherwise the rows are caught up and
// every sum is rebuilt from scratch, because row changes made before the month triggers existed
// were never queued. The fingerprint is written last, so an interrupted rebuild runs again next
// time.
void RegistreActiviteDB::ensure(const QSqlDatabase& db)
{
    for (const QString& table : model().sources)
        if (!sql::tableExists(db, table))
            return;
    const PrixScope prix;
    createSommes(db);
    ensureModel(db, model());
    bool complete = true;
    for (const TriggerDef& t : kMoisTriggers)
        complete = complete && triggerExists(db, t.name);
    QSqlQuery current = sql::exec(db, QStringLiteral("SELECT valeur FROM registre_activite_etat WHERE cle = 'sommes'"));
    complete = complete && current.next() && current.value(0).toString() == sommesFingerprint();
    current.finish();
    if (complete)
        return;
    catchUpModel(db, model());
    sql::exec(db, QStringLiteral("DELETE FROM registre_activite_mois"));
    sql::exec(db, QStringLiteral("DELETE FROM registre_activite_produits"));
    for (const TriggerDef& t : kMoisTriggers)
        if (!triggerExists(db, t.name))
            sql::exec(db, QString::fromLatin1(t.statement));
    writeMois(db, false);
    writeProduits(db, false);
    sql::exec(db, QStringLiteral("INSERT OR REPLACE INTO registre_activite_etat (cle, valeur) VALUES ('sommes', ?)"),
        { sommesFingerprint() });
}

void RegistreActiviteDB::drop(const QSqlDatabase& db)
{
    // The model goes first, then the sum and queue tables this file creates.
    dropModel(db, model());
    for (const char* table : { "registre_activite_mois", "registre_activite_mois_a_jour", "registre_activite_produits",
             "registre_activite_produits_a_jour" })
        sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
}

// Rows are caught up first, because their writes fire the month triggers that fill the month
// queue. The product queue is filled by the source triggers directly.
void RegistreActiviteDB::catchUp(const QSqlDatabase& db)
{
    const PrixScope prix;
    catchUpModel(db, model());
    const bool mois = hasPending(db, QStringLiteral("registre_activite_mois_a_jour"));
    const bool produits = hasPending(db, QStringLiteral("registre_activite_produits_a_jour"));
    if (!mois && !produits)
        return;
    // Both rewrites and their queue clears run inside one Scope, committed at the end.
    Scope scope(db);
    if (mois)
        writeMois(db, true);
    if (produits)
        writeProduits(db, true);
    scope.commit();
}

// Example: with start on 10 March and end on 1 June (midnights), firstWhole moves to April because
// 1 March comes before start. The sums are 10–31 March from rows, April and May from month sums,
// and an empty edge [1 June, 1 June). A range of 10–20 March has no whole month (April's start is
// after March's), so it is summed from rows alone.
Sommes RegistreActiviteDB::sommes(const QSqlDatabase& db, qint64 start, qint64 end)
{
    catchUp(db);
    Sommes s;
    if (start < end) {
        QDate firstWhole = firstOfMonth(start);
        qint64 wholeStart = firstWhole.startOfDay().toMSecsSinceEpoch();
        if (wholeStart < start) {
            firstWhole = firstWhole.addMonths(1);
            wholeStart = firstWhole.startOfDay().toMSecsSinceEpoch();
        }
        const QDate afterWhole = firstOfMonth(end);
        const qint64 wholeEnd = afterWhole.startOfDay().toMSecsSinceEpoch();
        if (wholeStart < wholeEnd) {
            addRange(db, &s, start, wholeStart);
            addMonths(db, &s, keyOf(firstWhole), keyOf(afterWhole));
            addRange(db, &s, wholeEnd, end);
        } else {
            addRange(db, &s, start, end);
        }
    }
    // Expenses use the whole range, whatever the split of the sales.
    s.depenses = sommeDepenses(db, std::pair<qint64, qint64>(start, end));
    return s;
}

Sommes RegistreActiviteDB::toutes(const QSqlDatabase& db)
{
    catchUp(db);
    Sommes s;
    // The smallest int as first bound takes every month.
    addMonths(db, &s, std::numeric_limits<int>::min(), std::nullopt);
    s.depenses = sommeDepenses(db, std::nullopt);
    return s;
}

// Both bounds are inclusive; a month without a row is absent from the hash.
QHash<int, double> RegistreActiviteDB::beneficeParMois(const QSqlDatabase& db, int first, int last)
{
    catchUp(db);
    QSqlQuery q = sql::exec(
        db, QStringLiteral("SELECT mois, benefice FROM registre_activite_mois WHERE mois >= ? AND mois <= ?"), { first, last });
    QHash<int, double> out;
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toDouble());
    sql::throwIfFailed(q);
    return out;
}

QList<std::pair<qint64, double>> RegistreActiviteDB::meilleursProduits(const QSqlDatabase& db, int limit)
{
    catchUp(db);
    // Equal profits are ordered by product id, the same order as the rang index.
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT produitId, benefice FROM registre_activite_produits ORDER BY benefice DESC, produitId LIMIT ?"),
        { limit });
    QList<std::pair<qint64, double>> out;
    while (q.next())
        out.append({ q.value(0).toLongLong(), q.value(1).toDouble() });
    sql::throwIfFailed(q);
    return out;
}

namespace reporting {

ActiviteEnregistree::ActiviteEnregistree(const QSqlDatabase& db)
    : m_db(db)
{
}

SourceActivite::Sommes ActiviteEnregistree::sommes(const Period& period) const
{
    // Half-open bounds from local midnights, as RegistreActiviteDB::sommes expects.
    const PeriodMs ms(period);
    return RegistreActiviteDB::sommes(m_db, ms.start, ms.end);
}

SourceActivite::Sommes ActiviteEnregistree::toutes() const { return RegistreActiviteDB::toutes(m_db); }

} // namespace reporting

} // namespace velmora
