/*
 * Pins the pixel layout of a 485 by 308 window: where the client area, caption, buttons and icon
 * lie, and which part a given point hits.
 */
#include "look/FrameGeometry.h"

#include "Support.h"

#include <gtest/gtest.h>

namespace {

using Part = pw::FrameGeometry::Part;

TEST(FrameGeometry, PartsOfTheLayoutSizedWindow)
{
    const pw::FrameGeometry g(QSize(485, 308));
    // The frame takes 4 pixels on each side and the caption ends above row 23, so the client area
    // is 485 - 8 = 477 wide and 308 - 23 - 4 = 281 high.
    EXPECT_EQ(g.clientRect(), QRect(4, 23, 477, 281));
    EXPECT_EQ(g.captionBar(), QRect(4, 4, 477, 18));
    EXPECT_EQ(g.closeButton(), QRect(QPoint(463, 6), QPoint(478, 19)));
    EXPECT_EQ(g.maximizeButton(), QRect(QPoint(445, 6), QPoint(460, 19)));
    EXPECT_EQ(g.minimizeButton(), QRect(QPoint(429, 6), QPoint(444, 19)));
    EXPECT_EQ(g.iconRect(), QRect(6, 5, 16, 16));
    EXPECT_EQ(g.captionTextRect().left(), 25);
    EXPECT_LT(g.captionTextRect().right(), g.minimizeButton().left());
}

TEST(FrameGeometry, HitTest)
{
    const pw::FrameGeometry g(QSize(485, 308));
    // Columns 461 and 462 lie between two buttons, so x 462 is caption. A corner reaches further
    // than the frame is thick: (3, 300) counts, though the bottom edge starts at row 304.
    const struct {
        QPoint at;
        Part part;
    } cases[] = {
        // clang-format off
        {{100, 100}, Part::Client},  {{100, 10}, Part::Caption},      {{10, 10}, Part::Icon},
        {{470, 10}, Part::CloseButton}, {{450, 10}, Part::MaximizeButton}, {{430, 10}, Part::MinimizeButton},
        {{462, 10}, Part::Caption},  {{0, 150}, Part::Left},          {{484, 150}, Part::Right},
        {{200, 0}, Part::Top},       {{200, 307}, Part::Bottom},      {{0, 0}, Part::TopLeft},
        {{484, 2}, Part::TopRight},  {{2, 307}, Part::BottomLeft},    {{484, 307}, Part::BottomRight},
        {{3, 300}, Part::BottomLeft}, {{485, 10}, Part::Outside},     {{-1, 10}, Part::Outside},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.hitTest(c.at), c.part) << c.at.x() << "," << c.at.y();
}

} // namespace
