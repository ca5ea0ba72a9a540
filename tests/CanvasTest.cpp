/*
 * Draws on small bitmaps through their canvas and reads single pixels back from the bitmap's
 * image. The tests pin down which pixels a line covers, how pen position and colour carry over
 * between calls, what resizing keeps, and how a rectangle is copied from another drawing surface.
 * Unpainted pixels are expected to be white.
 */
#include "Support.h"
#include "platform/Bitmap.h"
#include "platform/ClassicPalette.h"

#include <gtest/gtest.h>

namespace {

using pw::Bitmap;

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

QRgb pixelAt(const Bitmap& b, int x, int y) { return b.image().pixel(x, y); }

void size(Bitmap& b, int w, int h)
{
    b.setWidth(w);
    b.setHeight(h);
}

TEST(Canvas, LineLeavesItsEndPointOut)
{
    struct Case {
        QPoint from, to;
        std::vector<QPoint> painted;
    };
    const Case cases[] = {
        {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}}},
        {{4, 1}, {1, 1}, {{4, 1}, {3, 1}, {2, 1}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{2, 2}, {2, 2}, {}},
    };
    for (const Case& c : cases) {
        Bitmap b;
    size(b, 6, 5);
        b.canvas().setPenColor(Qt::black);
        b.canvas().moveTo(c.from.x(), c.from.y());
        b.canvas().lineTo(c.to.x(), c.to.y());
        int black = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                black += pixelAt(b, x, y) == kBlack;
        // The count together with the check of each listed point proves that exactly those pixels
        // are black. A line from (4,1) to (1,1) paints x = 4, 3 and 2, and one without length
        // paints nothing.
        EXPECT_EQ(black, int(c.painted.size()));
        for (QPoint p : c.painted)
            EXPECT_EQ(pixelAt(b, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
    }
}

TEST(Canvas, LinesTakeThePensColourAndLeaveTheRestWhite)
{
    Bitmap b;
    size(b, 3, 1);
    b.canvas().setPenColor(QColor(0x99, 0x66, 0x33));
    b.canvas().moveTo(0, 0);
    b.canvas().lineTo(1, 0);
    b.canvas().setPenColor(pw::classicPalette().face);
    // No moveTo comes before this: the line goes on from (1,0), the end of the previous one. That
    // pixel was left out there, so it takes the second colour.
    b.canvas().lineTo(2, 0);
    EXPECT_EQ(qRed(pixelAt(b, 0, 0)), 0x99);
    EXPECT_EQ(qBlue(pixelAt(b, 0, 0)), 0x33);
    EXPECT_EQ(pixelAt(b, 1, 0), pw::classicPalette().face.rgb());
    EXPECT_EQ(pixelAt(b, 2, 0), kWhite);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndFillsWithWhite)
{
    Bitmap b;
    size(b, 4, 4);
    b.canvas().setPenColor(Qt::black);
    for (int y = 0; y < 4; ++y) {
        b.canvas().moveTo(0, y);
        // Ends one past the right edge, because the end point is not painted and column 3 must be
        // black too.
        b.canvas().lineTo(4, y);
    }
    // Narrowing drops columns 2 and 3 for good: when the width grows to 3 again, column 2 must
    // come back white, not black.
    b.setWidth(2); // 2 x 4, all black
    b.setHeight(6);
    b.setWidth(3);
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(b, x, y), x < 2 && y < 4 ? kBlack : kWhite) << x << "," << y;
}

TEST(Canvas, CopiesARectangleOfAnotherSurface)
{
    // A 5 x 5 surface whose pixels tell where they lie.
    class Source : public pw::DrawingSurface {
    public:
        QImage pixels(const QRect& r) const override
        {
            QImage out(r.size(), QImage::Format_RGB32);
            // The loop counts from the corner of the requested rectangle, while the red value
            // encodes the position on the surface as x * 10 + y.
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x)
                    out.setPixel(x, y, qRgb((r.left() + x) * 10 + r.top() + y, 0, 0));
            return out;
        }
    } source;
    Bitmap dest;
    size(dest, 3, 2);
    // Both rectangles are 3 x 2, so nothing is scaled: target (0,0) gets source (1,2) with red 12,
    // and (2,1) gets (3,3) with red 33.
    dest.canvas().copyRect(QRect(0, 0, 3, 2), source, QRect(1, 2, 3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(dest, x, y), qRgb((x + 1) * 10 + (y + 2), 0, 0));
}

} // namespace
