#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace velmora {

// The rows of one export: the column names, then one value per column for each record
// (an invalid QVariant for a null value).
struct ExportTable {
    QStringList columns;
    QList<QVariantList> rows;

    qsizetype size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }
};

} // namespace velmora
