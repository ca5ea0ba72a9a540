#include "Support.h"
#include "platform/Bitmap.h"
#include "platform/ClassicPalette.h"

#include <gtest/gtest.h>

namespace {

using pw::Bitmap;
using pw::TColor;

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
        b.canvas().pen().color = pw::clBlack;
        b.canvas().moveTo(c.from.x(), c.from.y());
        b.canvas().lineTo(c.to.x(), c.to.y());
        int black = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                black += b.canvas().pixel(x, y) == pw::clBlack;
        EXPECT_EQ(black, int(c.painted.size()));
        for (QPoint p : c.painted)
            EXPECT_EQ(b.canvas().pixel(p.x(), p.y()), pw::clBlack) << p.x() << "," << p.y();
    }
}

TEST(Canvas, PixelsReadAsBlueGreenRedAndSystemColoursResolveWhenDrawn)
{
    Bitmap b;
        size(b, 3, 1);
    b.canvas().pen().color = 0x00336699; // red 0x99, green 0x66, blue 0x33
    b.canvas().moveTo(0, 0);
    b.canvas().lineTo(1, 0);
    b.canvas().pen().color = pw::clBtnFace;
    b.canvas().lineTo(2, 0);
    EXPECT_EQ(qRed(b.image().pixel(0, 0)), 0x99);
    EXPECT_EQ(qBlue(b.image().pixel(0, 0)), 0x33);
    EXPECT_EQ(b.canvas().pixel(0, 0), 0x00336699u);
    EXPECT_EQ(b.canvas().pixel(1, 0), pw::colorFromQRgb(pw::classicPalette().face.rgb()));
    EXPECT_EQ(b.canvas().pixel(2, 0), pw::clWhite);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndFillsWithWhite)
{
    Bitmap b;
        size(b, 4, 4);
    b.canvas().pen().color = pw::clBlack;
    for (int y = 0; y < 4; ++y) {
        b.canvas().moveTo(0, y);
        b.canvas().lineTo(4, y);
    }
    b.setWidth(2); // 2 x 4, all black
    b.setHeight(6);
    b.setWidth(3);
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(b.canvas().pixel(x, y), x < 2 && y < 4 ? pw::clBlack : pw::clWhite) << x << "," << y;
}

TEST(Canvas, CopiesARectangleOfAnotherSurface)
{
    Bitmap source;
        size(source, 5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            source.canvas().pen().color = TColor(x * 10 + y);
            source.canvas().moveTo(x, y);
            source.canvas().lineTo(x + 1, y);
        }
    Bitmap dest;
        size(dest, 3, 2);
    dest.canvas().copyRect(QRect(0, 0, 3, 2), source.canvas(), QRect(1, 2, 3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dest.canvas().pixel(x, y), TColor((x + 1) * 10 + (y + 2)));
}

} // namespace
