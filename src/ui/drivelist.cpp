#include "ui/drivelist.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    view()->setTextElideMode(Qt::ElideMiddle);
    // The whole label is a hover away, shortened or not.
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

QRect DriveList::labelRect(const QStyleOptionComboBox &option) const
{
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
}

QString DriveList::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // A little room at the edges, as the styles leave it around the label.
    const int width = labelRect(option).width() - 4;
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, width);
}

void DriveList::paintEvent(QPaintEvent *)
{
    // As a combo box paints itself, with the label shortened to fit.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
