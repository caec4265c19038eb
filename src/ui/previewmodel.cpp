/*
 * Serves a fixed list of preview rows to a Qt view. The constructor takes the list and the time
 * title, the two counts size the table from them, and data reads each cell straight from the list.
 * Nothing here changes the rows afterwards, so no change signals are needed.
 */
#include "ui/previewmodel.h"

PreviewModel::PreviewModel(QList<PreviewRow> rows, QString timeTitle, QObject *parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows)), m_timeTitle(std::move(timeTitle))
{
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    // A view addresses rows by int; a list longer than that shows its first rows.
    return parent.isValid() ? 0 : int(std::min<qsizetype>(m_rows.size(), INT_MAX));
}

int PreviewModel::columnCount(const QModelIndex &parent) const
{
    // A title adds column 2, which the default branches of data and headerData serve; without one
    // the view has columns 0 and 1 only.
    return parent.isValid() ? 0 : (m_timeTitle.isEmpty() ? 2 : 3);
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    // The tooltip gives the same text as the cell, so a name cut short by a narrow column can
    // still be read.
    if (!index.isValid() || index.row() >= m_rows.size()
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const PreviewRow &row = m_rows[index.row()];
    switch (index.column()) {
    case 0:
        return row.original;
    case 1:
        return row.result;
    default:
        return row.time;
    }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("原名");
    case 1:
        return QStringLiteral("新名");
    default:
        return m_timeTitle;
    }
}

Qt::ItemFlags PreviewModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
