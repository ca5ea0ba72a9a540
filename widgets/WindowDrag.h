#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace pw {

// Moves or resizes a top-level window from a mouse drag. The desktop's own move and resize is
// asked for first; where the desktop offers none (no window manager), the drag is followed by
// hand from the mouse moves the widget receives.
class WindowDrag {
public:
    void beginMove(QWidget* window, QPoint globalPos);
    void beginResize(QWidget* window, Qt::Edges edges, QPoint globalPos);
    // Returns true while a drag by hand is in progress and consumed the move.
    bool follow(QPoint globalPos);
    void end() { m_window = nullptr; }

private:
    QWidget* m_window = nullptr;
    Qt::Edges m_edges;
    QPoint m_start;
    QRect m_startGeometry;
};

} // namespace pw
