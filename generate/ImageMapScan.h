#pragma once

#include <QList>

class QImage;

namespace pw {

// One rectangle of a page's image map, in strip columns; its rows are those of the tabs' sides.
struct MapArea {
    int left;
    int right;
    int tab;
    bool operator==(const MapArea&) const = default;
};

// Finds the tab areas in the scan row of a tab strip captured with tab `selected` selected, by
// the edge colours of the classic tab row; the k-th area found belongs to tab k. Tabs cut off at
// the window's right edge get no area.
QList<MapArea> scanImageMap(const QImage& strip, int selected, int tabCount);

} // namespace pw
