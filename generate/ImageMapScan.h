#pragma once

#include "ImageMap.h"
#include "look/ClassicPalette.h"

#include <QList>

class QImage;

namespace pw {

// Finds the tab areas in the scan row of a tab strip captured with tab `selected` selected, by
// the edge colours of the classic tab row; the k-th area found belongs to tab k. Tabs cut off at
// the window's right edge get no area.
QList<MapArea> scanImageMap(const QImage& strip, int selected, int tabCount,
                            const ClassicPalette& pal = ClassicPalette::standard());

} // namespace pw
