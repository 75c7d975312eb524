#pragma once

#include "records/contact.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace velmora {

// The data access shared by clients and suppliers: the same columns in two tables.
template <typename T> class ContactDB {
public:
    const QString tableName;

    void createTable(QSqlDatabase& db) const;
    QList<T> getAll() const; // unreadable rows left out, with a warning
    std::optional<T> getById(qint64 id) const;
    qint64 create(const T& record) const;
    int update(const T& record) const;
    int remove(qint64 id) const;

protected:
    // logName: the name under which unreadable rows are logged.
    ContactDB(const QString& table, const QString& schema, const QString& logName);

private:
    QString m_schema;
    QString m_logName;
};

extern template class ContactDB<Client>;
extern template class ContactDB<Fournisseur>;

} // namespace velmora
