/*
 * Builds and maintains read models: tables derived from record tables, refreshed through a queue
 * of touched ids that source triggers fill, and searched through an FTS5 trigram index kept in
 * step by its own triggers. ensureModel rebuilds the whole model when a table, trigger or the
 * fingerprint (version plus system time zone) is missing or different. catchUpModel then rewrites
 * only the queued ids inside a Scope. Both paths hand ids to ModelDef::write, and RowWriter
 * inserts rows in batches. The placeholder, search, bound, order and sum helpers assemble query
 * text and binds for callers reading the models.
 */
#include "database/read_model.h"

#include "database/database_error.h"
#include "database/sql.h"
#include "util/log.h"
#include "util/text_search.h"

#include <QSqlError>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace velmora::readmodel {

bool triggerExists(const QSqlDatabase& db, const char* name)
{
    // Trigger names live in sqlite_master, so any returned row means the trigger exists.
    QSqlQuery q = sql::exec(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), { QString::fromLatin1(name) });
    return q.next();
}

QString placeholders(qsizetype n)
{
    QString out;
    // Two characters per value, and the first has no comma: n = 3 gives "?,?,?" and n = 0 gives an
    // empty string.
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

bool searchTerm(const QString& needle, const QString& ftsTable, const QString& idColumn, bool scan, QStringList* terms,
    QVariantList* binds, bool* bySearchIndex)
{
    // Reset first so that every early return reports no index use.
    if (bySearchIndex)
        *bySearchIndex = false;
    // An empty needle adds no term and returns true, so every row is kept.
    if (needle.isEmpty())
        return true;
    // A needle holding the separator cannot match, so false is returned with no term added.
    if (needle.contains(QChar(catalogue::Haystack::kSeparator)))
        return false;
    // Length is counted in code points, so a character outside the BMP counts once; needles
    // shorter than three cannot form a trigram and are tested row by row with instr.
    if (!scan && needle.toUcs4().size() >= kTrigram) {
        QString phrase = needle;
        // Doubling quotes lets the needle be wrapped as one FTS5 string phrase: ab"c becomes
        // "ab""c" and is matched as text, not parsed as query syntax.
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        *terms << QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH ?)").arg(idColumn, ftsTable);
        *binds << QStringLiteral("\"%1\"").arg(phrase);
        if (bySearchIndex)
            *bySearchIndex = true;
    } else {
        *terms << QStringLiteral("instr(recherche, ?) > 0");
        *binds << needle;
    }
    return true;
}

bool boundTerms(
    const QString& column, std::optional<double> minimum, std::optional<double> maximum, QStringList* terms, QVariantList* binds)
{
    if (minimum) {
        // NaN or a minimum of +infinity admits no value; -infinity excludes nothing, so isfinite
        // skips it and no term is added.
        if (std::isnan(*minimum) || *minimum == std::numeric_limits<double>::infinity())
            return false;
        if (std::isfinite(*minimum)) {
            *terms << QStringLiteral("%1 >= ?").arg(column);
            *binds << *minimum;
        }
    }
    if (maximum) {
        // This mirrors the minimum: NaN or -infinity admits nothing, and +infinity adds no term.
        if (std::isnan(*maximum) || *maximum == -std::numeric_limits<double>::infinity())
            return false;
        if (std::isfinite(*maximum)) {
            *terms << QStringLiteral("%1 <= ?").arg(column);
            *binds << *maximum;
        }
    }
    return true;
}

QString orderBy(const QString& key, const QString& idColumn, bool ascending)
{
    const QString direction = ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // Sorting by the id alone needs no tie-breaker. Otherwise the id always ends ties in ascending
    // order: key prix with DESC gives " ORDER BY prix DESC, id".
    if (key == idColumn)
        return QStringLiteral(" ORDER BY %1 %2").arg(idColumn, direction);
    return QStringLiteral(" ORDER BY %1 %2, %3").arg(key, direction, idColumn);
}

QString whereOf(const QStringList& terms)
{
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QString sumColumns(const QString& values)
{
    // Three aggregates: the sum, the count of non-whole values (each comparison yields 1 or 0) and
    // the sum of magnitudes, which bounds every partial sum. COALESCE turns an empty set into 0.
    return QStringLiteral("COALESCE(SUM(%1), 0), COALESCE(SUM(%1 <> ROUND(%1)), 0), COALESCE(SUM(ABS(%1)), 0)").arg(values);
}

std::optional<double> wholeSum(const QSqlQuery& query, int first)
{
    // SQL's sum is used only when no value has a fraction and the total magnitude stays below 2^53
    // = 9007199254740992, where doubles hold every integer exactly. For example, values 2.5 and 1
    // give a non-zero count and nullopt.
    if (query.value(first + 1).toLongLong() == 0 && query.value(first + 2).toDouble() < 9007199254740992.0)
        return query.value(first).toDouble();
    return std::nullopt;
}

double sumInOrder(
    const QSqlDatabase& db, const QString& values, const QString& from, const QVariantList& binds, const QString& order)
{
    // The values are added client-side in the caller's order, so rounding matches a sum made over
    // the listed rows.
    QSqlQuery each = sql::exec(db, QStringLiteral("SELECT %1 ").arg(values) + from + order, binds);
    double sum = 0.0;
    while (each.next())
        sum += each.value(0).toDouble();
    sql::throwIfFailed(each);
    return sum;
}

void forEachQueuedChunk(const QSqlDatabase& db, const QString& queue, const QString& idColumn,
    const std::function<void(const QList<qint64>& ids, const QString& in, const QVariantList& binds)>& chunk)
{
    constexpr int kChunk = 400;
    while (true) {
        QList<qint64> ids;
        // The queue is always read from its start, so chunk must delete the ids it handled or the
        // same chunk comes back forever.
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT %3").arg(idColumn, queue).arg(kChunk));
        while (q.next())
            ids << q.value(0).toLongLong();
        sql::throwIfFailed(q);
        // The select is finished before chunk runs, so no statement stays active while chunk
        // writes.
        q.finish();
        if (ids.isEmpty())
            return;
        chunk(ids, QStringLiteral("(%1)").arg(placeholders(ids.size())), variants(ids));
    }
}

RowWriter::RowWriter(const QSqlDatabase& db, QString table, QStringList columns)
    : m_db(db)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
{
}

void RowWriter::add(QVariantList values)
{
    m_rows << std::move(values);
    // A full batch is written at once, so at most kBatch (50) rows wait in memory; the caller
    // flushes the remainder.
    if (m_rows.size() == kBatch)
        flush();
}

void RowWriter::flush()
{
    if (m_rows.isEmpty())
        return;
    // The prepared insert for a full batch is created once and reused. A smaller last batch gets a
    // one-off statement sized to its row count: 12 rows bind 12 times the column count.
    if (!m_full && m_rows.size() == kBatch)
        m_full.emplace(m_db, m_table, m_columns, kBatch);
    std::optional<sql::RowInsert> partial;
    sql::RowInsert& insert = m_rows.size() == kBatch ? *m_full : partial.emplace(m_db, m_table, m_columns, m_rows.size());
    int k = 0;
    // Values are bound row after row, column after column, at consecutive positions k.
    for (const QVariantList& values : std::as_const(m_rows))
        for (const QVariant& v : values)
            insert.bind(k++, v);
    QString error;
    if (!insert.exec(&error))
        throw DatabaseError(error);
    m_rows.clear();
}

Scope::Scope(const QSqlDatabase& db)
    : m_db(db)
{
    // On the shared connection the service's Transaction is used; otherwise this connection begins
    // its own, and a failure to begin throws.
    if (DatabaseService::isShared(db)) {
        m_shared.emplace();
    } else if (!m_db.transaction()) {
        throw DatabaseError::fromSql(m_db.lastError());
    }
}

Scope::~Scope()
{
    // A scope destroyed before commit, for example by an exception, rolls back its own
    // transaction; the shared case is left to m_shared's own destruction.
    if (!m_shared && !m_done)
        m_db.rollback();
}

void Scope::commit()
{
    if (m_shared) {
        m_shared->commit();
    } else if (!m_db.commit()) {
        throw DatabaseError::fromSql(m_db.lastError());
    }
    // Set only after a successful commit, so a commit that throws is still rolled back by the
    // destructor.
    m_done = true;
}

namespace {

// Built in slices of ids, so that memory stays flat whatever the number of records.
constexpr int kSlice = 5000;

QString fingerprint(const ModelDef& m)
{
    // The fingerprint pairs the model version with the system time zone id, as in "2
    // Europe/Paris"; a change in either forces a rebuild at the next ensureModel.
    return QStringLiteral("%1 %2").arg(m.version).arg(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

// Companion tables take the model table's name plus a suffix: for table t, t_a_jour, t_etat and
// t_fts.
QString queue(const ModelDef& m) { return m.table + QStringLiteral("_a_jour"); }
QString state(const ModelDef& m) { return m.table + QStringLiteral("_etat"); }
QString fts(const ModelDef& m) { return m.table + QStringLiteral("_fts"); }

// The search index follows the model's rows.
QList<QPair<QString, QString>> indexTriggers(const ModelDef& m)
{
    // External-content FTS5 needs explicit updates: inserting a row's text adds it, and the
    // special 'delete' command with the old text removes it.
    const QString add
        = QStringLiteral("INSERT INTO %1 (rowid, recherche) VALUES (NEW.%2, NEW.recherche);").arg(fts(m), m.idColumn);
    const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, recherche) VALUES ('delete', OLD.%2, OLD.recherche);")
                               .arg(fts(m), m.idColumn);
    const auto trigger = [&](const QString& suffix, const QString& event, const QString& body) {
        const QString name = fts(m) + suffix;
        return QPair<QString, QString>(
            name, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4 END").arg(name, event, m.table, body));
    };
    // An update first removes the old text, then adds the new one.
    return { trigger(QStringLiteral("_ai"), QStringLiteral("INSERT"), add),
        trigger(QStringLiteral("_ad"), QStringLiteral("DELETE"), remove),
        trigger(QStringLiteral("_au"), QStringLiteral("UPDATE"), remove + QLatin1Char(' ') + add) };
}

void createTables(const QSqlDatabase& db, const ModelDef& m)
{
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(m.table, m.columns));
    // Keyed by id, the queue keeps one entry per id and is read in id order.
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 INTEGER PRIMARY KEY)").arg(queue(m), m.idColumn));
    // A key/value table; here only the 'empreinte' key is written and read.
    sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (cle TEXT PRIMARY KEY, valeur TEXT)").arg(state(m)));
}

void buildSearchIndex(const QSqlDatabase& db, const ModelDef& m);

void rebuild(const QSqlDatabase& db, const ModelDef& m)
{
    // Only the first source is counted and paged; its ids are the ones handed to write.
    const QString source = m.sources.constFirst();
    QSqlQuery records = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(source));
    const qint64 count = records.next() ? records.value(0).toLongLong() : 0;
    records.finish();
    if (count > 0)
        Log::info(QStringLiteral("ReadModel"), m.buildMessage.arg(count));
    // The state table survives the drop; only its fingerprint row is replaced at the end.
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(fts(m)));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m.table));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(queue(m)));
    createTables(db, m);
    // Source triggers are only added when missing, because a rebuild also happens when only the
    // fingerprint changed.
    for (const TriggerDef& t : m.sourceTriggers)
        if (!triggerExists(db, t.name))
            sql::exec(db, QString::fromLatin1(t.statement));
    // Keyset paging: each slice starts after the last id seen, kSlice ids at a time. For example,
    // ids 1..12000 go in slices of 5000, 5000 and 2000, then an empty read ends the loop.
    qint64 after = std::numeric_limits<qint64>::min();
    while (true) {
        QList<qint64> ids;
        QSqlQuery slice = sql::exec(
            db, QStringLiteral("SELECT id FROM %1 WHERE id > ? ORDER BY id LIMIT %2").arg(source).arg(kSlice), { after });
        while (slice.next())
            ids << slice.value(0).toLongLong();
        sql::throwIfFailed(slice);
        // Finished before write runs, so write's statements do not overlap this select.
        slice.finish();
        if (ids.isEmpty())
            break;
        after = ids.constLast();
        m.write(db, ids);
    }
    // The model's indexes are created once all rows are in.
    for (const char* index : m.indexes)
        sql::exec(db, QString::fromLatin1(index));
    if (m.searched)
        buildSearchIndex(db, m);
    // Written last, so the fingerprint only records a build that reached its end.
    sql::exec(
        db, QStringLiteral("INSERT OR REPLACE INTO %1 (cle, valeur) VALUES ('empreinte', ?)").arg(state(m)), { fingerprint(m) });
}

void buildSearchIndex(const QSqlDatabase& db, const ModelDef& m)
{
    // External content: the FTS table keeps only the index and reads recherche from the model
    // table by rowid = idColumn. Trigrams are case-sensitive, and the needle arrives already
    // lower-cased.
    sql::exec(db,
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(recherche, content='%2', content_rowid='%3', "
                       "tokenize='trigram case_sensitive 1')")
            .arg(fts(m), m.table, m.idColumn));
    // 'rebuild' indexes every existing model row; the triggers created next keep the index in step
    // afterwards.
    sql::exec(db, QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(fts(m)));
    for (const auto& t : indexTriggers(m))
        sql::exec(db, t.second);
}

} // namespace

void ensureModel(const QSqlDatabase& db, const ModelDef& m)
{
    // A file without the tables the model follows (an old or damaged one) gets none.
    for (const QString& table : m.sources)
        if (!sql::tableExists(db, table))
            return;
    createTables(db, m);
    // The model is complete only with the FTS table, every source trigger and every index trigger;
    // any missing one forces a full rebuild.
    bool complete = !m.searched || sql::tableExists(db, fts(m));
    for (const TriggerDef& t : m.sourceTriggers)
        complete = complete && triggerExists(db, t.name);
    if (m.searched)
        for (const auto& t : indexTriggers(m))
            complete = complete && triggerExists(db, t.first.toLatin1().constData());
    QSqlQuery current = sql::exec(db, QStringLiteral("SELECT valeur FROM %1 WHERE cle = 'empreinte'").arg(state(m)));
    // A missing fingerprint row (fresh tables) or one from another version or time zone also
    // forces a rebuild.
    complete = complete && current.next() && current.value(0).toString() == fingerprint(m);
    current.finish(); // no statement may be running while the model is dropped
    if (!complete)
        rebuild(db, m);
}

void dropModel(const QSqlDatabase& db, const ModelDef& m)
{
    // Source triggers are dropped by name first; the FTS triggers go with the model table they are
    // attached to.
    for (const TriggerDef& t : m.sourceTriggers)
        sql::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t.name)));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(fts(m)));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m.table));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(queue(m)));
    sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(state(m)));
}

bool catchUpModel(const QSqlDatabase& db, const ModelDef& m)
{
    // A cheap check outside any transaction, so nothing is opened when the queue is empty.
    QSqlQuery pending = sql::exec(db, QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(m.idColumn, queue(m)));
    if (!pending.next())
        return false;
    pending.finish();
    // All chunks run in one scope. A throw leaves it uncommitted, so its destructor rolls back
    // when the connection is not shared.
    Scope scope(db);
    forEachQueuedChunk(db, queue(m), m.idColumn, [&](const QList<qint64>& ids, const QString& in, const QVariantList& binds) {
        // Old rows go first because write expects them gone; removing the ids from the queue
        // afterwards is what lets forEachQueuedChunk advance.
        sql::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN ").arg(m.table, m.idColumn) + in, binds);
        m.write(db, ids);
        sql::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN ").arg(queue(m), m.idColumn) + in, binds);
    });
    scope.commit();
    return true;
}

} // namespace velmora::readmodel
