#pragma once

#include <QColor>
#include <cstdint>

namespace pw {

// A colour as the drawing calls take it: 0x00BBGGRR for a fixed RGB value, or a system colour
// (high byte 0x80) that is looked up in the palette at the moment something is drawn with it.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clBtnFace = 0x8000000F;

constexpr bool isSystemColor(TColor c) { return (c & 0xFF000000u) == 0x80000000u; }

constexpr TColor colorFromRgb(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

inline TColor colorFromQRgb(QRgb rgb) { return colorFromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Resolves system colours through the classic palette; fixed colours map directly.
QColor resolveColor(TColor c);

} // namespace pw
