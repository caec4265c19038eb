#include "ui/previewmodel.h"

PreviewModel::PreviewModel(QList<PreviewRow> rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows))
{
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    // A view addresses rows by int; a list longer than that shows its first rows.
    return parent.isValid() ? 0 : int(std::min<qsizetype>(m_rows.size(), INT_MAX));
}

int PreviewModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const PreviewRow &row = m_rows[index.row()];
    return index.column() == 0 ? row.original : row.result;
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("原名") : QStringLiteral("新名");
}

Qt::ItemFlags PreviewModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
