#include "ui/previewdialog.h"

#include "ui/apptitle.h"
#include "ui/previewmodel.h"
#include "ui/twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PreviewDialog::PreviewDialog(QList<PreviewRow> rows, QWidget *parent, QString timeTitle)
    : QDialog(parent)
{
    // Says what it shows, beside the program's name; spoken by that too.
    setWindowTitle(QStringLiteral("预览改名结果 - ") + applicationTitle());
    setAccessibleName(QStringLiteral("预览改名结果"));
    setObjectName(QStringLiteral("frmPreview"));
    resize(twipsSize(7545, 4995));

    auto *table = new QTableView(this);
    table->setObjectName(QStringLiteral("grdPreview"));
    table->setAccessibleName(QStringLiteral("原名与新名"));
    table->setModel(new PreviewModel(std::move(rows), std::move(timeTitle), table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->setTabKeyNavigation(false);
    // One fixed height for every row and columns sized by the dialog, not by their contents:
    // nothing walks the rows to lay the table out, however many there are.
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addLayout(buttons);
}
