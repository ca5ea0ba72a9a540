#include "look/WindowPainter.h"

#include "ScaledImages.h"
#include "WindowSupport.h"
#include "app/Identity.h"
#include "generate/CaptureLayout.h"
#include "generate/PaintedWindow.h"
#include "look/ColorScheme.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/WindowSurface.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Where the window has its controls, in window pixels: the display area inside its edges, clear
// of every row and column a frame piece is cut from. The painter leaves it face.
QRect controlsArea(QSize window)
{
    const QRect control = pw::tabControlRect(window).translated(pw::FrameGeometry::kClientOrigin);
    const int side = pw::capture::kSideWidth - pw::FrameGeometry::kBorder;
    return QRect(QPoint(control.left() + side, pw::capture::kStripHeight),
                 QPoint(control.right() - side, control.bottom() - 3));
}

// The pixels of two images of a window at the scale that differ outside its controls' area, and the
// first of them.
struct Difference {
    int count = 0;
    QPoint first;
};
Difference differences(const QImage& a, const QImage& b, QSize window, int scale)
{
    Difference d;
    if (a.size() != b.size())
        return {-1, {}};
    const QRect controls = controlsArea(window);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!controls.contains(x / scale, y / scale) && a.pixel(x, y) != b.pixel(x, y) && d.count++ == 0)
                d.first = QPoint(x, y);
    return d;
}

// The captions of n tabs, long and non-Latin among them.
QStringList captions(int n)
{
    static const QStringList kinds{
        "Home",
        "About us",
        "\u65e5\u672c\u8a9e",                               // Japanese
        "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", // Greek
        "A caption long enough to run past the right edge of a small window",
        "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", // Russian
        "Caf\u00e9 & Cr\u00e8me",
        "W",
        "\u0639\u0631\u0628\u064a", // Arabic
        "FAQ",
    };
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(i < kinds.size() ? kinds.at(i) : QStringLiteral("Tab %1").arg(i + 1));
    return out;
}

// The selections worth a picture: none, the first, one in the middle, the last, and the first tab
// the row cuts off, whose raised side may reach into the window.
std::set<int> selectionsOf(const pw::ClassicTabControl& tabs)
{
    std::set<int> out{-1, 0, tabs.count() / 2, tabs.count() - 1};
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabRect(i).left() >= tabs.width()) {
            out.insert(i);
            break;
        }
    return out;
}

struct Case {
    QSize size;
    QList<int> tabCounts;
    QString title;
};

// The window captures itself as the painter paints it: frame, title bar (caption, active colours,
// icon), tab row (widths, the row in front, the selected tab, the tabs cut off), the display area's
// edges and the status bar, pixel for pixel, at scale 1 and 2. Only the controls on the display area
// are the window's own.
TEST(WindowPainter, PaintsWhatTheWindowCaptures)
{
    QList<int> upTo40;
    for (int n = 1; n <= 40; ++n)
        upTo40.append(n);
    const Case cases[] = {
        {{485, 308}, upTo40, QString()},
        {pw::FrameGeometry::kMinimumSize, {1, 3, 5, 12, 40}, "A very long page title that the title bar cuts off"},
        {{1600, 1200}, {1, 12, 40}, "\u65e5\u672c\u8a9e\u306e\u30b5\u30a4\u30c8 \u2014 \u00dcber uns"},
        {{300, 200}, {4, 9}, "Small"},
    };
    for (const Case& c : cases) {
        for (int n : c.tabCounts) {
            SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height() << ", " << n << " tabs");
            test::MainWindowFixture fx;
            pw::Site site;
            site.size = c.size;
            site.tabs = captions(n);
            if (!c.title.isEmpty())
                site.setTitle(c.title);
            fx.window().setSite(site);
            ASSERT_EQ(fx.window().size(), c.size);
            pw::PaintedWindow painted(fx.window().site(), pw::programIcon());
            for (int s : selectionsOf(fx.window().tabControl())) {
                SCOPED_TRACE(testing::Message() << "tab " << s << " selected");
                fx.window().selectTab(s);
                painted.selectTab(s);
                const QRect whole(-pw::FrameGeometry::kClientOrigin, c.size);
                const Difference at1 = differences(fx.windowImage(), painted.screen().pixels(whole), c.size, 1);
                EXPECT_EQ(at1.count, 0) << "first at (" << at1.first.x() << ", " << at1.first.y() << ")";

                if (n % 4 != 1 && s != n - 1)
                    continue; // scale 2 for a few
                fx.window().setPaintAsActive(true);
                const QImage window2 = test::renderedAt(fx.window(), 2);
                fx.window().setPaintAsActive(false);
                pw::WindowPicture picture = painted.picture();
                picture.scale = 2;
                QImage painted2 = pw::paintWindow(picture, QRect(QPoint(0, 0), c.size));
                painted2.setDevicePixelRatio(1);
                const Difference at2 = differences(window2, painted2, c.size, 2);
                EXPECT_EQ(at2.count, 0) << "scale 2, first at (" << at2.first.x() << ", " << at2.first.y() << ")";
            }
        }
    }
}

// In every built-in colour scheme the window still captures itself as the painter paints it.
TEST(WindowPainter, PaintsWhatTheWindowCapturesInEveryScheme)
{
    for (const pw::ColorScheme& scheme : pw::builtInSchemes()) {
        SCOPED_TRACE(scheme.name.toStdString());
        test::MainWindowFixture fx;
        pw::Site site;
        site.tabs = captions(5);
        site.colors = scheme;
        fx.window().setSite(site);
        pw::PaintedWindow painted(fx.window().site(), pw::programIcon());
        for (int s : {-1, 2}) {
            fx.window().selectTab(s);
            painted.selectTab(s);
            const QRect whole(-pw::FrameGeometry::kClientOrigin, site.size);
            const Difference d = differences(fx.windowImage(), painted.screen().pixels(whole), site.size, 1);
            EXPECT_EQ(d.count, 0) << "tab " << s << " selected, first at (" << d.first.x() << ", " << d.first.y()
                                  << ")";
        }
    }
}

// The window's tab row is the painter's, laid out by the same function.
TEST(WindowPainter, TheWindowsTabRowIsThePaintersLayout)
{
    test::MainWindowFixture fx;
    pw::Site site;
    site.size = QSize(300, 200);
    site.tabs = captions(12);
    fx.window().setSite(site);
    pw::PaintedWindow painted(fx.window().site(), pw::programIcon());
    for (int s = -1; s < 12; ++s) {
        fx.window().selectTab(s);
        painted.selectTab(s);
        const pw::TabRowLayout a = fx.window().tabControl().rowLayout(), b = painted.tabRow();
        EXPECT_EQ(a.control, b.control);
        EXPECT_EQ(a.selected, b.selected);
        ASSERT_EQ(a.drawn.size(), b.drawn.size()) << s;
        for (int i = 0; i < a.drawn.size(); ++i) {
            EXPECT_EQ(a.drawn[i].index, b.drawn[i].index);
            EXPECT_EQ(a.drawn[i].drawn, b.drawn[i].drawn);
            EXPECT_EQ(a.drawn[i].caption, b.drawn[i].caption);
        }
        ASSERT_EQ(a.rows.size(), 1) << "one row of tabs";
        EXPECT_EQ(a.rows[0].tabs, b.rows[0].tabs);
        EXPECT_EQ(a.frontRow, 0);
        EXPECT_LT(a.rows[0].tabs.size(), 12) << "the row cuts the last tabs off";
    }
}

} // namespace
