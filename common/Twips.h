#pragma once

#include <QRect>
#include <QtMath>

// Layout positions and sizes are kept in twips (1/1440 inch) and shown as logical pixels, 15 twips each.
inline constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(double twips)
{
    return qRound(twips / TwipsPerPixel);
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}
