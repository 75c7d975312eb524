/*
 * Keeps a read model of the expenses, the registre_depenses table, holding each expense's sort
 * keys and search text, and answers the register's figures and pages from it. Triggers on depenses
 * log every touched id in registre_depenses_a_jour. writeRows, given to the model definition,
 * builds rows for a list of ids by reading those expenses and preparing them with the same rules
 * the screen uses. figures keeps its results in kept(), and ensure and catchUp clear them when the
 * model may have changed. page picks one slice of ids in SQL order, then loads and prepares only
 * those expenses.
 */
#include "expenses/registre_depenses_db.h"

#include "database/read_model.h"
#include "database/sql.h"
#include "util/list_rules.h"

#include <QHash>

namespace velmora {

using namespace readmodel;

namespace {

// Raised when what the model holds or how it is computed changes: the model is then built again.
constexpr int kModelVersion = 1;

// An update logs both the old and the new id, so the model hears of both when the id itself
// changes. INSERT OR IGNORE logs each id only once.
const TriggerDef kSourceTriggers[] = {
    { "registre_depenses_depense_ai",
        "CREATE TRIGGER registre_depenses_depense_ai AFTER INSERT ON depenses BEGIN "
        "INSERT OR IGNORE INTO registre_depenses_a_jour (depenseId) VALUES (NEW.id); END" },
    { "registre_depenses_depense_au",
        "CREATE TRIGGER registre_depenses_depense_au AFTER UPDATE ON depenses BEGIN "
        "INSERT OR IGNORE INTO registre_depenses_a_jour (depenseId) VALUES (OLD.id); "
        "INSERT OR IGNORE INTO registre_depenses_a_jour (depenseId) VALUES (NEW.id); END" },
    { "registre_depenses_depense_ad",
        "CREATE TRIGGER registre_depenses_depense_ad AFTER DELETE ON depenses BEGIN "
        "INSERT OR IGNORE INTO registre_depenses_a_jour (depenseId) VALUES (OLD.id); END" },
};

// One per sort, the opening's order (newest created first) included.
const char* const kModelIndexes[] = {
    "CREATE INDEX IF NOT EXISTS registre_depenses_creation ON registre_depenses (createdTri)",
    "CREATE INDEX IF NOT EXISTS registre_depenses_recentes ON registre_depenses (createdTri DESC, depenseId)",
    "CREATE INDEX IF NOT EXISTS registre_depenses_date ON registre_depenses (dateTri)",
    "CREATE INDEX IF NOT EXISTS registre_depenses_montant ON registre_depenses (montant)",
    "CREATE INDEX IF NOT EXISTS registre_depenses_description ON registre_depenses (cleDescription)",
};

// The column order matches the values writeRows adds for each row.
const QStringList kColumns { QStringLiteral("depenseId"), QStringLiteral("dateTri"), QStringLiteral("createdTri"),
    QStringLiteral("montant"), QStringLiteral("cleDescription"), QStringLiteral("recherche") };

QList<Depense> readDepenses(const QSqlDatabase& db, const QList<qint64>& ids)
{
    // All the ids are read in one query, with one placeholder each.
    return readRecords<Depense>(
        db, QStringLiteral("SELECT * FROM depenses WHERE id IN (%1)").arg(placeholders(ids.size())), variants(ids));
}

void writeRows(const QSqlDatabase& db, const QList<qint64>& ids)
{
    RowWriter writer(db, QStringLiteral("registre_depenses"), kColumns);
    for (const depenses::DepenseRow& r : depenses::prepareDepenses(readDepenses(db, ids))) {
        // An expense read back without an id gets no row. dateMs and createdMs become the sort
        // keys, the description its code-unit key and the haystack text the search column. The SQL
        // filter and order therefore follow the same rules as filterDepenses and the sorts.
        if (r.depense.id)
            writer.add({ *r.depense.id, r.dateMs, r.createdMs, r.depense.montant, catalogue::codeUnitKey(r.depense.description),
                r.haystack.text() });
    }
    writer.flush();
}

const ModelDef& model()
{
    // A function-local static, so the definition is built once, on first use, and shared by
    // ensure, drop and catchUp.
    static const ModelDef def {
        QStringLiteral("registre_depenses"),
        QStringLiteral("depenseId"),
        QStringLiteral("depenseId INTEGER PRIMARY KEY, dateTri INTEGER NOT NULL, createdTri INTEGER NOT NULL, "
                       "montant REAL NOT NULL, cleDescription BLOB NOT NULL, recherche TEXT NOT NULL"),
        { QStringLiteral("depenses") },
        std::vector<TriggerDef>(std::begin(kSourceTriggers), std::end(kSourceTriggers)),
        std::vector<const char*>(std::begin(kModelIndexes), std::end(kModelIndexes)),
        kModelVersion,
        QStringLiteral("Construction du registre des dépenses (%1 dépenses)"),
        writeRows,
    };
    return def;
}

KeptValues<depenses::DepenseFigures>& kept()
{
    // Figures kept across calls and cleared per database by ensure and catchUp.
    static KeptValues<depenses::DepenseFigures> values;
    return values;
}

// The filter as a WHERE clause and its values (the search tested row by row with scan); false
// when nothing can pass.
bool whereClause(const depenses::DepenseFilter& f, QString* where, QVariantList* binds, bool* bySearchIndex, bool scan = false)
{
    QStringList terms;
    const catalogue::AmountBounds bounds = catalogue::AmountBounds::read(f.minAmount, f.maxAmount);
    // An amount range that nothing can match returns false here, and so does an unusable search
    // below. Callers then treat the filter as matching no row.
    if (!boundTerms(QStringLiteral("montant"), bounds.minimum, bounds.maximum, &terms, binds))
        return false;
    // Whole calendar days, as the rules read them.
    if (f.start.isValid()) {
        // dateTri holds dateMs, so these bounds match filterDepenses. An end of 15/12 binds 16/12
        // 00:00 with a strict less-than.
        terms << QStringLiteral("dateTri >= ?");
        *binds << f.start.startOfDay().toMSecsSinceEpoch();
    }
    if (f.end.isValid()) {
        terms << QStringLiteral("dateTri < ?");
        *binds << f.end.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    // With scan set, the search is tested row by row. bySearchIndex tells page whether the search
    // index was used.
    if (!searchTerm(f.search.toLower(), QStringLiteral("registre_depenses_fts"), QStringLiteral("depenseId"), scan, &terms, binds,
            bySearchIndex))
        return false;
    *where = readmodel::whereOf(terms);
    return true;
}

QString orderClause(depenses::DepenseSort sort, bool ascending)
{
    using S = depenses::DepenseSort;
    QString key;
    switch (sort) {
    case S::Id:
        key = QStringLiteral("depenseId");
        break;
    case S::CreatedAt:
        key = QStringLiteral("createdTri");
        break;
    case S::Date:
        key = QStringLiteral("dateTri");
        break;
    case S::Montant:
        key = QStringLiteral("montant");
        break;
    case S::Description:
        key = QStringLiteral("cleDescription");
        break;
    }
    // depenseId is passed as the second key, so rows with equal sort keys still get a fixed order
    // from page to page.
    return readmodel::orderBy(key, QStringLiteral("depenseId"), ascending);
}

QString filterKey(const depenses::DepenseFilter& f)
{
    // The fields are joined with the 0x1e separator into one text. An invalid date gives an empty
    // text.
    return QStringList { f.search, f.minAmount, f.maxAmount, f.start.toString(Qt::ISODate), f.end.toString(Qt::ISODate) }.join(
        QChar(0x1e));
}

} // namespace

void RegistreDepensesDB::ensure(const QSqlDatabase& db)
{
    // Figures kept before the model was checked may be out of date, so they are dropped.
    ensureModel(db, model());
    kept().clear(db);
}

void RegistreDepensesDB::drop(const QSqlDatabase& db) { dropModel(db, model()); }

void RegistreDepensesDB::catchUp(const QSqlDatabase& db)
{
    // Kept figures are cleared only when the catch-up reports a change.
    if (catchUpModel(db, model()))
        kept().clear(db);
}

depenses::DepenseFigures RegistreDepensesDB::figures(const QSqlDatabase& db, const Selection& s)
{
    // The model is caught up first, so the figures include writes made since the last read.
    catchUp(db);
    // A total of whole amounts is the same in any order; one with fractions is kept per order
    // too (the list adds them in its order).
    const QString key = filterKey(s.filter);
    const QString orderKey = key + QStringLiteral("|%1|%2").arg(int(s.sort)).arg(s.ascending);
    // The order-free entry is tried first, then the one for this sort and direction.
    if (const auto known = kept().find(db, key))
        return *known;
    if (const auto known = kept().find(db, orderKey))
        return *known;
    depenses::DepenseFigures f;
    QString where;
    QVariantList binds;
    bool indexed = false;
    // whole stays true when nothing can pass, so an empty result is kept order-free.
    bool whole = true;
    if (whereClause(s.filter, &where, &binds, &indexed)) {
        const QString from = QStringLiteral(" FROM registre_depenses") + where;
        QSqlQuery q = sql::exec(
            db, QStringLiteral("SELECT COUNT(*), MAX(montant), ") + sumColumns(QStringLiteral("montant")) + from, binds);
        std::optional<double> total;
        if (q.next()) {
            f.count = q.value(0).toInt();
            f.plusElevee = q.value(1).toDouble();
            // When wholeSum gives no value, the amounts are added again by sumInOrder in the
            // list's sort order. The result is then kept under the order key.
            total = wholeSum(q, 2);
        }
        // The query is released before sumInOrder runs another one on the same database.
        q.finish();
        whole = total.has_value();
        f.total = total ? *total : sumInOrder(db, QStringLiteral("montant"), from, binds, orderClause(s.sort, s.ascending));
        // With zero matches the average stays 0.
        if (f.count > 0)
            f.moyenne = f.total / f.count;
    }
    kept().keep(db, whole ? key : orderKey, f);
    return f;
}

QList<depenses::DepenseRow> RegistreDepensesDB::page(const QSqlDatabase& db, const Selection& s, int offset, int limit)
{
    QString where;
    QVariantList binds;
    bool indexed = false;
    // figures also catches the model up, so the page reads current rows. Its count avoids a query
    // when nothing matches.
    const int count = figures(db, s).count;
    if (limit <= 0 || count == 0 || !whereClause(s.filter, &where, &binds, &indexed))
        return {};
    // figures(db, {}) is the unfiltered count, itself kept. With 8000 expenses, an indexed search
    // matching more than 1000 switches to the scan.
    if (indexed && count > figures(db, {}).count / 8) {
        // Many expenses match: walking the sort order and testing each text finds the rows
        // sooner than ordering every match the index gives.
        where.clear();
        binds.clear();
        // The filter already passed once, so the result is not checked, and bySearchIndex is not
        // needed.
        whereClause(s.filter, &where, &binds, nullptr, true);
    }
    // A negative offset is read as 0.
    binds << limit << std::max(0, offset);
    QSqlQuery q = sql::exec(db,
        QStringLiteral("SELECT depenseId FROM registre_depenses") + where + orderClause(s.sort, s.ascending)
            + QStringLiteral(" LIMIT ? OFFSET ?"),
        binds);
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    // A failed step only ends the loop, so errors are checked after it.
    sql::throwIfFailed(q);
    q.finish();
    if (ids.isEmpty())
        return {};
    QHash<qint64, depenses::DepenseRow> rows;
    for (depenses::DepenseRow& r : depenses::prepareDepenses(readDepenses(db, ids)))
        rows.insert(r.depense.id.value_or(0), std::move(r));
    QList<depenses::DepenseRow> out;
    out.reserve(ids.size());
    for (qint64 id : std::as_const(ids))
        out << rows.value(id);
    return out;
}

} // namespace velmora
