#include "ImageMap.h"

#include "look/FrameGeometry.h"
#include "look/TabRowLayout.h"

#include <optional>

namespace pw {

// The classic pages' image maps are those the pages have always had, made from the sides the tab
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
    // Strip columns are the control's columns plus the window frame's left border.
    const int offset = FrameGeometry::kBorder;
    const int width = row.control.width();
    const int frameShadow = offset + width + FrameGeometry::kBorder - 2;
    // The control columns of the sides as drawn; a tab that is not drawn has its sides at the
    // right edge, where nothing is drawn.
    const auto cellOf = [&](int tab) {
        const TabPlace* place = row.place(tab);
        return place ? place->cell : QRect(width, 0, 2, 1);
    };
    const int s = row.selected;
    const QRect raised = s >= 0 && row.place(s) ? row.place(s)->drawn : QRect(width, 0, 2, 1);

    QList<MapArea> areas;
    int left = 0;
    for (int k = 0; k < row.count; ++k) {
        std::optional<int> leftSide = cellOf(k).left(); // highlight
        int rightSide = cellOf(k).right() - 1;          // shadow
        bool mayEndAtFrame = true;
        if (s >= 0 && k == s + 1) {
            leftSide = raised.right(); // the selected tab's dark shadow
        } else if (k == s) {
            leftSide = s == 0 ? std::optional<int>(raised.left()) : std::nullopt;
            rightSide = raised.right() - 1;
        } else if (k == s - 1) {
            rightSide = raised.left(); // the selected tab's highlight
            mayEndAtFrame = false;
        }
        if (leftSide && *leftSide < width)
            left = *leftSide + offset + 1;
        if (rightSide >= width) {
            if (mayEndAtFrame)
                areas.append({left, frameShadow - 1, k});
            break;
        }
        areas.append({left, rightSide + offset - 1, k});
    }
    return areas;
}

} // namespace pw
