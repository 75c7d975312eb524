/*
 * Keeps a read model of purchase entries, the registre_stocks table, beside the stocks, produits
 * and fournisseurs tables, and answers counts, totals and pages from it. Triggers on the three
 * source tables queue the ids of touched entries; catchUp has the read-model layer rewrite those
 * rows through writeRows and clears the cached figures when it reports a change. figures caches
 * its result per filter until then, and page uses those counts to choose between the search index
 * and a row-by-row text scan, then loads the full Stock records for the page's ids.
 */
#include "catalogue/registre_stocks_db.h"

#include "database/database_error.h"
#include "database/query_row.h"
#include "database/read_model.h"
#include "database/sql.h"
#include "records/record_support.h"
#include "util/list_rules.h"
#include "util/log.h"

#include <QSet>

namespace velmora {

using namespace readmodel;

namespace {

// Raised when what the model holds or how it is computed changes: the model is then built again.
constexpr int kModelVersion = 1;
// The triggers that queue the entries a write touches: the entry itself, or every entry of a
// product or supplier whose name or unit changed, that left or that came back.
const TriggerDef kSourceTriggers[] = {
    { "registre_stocks_stock_ai",
        "CREATE TRIGGER registre_stocks_stock_ai AFTER INSERT ON stocks BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) VALUES (NEW.id); END" },
    { "registre_stocks_stock_au",
        "CREATE TRIGGER registre_stocks_stock_au AFTER UPDATE ON stocks BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) VALUES (OLD.id); "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) VALUES (NEW.id); END" },
    { "registre_stocks_stock_ad",
        "CREATE TRIGGER registre_stocks_stock_ad AFTER DELETE ON stocks BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) VALUES (OLD.id); END" },
    { "registre_stocks_produit_ai",
        "CREATE TRIGGER registre_stocks_produit_ai AFTER INSERT ON produits BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE produitId = NEW.id; END" },
    // A sale changes a product's quantity in stock: only its name, unit or id matter here.
    { "registre_stocks_produit_au",
        "CREATE TRIGGER registre_stocks_produit_au AFTER UPDATE OF id, nom, unite ON produits BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE produitId = OLD.id; "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE produitId = NEW.id; END" },
    { "registre_stocks_produit_ad",
        "CREATE TRIGGER registre_stocks_produit_ad AFTER DELETE ON produits BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE produitId = OLD.id; END" },
    { "registre_stocks_fournisseur_ai",
        "CREATE TRIGGER registre_stocks_fournisseur_ai AFTER INSERT ON fournisseurs BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE fournisseurId = NEW.id; END" },
    { "registre_stocks_fournisseur_au",
        "CREATE TRIGGER registre_stocks_fournisseur_au AFTER UPDATE OF id, nom ON fournisseurs BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE fournisseurId = OLD.id; "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE fournisseurId = NEW.id; END" },
    { "registre_stocks_fournisseur_ad",
        "CREATE TRIGGER registre_stocks_fournisseur_ad AFTER DELETE ON fournisseurs BEGIN "
        "INSERT OR IGNORE INTO registre_stocks_a_jour (stockId) SELECT id FROM stocks WHERE fournisseurId = OLD.id; END" },
};

// One per sort, newest first for the opening's order.
const char* const kModelIndexes[] = {
    "CREATE INDEX IF NOT EXISTS registre_stocks_date ON registre_stocks (dateTri)",
    "CREATE INDEX IF NOT EXISTS registre_stocks_recents ON registre_stocks (dateTri DESC, stockId)",
    "CREATE INDEX IF NOT EXISTS registre_stocks_total ON registre_stocks (prixTotal)",
    "CREATE INDEX IF NOT EXISTS registre_stocks_fournisseur ON registre_stocks (cleFournisseur)",
    "CREATE INDEX IF NOT EXISTS registre_stocks_produit ON registre_stocks (cleProduit)",
    "CREATE INDEX IF NOT EXISTS registre_stocks_quantite ON registre_stocks (quantite)",
    "CREATE INDEX IF NOT EXISTS registre_stocks_prix ON registre_stocks (prixUnitaire)",
};

// The order must match the values writeRows passes to RowWriter::add, one for one: twelve columns,
// twelve values.
const QStringList kColumns { QStringLiteral("stockId"), QStringLiteral("dateTri"), QStringLiteral("date"),
    QStringLiteral("prixTotal"), QStringLiteral("quantite"), QStringLiteral("prixUnitaire"), QStringLiteral("fournisseurNom"),
    QStringLiteral("cleFournisseur"), QStringLiteral("produitNom"), QStringLiteral("cleProduit"), QStringLiteral("unite"),
    QStringLiteral("recherche") };

// The lookups of the products and suppliers the entries point to.
catalogue::StockLookups lookupsFor(const QSqlDatabase& db, const QList<Stock>& stocks)
{
    // Sets drop duplicates, so each product and supplier is read once however many entries point
    // to it.
    QSet<qint64> produits;
    QSet<qint64> fournisseurs;
    for (const Stock& s : stocks) {
        produits.insert(s.produitId);
        fournisseurs.insert(s.fournisseurId);
    }
    const QList<qint64> p(produits.begin(), produits.end());
    const QList<qint64> f(fournisseurs.begin(), fournisseurs.end());
    return catalogue::StockLookups(
        readRecords<Produit>(
            db, QStringLiteral("SELECT * FROM produits WHERE id IN (%1)").arg(placeholders(p.size())), variants(p)),
        readRecords<Fournisseur>(
            db, QStringLiteral("SELECT * FROM fournisseurs WHERE id IN (%1)").arg(placeholders(f.size())), variants(f)));
}

// The model rows of the readable entries among ids, with their products' and suppliers' names.
void writeRows(const QSqlDatabase& db, const QList<qint64>& ids)
{
    // Queued ids of deleted entries find no row here, so no model row is written for them.
    const QList<Stock> stocks = readRecords<Stock>(
        db, QStringLiteral("SELECT * FROM stocks WHERE id IN (%1)").arg(placeholders(ids.size())), variants(ids));
    RowWriter writer(db, QStringLiteral("registre_stocks"), kColumns);
    // prepareStocks joins each entry with its product's and supplier's names and unit.
    for (const catalogue::StockRow& r : catalogue::prepareStocks(stocks, lookupsFor(db, stocks))) {
        // An entry read without an id cannot be keyed in the model and is skipped.
        if (!r.stock.id)
            continue;
        // Sorting by supplier or product uses the key columns built from the names, not the shown
        // names themselves.
        writer.add({ *r.stock.id, r.dateMs, r.date, r.stock.prixTotal(), r.stock.quantite, r.stock.prixUnitaire, r.fournisseur,
            catalogue::codeUnitKey(r.fournisseur), r.produit, catalogue::codeUnitKey(r.produit), r.unite, r.haystack.text() });
    }
    writer.flush();
}

const ModelDef& model()
{
    // Built once, on the first call, and shared by every ensure, drop and catch-up.
    static const ModelDef def {
        QStringLiteral("registre_stocks"),
        QStringLiteral("stockId"),
        QStringLiteral("stockId INTEGER PRIMARY KEY, dateTri INTEGER NOT NULL, date TEXT NOT NULL, prixTotal INTEGER NOT NULL, "
                       "quantite INTEGER NOT NULL, prixUnitaire INTEGER NOT NULL, fournisseurNom TEXT NOT NULL, "
                       "cleFournisseur BLOB NOT NULL, produitNom TEXT NOT NULL, cleProduit BLOB NOT NULL, unite TEXT NOT NULL, "
                       "recherche TEXT NOT NULL"),
        { QStringLiteral("stocks"), QStringLiteral("produits"), QStringLiteral("fournisseurs") },
        std::vector<TriggerDef>(std::begin(kSourceTriggers), std::end(kSourceTriggers)),
        std::vector<const char*>(std::begin(kModelIndexes), std::end(kModelIndexes)),
        kModelVersion,
        QStringLiteral("Construction du registre des achats (%1 entrées)"),
        writeRows,
    };
    return def;
}

// The figures already read per filter, while the model is unchanged.
KeptValues<catalogue::StockFigures>& kept()
{
    // One store for the whole program, keyed per database through the db passed to find, keep and
    // clear.
    static KeptValues<catalogue::StockFigures> values;
    return values;
}

QString filterKey(const catalogue::StockFilter& f)
{
    // The fields are joined with 0x1e, so search "a" with supplier "b" and search "ab" with
    // supplier "" give different keys; the sort is not part of the key because the figures do not
    // depend on it.
    return QStringList { f.search, f.fournisseur, f.produit, f.minAmount, f.maxAmount }.join(QChar(0x1e));
}

// The filter as a WHERE clause and its values (the search tested row by row with scan); false
// when nothing can pass.
bool whereClause(const catalogue::StockFilter& f, QString* where, QVariantList* binds, bool* bySearchIndex, bool scan = false)
{
    QStringList terms;
    // kTous on a name means no filter on that name.
    if (f.fournisseur != catalogue::kTous) {
        terms << QStringLiteral("fournisseurNom = ?");
        *binds << f.fournisseur;
    }
    if (f.produit != catalogue::kTous) {
        terms << QStringLiteral("produitNom = ?");
        *binds << f.produit;
    }
    const catalogue::AmountBounds bounds = catalogue::AmountBounds::read(f.minAmount, f.maxAmount);
    // A false from boundTerms means no row can pass the amount bounds.
    if (!boundTerms(QStringLiteral("prixTotal"), bounds.minimum, bounds.maximum, &terms, binds))
        return false;
    // With scan the search is tested on each row instead of through registre_stocks_fts;
    // bySearchIndex tells the caller which way was used and may be null, as in page's scan pass.
    if (!searchTerm(f.search.toLower(), QStringLiteral("registre_stocks_fts"), QStringLiteral("stockId"), scan, &terms, binds,
            bySearchIndex))
        return false;
    *where = readmodel::whereOf(terms);
    return true;
}

QString orderClause(catalogue::StockSort sort, bool ascending)
{
    using S = catalogue::StockSort;
    QString key;
    switch (sort) {
    case S::Id:
        key = QStringLiteral("stockId");
        break;
    case S::DateEntree:
        key = QStringLiteral("dateTri");
        break;
    case S::PrixTotal:
        key = QStringLiteral("prixTotal");
        break;
    case S::Fournisseur:
        key = QStringLiteral("cleFournisseur");
        break;
    case S::Produit:
        key = QStringLiteral("cleProduit");
        break;
    case S::Quantite:
        key = QStringLiteral("quantite");
        break;
    case S::PrixUnitaire:
        key = QStringLiteral("prixUnitaire");
        break;
    }
    // stockId is also given to orderBy as the tie-breaker, so entries with equal sort values keep
    // one order from page to page.
    return readmodel::orderBy(key, QStringLiteral("stockId"), ascending);
}

} // namespace

void RegistreStocksDB::ensure(const QSqlDatabase& db)
{
    ensureModel(db, model());
    // Figures kept from before may not describe the model ensureModel left, so they are dropped.
    kept().clear(db);
}

void RegistreStocksDB::drop(const QSqlDatabase& db) { dropModel(db, model()); }

void RegistreStocksDB::catchUp(const QSqlDatabase& db)
{
    // Only a catch-up that reports changes clears the cache, so repeated reads with no new writes
    // reuse it.
    if (catchUpModel(db, model()))
        kept().clear(db);
}

catalogue::StockFigures RegistreStocksDB::figures(const QSqlDatabase& db, const catalogue::StockFilter& filter)
{
    // Caught up first, so both the cache check and the query see every queued write.
    catchUp(db);
    const QString key = filterKey(filter);
    if (const auto known = kept().find(db, key))
        return *known;
    catalogue::StockFigures f;
    QString where;
    QVariantList binds;
    bool indexed = false;
    // When no row can pass, zero figures are kept and returned without a query.
    if (whereClause(filter, &where, &binds, &indexed)) {
        // COALESCE makes the sum 0 when nothing matches; MAX is then NULL, which reads as 0.
        QSqlQuery q = sql::exec(db,
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(prixTotal), 0), MAX(prixTotal) FROM registre_stocks") + where, binds);
        if (q.next()) {
            f.count = q.value(0).toInt();
            f.total = q.value(1).toLongLong();
            f.plusGros = q.value(2).toLongLong();
        }
        // Guarded against no match; e.g. a total of 1,500 over 4 entries gives 375.0.
        if (f.count > 0)
            f.moyenne = static_cast<double>(f.total) / f.count;
    }
    kept().keep(db, key, f);
    return f;
}

// Shares the per-filter cache with figures, so a count right after figures runs no new query.
int RegistreStocksDB::count(const QSqlDatabase& db, const Selection& selection) { return figures(db, selection.filter).count; }

QList<catalogue::StockRow> RegistreStocksDB::page(const QSqlDatabase& db, const Selection& s, int offset, int limit)
{
    QString where;
    QVariantList binds;
    bool indexed = false;
    // figures is called again below; with no new writes each call after the first is a cache
    // lookup.
    if (limit <= 0 || figures(db, s.filter).count == 0 || !whereClause(s.filter, &where, &binds, &indexed))
        return {};
    // figures({}) counts every entry: with 10,000 entries and 1,500 matches, 1,500 exceeds 1,250,
    // so the scan is used.
    if (indexed && figures(db, s.filter).count > figures(db, {}).count / 8) {
        // Many entries match: walking the sort order and testing each text finds the rows
        // sooner than ordering every match the index gives.
        where.clear();
        binds.clear();
        // Its result is not checked, since the first call already found that rows can pass.
        whereClause(s.filter, &where, &binds, nullptr, true);
    }
    // LIMIT and OFFSET are bound last, after the filter's values, in the order of their
    // placeholders; a negative offset becomes 0.
    binds << limit << std::max(0, offset);
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT stockId, fournisseurNom, produitNom, unite, date, dateTri FROM registre_stocks") + where
            + orderClause(s.sort, s.ascending) + QStringLiteral(" LIMIT ? OFFSET ?"),
        binds);
    QList<qint64> ids;
    QHash<qint64, catalogue::StockRow> rows;
    // ids keeps the order the query returned, while the hash holds the model's names per id until
    // the records are added.
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        ids << id;
        catalogue::StockRow& row = rows[id];
        row.fournisseur = q.value(1).toString();
        row.produit = q.value(2).toString();
        row.unite = q.value(3).toString();
        row.date = q.value(4).toString();
        row.dateMs = q.value(5).toLongLong();
    }
    sql::throwIfFailed(q);
    // Ends this query before the next one on the same connection.
    q.finish();
    if (ids.isEmpty())
        return {};
    // Full records come from stocks; an entry deleted since the model was read has no record and
    // keeps a default Stock in its row.
    for (Stock& stock : readRecords<Stock>(
             db, QStringLiteral("SELECT * FROM stocks WHERE id IN (%1)").arg(placeholders(ids.size())), variants(ids)))
        rows[*stock.id].stock = std::move(stock);
    QList<catalogue::StockRow> out;
    out.reserve(ids.size());
    // The IN query returns records in no set order, so the list is rebuilt in the page's order
    // from ids.
    for (qint64 id : std::as_const(ids))
        out << rows.value(id);
    return out;
}

} // namespace velmora
