#pragma once
// Window geometry is laid out in twips (1440 to the inch); the widgets take device-independent
// pixels, 96 to the inch, so 15 twips make one pixel.

#include <QRect>
#include <QSize>

// twips in pixels, rounded to the nearest (halves away from zero).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

inline QSize twipsSize(int width, int height)
{
    return QSize(twipsToPixels(width), twipsToPixels(height));
}
