#pragma once

#include <QtGlobal>
#include <algorithm>

// Layouts are written in units for a 240 dpi screen; one unit is 2/3 of a logical pixel
// (a dp), so a 360 dp phone is 540 units wide. QML reaches the same figures through the
// Units singleton.
namespace units {

inline constexpr double kPixelsPerUnit = 2.0 / 3.0;

inline double toPixels(double u) { return u * kPixelsPerUnit; }
inline double fromPixels(double px) { return px / kPixelsPerUnit; }
// The platform's text scale: how much larger than its standard size it asks text to be (a
// font DPI above the base one), beyond the scale of the whole screen. Set once at start.
inline double& textScaleSetting()
{
    static double scale = 1;
    return scale;
}
inline double textScale() { return textScaleSetting(); }
inline void setTextScale(double scale) { textScaleSetting() = std::clamp(scale, 0.5, 4.0); }

// Fonts take whole pixels; the text area's measuring and its labels round the same way.
inline int fontPixels(double u) { return std::max(1, qRound(u * kPixelsPerUnit * textScale())); }

} // namespace units
