/*
 * Paints the radio button in separate steps, circle, then label, then focus frame, so the circle
 * alone can leave the style's geometry. The paint handler passes its painter's vertical scale to
 * the rectangle calculation.
 */
#include "ui/optionbutton.h"

#include "ui/contraststyle.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

OptionButton::OptionButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
{
    // A widget does not own a style set on it, so this one must outlive the button.
    setStyle(contrastStyle());
}

QRect OptionButton::indicatorRect(qreal devicePixelRatio) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect styled = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    // The rows of device pixels the button covers, in whole logical pixels.
    const int fitting = int(std::floor(std::floor(height() * devicePixelRatio) / devicePixelRatio));
    // Height 13 at ratio 1.25 covers 16 whole device pixels, or 12.8 logical, so the side is at
    // most 12.
    const int side = std::min({styled.width(), styled.height(), fitting});
    return QRect(styled.left(), (height() - side) / 2, side, side);
}

void OptionButton::paintEvent(QPaintEvent *)
{
    // As the style draws an option button, but with the circle in the rectangle that fits.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    indicator.rect = indicatorRect(painter.deviceTransform().m22());
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    QStyleOptionButton label = option;
    // Still the style's own rectangle, so a shrunken circle does not shift the text.
    label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    painter.drawControl(QStyle::CE_RadioButtonLabel, label);

    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
