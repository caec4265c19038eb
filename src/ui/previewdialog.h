#pragma once
// The preview of a run: a dialog titled "预览改名结果 - " and the application title, the rows
// in a read-only table (with their times under timeTitle when it is given), closed with 关闭.

#include "ui/runpreview.h"

#include <QDialog>

class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PreviewDialog(QList<PreviewRow> rows, QWidget *parent = nullptr, QString timeTitle = QString());
};
