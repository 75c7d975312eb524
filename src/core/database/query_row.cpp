/*
 * Reads query columns by name without building a map per row, and logs rows that a tolerant read
 * skipped.
 */
#include "database/query_row.h"

#include "util/log.h"

#include <QSqlRecord>

namespace velmora::sql {

QueryRow::QueryRow(const QSqlQuery& query)
    : m_query(query)
{
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_names << record.fieldName(i);
}

QVariant QueryRow::value(const char* key) const
{
    // Slots compare key pointers, not text, so a repeated literal finds its cached column position
    // here.
    for (const Slot& slot : m_slots) {
        if (slot.key == key)
            return slot.index < 0 ? QVariant() : m_query.value(slot.index);
    }
    // On a miss, the position is looked up once among the names read in the constructor and
    // cached, -1 when absent.
    const int index = int(m_names.indexOf(QLatin1String(key)));
    m_slots.push_back({ key, index });
    return index < 0 ? QVariant() : m_query.value(index);
}

void logSkippedRow(const QString& logName, const rec::Row& row, const RecordError& error)
{
    const QVariant id = row.value("id");
    const QString which = rec::isInteger(id) ? QString::number(id.toLongLong()) : QStringLiteral("inconnu");
    Log::warning(logName, QStringLiteral("Ligne illisible ignorée (id %1) : %2").arg(which, error.message()));
}

} // namespace velmora::sql
