#include "ImageMap.h"

#include "look/FrameGeometry.h"
#include "look/TabRowLayout.h"

#include <optional>

namespace pw {

// The classic pages' image maps are made as the classic program made them, from the sides the tab
// row draws along its bottom line, left to right: a tab's area begins right of its left side and
// ends left of its right side, and the next tab's area begins at the next left side.
//
// - A tab's left side is its highlight column and its right side its shadow column.
// - The selected tab is drawn over its neighbours, 2 pixels wider each side. So the left neighbour's
//   area ends at the selected tab's left side; the selected tab's own area begins where its left
//   neighbour's began (the first tab's, selected, at its own left side) and ends at its shadow
//   column; the right neighbour's area begins right of the selected tab's dark-shadow column.
// - Past the control's right edge nothing is drawn. A left side that is not drawn leaves the area's
//   left where the last one was; a right side that is not drawn is the window frame's shadow
//   column, and the areas end there. The left neighbour of a selected tab whose left side is not
//   drawn gets no area.
QList<MapArea> imageMapAreas(const TabRowLayout& row)
{
    // Strip columns: the window's columns, whose frame lies left of the tab control's.
    const int offset = FrameGeometry::kBorder;
    const int frameShadow = offset + row.control.width() + FrameGeometry::kBorder - 2;
    const int s = row.selected;
    const TabPlace* const selected = row.place(s);
    // The strip column of a side in this control column, if the side is drawn.
    const auto drawnAt = [&](std::optional<int> column) -> std::optional<int> {
        if (!column || *column < 0 || *column >= row.control.width())
            return std::nullopt;
        return *column + offset;
    };
    const auto cellOf = [&](int tab) -> std::optional<QRect> {
        const TabPlace* place = row.place(tab);
        return place ? std::optional<QRect>(place->cell) : std::nullopt;
    };

    QList<MapArea> areas;
    int left = 0;
    for (int k = 0; k < row.count; ++k) {
        std::optional<int> leftSide;  // the control column of the side the area begins right of
        std::optional<int> rightSide; // and of the one it ends left of
        const std::optional<QRect> cell = cellOf(k);
        if (k == s + 1 && s >= 0) {
            leftSide = selected ? std::optional<int>(selected->drawn.right()) : std::nullopt;
            rightSide = cell ? std::optional<int>(cell->right() - 1) : std::nullopt;
        } else if (k == s && s > 0) {
            rightSide = selected ? std::optional<int>(selected->drawn.right() - 1) : std::nullopt;
        } else if (k == s) {
            leftSide = selected->drawn.left();
            rightSide = selected->drawn.right() - 1;
        } else if (k == s - 1) {
            leftSide = cell ? std::optional<int>(cell->left()) : std::nullopt;
            const std::optional<int> end = drawnAt(selected ? std::optional<int>(selected->drawn.left())
                                                            : std::nullopt);
            if (!end)
                break;
            if (const std::optional<int> begin = drawnAt(leftSide))
                left = *begin + 1;
            areas.append({left, *end - 1, k});
            continue;
        } else {
            leftSide = cell ? std::optional<int>(cell->left()) : std::nullopt;
            rightSide = cell ? std::optional<int>(cell->right() - 1) : std::nullopt;
        }
        if (const std::optional<int> begin = drawnAt(leftSide))
            left = *begin + 1;
        const std::optional<int> end = drawnAt(rightSide);
        areas.append({left, (end ? *end : frameShadow) - 1, k});
        if (!end)
            break;
    }
    return areas;
}

} // namespace pw
