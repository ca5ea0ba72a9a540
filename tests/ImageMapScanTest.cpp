/*
 * Tests pw::scanImageMap, which turns the colours in a picture of the tab row into areas of
 * columns, one for each tab it finds. First come synthetic strips with marks at chosen columns and
 * the exact areas expected; then pictures of the real main window, where the areas are judged by
 * whether a click on a caption would reach its tab.
 */
#include "generate/ImageMapScan.h"

#include "WindowSupport.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicTabControl.h"

#include <gtest/gtest.h>

namespace {

using pw::MapArea;
using namespace test::stripColors;
using test::stripWith;

TEST(ImageMapScan, WorkedExamples)
{
    // The marks are pairs of column and colour, and an area is written as left column, right
    // column, tab index.
    struct Case {
        const char* name;
        int selected;
        int tabs;
        int width;
        std::vector<std::pair<int, QRgb>> marks;
        QList<MapArea> areas;
    };
    // An area lies strictly between its two edges: marks at 4 and 40 give 5 to 39. With the second
    // of three tabs selected, the mark at 38 ends tab 0 at 37; no new left edge follows before 70,
    // so tab 1 keeps the old left and becomes 7 to 69. Edges that touch still give an entry, with
    // left 11 beyond right 10.
    const Case cases[] = {
        // clang-format off
        {"one tab", 0, 1, 485, {{4, W}, {40, G}, {41, B}}, {{5, 39, 0}}},
        {"selected tab first", 0, 3, 485,
         {{4, W}, {40, G}, {41, B}, {70, G}, {71, B}, {72, W}, {100, G}, {101, B}},
         {{5, 39, 0}, {42, 69, 1}, {73, 99, 2}}},
        {"selected tab second", 1, 3, 485, {{6, W}, {38, W}, {70, G}, {71, B}, {100, G}, {101, B}},
         {{7, 37, 0}, {7, 69, 1}, {72, 99, 2}}},
        {"selected tab second, a second white column", 1, 3, 485,
         {{6, W}, {38, W}, {39, W}, {70, G}, {71, B}, {100, G}, {101, B}},
         {{7, 37, 0}, {40, 69, 1}, {72, 99, 2}}},
        {"selected tab last", 2, 3, 485, {{6, W}, {36, G}, {37, B}, {38, W}, {66, W}, {100, G}, {101, B}},
         {{7, 35, 0}, {39, 65, 1}, {39, 99, 2}}},
        {"fewer edges than tabs", 0, 4, 80, {{4, W}, {40, G}, {41, B}, {70, G}, {71, B}},
         {{5, 39, 0}, {42, 69, 1}}},
        {"strip two pixels wide", 0, 1, 2, {{0, W}, {1, G}}, {}},
        {"right edge before any left edge", 0, 2, 485, {{10, G}, {20, W}, {30, W}, {50, G}},
         {{0, 9, 0}, {0, 49, 1}}}, // the white columns are passed over while the left colour is black
        {"right edge right after a left edge", 0, 1, 485, {{10, W}, {11, G}}, {{11, 10, 0}}},
        {"column 1 is never visited", 0, 1, 485, {{1, W}, {40, G}}, {{0, 39, 0}}},
        {"edges after the last tab are ignored", 0, 1, 485, {{4, W}, {40, G}, {41, B}, {60, G}}, {{5, 39, 0}}},
        {"a gray in the last column counts", 0, 1, 50, {{4, W}, {49, G}}, {{5, 48, 0}}},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pw::scanImageMap(stripWith(c.width, c.marks), c.selected, c.tabs), c.areas) << c.name;
    }
}

// The pages work only if the scan finds our own tab row: for every selected tab, a click on the
// centre of every fully visible tab's caption must land in that tab's area, and in no area listed
// before it (a browser takes the first area that holds the point).
TEST(ImageMapScan, FindsEveryVisibleTabOfTheRealWindow)
{
    const QList<QStringList> captionSets{
        {"Home"},
        {"A", "B", "C", "D", "E"},
        {"Home", "About us", "Products and services", "Contact", "Frequently asked questions", "Imprint", "Site map",
         "Legal notice"},
        {"x", "Tab 1", "tab1", "W"},
    };
    for (const QStringList& captions : captionSets) {
        test::MainWindowFixture fx;
        fx.typeTabs(captions);
        const pw::ClassicTabControl& tabs = *fx.ui().tabs;
        int visible = 0;
        for (int s = 0; s < captions.size(); ++s) {
            fx.window().selectTab(s);
            // Taken after selectTab, because the selected tab is drawn differently and so moves
            // the edges that the scan looks for.
            const QImage strip = fx.windowImage().copy(0, 0, fx.window().width(), 45);
            const QList<MapArea> areas = pw::scanImageMap(strip, s, int(captions.size()));
            // Starts again for each selected tab, so the checks after the loop see the count for
            // the last one.
            visible = 0;
            for (int t = 0; t < captions.size(); ++t) {
                // Tabs run from left to right, so once one comes within a few pixels of the
                // control's right edge, the later ones are out of view too.
                if (tabs.tabRect(t).right() + 2 >= tabs.width() - 2)
                    break; // cut off at the right
                ++visible;
                // The caption's rectangle is in the tab control's coordinates, while the areas
                // count columns of the whole window with its frame.
                const QPoint center = tabs.captionRect(t).center() + pw::FrameGeometry::kClientOrigin;
                // Areas hold columns only, so the row of the click is checked separately.
                ASSERT_GE(center.y(), 27);
                ASSERT_LE(center.y(), 42);
                int first = -1;
                for (int a = 0; a < areas.size() && first < 0; ++a)
                    if (areas[a].left <= center.x() && center.x() <= areas[a].right)
                        first = a;
                // Must stop the test here, since first is used as an index next.
                ASSERT_GE(first, 0) << captions.join("|").toStdString() << ": s=" << s << ", tab " << t
                                    << " is in no area";
                EXPECT_EQ(areas[first].tab, t) << captions.join("|").toStdString() << ": s=" << s << ", tab " << t;
            }
        }
        // Without this, a row whose first tab was already cut off would pass with nothing checked.
        EXPECT_GT(visible, 0);
        if (captions.size() == 8) {
            EXPECT_LT(visible, 8) << "the long set must overflow the window";
        }
    }
}

} // namespace
