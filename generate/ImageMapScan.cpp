#include "ImageMapScan.h"

#include "CaptureLayout.h"
#include "look/ClassicPalette.h"

#include <QImage>

namespace pw {

QList<MapArea> scanImageMap(const QImage& strip, int selected, int tabCount, const ClassicPalette& pal)
{
    const QRgb highlight = pal.highlight.rgb(), shadow = pal.shadow.rgb(), darkShadow = pal.darkShadow.rgb();
    const int s = selected;

    // A tab's left side is highlight, its right side shadow; beside the selected tab, which is
    // drawn over its neighbours, the edges that show are the selected tab's own. Once a left side
    // is found, no other counts until the tab's right side.
    QList<MapArea> areas;
    if (strip.height() <= capture::kScanRow)
        return areas;
    int k = 0;
    bool leftWanted = true;
    QRgb leftColor = highlight;
    QRgb rightColor = s == 1 ? highlight : shadow;
    int left = 0;
    for (int x = 2; x < strip.width(); ++x) {
        const QRgb p = strip.pixel(x, capture::kScanRow);
        if (leftWanted && p == leftColor) {
            left = x + 1;
            leftWanted = false;
        } else if (p == rightColor) {
            areas.append({left, x - 1, k});
            ++k;
            leftWanted = true;
            leftColor = k == s + 1 ? darkShadow : highlight;
            rightColor = k == s - 1 ? highlight : shadow;
        }
        if (k >= tabCount)
            break;
    }
    return areas;
}

} // namespace pw
