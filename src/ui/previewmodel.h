#pragma once
// The preview's read-only columns, 原名 and 新名, and a third with the time the list's order
// placed each file by when it has a title; over the rows as they are: nothing per row but the
// row itself, so hundreds of thousands of rows cost one list.

#include "ui/runpreview.h"

#include <QAbstractTableModel>

class PreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PreviewModel(QList<PreviewRow> rows, QString timeTitle = QString(),
                          QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<PreviewRow> m_rows;
    QString m_timeTitle;
};
