#pragma once
// The drive list: a combo box whose label, when it does not fit, is shortened in the middle
// with "…" (the start of the path and the volume's type stay), not cut off at the edge; the
// whole label is its tooltip.

#include <QComboBox>

class DriveList : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    // The current drive's label as drawn: whole when it fits, else shortened to fit.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect labelRect(const QStyleOptionComboBox &option) const;
};
