#pragma once

#include <QList>

namespace pw {

struct TabRowLayout;

// One rectangle of a page's image map, in strip columns; its rows are those of the tabs' sides.
struct MapArea {
    int left;
    int right;
    int tab;
    bool operator==(const MapArea&) const = default;
};

// The image map of the page whose strip shows the tab row, the page's own tab selected: the areas
// of the tabs, in their order, from where the row draws their sides. Tabs cut off at the window's
// right edge get none, or one that reaches to the window's frame.
QList<MapArea> imageMapAreas(const TabRowLayout& row);

} // namespace pw
