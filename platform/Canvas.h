#pragma once

#include "Colors.h"
#include "DrawingSurface.h"

#include <QPoint>

namespace pw {

// Raster operation of block copies: each destination pixel takes its source pixel.
enum class CopyMode : std::uint32_t { SrcCopy = 0x00CC0020 };

// How the pen combines with what is drawn over: copy, the pen's colour replaces the pixel.
enum class PenMode { Copy };

struct Pen {
    TColor color = clBlack;
    PenMode mode = PenMode::Copy;
};

// The drawing surface of a bitmap.
class Canvas : public DrawingSurface {
public:
    explicit Canvas(QImage& image) : m_image(image) {}

    CopyMode copyMode() const { return m_copyMode; }
    void setCopyMode(CopyMode mode) { m_copyMode = mode; }
    Pen& pen() { return m_pen; }

    void moveTo(int x, int y) { m_penPos = QPoint(x, y); }
    // Draws from the pen position to (x, y), leaving the end point out, and moves the pen there.
    void lineTo(int x, int y);

    // Copies the source rectangle of another surface into the destination rectangle, stretched
    // where the sizes differ.
    void copyRect(const QRect& dest, const DrawingSurface& source, const QRect& sourceRect);

    // 0x00BBGGRR; outside the bitmap, 0xFFFFFFFF.
    TColor pixel(int x, int y) const;

    QImage pixels(const QRect& rect) const override;

private:
    QImage& m_image;
    CopyMode m_copyMode = CopyMode::SrcCopy;
    Pen m_pen;
    QPoint m_penPos;
};

} // namespace pw
