#pragma once
// An option button drawn whole in the height the layout gives it: the style's circle is made
// as small as needed to fit, at any scale, instead of being cut at the bottom. Its circle keeps
// its contrast under a dark palette (ContrastStyle).

#include <QRadioButton>

class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton(const QString &text, QWidget *parent = nullptr);

    // Where the circle is drawn at that many device pixels to the pixel: the style's circle,
    // shrunk to a square of whole device pixels that fits the height, centred on it.
    QRect indicatorRect(qreal devicePixelRatio) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
