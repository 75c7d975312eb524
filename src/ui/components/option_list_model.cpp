/*
 * Lists the offered record positions as rows, each labelled through the SearchOptions given with
 * them; with nothing offered, it shows one disabled placeholder row.
 */
#include "ui/components/option_list_model.h"

namespace velmora::ui {

OptionListModel::OptionListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void OptionListModel::setOffered(const SearchOptions* options, QList<int> offered)
{
    // The options and the positions change together, so views drop every row and ask again.
    beginResetModel();
    m_options = options;
    m_offered = std::move(offered);
    endResetModel();
}

int OptionListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The placeholder keeps the count at 1 when nothing is offered; offeredCount() gives the true
    // count.
    return m_offered.isEmpty() ? 1 : static_cast<int>(m_offered.size());
}

QVariant OptionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (m_offered.isEmpty())
        return QStringLiteral("Aucun résultat");
    const int record = recordAt(index.row());
    // Null options or a -1 record give an empty label.
    return m_options && record >= 0 ? m_options->label(record) : QString();
}

Qt::ItemFlags OptionListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || m_offered.isEmpty())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace velmora::ui
