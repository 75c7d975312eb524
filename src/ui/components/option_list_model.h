#pragma once

#include "util/search_options.h"

#include <QAbstractListModel>

namespace velmora::ui {

// The lines of an autocomplete list: the offered labels by their record's position, or one
// line "Aucun résultat" that cannot be chosen when nothing is offered.
class OptionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit OptionListModel(QObject* parent = nullptr);

    void setOffered(const SearchOptions* options, QList<int> offered);
    // The record of a line; -1 for the "Aucun résultat" line.
    int recordAt(int row) const { return row >= 0 && row < m_offered.size() ? m_offered.at(row) : -1; }
    int offeredCount() const { return static_cast<int>(m_offered.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const SearchOptions* m_options = nullptr;
    QList<int> m_offered;
};

} // namespace velmora::ui
