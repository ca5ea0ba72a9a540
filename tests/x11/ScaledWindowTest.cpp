// The main window on a real X server with a scaled screen (run under xvfb-run with
// QT_QPA_PLATFORM=xcb and QT_SCALE_FACTOR=2): the mouse, moved by xdotool in device pixels, hits
// what is drawn there, the screen shows the unscaled window with every pixel a square, and the
// page sets are those made at scale 1.
#include "app/Startup.h"
#include "look/ClassicPalette.h"
#include "look/FrameGeometry.h"
#include "tests/ScaledImages.h"
#include "tests/WindowSupport.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "widgets/Application.h"
#include "widgets/ClassicStatusBar.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/LineEdit.h"
#include "widgets/ListWidget.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ScaledWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (platform is " << QGuiApplication::platformName().toStdString() << ")";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        fx = std::make_unique<test::MainWindowFixture>();
        form().move(40, 30);
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        scale = qRound(form().devicePixelRatio());
        ASSERT_GE(scale, 2) << "run with QT_SCALE_FACTOR=2";
    }

    pw::MainWindow& form() const { return fx->window(); }

    // The first device pixel of a layout pixel of a widget on the screen. (Qt hands widgets
    // the pointer position rounded to whole layout pixels, so the other device pixels of a
    // layout pixel may count as its neighbour's.)
    QPoint onScreen(const QWidget* w, QPoint p) const { return w->mapToGlobal(p) * scale; }

    static void xdotool(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Presses the left button at a device pixel, moves the mouse by (dx, dy) device pixels and
    // lets go.
    static void drag(QPoint at, int dx, int dy)
    {
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1", "mousemove_relative",
                 "--sync", "--", QString::number(dx), QString::number(dy), "mouseup", "1"});
    }

    static void click(QPoint at)
    {
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }

    std::unique_ptr<test::MainWindowFixture> fx;
    int scale = 1;
};

TEST_F(ScaledWindow, TitleBarAndSizeGripFollowTheMouse)
{
    const QPoint start = form().pos();
    drag(onScreen(&form(), QPoint(200, 12)), 50 * scale, 40 * scale);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().pos() == start + QPoint(50, 40); }))
        << "window at " << form().pos().x() << "," << form().pos().y();

    const pw::ClassicStatusBar* bar = fx->ui().statusBar;
    const QPoint grip = bar->gripRect().center();
    drag(onScreen(bar, grip), 30 * scale, 20 * scale);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().size() == QSize(515, 328); }))
        << "window is " << form().width() << "x" << form().height();
}

TEST_F(ScaledWindow, ClicksHitTheTabsAndButtonsWhereTheyAreDrawn)
{
    fx->typeTabs({QStringLiteral("Home"), QStringLiteral("About us"), QStringLiteral("Contact")});
    pw::ClassicTabControl* tabs = fx->ui().tabs;
    for (int tab : {2, 0, 1}) {
        click(onScreen(tabs, tabs->tabRect(tab).center()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == tab; })) << "tab " << tab;
    }
    // The first tab's last column is still the first tab's.
    tabs->setCurrentIndex(2);
    click(onScreen(tabs, QPoint(tabs->tabRect(0).right(), 10)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == 0; })) << "tab " << tabs->currentIndex();

    click(onScreen(fx->ui().helpButton, fx->ui().helpButton->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().helpWindow().isVisible(); })) << "Help shows the help window";
    form().helpWindow().hide();

    const QRect close = form().frame().closeButton();
    click(onScreen(&form(), close.bottomRight()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form().isVisible(); })) << "the close box closes the window";
}

// The columns of the caption's text that hold a pixel of the caption text colour.
std::pair<int, int> captionTextColumns(const QImage& image, int factor)
{
    const QRect text = pw::FrameGeometry(image.size() / factor).captionTextRect();
    const QColor ink = pw::ClassicPalette::standard().activeCaptionText;
    int first = -1, last = -1;
    for (int x = text.left() * factor; x < (text.right() + 1) * factor; ++x)
        for (int y = text.top() * factor; y < (text.bottom() + 1) * factor; ++y)
            if (QColor(image.pixel(x, y)) == ink) {
                first = first < 0 ? x : first;
                last = x;
            }
    return {first, last};
}

TEST_F(ScaledWindow, TheScreenShowsTheUnscaledWindowWithEveryPixelASquare)
{
    QApplication::setCursorFlashTime(0);
    fx->typeTabs({QStringLiteral("Home"), QStringLiteral("About us")});
    form().setCaption(QStringLiteral("My site"));
    fx->ui().tabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().isActiveWindow(); }));
    QTest::qWait(300);

    const QImage screen = form().screen()->grabWindow(form().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), form().size() * scale);
    QImage unscaled(form().size(), QImage::Format_RGB32);
    form().render(&unscaled);
    EXPECT_TRUE(test::pixelsScaled(unscaled, scale) == screen);

    // "My site" measured as on the screen: twice as wide, give or take a pixel per letter.
    const auto [left1, right1] = captionTextColumns(unscaled, 1);
    const auto [left2, right2] = captionTextColumns(screen, scale);
    ASSERT_GE(left1, 0);
    EXPECT_NEAR(right2 - left2 + 1, scale * (right1 - left1 + 1), 7);
}

// What the screen shows of the window is what the window draws, after each change of the tab list
// made with the mouse: no row of a removed tab is left standing in the list.
TEST_F(ScaledWindow, TheScreenFollowsTheTabListThroughRemoveAndClear)
{
    QApplication::setCursorFlashTime(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().isActiveWindow(); }));
    const auto screenMatchesTheWindow = [&] {
        QImage unscaled(form().size(), QImage::Format_RGB32);
        form().render(&unscaled);
        const QImage screen =
            form().screen()->grabWindow(form().winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return test::pixelsScaled(unscaled, scale) == screen;
    };
    const auto clickRow = [&](int row) {
        const auto* list = fx->ui().tabList;
        click(onScreen(list->viewport(), list->visualItemRect(list->item(row)).center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->selectedRow() == row; })) << "row " << row;
    };
    const auto clickButton = [&](QPushButton* button) { click(onScreen(button, button->rect().center())); };

    fx->typeTabs({QStringLiteral("Home"), QStringLiteral("News"), QStringLiteral("Links")});
    clickRow(1);
    clickButton(fx->ui().removeButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().tabs().size() == 2; }));
    EXPECT_TRUE(QTest::qWaitFor(screenMatchesTheWindow, 2000)) << "after Remove";

    clickRow(1);
    clickButton(fx->ui().clearButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().tabs().isEmpty(); }));
    EXPECT_TRUE(QTest::qWaitFor(screenMatchesTheWindow, 2000)) << "after Clear";
}

// Runs the batch program off-screen at the given scale factor into dir.
void runBatch(const QString& scaleFactor, const QString& dir)
{
    QProcess batch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
    batch.setProcessEnvironment(env);
    batch.start(QStringLiteral(PANEWEAVER_BATCH),
                {"--quiet", "--gif", "--out", dir, "--title", "My site", "Home", "About us", "Contact"});
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
}

TEST_F(ScaledWindow, PageSetsAreThoseMadeAtScaleOne)
{
    fx->typeTabs({QStringLiteral("Home"), QStringLiteral("About us"), QStringLiteral("Contact")});
    fx->ui().titleEdit->setText(QStringLiteral("My site"));
    click(onScreen(fx->ui().generateButton, fx->ui().generateButton->rect().center()));
    const QString bottom = QDir(fx->dir()).filePath(QStringLiteral("windowbottom.gif"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(bottom); }, 10000)) << "Generate! made nothing";

    QTemporaryDir atOne, atTwo;
    runBatch(QStringLiteral("1"), atOne.path());
    runBatch(QStringLiteral("2"), atTwo.path());
    const auto reference = test::filesOf(atOne.path());
    ASSERT_EQ(reference.size(), 16) << "three tabs, the frame pieces, with GIFs, and the site file";
    EXPECT_TRUE(test::filesOf(fx->dir()) == reference) << "the window at scale " << scale;
    EXPECT_TRUE(test::filesOf(atTwo.path()) == reference) << "the batch program at scale 2";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    pw::Application app(argv[0]);
    pw::prepareApplication();
    return RUN_ALL_TESTS();
}
