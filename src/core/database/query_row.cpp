#include "database/query_row.h"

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
    for (const Slot& slot : m_slots) {
        if (slot.key == key)
            return slot.index < 0 ? QVariant() : m_query.value(slot.index);
    }
    const int index = int(m_names.indexOf(QLatin1String(key)));
    m_slots.push_back({ key, index });
    return index < 0 ? QVariant() : m_query.value(index);
}

} // namespace velmora::sql
