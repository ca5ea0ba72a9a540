/*
 * Tries the system's drag first and otherwise stores the window, pointer position and geometry at
 * the start. Each follow computes the new geometry from those stored values, until end clears the
 * window.
 */
#include "widgets/WindowDrag.h"

#include <QWidget>
#include <QWindow>

namespace pw {

void WindowDrag::beginMove(QWidget* window, QPoint globalPos)
{
    // Drops an earlier drag, so follow returns false while the system does the work.
    m_window = nullptr;
    if (window->windowHandle() && window->windowHandle()->startSystemMove())
        return;
    m_window = window;
    m_edges = {};
    m_start = globalPos;
    m_startGeometry = window->geometry();
}

void WindowDrag::beginResize(QWidget* window, Qt::Edges edges, QPoint globalPos)
{
    m_window = nullptr;
    if (window->windowHandle() && window->windowHandle()->startSystemResize(edges))
        return;
    m_window = window;
    m_edges = edges;
    m_start = globalPos;
    m_startGeometry = window->geometry();
}

bool WindowDrag::follow(QPoint globalPos)
{
    if (!m_window)
        return false;
    const QPoint d = globalPos - m_start;
    QRect g = m_startGeometry;
    if (!m_edges) {
        m_window->move(g.topLeft() + d);
        return true;
    }
    const QSize min = m_window->minimumSize();
    // The opposite edge stays put and the minimum size limits the moving one: with left 100, right
    // 299 and minimum width 150, a drag of 80 stops at left 150.
    if (m_edges & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - min.width()));
    if (m_edges & Qt::RightEdge)
        g.setRight(std::max(g.right() + d.x(), g.left() + min.width() - 1));
    if (m_edges & Qt::TopEdge)
        g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - min.height()));
    if (m_edges & Qt::BottomEdge)
        g.setBottom(std::max(g.bottom() + d.y(), g.top() + min.height() - 1));
    m_window->setGeometry(g);
    return true;
}

} // namespace pw
