/*
 * Works out from a window's outer size alone where its frame, caption, buttons and client area
 * lie, and which of them a point falls on. Coordinates count from the outer top-left corner.
 * hitTest() asks the same rectangles that the other methods hand out, so a changed rectangle moves
 * its hit area with it.
 */
#include "look/FrameGeometry.h"

#include <algorithm>

namespace pw {

namespace {
// A corner grip reaches this far along the frame edges, as on the classic desktop.
constexpr int kCornerReach = 16;
constexpr QSize kCaptionButton(16, 14);
} // namespace

QRect FrameGeometry::clientRect() const
{
    // A window smaller than its frame gets an empty client area, not a negative one. At 160 x 100
    // it is 152 x 73.
    return QRect(kBorder, kClientTop, std::max(0, m_size.width() - 2 * kBorder),
                 std::max(0, m_size.height() - kClientTop - kBorder));
}

QRect FrameGeometry::captionBar() const
{
    return QRect(kBorder, kBorder, std::max(0, m_size.width() - 2 * kBorder), kCaptionHeight);
}

QRect FrameGeometry::iconRect() const { return QRect(6, 5, 16, 16); }

QRect FrameGeometry::closeButton() const { return QRect(QPoint(m_size.width() - 22, 6), kCaptionButton); }

QRect FrameGeometry::maximizeButton() const { return QRect(QPoint(m_size.width() - 40, 6), kCaptionButton); }

// Adjoins the maximize button, while close stands two pixels apart: at width 160 they begin at x
// 104, 120 and 138, each 16 wide.
QRect FrameGeometry::minimizeButton() const { return QRect(QPoint(m_size.width() - 56, 6), kCaptionButton); }

QRect FrameGeometry::captionTextRect() const
{
    const QRect bar = captionBar();
    const int left = 25;
    const int right = minimizeButton().left() - 2;
    return QRect(left, bar.top(), std::max(0, right - left), bar.height());
}

FrameGeometry::Part FrameGeometry::hitTest(QPoint p) const
{
    if (!outerRect().contains(p))
        return Part::Outside;
    if (clientRect().contains(p))
        return Part::Client;
    if (closeButton().contains(p))
        return Part::CloseButton;
    if (maximizeButton().contains(p))
        return Part::MaximizeButton;
    if (minimizeButton().contains(p))
        return Part::MinimizeButton;
    if (iconRect().contains(p) && p.y() < kBorder + kCaptionHeight)
        return Part::Icon;

    // Corners are tested before sides, as their points lie on a side too: (2, 10) and (10, 2) are
    // both TopLeft, (20, 2) is Top.
    const bool left = p.x() < kBorder, right = p.x() >= m_size.width() - kBorder;
    const bool top = p.y() < kBorder, bottom = p.y() >= m_size.height() - kBorder;
    const bool nearLeft = p.x() < kCornerReach, nearRight = p.x() >= m_size.width() - kCornerReach;
    const bool nearTop = p.y() < kCornerReach, nearBottom = p.y() >= m_size.height() - kCornerReach;
    if ((top && nearLeft) || (left && nearTop))
        return Part::TopLeft;
    if ((top && nearRight) || (right && nearTop))
        return Part::TopRight;
    if ((bottom && nearLeft) || (left && nearBottom))
        return Part::BottomLeft;
    if ((bottom && nearRight) || (right && nearBottom))
        return Part::BottomRight;
    if (left)
        return Part::Left;
    if (right)
        return Part::Right;
    if (top)
        return Part::Top;
    if (bottom)
        return Part::Bottom;
    // What remains is the title bar, and the single row at y = 22 between it and the client area.
    return Part::Caption;
}

} // namespace pw
