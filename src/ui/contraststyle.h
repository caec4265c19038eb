#pragma once
// The window's style for the controls whose outline is all that shows where they are: the
// option buttons' circles and the text boxes' borders. Under a dark palette the platform's style
// draws them a shade darker than the window, which all but hides them; here they are drawn in
// colours taken from the palette's own roles, half way from the window's colour to its text's,
// so they stand out on a dark window as on a light one. Under a light palette the platform's
// style draws them as it always has.

#include <QPalette>
#include <QProxyStyle>

class ContrastStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Over a fresh instance of the application's style, which no other widget shares.
    ContrastStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// The one ContrastStyle of the application, made on first use and owned by the application.
QStyle *contrastStyle();

// Whether the palette is dark: its window darker than its text.
bool isDarkPalette(const QPalette &palette);

// The outline of a control under that palette: half way from the window's colour to its text's.
// A control with the focus is outlined in the highlight's colour instead.
QColor outlineColor(const QPalette &palette);
