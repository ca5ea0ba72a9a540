/*
 * Drives the help window through the main window's Help button and its own Ok button, then reads
 * back text, geometry, focus and visibility. Most tests share a fixture that holds a main window;
 * the last one builds its own, so that it can look at the state before Help is first pressed. The
 * rule running through them is that hiding the window does not replace it: the same object comes
 * back.
 */
#include "ui/HelpWindow.h"

#include "WindowSupport.h"
#include "config-paneweaver.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicTabControl.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    pw::HelpWindow& help() const { return fx.window().helpWindow(); }
    QPlainTextEdit* text() const { return fx.ui().helpText; }
    QPushButton* ok() const { return fx.ui().helpOkButton; }
    void pressHelp() const { QTest::mouseClick(fx.ui().helpButton, Qt::LeftButton); }
};

TEST_F(HelpWindowTest, HoldsItsThirteenLines)
{
    // Reading the document block by block keeps the blank lines as empty strings, so the empty
    // last entry stands for a line break at the end of the text.
    QStringList lines;
    for (QTextBlock b = text()->document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    // The version comes from the build's configuration, so a new version needs no change here; the
    // other lines are compared character by character.
    const QStringList expected{
        QStringLiteral("Paneweaver v%1").arg(QLatin1String(pw::config::kVersion)),
        "",
        "This program will generate a squeletton  HTML code & images to",
        "create window-style menu. Just select the directory in which you",
        "want the files to be generated and then add the menu items you",
        "want. Click on generate and it will create as many .bmp & .html as",
        "you have tabs, with a .gif beside every .bmp: the pages show at",
        "once. The site is kept in paneweaver.json in that directory.",
        "",
        "Get the latest version at ",
        "https://paneweaver.example.org",
        "You can reach me at paneweaver@example.org.",
        "",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(help().windowTitle(), "Help");
    EXPECT_EQ(help().size(), QSize(325, 203));
    EXPECT_EQ(text()->geometry(), QRect(0, 0, 325, 169));
    // The button is centred: 125 pixels on either side of its 75 make the window's 325. It ends at
    // 168 + 25 = 193, ten above the bottom edge.
    EXPECT_EQ(ok()->geometry(), QRect(125, 168, 75, 25));
    EXPECT_EQ(ok()->text(), "Ok");
    EXPECT_FALSE(ok()->isDefault() || ok()->autoDefault());
    EXPECT_EQ(test::nextTabStop(ok()), text());
}

TEST_F(HelpWindowTest, TextCannotBeEdited)
{
    pressHelp();
    const QString before = text()->toPlainText();
    text()->setFocus();
    // Letters would insert and Delete would remove, so both ways of changing the text are tried.
    QTest::keyClicks(text(), "typed");
    QTest::keyClick(text(), Qt::Key_Delete);
    EXPECT_EQ(text()->toPlainText(), before);
    EXPECT_TRUE(text()->isReadOnly());
}

TEST_F(HelpWindowTest, OkAndTheCloseBoxHideItAndHelpShowsTheSameWindowAgain)
{
    // Kept to compare identity later: closing must only hide the window, so this pointer has to
    // stay good after both ways of dismissing it.
    pw::HelpWindow* const window = &help();
    pressHelp();
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fx.window().isVisible());

    pressHelp();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(&help(), window);
    window->close(); // what the title bar's close box does
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(&help(), window);
}

TEST_F(HelpWindowTest, HelpTwiceChangesNothingAndTheMainWindowStaysUsable)
{
    pressHelp();
    const QRect where = help().geometry();
    pressHelp();
    EXPECT_TRUE(help().isVisible());
    EXPECT_EQ(help().geometry(), where);
    EXPECT_FALSE(help().isModal());
    // Typed while the help window is still open, which a modal window would prevent.
    fx.typeTabs({"Home"});
    EXPECT_EQ(fx.ui().tabs->tabs(), QStringList{"Home"});
}

// The main window shows without its help window: "Help" makes it the first time, whole, and shows
// that same window every time after.
TEST(HelpWindowOnFirstUse, HelpMakesItWholeTheFirstTime)
{
    pw::MainWindow window;
    window.show();
    // Searching the children, instead of calling helpWindow(), leaves that accessor untouched
    // until Help has been pressed.
    EXPECT_EQ(window.findChild<pw::HelpWindow*>(), nullptr) << "no help window before Help is pressed";

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
    auto* help = window.findChild<pw::HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help, &window.helpWindow());
    EXPECT_EQ(help->parentWidget(), &window);
    EXPECT_EQ(help->findChild<QPlainTextEdit*>(QStringLiteral("helpText"))->toPlainText(),
              pw::HelpWindow::helpLines().join(u'\n'));
    auto* ok = help->findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_NE(ok, nullptr);
    // focusWidget() names the child that gets the focus once the window is active, so the check
    // does not depend on the desktop activating it.
    EXPECT_EQ(help->focusWidget(), ok);

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
    EXPECT_TRUE(help->isVisible());
    // A window made afresh on the second press would be a second child here, even if the first
    // were still visible.
    EXPECT_EQ(window.findChildren<pw::HelpWindow*>().size(), 1);
}

} // namespace
