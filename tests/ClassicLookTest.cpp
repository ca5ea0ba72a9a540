/*
 * Compares the painted main window and its tab control with the classic look, pixel by pixel and
 * rectangle by rectangle. The ClassicLook tests type three tabs into a main window, render it to
 * an image and look up points of that image; points of the tab control pass through inWindow,
 * which adds the frame's client origin. The bold caption tests reduce a rectangle to runs of inked
 * columns and judge letters by the number and width of those runs. The ClassicTabControlEdits
 * tests draw a bare control once, change it, and hold it against a new layout or a newly made
 * control.
 */
#include "ScaledImages.h"
#include "WindowSupport.h"
#include "look/ClassicPalette.h"
#include "look/FrameGeometry.h"
#include "look/font/ClassicFont.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicTabControl.h"

#include <QPainter>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

using test::Role;

// One expected pixel. The text goes into the failure message and nowhere else, so cases may share
// it, as the two right face lines of the frame do.
struct PixelCase {
    std::string what;
    QPoint at; // window coordinates
    Role role;
};

// Checks with EXPECT rather than ASSERT, so one wrong pixel does not hide the cases after it.
void expectPixels(const QImage& image, const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases) {
        // A QColor made from a QRgb ignores the alpha and is opaque, so the comparison is of red,
        // green and blue alone.
        EXPECT_EQ(QColor(image.pixel(c.at)), test::colorOf(c.role))
            << c.what << " at (" << c.at.x() << ", " << c.at.y() << ") should be " << test::nameOf(c.role);
    }
}

// Window coordinates of a point of the tab control.
QPoint inWindow(int x, int y) { return QPoint(x, y) + pw::FrameGeometry::kClientOrigin; }

class ClassicLook : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    void SetUp() override
    {
        // Three tabs give tab 1 a neighbour on each side, which the tab row test needs to see both
        // of them partly covered.
        fx.typeTabs({QStringLiteral("Home"), QStringLiteral("About us"), QStringLiteral("Contact")});
    }
    pw::ClassicTabControl& tabs() const { return *fx.ui().tabs; }
};

TEST_F(ClassicLook, FrameTitleBarAndDisplayArea)
{
    // The far edges are written relative to W and H, but the tab control's height and several rows
    // are plain numbers that hold at this size, hence the ASSERT before they are used.
    const QImage img = fx.windowImage();
    const int W = img.width(), H = img.height();
    ASSERT_EQ(QSize(W, H), QSize(485, 308));
    // The frame takes four columns on each side, 0 to 3 and W - 4 to W - 1, so the tab control is
    // 485 - 8 = 477 wide and its last column is 476.
    const int cw = W - 8, ch = 262; // tab control
    const pw::ClassicPalette pal = pw::ClassicPalette::standard();
    // Corners matter here: the dark shadow owns the top-right and bottom-left corner pixels, so
    // the outer top line is probed no further than W - 2. The caption buttons follow from the same
    // width: at W = 485 the close button spans columns 463 to 478 and rows 6 to 19, the maximise
    // button starts at 445, and the minimise button ends right beside it at 444.
    expectPixels(img, {
                          // clang-format off
        {"frame, outer top-left line", {0, 0}, Role::Face},
        {"frame, outer left line", {0, 150}, Role::Face},
        {"frame, outer top line", {W - 2, 0}, Role::Face},
        {"frame, highlight line top", {150, 1}, Role::Highlight},
        {"frame, highlight line left", {1, 150}, Role::Highlight},
        {"frame, highlight line ends before the shadow", {1, H - 3}, Role::Highlight},
        {"frame, third and fourth lines", {2, 150}, Role::Face},
        {"frame, fourth line", {3, 150}, Role::Face},
        {"frame, top third line", {150, 2}, Role::Face},
        {"frame, top fourth line", {150, 3}, Role::Face},
        {"frame, right dark shadow", {W - 1, 0}, Role::DarkShadow},
        {"frame, bottom dark shadow", {0, H - 1}, Role::DarkShadow},
        {"frame, bottom-right corner", {W - 1, H - 1}, Role::DarkShadow},
        {"frame, right shadow", {W - 2, 150}, Role::Shadow},
        {"frame, bottom shadow", {150, H - 2}, Role::Shadow},
        {"frame, right face lines", {W - 3, 150}, Role::Face},
        {"frame, right face lines", {W - 4, 150}, Role::Face},
        {"frame, bottom face lines", {150, H - 3}, Role::Face},
        {"frame, bottom face lines", {150, H - 4}, Role::Face},
        {"title bar, left end", {4, 4}, Role::CaptionLeft},
        {"title bar, bottom row", {4, 21}, Role::CaptionLeft},
        {"row under the title bar", {200, 22}, Role::Face},
        {"close button, outer top-left", {W - 22, 6}, Role::Highlight},
        {"close button, outer bottom-right", {W - 7, 19}, Role::DarkShadow},
        {"close button, inner bottom-right", {W - 8, 18}, Role::Shadow},
        {"maximise button, outer top-left", {W - 40, 6}, Role::Highlight},
        {"minimise button, outer bottom-right", {W - 41, 19}, Role::DarkShadow},
        {"display area, top row", {inWindow(100, 20)}, Role::Highlight},
        {"display area, left column", {inWindow(0, 100)}, Role::Highlight},
        {"display area, second column", {inWindow(1, 100)}, Role::Light},
        {"display area, right column", {inWindow(cw - 1, 100)}, Role::DarkShadow},
        {"display area, column before it", {inWindow(cw - 2, 100)}, Role::Shadow},
        {"display area, last row", {inWindow(100, ch - 1)}, Role::DarkShadow},
        {"display area, row above it", {inWindow(100, ch - 2)}, Role::Shadow},
        {"status bar", {100, H - 4 - 10}, Role::Face},
        {"left of the first tab", {inWindow(0, 19)}, Role::Face},
                          // clang-format on
                      });
    // W - 5 is column 480, the last one before the four frame columns, so this is the far end of
    // the title bar, where its colour has gone over from the left caption colour to the right one.
    EXPECT_EQ(QColor(img.pixel(W - 5, 4)), pal.activeCaptionRight) << "title bar, right end";
}

TEST_F(ClassicLook, TabRowWithAndWithoutSelection)
{
    // No selection first, then the middle tab, which overlaps a neighbour on both sides.
    for (int selected : {-1, 1}) {
        SCOPED_TRACE(testing::Message() << "selected tab " << selected);
        tabs().setCurrentIndex(selected);
        const QImage img = fx.windowImage();
        std::vector<PixelCase> cases;
        // Filled while the cases are built and read after the loop over the tabs, when it holds
        // the visible sides of the whole row.
        std::set<int> sides; // columns of the control that row 19 may show in a shade
        for (int i = 0; i < tabs().count(); ++i) {
            const bool sel = i == selected;
            // A selected tab is drawn in a rectangle of its own, so its edges must be taken from
            // selectedTabRect; tabRect gives the place of an unselected one.
            const QRect r = sel ? tabs().selectedTabRect(i) : tabs().tabRect(i);
            const int l = r.left(), rt = r.right(), t = r.top();
            const std::string name = (sel ? "selected tab " : "tab ") + std::to_string(i);
            // The selected tab stands over its neighbours' facing sides.
            const bool leftCovered = selected >= 0 && i - 1 == selected;
            // Both conditions need selected >= 0: with -1, tab 0 has i - 1 == -1 and would pass
            // for a tab covered on its left. With tab 1 selected, tab 0 loses its right side, tab
            // 2 loses its left side, and tab 1 keeps both.
            const bool rightCovered = selected >= 0 && i + 1 == selected;
            // The top line is probed two columns in because the corner pixel sits at l + 1, one
            // row lower. Where the selected tab covers the left side, the probe moves one more
            // column to the right.
            cases.push_back({name + ", top line", inWindow(l + 2 + (leftCovered ? 1 : 0), t), Role::Highlight});
            if (!leftCovered) {
                // A left side is one highlight column; the column next to it is already face,
                // which the last of these cases pins down.
                sides.insert(l);
                cases.push_back({name + ", left side", inWindow(l, 19), Role::Highlight});
                cases.push_back({name + ", left side top", inWindow(l, t + 2), Role::Highlight});
                cases.push_back({name + ", top-left corner", inWindow(l + 1, t + 1), Role::Highlight});
                cases.push_back({name + ", inside, scanned row", inWindow(l + 1, 19), Role::Face});
            }
            if (!rightCovered) {
                // A right side is two columns wide, shadow and then dark shadow, so both go into
                // the set. For a tab ending at column 60 these are 59 and 60.
                sides.insert({rt - 1, rt});
                cases.push_back({name + ", right side", inWindow(rt, 19), Role::DarkShadow});
                cases.push_back({name + ", right shadow", inWindow(rt - 1, 19), Role::Shadow});
                cases.push_back({name + ", top-right corner", inWindow(rt - 1, t + 1), Role::DarkShadow});
            }
            if (sel) {
                // Row 20 is the top row of the display area. Under the selected tab its highlight
                // gives way to face, so tab and area read as one surface, while the tab's own left
                // column still shows the highlight.
                cases.push_back({name + ", opens below", inWindow(l + 1, 20), Role::Face});
                cases.push_back({name + ", opens below", inWindow(rt - 2, 21), Role::Face});
                cases.push_back({name + ", display edge left of it", inWindow(l, 20), Role::Highlight});
            } else {
                // An unselected tab leaves row 1 free above it and does not break the highlight of
                // the display area below.
                cases.push_back({name + ", above it", inWindow(l + 3, 1), Role::Face});
                cases.push_back({name + ", display edge below it", inWindow(l + 3, 20), Role::Highlight});
            }
        }
        if (selected < 0)
            cases.push_back({"no tab is raised", inWindow(tabs().tabRect(1).left() + 3, 0), Role::Face});
        expectPixels(img, cases);

        // Row 19 shows nothing but the tabs' sides in a shade: no caption text, no focus marking.
        const std::set<QRgb> shades{pw::ClassicPalette::standard().highlight.rgb(),
                                    pw::ClassicPalette::standard().shadow.rgb(),
                                    pw::ClassicPalette::standard().darkShadow.rgb()};
        // The check runs both ways: a side column without a shade fails, and so does a shade in a
        // column that is no side. With tab 1 selected the set holds at most six columns: one from
        // tab 0, three from tab 1 and two from tab 2.
        for (int x = 0; x < tabs().width(); ++x) {
            const QRgb c = img.pixel(inWindow(x, 19));
            EXPECT_EQ(shades.count(c) == 1, sides.count(x) == 1) << "row 19, column " << x;
        }
    }
}

TEST_F(ClassicLook, CaptionTextStaysOffTheScannedRowAndTheFocusShowsInsideTheSelectedTab)
{
    // Keyboard focus is reported only in an active window, so the window is activated and waited
    // for before the focus is set. The ASSERTs stop the test here if the desktop does not grant
    // either, as the pixels below would then say nothing about the focus marking.
    fx.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fx.window()));
    tabs().setFocus();
    ASSERT_TRUE(tabs().hasFocus());
    tabs().setCurrentIndex(2);
    const QImage img = fx.windowImage();
    const QRect focus = tabs().focusRect();
    ASSERT_FALSE(focus.isEmpty());
    // Rows 4 to 17 keep the marking clear of row 19, which the tab row test scans for shades, with
    // row 18 to spare.
    EXPECT_GE(focus.top(), 4);
    EXPECT_LE(focus.bottom(), 17);
    EXPECT_EQ(QColor(img.pixel(inWindow(focus.left(), focus.top()))), test::colorOf(Role::WindowText));
    for (int i = 0; i < tabs().count(); ++i) {
        const QRect caption = tabs().captionRect(i);
        bool ink = false;
        // The outermost columns of the caption are left out of the search. For a caption from
        // column 10 to 50, x runs from 13 to 46. One pixel in the text colour is enough for the
        // tab to count as captioned.
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left() + 3; x < caption.right() - 3; ++x)
                ink = ink || QColor(img.pixel(inWindow(x, y))) == test::colorOf(Role::WindowText);
        EXPECT_TRUE(ink) << "tab " << i << " shows its caption";
        EXPECT_LE(caption.bottom(), 17);
    }
}

// The runs of neighbouring columns of r that hold at least one pixel of the colour.
QList<std::pair<int, int>> inkColumnRuns(const QImage& image, const QRect& r, const QColor& ink)
{
    // Each pair is the first and last column of a run, both included, in order from left to right.
    // Inked columns 3, 4 and 6 give {3, 4} and {6, 6}; a rectangle without ink gives an empty
    // list.
    QList<std::pair<int, int>> runs;
    for (int x = r.left(); x <= r.right(); ++x) {
        bool hit = false;
        // The match is exact, so a pixel smoothed towards the background does not count as ink.
        // The search of a column stops at its first hit.
        for (int y = r.top(); y <= r.bottom() && !hit; ++y)
            hit = QColor(image.pixel(x, y)) == ink;
        if (!hit)
            continue;
        // The column extends the last run only if it is its direct neighbour; one clear column is
        // enough to start a new run.
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

// The bold caption keeps a column free between letters: every letter of these captions is one
// run of inked columns. Drawn twice at regular advances, "site" ran together into "sile".
TEST_F(ClassicLook, BoldCaptionLettersStandApart)
{
    for (const QString caption : {"My site", "Paneweaver v1.0", "Home & About us"}) {
        fx.window().setCaption(caption);
        const QImage img = fx.windowImage();
        const QRect text = pw::FrameGeometry(img.size()).captionTextRect();
        const auto runs = inkColumnRuns(img, text, pw::ClassicPalette::standard().activeCaptionText);
        // A space inks no column, so it is dropped before counting: "My site" must give 6 runs and
        // "Paneweaver v1.0" 14, the full stop included. The dot and stem of an "i" share columns
        // and count as one run.
        QString letters = caption;
        letters.remove(u' ');
        EXPECT_EQ(runs.size(), letters.size()) << caption.toStdString();
    }
}

// Each letter of the caption is its regular self and the same one pixel to the right.
TEST_F(ClassicLook, BoldCaptionIsTheRegularTextDoubleStruck)
{
    fx.window().setCaption(QStringLiteral("My site"));
    const QImage img = fx.windowImage();
    const QRect text = pw::FrameGeometry(img.size()).captionTextRect();
    const QFontMetrics fm(pw::classicCaptionFont());
    const QColor ink = pw::ClassicPalette::standard().activeCaptionText;
    const auto runs = inkColumnRuns(img, text, ink);
    // The loop below indexes the runs by letter, so there must be exactly one for each of the six.
    ASSERT_EQ(runs.size(), 6);
    const QString letters = QStringLiteral("Mysite");
    for (int i = 0; i < letters.size(); ++i) {
        // Every letter is drawn alone in the regular font, in an image as high as the caption's
        // text and two columns wider than its advance, so that ink reaching a little past the
        // advance is not cut off.
        QImage regular(fm.horizontalAdvance(letters[i]) + 2, text.height(), QImage::Format_RGB32);
        regular.fill(Qt::white);
        QPainter p(&regular);
        p.setFont(pw::classicCaptionFont());
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), regular.size()), Qt::AlignLeft | Qt::AlignVCenter, letters.mid(i, 1));
        p.end();
        const auto glyph = inkColumnRuns(regular, regular.rect(), Qt::black);
        // A letter drawn alone must be one run too; with several, the first would not stand for
        // the whole letter.
        ASSERT_EQ(glyph.size(), 1) << letters[i].toLatin1();
        // The difference of a run's ends is its width less one, on both sides of the comparison. A
        // regular letter in columns 1 to 5 gives 4, so the caption's run must give 5, for example
        // columns 20 to 25. Widths are compared, not positions.
        EXPECT_EQ(runs[i].second - runs[i].first, glyph[0].second - glyph[0].first + 1)
            << "letter " << letters[i].toLatin1() << " is one column wider than regular";
    }
}

// A caption longer than the title bar ends in an ellipsis, whole, before the caption buttons.
TEST_F(ClassicLook, LongBoldCaptionEndsInAnEllipsisBeforeTheButtons)
{
    fx.window().setCaption(QString(80, u'W'));
    const QImage img = fx.windowImage();
    const pw::FrameGeometry g(img.size());
    const QRect text = g.captionTextRect();
    const QColor ink = pw::ClassicPalette::standard().activeCaptionText;
    // The right edge is moved to the column just before the minimise button, so ink that runs past
    // the text rectangle is found as well. The next checks then require the last run to end inside
    // the text rectangle.
    const auto runs = inkColumnRuns(img, text.adjusted(0, 0, g.minimizeButton().left() - 1 - text.right(), 0), ink);
    // At least one run must come before the last, so that the ellipsis does not stand alone.
    ASSERT_GE(runs.size(), 2);
    EXPECT_LE(runs.last().second, text.right());
    // The ellipsis: dots on the baseline only, no letter's stem.
    QSet<int> rows;
    // Collects the rows that hold ink in the last run. A dot on the baseline inks one row, while a
    // letter cut short would ink several.
    for (int x = runs.last().first; x <= runs.last().second; ++x)
        for (int y = text.top(); y <= text.bottom(); ++y)
            if (QColor(img.pixel(x, y)) == ink)
                rows.insert(y);
    EXPECT_EQ(rows.size(), 1);
}

// On a screen scaled by a whole factor both windows are the unscaled windows with every pixel a
// square of device pixels: text (the title bar's, the tabs', the stock controls'), bevels, icons.
TEST_F(ClassicLook, AtWholeScalesTheWindowsAreTheUnscaledWindowsScaledUp)
{
    fx.window().setCaption(QStringLiteral("My site"));
    tabs().setCurrentIndex(1);
    QWidget& help = fx.window().helpWindow();
    help.show();
    // The list needs one element type, so the main window's pointer is cast to the QWidget pointer
    // that the help window already has.
    for (QWidget* window : {static_cast<QWidget*>(&fx.window()), &help}) {
        const QImage unscaled = test::renderedAt(*window, 1);
        for (int factor : {2, 3}) {
            const QImage scaled = test::renderedAt(*window, factor);
            // The images are compared whole, size included: at factor 3 a window of 485 by 308
            // must come out as 1455 by 924.
            EXPECT_TRUE(scaled == test::pixelsScaled(unscaled, factor))
                << window->windowTitle().toStdString() << " at scale " << factor;
        }
    }
}

// At scale 2 the caption's text is as wide as twice its unscaled width, give or take a pixel
// per letter, and twice as high.
TEST_F(ClassicLook, CaptionTextAtScaleTwoIsTwiceAsLarge)
{
    const QString caption = QStringLiteral("My site");
    fx.window().setCaption(caption);
    const QColor ink = pw::ClassicPalette::standard().inactiveCaptionText;
    const QColor activeInk = pw::ClassicPalette::standard().activeCaptionText;
    // Returns the smallest rectangle around the caption's ink in device pixels. The text rectangle
    // is computed from the window's unscaled size and then multiplied, so text at (20, 4) sized
    // 100 by 14 is searched at (40, 8) sized 200 by 28 for factor 2. Ink of either caption state
    // counts, so the result does not hang on whether the window is active.
    auto inkBox = [&](const QImage& img, int factor) {
        const QRect text = pw::FrameGeometry(fx.window().size()).captionTextRect();
        const QRect area(text.topLeft() * factor, text.size() * factor);
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (QColor(img.pixel(x, y)) == ink || QColor(img.pixel(x, y)) == activeInk)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect one = inkBox(test::renderedAt(fx.window(), 1), 1);
    const QRect two = inkBox(test::renderedAt(fx.window(), 2), 2);
    // Two empty boxes would satisfy the comparisons below, so the unscaled one must hold ink
    // first.
    ASSERT_FALSE(one.isEmpty());
    // The allowance is 7 here, one pixel for each character of the caption, the space included;
    // the height has none.
    EXPECT_NEAR(two.width(), 2 * one.width(), caption.size());
    EXPECT_EQ(two.height(), 2 * one.height());
}

// A tab control on its own, as wide as the main window's, with its tabs already measured and drawn.
std::unique_ptr<pw::ClassicTabControl> tabControl(const QStringList& captions, int current)
{
    auto control = std::make_unique<pw::ClassicTabControl>();
    control->resize(477, 60);
    for (const QString& caption : captions)
        control->addTab(caption);
    // Selected after the tabs are added, as the index refers to one of them; -1 leaves none
    // selected.
    control->setCurrentIndex(current);
    // Grabbing makes the control draw itself once, so later edits meet a control that has been
    // through a drawing, not one about to be laid out for the first time.
    control->grab();
    return control;
}

// One change to a control that starts with the same four captions, and the captions and selected
// index it must end with. An index of -1 means that no tab is selected.
struct TabEdit {
    std::string what;
    std::function<void(pw::ClassicTabControl&)> edit;
    int currentBefore;
    QStringList after;
    int currentAfter;
};

std::function<void(pw::ClassicTabControl&)> renaming(int index, const QString& caption)
{
    // Captured by value, since the edit runs long after this function has returned and its
    // reference parameter is gone.
    return [=](pw::ClassicTabControl& c) { c.renameTab(index, caption); };
}

std::function<void(pw::ClassicTabControl&)> moving(int from, int to)
{
    return [=](pw::ClassicTabControl& c) { c.moveTab(from, to); };
}

std::function<void(pw::ClassicTabControl&)> adding(const QString& caption)
{
    return [=](pw::ClassicTabControl& c) { c.addTab(caption); };
}

std::function<void(pw::ClassicTabControl&)> removing(int index)
{
    return [=](pw::ClassicTabControl& c) { c.removeTab(index); };
}

std::function<void(pw::ClassicTabControl&)> selecting(int index)
{
    return [=](pw::ClassicTabControl& c) { c.setCurrentIndex(index); };
}

// Edited after it was drawn, the tabs sit, draw and answer the mouse as in a control made with the
// new captions from the start; a rename or a move keeps the selection on its tab, and a copy of the
// captions kept by the control's signals stays equal to them.
TEST(ClassicTabControlEdits, EditedTabsAreLaidOutAndDrawnAsInAControlMadeThatWay)
{
    const QStringList start{"Home", "About us", "Contact", "Links"};
    // The target of a move is the tab's index in the finished row: moving 0 to 2 puts Home third,
    // and the selection on About us slips from 1 to 0. Removing the selected tab leaves nothing
    // selected, while removing one to its left takes the index from 2 to 1. Indices run from 0 to
    // 3, so 4 and -1 must change nothing.
    const std::vector<TabEdit> cases{
        // clang-format off
        {"the selected tab renamed wider", renaming(1, "About our company"), 1,
         {"Home", "About our company", "Contact", "Links"}, 1},
        {"a tab left of the selection renamed narrower", renaming(0, "Hi"), 2, {"Hi", "About us", "Contact", "Links"}, 2},
        {"the last tab renamed", renaming(3, "More links"), 1, {"Home", "About us", "Contact", "More links"}, 1},
        {"the selected tab moved to the end", moving(1, 3), 1, {"Home", "Contact", "Links", "About us"}, 3},
        {"the selected tab moved to the front", moving(1, 0), 1, {"About us", "Home", "Contact", "Links"}, 0},
        {"a tab moved from before the selection to after it", moving(0, 2), 1,
         {"About us", "Contact", "Home", "Links"}, 0},
        {"a tab moved from after the selection to before it", moving(3, 0), 1,
         {"Links", "Home", "About us", "Contact"}, 2},
        {"a tab moved onto the selection's place from the left", moving(0, 1), 1,
         {"About us", "Home", "Contact", "Links"}, 0},
        {"a tab moved onto the selection's place from the right", moving(2, 1), 1,
         {"Home", "Contact", "About us", "Links"}, 2},
        {"two tabs right of the selection swapped", moving(2, 3), 1, {"Home", "About us", "Links", "Contact"}, 1},
        {"a tab moved with none selected", moving(0, 3), -1, {"About us", "Contact", "Links", "Home"}, -1},
        {"a move out of range", moving(1, 4), 1, start, 1},
        {"a move from out of range", moving(-1, 0), 1, start, 1},
        {"a rename out of range", renaming(4, "Extra"), 1, start, 1},
        {"a tab added", adding("News"), 3, {"Home", "About us", "Contact", "Links", "News"}, 3},
        {"the selected tab removed", removing(1), 1, {"Home", "Contact", "Links"}, -1},
        {"a tab left of the selection removed", removing(0), 2, {"About us", "Contact", "Links"}, 1},
        {"another tab selected", selecting(2), 0, start, 2},
        {"the selection cleared", selecting(-1), 2, start, -1},
        {"every tab removed", [](pw::ClassicTabControl& c) { c.clear(); }, 1, {}, -1},
        // clang-format on
    };
    for (const TabEdit& c : cases) {
        SCOPED_TRACE(c.what);
        const auto edited = tabControl(start, c.currentBefore);
        // The mirror is changed by the signals alone. The handlers for renaming and adding read
        // the caption back from the control, so the control must have changed its own list before
        // it signals.
        QStringList mirror = start;
        QObject::connect(edited.get(), &pw::ClassicTabControl::tabRenamed,
                         [&](int index) { mirror[index] = edited->tabs().at(index); });
        QObject::connect(edited.get(), &pw::ClassicTabControl::tabMoved,
                         [&](int from, int to) { mirror.move(from, to); });
        QObject::connect(edited.get(), &pw::ClassicTabControl::tabAdded,
                         [&](int index) { mirror.insert(index, edited->tabs().at(index)); });
        QObject::connect(edited.get(), &pw::ClassicTabControl::tabRemoved, [&](int index) { mirror.removeAt(index); });
        QObject::connect(edited.get(), &pw::ClassicTabControl::cleared, [&] { mirror.clear(); });
        c.edit(*edited);
        EXPECT_EQ(edited->tabs(), c.after);
        EXPECT_EQ(mirror, c.after);
        // The new control is made with the expected index, so the rectangles below are comparable
        // only if the edited one has the same selection.
        ASSERT_EQ(edited->currentIndex(), c.currentAfter);

        const auto fresh = tabControl(c.after, c.currentAfter);
        for (int i = 0; i < fresh->count(); ++i) {
            EXPECT_EQ(edited->tabRect(i), fresh->tabRect(i)) << "tab " << i;
            EXPECT_EQ(edited->selectedTabRect(i), fresh->selectedTabRect(i)) << "tab " << i;
            EXPECT_EQ(edited->captionRect(i), fresh->captionRect(i)) << "tab " << i;
            // Both controls are asked about the same point, the middle of the tab in the new
            // control, so the mouse is tested against where the tab should be.
            const QPoint middle = fresh->tabRect(i).center();
            EXPECT_EQ(edited->tabAt(middle), fresh->tabAt(middle)) << "tab " << i;
        }
        EXPECT_EQ(edited->focusRect(), fresh->focusRect());
        // The whole picture is compared last, which also shows remains of the old drawing that no
        // rectangle reveals.
        EXPECT_TRUE(edited->grab().toImage() == fresh->grab().toImage()) << "drawn as made that way";
    }
}

// Resized or given another font after it was drawn, the control lays its tabs out for its new
// size and font.
TEST(ClassicTabControlEdits, TheTabRowFollowsTheControlsSizeAndFont)
{
    const QStringList captions{"Home", "About us", "Contact", "Links", "More links", "News", "Archive"};
    const auto expectLaidOutAsNow = [&](const pw::ClassicTabControl& control) {
        // The reference is worked out afresh from the control's present size and font; 2 is the
        // selected tab given to the control below.
        const pw::TabRowLayout now = pw::layTabRow(captions, control.size(), QFontMetrics(control.font()), 2);
        const pw::TabRowLayout shown = control.rowLayout();
        EXPECT_EQ(shown.control, now.control);
        // Guards the indexing in the loop. Inside the lambda a failed ASSERT leaves the lambda,
        // not the test.
        ASSERT_EQ(shown.drawn.size(), now.drawn.size());
        for (qsizetype i = 0; i < now.drawn.size(); ++i)
            EXPECT_EQ(shown.drawn.at(i).drawn, now.drawn.at(i).drawn) << "drawn tab " << i;
        EXPECT_EQ(shown.displayRect, now.displayRect);
    };
    const auto control = tabControl(captions, 2);
    control->resize(160, 80);
    expectLaidOutAsNow(*control);
    // Draws at the new size, so the change of font again meets a control that has already been
    // drawn.
    control->grab();
    QFont larger = control->font();
    // pixelSize() is -1 for a font sized in points; such a font gets 22 pixels instead of twice
    // its size.
    larger.setPixelSize(larger.pixelSize() > 0 ? 2 * larger.pixelSize() : 22);
    control->setFont(larger);
    expectLaidOutAsNow(*control);
    // Shows that the larger font really changed the row: tab 1 must be wider than in a control
    // left at its first font.
    EXPECT_GT(control->rowLayout().place(1)->drawn.width(),
              tabControl(captions, 2)->rowLayout().place(1)->drawn.width());
}

// A rename to the caption it has or a move to where it is changes nothing and tells no one.
TEST(ClassicTabControlEdits, RenamingToTheSameCaptionOrMovingInPlaceSignalsNothing)
{
    const auto control = tabControl({"Home", "About us"}, 0);
    int raised = 0;
    // A handler may take fewer arguments than the signal passes; one counter serves both signals
    // because either of them would be wrong here.
    QObject::connect(control.get(), &pw::ClassicTabControl::tabRenamed, [&] { ++raised; });
    QObject::connect(control.get(), &pw::ClassicTabControl::tabMoved, [&] { ++raised; });
    control->renameTab(1, QStringLiteral("About us"));
    control->moveTab(1, 1);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(control->tabs(), QStringList({"Home", "About us"}));
    EXPECT_EQ(control->currentIndex(), 0);
}

} // namespace
