/*
 * Paints radio button circles and line edit frames itself when the option's palette is dark, and
 * leaves other primitives to the base style. drawPrimitive is the entry: it asks isDarkPalette,
 * then hands over to one of two painting helpers, which outline in outlineColor or, with focus, in
 * the highlight colour. between mixes the colours for the outline and the pressed fill.
 */
#include "ui/contraststyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace {

// Mixes channel by channel: share 0 gives from, 1 gives to. Alpha is not carried over, so the
// result is opaque.
QColor between(const QColor &from, const QColor &to, qreal share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

bool hasKeyboardFocus(const QStyleOption *option)
{
    return option->state.testFlag(QStyle::State_HasFocus)
        && option->state.testFlag(QStyle::State_KeyboardFocusChange);
}

void drawRadioCircle(const QStyleOption *option, QPainter *painter)
{
    const QPalette &palette = option->palette;
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel in on each side keeps the 1-pixel pen inside the rect: 14 pixels wide gives a
    // circle of 13.
    const QRectF circle = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(hasKeyboardFocus(option) ? palette.color(QPalette::Highlight)
                                                  : outlineColor(palette),
                         1.0));
    painter->setBrush(option->state.testFlag(QStyle::State_Sunken) ? between(base, text, 0.25)
                                                                     : base);
    painter->drawEllipse(circle);
    if (option->state.testFlag(QStyle::State_On)) {
        // On a 13-pixel circle this takes 3.9 off each side, leaving a dot of 5.2.
        const qreal inset = circle.width() * 0.3;
        painter->setPen(Qt::NoPen);
        painter->setBrush(text);
        painter->drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}

void drawTextBoxBorder(const QStyleOption *option, QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    // Focus gained by a mouse click highlights the box too; the radio circle also needs
    // State_KeyboardFocusChange.
    painter->setPen(QPen(hasKeyboardFocus(option) || option->state.testFlag(QStyle::State_HasFocus)
                             ? option->palette.color(QPalette::Highlight)
                             : outlineColor(option->palette),
                         0));
    // drawRect's outline reaches one pixel beyond the given width and height, hence the -1.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace

ContrastStyle::ContrastStyle() = default;

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    if (isDarkPalette(option->palette)) {
        if (element == PE_IndicatorRadioButton) {
            drawRadioCircle(option, painter);
            return;
        }
        if (element == PE_FrameLineEdit) {
            drawTextBoxBorder(option, painter);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QStyle *contrastStyle()
{
    static QPointer<ContrastStyle> style;
    // The QPointer turns null when qApp deletes its child, so a later call builds a new style
    // instead of returning a dangling pointer.
    if (!style) {
        style = new ContrastStyle;
        style->setParent(qApp);
    }
    return style;
}

bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness()
        < palette.color(QPalette::WindowText).lightness();
}

QColor outlineColor(const QPalette &palette)
{
    // A window of grey 32 with text of grey 240 gives an outline of about 136.
    return between(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.5);
}
