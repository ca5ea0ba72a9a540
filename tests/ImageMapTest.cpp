#include "generate/ImageMap.h"

#include "WindowSupport.h"
#include "app/Identity.h"
#include "generate/CaptureLayout.h"
#include "generate/PaintedWindow.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicTabControl.h"

#include <gtest/gtest.h>

namespace {

using pw::MapArea;

// Tab captions the real window is tried with: one tab, short ones, long ones, look-alike stems.
const QList<QStringList> kWindowCaptions{
    {"Home"},
    {"A", "B", "C", "D", "E"},
    {"Home", "About us", "Products and services", "Contact", "Frequently asked questions", "Imprint", "Site map",
     "Legal notice"},
    {"x", "Tab 1", "tab1", "W"},
};

// The image map as the pages had it when it was found by scanning the colours of the strip's row
// 42, the tab row's bottom line (the test's own copy of that scan): a tab's left side is
// highlight, its right side shadow; beside the selected tab, which is drawn over its neighbours,
// the edges that show are the selected tab's own.
QList<MapArea> scannedAreas(const QImage& strip, int selected, int tabCount)
{
    const pw::ClassicPalette pal = pw::ClassicPalette::standard();
    const QRgb highlight = pal.highlight.rgb(), shadow = pal.shadow.rgb(), darkShadow = pal.darkShadow.rgb();
    const int s = selected;
    QList<MapArea> areas;
    int k = 0;
    bool leftWanted = true;
    QRgb leftColor = highlight;
    QRgb rightColor = s == 1 ? highlight : shadow;
    int left = 0;
    for (int x = 2; x < strip.width() && k < tabCount; ++x) {
        const QRgb p = strip.pixel(x, pw::capture::kScanRow);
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
    }
    return areas;
}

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
    QList<QStringList> captionSets = kWindowCaptions;
    captionSets.append({"\u65e5\u672c\u8a9e", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",
                        "\u0639\u0631\u0628\u064a",
                        "A caption long enough to run past the right edge of a small window", "Caf\u00e9"});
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
                const QList<MapArea> scanned = scannedAreas(strip, s, n);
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
                const QList<MapArea> scanned = scannedAreas(strip, s, n);
                EXPECT_EQ(describe(pw::imageMapAreas(painted.tabRow())), describe(scanned))
                    << captions.join('|').toStdString() << " at width " << width << ", tab " << s << " selected";
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 2 * 261 * 8);
}

// The areas for hand-made rows, a few sides each (in the tab control's columns, which are the strip's
// less 4), in a control 200 pixels wide: the window's frame has its shadow column at strip column 206.
TEST(ImageMap, WorkedExamples)
{
    struct Tab {
        int left, width;
    };
    const auto row = [](const std::vector<Tab>& tabs, int count, int selected) {
        pw::TabRowLayout layout;
        layout.control = QSize(200, 100);
        layout.count = count;
        layout.selected = selected;
        for (int i = 0; i < int(tabs.size()); ++i) {
            const QRect cell = pw::tabCell(tabs[i].left, tabs[i].width);
            layout.drawn.append({.index = i,
                                 .cell = cell,
                                 .drawn = i == selected ? pw::raisedTabRect(cell) : cell,
                                 .caption = pw::tabCaptionRect(cell, i == selected),
                                 .selected = i == selected});
        }
        return layout;
    };
    const struct {
        const char* name;
        pw::TabRowLayout layout;
        QList<MapArea> areas;
    } cases[] = {
        {"no tab selected", row({{2, 30}, {32, 40}}, 2, -1), {{7, 33, 0}, {37, 73, 1}}},
        {"the first selected: its own left side, the next from its dark shadow",
         row({{2, 30}, {32, 40}}, 2, 0),
         {{5, 35, 0}, {38, 73, 1}}},
        {"the second selected: the first ends at its left side, it begins where the first began",
         row({{2, 30}, {32, 40}, {72, 20}}, 3, 1),
         {{7, 33, 0}, {7, 75, 1}, {78, 93, 2}}},
        {"a tab cut off reaches to the frame's shadow; none after it",
         row({{2, 150}, {152, 60}}, 3, -1),
         {{7, 153, 0}, {157, 205, 1}}},
        {"a row that ends inside: the next tab, past the edge, reaches from the last left side to the frame",
         row({{2, 100}, {102, 98}}, 3, -1),
         {{7, 103, 0}, {107, 201, 1}, {107, 205, 2}}},
        {"the first tab past the edge selected: its raised side reaches in",
         row({{2, 100}, {102, 99}, {201, 30}}, 3, 2),
         {{7, 103, 0}, {107, 202, 1}, {107, 205, 2}}},
        {"a tab selected further out: its left neighbour, cut off, gets none",
         row({{2, 100}, {102, 98}}, 4, 3),
         {{7, 103, 0}, {107, 201, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(pw::imageMapAreas(c.layout)), describe(c.areas)) << c.name;
}

// The pages work only if the areas hold the tabs: for every selected tab, a click on the centre of
// every fully visible tab's caption lands in that tab's area, and in no area listed before it (a
// browser takes the first area that holds the point).
TEST(ImageMap, EveryVisibleTabOfTheRealWindowHasItsArea)
{
    const QList<QStringList>& captionSets = kWindowCaptions;
    for (const QStringList& captions : captionSets) {
        test::MainWindowFixture fx;
        fx.typeTabs(captions);
        const pw::ClassicTabControl& tabs = fx.window().tabControl();
        int visible = 0;
        for (int s = 0; s < captions.size(); ++s) {
            fx.window().selectTab(s);
            const QList<MapArea> areas = pw::imageMapAreas(tabs.rowLayout());
            visible = 0;
            for (int t = 0; t < captions.size(); ++t) {
                if (tabs.tabRect(t).right() + 2 >= tabs.width() - 2)
                    break; // cut off at the right
                ++visible;
                const QPoint center = tabs.captionRect(t).center() + pw::FrameGeometry::kClientOrigin;
                ASSERT_GE(center.y(), pw::capture::kMapTop);
                ASSERT_LE(center.y(), pw::capture::kScanRow);
                int first = -1;
                for (int a = 0; a < areas.size() && first < 0; ++a)
                    if (areas[a].left <= center.x() && center.x() <= areas[a].right)
                        first = a;
                ASSERT_GE(first, 0) << captions.join("|").toStdString() << ": s=" << s << ", tab " << t
                                    << " is in no area";
                EXPECT_EQ(areas[first].tab, t) << captions.join("|").toStdString() << ": s=" << s << ", tab " << t;
            }
        }
        EXPECT_GT(visible, 0);
        if (captions.size() == 8) {
            EXPECT_LT(visible, 8) << "the long set must overflow the window";
        }
    }
}

} // namespace
