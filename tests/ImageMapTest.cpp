#include "generate/ImageMap.h"

#include "WindowSupport.h"
#include "app/Identity.h"
#include "generate/CaptureLayout.h"
#include "generate/ImageMapScan.h"
#include "generate/PaintedWindow.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicTabControl.h"

#include <gtest/gtest.h>

namespace {

using pw::MapArea;

QString describe(const QList<MapArea>& areas)
{
    QStringList out;
    for (const MapArea& a : areas)
        out.append(QStringLiteral("%1:%2-%3").arg(a.tab).arg(a.left).arg(a.right));
    return out.join(' ');
}

// The image maps the pages had when they were made by scanning the strip's pixels are the ones
// made from the tab row's layout, for the real window: every page of sites of 1 to 40 tabs, short,
// long and non-Latin captions, at the smallest, the usual and a large size.
TEST(ImageMap, TheLayoutsAreasAreThoseTheScanFoundInTheWindow)
{
    const QList<QStringList> captionSets{
        {"Home"},
        {"A", "B", "C", "D", "E"},
        {"Home", "About us", "Products and services", "Contact", "Frequently asked questions", "Imprint", "Site map",
         "Legal notice"},
        {"x", "Tab 1", "tab1", "W"},
        {"\u65e5\u672c\u8a9e", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", "\u0639\u0631\u0628\u064a",
         "A caption long enough to run past the right edge of a small window", "Caf\u00e9"},
    };
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty.append(QStringLiteral("Tab %1").arg(i));
    QList<QStringList> sets = captionSets;
    sets.append(forty);
    for (QSize size : {pw::FrameGeometry::kMinimumSize, QSize(485, 308), QSize(1600, 1200), QSize(333, 250)}) {
        for (const QStringList& captions : sets) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << " x " << size.height() << ": " << captions.join('|').toStdString());
            test::MainWindowFixture fx;
            pw::Site site;
            site.size = size;
            site.tabs = captions;
            fx.window().setSite(site);
            const int n = int(captions.size());
            for (int s = 0; s < n; ++s) {
                fx.window().selectTab(s);
                const QImage strip = fx.windowImage().copy(0, 0, size.width(), pw::capture::kStripHeight);
                const QList<MapArea> scanned = pw::scanImageMap(strip, s, n);
                const QList<MapArea> laidOut = pw::imageMapAreas(fx.window().tabControl().rowLayout());
                EXPECT_EQ(describe(laidOut), describe(scanned)) << "tab " << s << " selected";
            }
        }
    }
}

// The same for the painted window at every width from the smallest up past where eight tabs fit,
// so that every way a row can end at the window's right edge is met: a tab that ends just inside
// it, one cut off, the selected tab's raised side reaching in from outside.
TEST(ImageMap, TheLayoutsAreasAreThoseTheScanFoundAtEveryWidth)
{
    const QList<QStringList> captionSets{
        {"Home", "About us", "Products", "Contact", "FAQ", "Imprint", "Site map", "Legal"},
        {"W", "ii", "Tab", "\u65e5\u672c", "MMMM", "x", "Caf\u00e9", "Zz"},
    };
    int compared = 0;
    for (const QStringList& captions : captionSets) {
        for (int width = pw::FrameGeometry::kMinimumSize.width(); width <= 420; ++width) {
            pw::Site site;
            site.size = QSize(width, 120);
            site.tabs = captions;
            pw::PaintedWindow painted(site, pw::programIcon());
            const int n = int(captions.size());
            for (int s = 0; s < n; ++s) {
                painted.selectTab(s);
                const QImage strip = painted.screen().pixels(QRect(-pw::FrameGeometry::kClientOrigin,
                                                                   QSize(width, pw::capture::kStripHeight)));
                const QList<MapArea> scanned = pw::scanImageMap(strip, s, n);
                EXPECT_EQ(describe(pw::imageMapAreas(painted.tabRow())), describe(scanned))
                    << captions.join('|').toStdString() << " at width " << width << ", tab " << s << " selected";
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 2 * 261 * 8);
}

} // namespace
