#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pw {

// Where the parts of a classic window lie, for a window of the given outer size.
class FrameGeometry {
public:
    static constexpr int kBorder = 4;
    static constexpr int kCaptionHeight = 18;
    static constexpr int kClientTop = 23;
    // Where the client area begins, from the outer top-left corner.
    static constexpr QPoint kClientOrigin{kBorder, kClientTop};
    // Below this the window's parts would overlap.
    static constexpr QSize kMinimumSize{160, 100};
    // Above this, copying the window for a generation would take more memory than a page needs.
    static constexpr QSize kMaximumSize{8192, 8192};

    enum class Part {
        Client,
        Caption,
        Icon,
        MinimizeButton,
        MaximizeButton,
        CloseButton,
        Left,
        Right,
        Top,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
        Outside,
    };

    explicit FrameGeometry(QSize outer) : m_size(outer) {}

    QRect outerRect() const { return QRect(QPoint(0, 0), m_size); }
    QRect clientRect() const;
    QRect captionBar() const;
    QRect iconRect() const;
    QRect captionTextRect() const;
    QRect closeButton() const;
    QRect maximizeButton() const;
    QRect minimizeButton() const;

    Part hitTest(QPoint p) const;

private:
    QSize m_size;
};

} // namespace pw
