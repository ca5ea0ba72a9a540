/*
 * Lays out one row of tabs and finds the tab at a point. layTabRow() places tabs from left to
 * right, filling rows with the indexes on the row and drawn with the rectangles, the selected tab
 * last; place() and tabAt() only look things up in that result.
 */
#include "look/TabRowLayout.h"

#include "look/ClassicMetrics.h"

#include <QFontMetrics>

#include <algorithm>
#include <optional>

namespace pw {

namespace {
// The row's tabs begin this far below the control's top; a selected tab reaches up to the top.
constexpr int kRowTop = 2;
// A caption's rows inside a tab that is not selected.
constexpr int kCaptionTop = 4;
constexpr int kCaptionHeight = 14;
} // namespace

int tabWidth(const QString& caption, const QFontMetrics& metrics)
{
    return metrics.horizontalAdvance(caption) + 2 * metrics::kTabCaptionPadding;
}

// The 1 is added because kTabRowBottom is itself the cell's last pixel row.
QRect tabCell(int left, int width) { return QRect(left, kRowTop, width, metrics::kTabRowBottom - kRowTop + 1); }

// Overlaps the neighbours by two pixels: a cell over x 10 to 59 is drawn over 8 to 61.
QRect raisedTabRect(const QRect& cell) { return cell.adjusted(-2, -2, 2, 0); }

QRect tabCaptionRect(const QRect& cell, bool selected)
{
    return QRect(cell.left(), selected ? kCaptionTop - 1 : kCaptionTop, cell.width(), kCaptionHeight);
}

QRect tabFocusRect(const QRect& cell) { return QRect(cell.left() + 2, kCaptionTop, cell.width() - 4, kCaptionHeight); }

QRect tabDisplayRect(QSize control)
{
    return QRect(0, metrics::kTabRowBottom + 1, control.width(),
                 std::max(0, control.height() - metrics::kTabRowBottom - 1));
}

const TabPlace* TabRowLayout::place(int index) const
{
    for (const TabPlace& tab : drawn)
        if (tab.index == index)
            return &tab;
    return nullptr;
}

int TabRowLayout::tabAt(QPoint pos) const
{
    // The selected tab is tried first, by its raised rectangle, because its edges lie over the
    // neighbours' cells.
    if (const TabPlace* front = place(selected); front && front->drawn.contains(pos))
        return selected;
    // Relies on each index in rows having an entry in drawn, as layTabRow() arranges.
    for (const TabRow& row : rows)
        for (int index : row.tabs)
            if (place(index)->cell.contains(pos))
                return index;
    return -1;
}

TabRowLayout layTabRow(const QStringList& captions, QSize control, const QFontMetrics& metrics, int selected)
{
    TabRowLayout layout;
    layout.control = control;
    layout.count = int(captions.size());
    // No tab has the index -1, so place() then finds nothing.
    layout.selected = selected >= 0 && selected < layout.count ? selected : -1;
    layout.displayRect = tabDisplayRect(control);

    TabRow row{.top = kRowTop, .bottom = metrics::kTabRowBottom, .tabs = {}};
    std::optional<TabPlace> front;
    int left = metrics::kFirstTabX;
    for (int i = 0; i < layout.count; ++i) {
        // A tab that begins inside the control is laid even if its end is cut off. In a control
        // 200 wide, one beginning at 200 is laid only if selected, its raised edge then starting
        // at 198; it goes into drawn but not into rows.
        const bool onRow = left < control.width();
        if (!onRow && i != layout.selected)
            break;
        const QRect cell = tabCell(left, tabWidth(captions.at(i), metrics));
        const bool isSelected = i == layout.selected;
        const TabPlace place{
            .index = i,
            .cell = cell,
            .drawn = isSelected ? raisedTabRect(cell) : cell,
            .caption = tabCaptionRect(cell, isSelected),
            .selected = isSelected,
        };
        if (isSelected) {
            front = place;
            layout.focusRect = tabFocusRect(cell);
        } else {
            layout.drawn.append(place);
        }
        if (!onRow)
            break;
        row.tabs.append(i);
        left += cell.width();
    }
    // Last, so that drawing the list in order paints it over its neighbours.
    if (front)
        layout.drawn.append(*front);
    layout.rows.append(row);
    layout.frontRow = 0;
    return layout;
}

} // namespace pw
