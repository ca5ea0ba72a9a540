/*
 * Drives the main window as a user would, with simulated clicks and keys, and compares what its
 * controls then show: the two copies of the tab list, the entry and title fields, the caption, the
 * size labels and the help window. Actions go to the controls that the fixture hands out through
 * ui(), and results are read back from the controls or from the window itself. The fixture is
 * built anew for each test, so nothing carries over between tests, but within a test the steps
 * often build on one another and their order matters.
 */
#include "ui/MainWindow.h"

#include "WindowSupport.h"
#include "config-paneweaver.h"
#include "ui/HelpWindow.h"
#include "widgets/ClassicStatusBar.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/FolderTree.h"
#include "widgets/LineEdit.h"
#include "widgets/ListWidget.h"
#include "widgets/LoweredFrame.h"
#include "widgets/VolumeComboBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    pw::MainWindow& f() const { return fx.window(); }
    const test::MainWindowParts& ui() const { return fx.ui(); }

    QStringList listItems() const
    {
        QStringList out;
        for (int i = 0; i < ui().tabList->count(); ++i)
            out.append(ui().tabList->item(i)->text());
        return out;
    }
    // Both copies of the tab list must agree entry for entry.
    QStringList tabList() const
    {
        // An EXPECT, so a difference between the copies is recorded and the calling test goes on
        // with the tab control's names. Reading the names through this helper checks the list
        // along the way.
        EXPECT_EQ(ui().tabs->tabs(), listItems());
        return ui().tabs->tabs();
    }
    void click(QWidget* w) const { QTest::mouseClick(w, Qt::LeftButton); }
    // The click goes to the viewport, which is the widget that receives a list's mouse events and
    // whose coordinates visualItemRect() uses. The row has to exist.
    void clickListItem(int row) const
    {
        QListWidget* list = ui().tabList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};

TEST_F(MainWindowTest, StartState)
{
    // The caption carries the configured version while the title field starts with a fixed text,
    // so the two are checked separately and need not agree at the start.
    const QString startCaption = QStringLiteral("Paneweaver v%1").arg(QLatin1String(pw::config::kVersion));
    EXPECT_EQ(f().caption(), startCaption);
    EXPECT_EQ(f().windowTitle(), startCaption);
    EXPECT_EQ(ui().titleEdit->text(), "Paneweaver v1.0");
    EXPECT_EQ(ui().heightText->text(), "308");
    EXPECT_EQ(ui().widthText->text(), "485");
    EXPECT_EQ(f().size(), QSize(485, 308));
    // The frame takes 4 pixels at the left, right and bottom and 23 at the top: 485 - 8 = 477 and
    // 308 - 27 = 281. The tab control's 262 and the status bar's 19 fill that height.
    EXPECT_EQ(QRect(f().clientArea()->pos(), f().clientArea()->size()), QRect(4, 23, 477, 281));
    EXPECT_EQ(ui().tabs->geometry(), QRect(0, 0, 477, 262));
    EXPECT_EQ(ui().statusBar->geometry(), QRect(0, 262, 477, 19));
    EXPECT_TRUE(tabList().isEmpty());
    EXPECT_EQ(ui().tabs->currentIndex(), -1);
    EXPECT_EQ(ui().tabList->selectedRow(), -1);
    EXPECT_TRUE(ui().tabNameEdit->text().isEmpty());
    EXPECT_FALSE(f().helpWindow().isVisible());
    EXPECT_EQ(f().helpWindow().parentWidget(), &f()) << "the main window owns its help window";
}

TEST_F(MainWindowTest, LayoutOfTheControls)
{
    const struct {
        QWidget* control;
        // Relative to the tab control, which the loop requires to be each control's parent.
        QRect geometry;
        // Compared for push buttons; for the other controls it serves as a label in the failure
        // message.
        QString text;
    } cases[] = {
        {ui().tabNameEdit, {24, 40, 137, 21}, ""},
        {ui().addButton, {168, 80, 75, 25}, "Add"},
        {ui().removeButton, {168, 112, 75, 25}, "Remove"},
        {ui().clearButton, {168, 144, 75, 25}, "Clear"},
        {ui().titleEdit, {56, 228, 353, 21}, "Paneweaver v1.0"},
        {ui().generateButton, {372, 32, 73, 25}, "Generate!"},
        {ui().helpButton, {292, 32, 73, 25}, "Help"},
        {ui().tabList, {24, 64, 137, 145}, ""},
        {ui().titleLabel, {24, 232, 23, 13}, "Title:"},
        {ui().heightLabel, {176, 179, 37, 13}, "Height :"},
        {ui().widthLabel, {179, 191, 34, 13}, "Width :"},
        {reinterpret_cast<QWidget*>(ui().tabListBevel), {16, 32, 233, 185}, ""},
        {reinterpret_cast<QWidget*>(ui().destinationPanel), {256, 64, 209, 153}, ""},
        {ui().pageFormBox, {168, 40, 75, 21}, ""},
        {ui().siteButton, {252, 32, 36, 25}, "Site..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->parentWidget(), ui().tabs) << c.control->metaObject()->className();
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.text.toStdString();
        if (auto* b = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(b->text(), c.text);
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << "no default buttons";
        }
    }
    // The keyboard's order through the window.
    QWidget* order[] = {ui().tabs,
                        ui().tabNameEdit,
                        ui().pageFormBox,
                        ui().addButton,
                        ui().removeButton,
                        ui().clearButton,
                        ui().titleEdit,
                        f().findChild<QWidget*>("colorChooser"),
                        ui().siteButton,
                        ui().generateButton,
                        reinterpret_cast<QWidget*>(ui().volumeSelector),
                        reinterpret_cast<QWidget*>(ui().folderTree),
                        ui().helpButton,
                        ui().tabList};
    // Compares neighbours, so the 14 stops give 13 checks; the bound keeps order[i + 1] inside the
    // array. The step from the last stop back to the first is not covered.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(test::nextTabStop(order[i]), order[i + 1]) << "after stop " << i;
}

TEST_F(MainWindowTest, AddEnterRemoveSelectAndClear)
{
    // Add: empty text changes nothing; spaces and repeats are kept as typed.
    click(ui().addButton);
    EXPECT_TRUE(tabList().isEmpty());
    QTest::keyClicks(ui().tabNameEdit, "   ");
    click(ui().addButton);
    QTest::keyClicks(ui().tabNameEdit, "Home");
    click(ui().addButton);
    // A successful add empties the field, which is why the next name can be typed without clearing
    // it first.
    EXPECT_TRUE(ui().tabNameEdit->text().isEmpty());
    fx.typeTabs({"Home", "FAQ & Help"}); // Enter in the entry field adds, as "Add" does
    EXPECT_EQ(tabList(), QStringList({"   ", "Home", "Home", "FAQ & Help"}));
    EXPECT_EQ(ui().tabs->currentIndex(), -1) << "adding selects no tab";

    // Enter in the title field adds nothing.
    QTest::keyClick(ui().titleEdit, Qt::Key_Return);
    EXPECT_EQ(tabList().size(), 4);

    // Remove without a selection changes nothing and keeps the entry field.
    QTest::keyClicks(ui().tabNameEdit, "draft");
    click(ui().removeButton);
    EXPECT_EQ(tabList().size(), 4);
    EXPECT_EQ(ui().tabNameEdit->text(), "draft");

    // Selecting an entry copies its name into the entry field and selects no tab.
    clickListItem(2);
    // The copy replaces the "draft" left in the field by the step before. Row 2 is the second of
    // the two entries named Home.
    EXPECT_EQ(ui().tabNameEdit->text(), "Home");
    EXPECT_EQ(ui().tabs->currentIndex(), -1);

    // Removing the middle one keeps the order in both lists, empties the entry field, and leaves
    // nothing selected, so that a second "Remove" changes nothing.
    click(ui().removeButton);
    EXPECT_EQ(tabList(), QStringList({"   ", "Home", "FAQ & Help"}));
    EXPECT_TRUE(ui().tabNameEdit->text().isEmpty());
    EXPECT_EQ(ui().tabList->selectedRow(), -1);
    click(ui().removeButton);
    EXPECT_EQ(tabList().size(), 3);

    // The keyboard moves the selection too.
    ui().tabList->setFocus();
    // Nothing is selected at this point, so the key has to select an entry by itself. The check
    // asks for some name in the field, not a certain one; the three blanks of the first entry
    // would do.
    QTest::keyClick(ui().tabList, Qt::Key_Down);
    EXPECT_FALSE(ui().tabNameEdit->text().isEmpty());

    // Clear empties both lists and the entry field at once.
    click(ui().clearButton);
    EXPECT_TRUE(tabList().isEmpty());
    EXPECT_TRUE(ui().tabNameEdit->text().isEmpty());
    // Clearing lists that are already empty must be harmless.
    click(ui().clearButton);
    EXPECT_TRUE(tabList().isEmpty());
}

// The tab control and the list keep separate selections. Here a click on a tab leaves the list at
// -1 and the entry field empty; the test above checks the other direction.
TEST_F(MainWindowTest, ClickingATabSelectsItAndNothingElse)
{
    fx.typeTabs({"Home", "About"});
    const QRect second = ui().tabs->tabRect(1);
    QTest::mouseClick(ui().tabs, Qt::LeftButton, {}, second.center());
    EXPECT_EQ(ui().tabs->currentIndex(), 1);
    EXPECT_EQ(ui().tabList->selectedRow(), -1);
    EXPECT_TRUE(ui().tabNameEdit->text().isEmpty());
    QTest::keyClick(ui().tabs, Qt::Key_Left);
    EXPECT_EQ(ui().tabs->currentIndex(), 0);
}

TEST_F(MainWindowTest, TitleIsMirroredIntoTheCaptionAtEveryKeystroke)
{
    ui().titleEdit->setFocus();
    ui().titleEdit->selectAll();
    // The whole text is selected, so one key empties the field. The caption must then be empty too
    // and not fall back to the one shown at the start.
    QTest::keyClick(ui().titleEdit, Qt::Key_Backspace);
    EXPECT_EQ(f().caption(), "");
    QTest::keyClick(ui().titleEdit, Qt::Key_M);
    EXPECT_EQ(f().caption(), "m");
    QTest::keyClicks(ui().titleEdit, "y site [*]");
    EXPECT_EQ(f().caption(), "my site [*]");
    // Qt treats [*] in a window title as the place for its modified mark and does not show it as
    // text; written twice, it stands for a literal [*]. The doubling belongs to windowTitle()
    // alone, and caption() and the field keep the text as typed.
    EXPECT_EQ(f().windowTitle(), "my site [*][*]") << "shown by the desktop as typed";
    EXPECT_EQ(ui().titleEdit->text(), "my site [*]");
}

TEST_F(MainWindowTest, LineBreaksNeverEnterANameOrTheTitle)
{
    // Each line break becomes one blank, with \r\n counting as a single break and the last \r
    // leaving a blank at the end.
    ui().tabNameEdit->setText("Home\nand\r\naway\r");
    QTest::keyClick(ui().tabNameEdit, Qt::Key_Return);
    EXPECT_EQ(tabList(), QStringList{"Home and away "});
    ui().titleEdit->setText("My\nsite");
    // setText() leaves the cursor at the end, so this is appended. U+2028, the Unicode line
    // separator, is turned into a blank like the other breaks.
    ui().titleEdit->insert(QStringLiteral("\u2028x"));
    EXPECT_EQ(f().caption(), "My site x");
    // The last string holds printable characters after its escape character, and none of them may
    // arrive either: an insertion with a control character in it is refused as a whole.
    for (const char* control : {"\a", "\t", "\x7f", "\x1b[31m"}) {
        ui().titleEdit->insert(QString::fromLatin1(control));
        ui().tabNameEdit->insert(QString::fromLatin1(control));
        EXPECT_EQ(f().caption(), "My site x") << "no control character enters the title";
        EXPECT_EQ(ui().tabNameEdit->text(), "") << "nor a tab's name";
    }
}

TEST_F(MainWindowTest, SizeLabelsFollowEveryResize)
{
    const QSize sizes[] = {{640, 400}, {485, 308}, {1000, 200}};
    for (QSize s : sizes) {
        f().resize(s);
        EXPECT_EQ(ui().heightText->text(), QString::number(s.height()));
        EXPECT_EQ(ui().widthText->text(), QString::number(s.width()));
        EXPECT_EQ(ui().heightText->y(), 179) << "height on the upper line";
        EXPECT_EQ(ui().widthText->y(), 191);
        // A label must grow with its number: at a width of 1000 it has four digits to show instead
        // of three.
        EXPECT_GE(ui().heightText->width(), f().fontMetrics().horizontalAdvance(ui().heightText->text()));
        // Takes off the frame's 4 + 4 across and 23 + 4 down, then the status bar's 19: a window
        // of 640 by 400 leaves 632 by 354 for the tabs.
        EXPECT_EQ(ui().tabs->size(), QSize(s.width() - 8, s.height() - 27 - 19));
    }
}

TEST_F(MainWindowTest, CaptionButtonsWork)
{
    const pw::FrameGeometry g = f().frame();
    QTest::mouseClick(&f(), Qt::LeftButton, {}, g.maximizeButton().center());
    EXPECT_TRUE(f().isMaximized());
    QTest::mouseClick(&f(), Qt::LeftButton, {}, g.maximizeButton().center());
    EXPECT_FALSE(f().isMaximized());
    // A height of 10 lies within the 23 pixels above the client area, so the double click lands on
    // the caption.
    QTest::mouseDClick(&f(), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(f().isMaximized());
    // Back to the normal size, at which g was read, before the close button's place is taken from
    // it.
    f().showNormal();
    QTest::mouseClick(&f(), Qt::LeftButton, {}, g.closeButton().center());
    EXPECT_FALSE(f().isVisible());
}

// Enter clicks the focused button, as Space does.
TEST_F(MainWindowTest, EnterClicksTheFocusedButton)
{
    const struct {
        const char* name;
        QPushButton* button;
        // Sets up what the button needs, and clicked tells whether its effect has come about. The
        // rows run in order on one window and lean on each other: Remove selects the Home that Add
        // left behind, and the help window opened by the last row is used after the loop.
        std::function<void()> before;
        std::function<bool()> clicked;
    } cases[] = {
        // clang-format off
        {"Add", ui().addButton, [&] { ui().tabNameEdit->setText("Home"); },
         [&] { return f().tabs() == QStringList{"Home"}; }},
        {"Remove", ui().removeButton, [&] { clickListItem(0); }, [&] { return f().tabs().isEmpty(); }},
        {"Clear", ui().clearButton, [&] { fx.typeTabs({"A", "B"}); }, [&] { return f().tabs().isEmpty(); }},
        {"Generate!", ui().generateButton, [&] { fx.typeTabs({"Home"}); },
         [&] { return QFileInfo::exists(fx.dir() + "/home.html"); }},
        {"Help", ui().helpButton, [] {}, [&] { return f().helpWindow().isVisible(); }},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // The effect must not be there before the key is pressed, or the check after it would
        // prove nothing.
        ASSERT_FALSE(c.clicked());
        c.button->setFocus();
        QTest::keyClick(c.button, Qt::Key_Return);
        EXPECT_TRUE(c.clicked());
    }
    // The help window opens with "Ok" focused, so Enter closes it.
    ASSERT_TRUE(f().helpWindow().isVisible());
    EXPECT_EQ(f().helpWindow().focusWidget(), ui().helpOkButton);
    // Key_Enter is the key on the number pad; the loop above uses Key_Return, so both are covered.
    QTest::keyClick(ui().helpOkButton, Qt::Key_Enter);
    EXPECT_FALSE(f().helpWindow().isVisible());
}

} // namespace
