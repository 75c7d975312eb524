#include "database/read_model.h"

#include "database/database_error.h"
#include "database/sql.h"
#include "util/text_search.h"

#include <QSqlError>

namespace velmora::readmodel {

bool triggerExists(const QSqlDatabase& db, const char* name)
{
    QSqlQuery q = sql::exec(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), { QString::fromLatin1(name) });
    return q.next();
}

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

bool searchTerm(const QString& needle, const QString& ftsTable, const QString& idColumn, bool scan, QStringList* terms,
    QVariantList* binds, bool* bySearchIndex)
{
    if (bySearchIndex)
        *bySearchIndex = false;
    if (needle.isEmpty())
        return true;
    if (needle.contains(QChar(catalogue::Haystack::kSeparator)))
        return false;
    if (!scan && needle.toUcs4().size() >= kTrigram) {
        QString phrase = needle;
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

RowWriter::RowWriter(const QSqlDatabase& db, QString table, QStringList columns)
    : m_db(db)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
{
}

void RowWriter::add(QVariantList values)
{
    m_rows << std::move(values);
    if (m_rows.size() == kBatch)
        flush();
}

void RowWriter::flush()
{
    if (m_rows.isEmpty())
        return;
    if (!m_full && m_rows.size() == kBatch)
        m_full.emplace(m_db, m_table, m_columns, kBatch);
    std::optional<sql::RowInsert> partial;
    sql::RowInsert& insert = m_rows.size() == kBatch ? *m_full : partial.emplace(m_db, m_table, m_columns, m_rows.size());
    int k = 0;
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
    if (DatabaseService::isShared(db)) {
        m_shared.emplace();
    } else if (!m_db.transaction()) {
        throw DatabaseError::fromSql(m_db.lastError());
    }
}

Scope::~Scope()
{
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
    m_done = true;
}

} // namespace velmora::readmodel
