#include "Support.h"
#include "platform/ClassicStatusBar.h"
#include "platform/ClassicTabControl.h"
#include "platform/DirectoryListBox.h"
#include "platform/DriveComboBox.h"
#include "platform/LoweredFrame.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "ui/PaneweaverHelp.h"
#include "ui/PaneweaverUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindow : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    TForm1& f() const { return fx.form(); }

    QStringList listItems() const
    {
        QStringList out;
        for (int i = 0; i < f().ListBox1->count(); ++i)
            out.append(f().ListBox1->item(i)->text());
        return out;
    }
    // Both copies of the tab list must agree entry for entry.
    QStringList tabList() const
    {
        EXPECT_EQ(f().TabControl1->tabs(), listItems());
        return f().TabControl1->tabs();
    }
    void click(QWidget* w) const { QTest::mouseClick(w, Qt::LeftButton); }
    void clickListItem(int row) const
    {
        QListWidget* list = f().ListBox1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};

TEST_F(MainWindow, StartState)
{
    EXPECT_EQ(f().caption(), "Paneweaver v1.1");
    EXPECT_EQ(f().windowTitle(), "Paneweaver v1.1");
    EXPECT_EQ(f().Edit2->text(), "Paneweaver v1.0");
    EXPECT_EQ(f().HeightText->text(), "308");
    EXPECT_EQ(f().WidthText->text(), "485");
    EXPECT_EQ(f().size(), QSize(485, 308));
    EXPECT_EQ(QRect(f().clientArea()->pos(), f().clientArea()->size()), QRect(4, 23, 477, 281));
    EXPECT_EQ(f().TabControl1->geometry(), QRect(0, 0, 477, 262));
    EXPECT_EQ(f().StatusBar1->geometry(), QRect(0, 262, 477, 19));
    EXPECT_TRUE(tabList().isEmpty());
    EXPECT_EQ(f().TabControl1->tabIndex(), -1);
    EXPECT_EQ(f().ListBox1->selectedIndex(), -1);
    EXPECT_TRUE(f().Edit1->text().isEmpty());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form1, &f());
}

TEST_F(MainWindow, LayoutOfTheControls)
{
    const struct {
        QWidget* control;
        QRect geometry;
        QString text;
    } cases[] = {
        {f().Edit1, {24, 40, 137, 21}, ""},
        {f().Button1, {168, 80, 75, 25}, "Add"},
        {f().Button2, {168, 112, 75, 25}, "Remove"},
        {f().Button3, {168, 144, 75, 25}, "Clear"},
        {f().Edit2, {56, 228, 353, 21}, "Paneweaver v1.0"},
        {f().Button4, {372, 32, 73, 25}, "Generate!"},
        {f().Button5, {292, 32, 73, 25}, "Help"},
        {f().ListBox1, {24, 64, 137, 145}, ""},
        {f().Label1, {24, 232, 23, 13}, "Title:"},
        {f().Label2, {176, 179, 37, 13}, "Height :"},
        {f().Label3, {179, 191, 34, 13}, "Width :"},
        {reinterpret_cast<QWidget*>(f().Bevel1), {16, 32, 233, 185}, ""},
        {reinterpret_cast<QWidget*>(f().Panel1), {256, 64, 209, 153}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->parentWidget(), f().TabControl1) << c.control->metaObject()->className();
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.text.toStdString();
        if (auto* b = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(b->text(), c.text);
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << "no default buttons";
        }
    }
    // The keyboard's order through the window.
    QWidget* order[] = {f().TabControl1, f().Edit1, f().Button1, f().Button2, f().Button3, f().Edit2,
                        f().Button4, reinterpret_cast<QWidget*>(f().DriveComboBox1),
                        reinterpret_cast<QWidget*>(f().DirectoryListBox1), f().Button5, f().ListBox1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(test::nextTabStop(order[i]), order[i + 1]) << "after stop " << i;
}

TEST_F(MainWindow, AddEnterRemoveSelectAndClear)
{
    // Add: empty text changes nothing; spaces and repeats are kept as typed.
    click(f().Button1);
    EXPECT_TRUE(tabList().isEmpty());
    QTest::keyClicks(f().Edit1, "   ");
    click(f().Button1);
    QTest::keyClicks(f().Edit1, "Home");
    click(f().Button1);
    EXPECT_TRUE(f().Edit1->text().isEmpty());
    fx.typeTabs({"Home", "FAQ & Help"}); // Enter in the entry field adds, as "Add" does
    EXPECT_EQ(tabList(), QStringList({"   ", "Home", "Home", "FAQ & Help"}));
    EXPECT_EQ(f().TabControl1->tabIndex(), -1) << "adding selects no tab";

    // Enter in the title field adds nothing.
    QTest::keyClick(f().Edit2, Qt::Key_Return);
    EXPECT_EQ(tabList().size(), 4);

    // Remove without a selection changes nothing and keeps the entry field.
    QTest::keyClicks(f().Edit1, "draft");
    click(f().Button2);
    EXPECT_EQ(tabList().size(), 4);
    EXPECT_EQ(f().Edit1->text(), "draft");

    // Selecting an entry copies its name into the entry field and selects no tab.
    clickListItem(2);
    EXPECT_EQ(f().Edit1->text(), "Home");
    EXPECT_EQ(f().TabControl1->tabIndex(), -1);

    // Removing the middle one keeps the order in both lists, empties the entry field, and leaves
    // nothing selected, so that a second "Remove" changes nothing.
    click(f().Button2);
    EXPECT_EQ(tabList(), QStringList({"   ", "Home", "FAQ & Help"}));
    EXPECT_TRUE(f().Edit1->text().isEmpty());
    EXPECT_EQ(f().ListBox1->selectedIndex(), -1);
    click(f().Button2);
    EXPECT_EQ(tabList().size(), 3);

    // The keyboard moves the selection too.
    f().ListBox1->setFocus();
    QTest::keyClick(f().ListBox1, Qt::Key_Down);
    EXPECT_FALSE(f().Edit1->text().isEmpty());

    // Clear empties both lists and the entry field at once.
    click(f().Button3);
    EXPECT_TRUE(tabList().isEmpty());
    EXPECT_TRUE(f().Edit1->text().isEmpty());
    click(f().Button3);
    EXPECT_TRUE(tabList().isEmpty());
}

TEST_F(MainWindow, ClickingATabSelectsItAndNothingElse)
{
    fx.typeTabs({"Home", "About"});
    const QRect second = f().TabControl1->tabRect(1);
    QTest::mouseClick(f().TabControl1, Qt::LeftButton, {}, second.center());
    EXPECT_EQ(f().TabControl1->tabIndex(), 1);
    EXPECT_EQ(f().ListBox1->selectedIndex(), -1);
    EXPECT_TRUE(f().Edit1->text().isEmpty());
    QTest::keyClick(f().TabControl1, Qt::Key_Left);
    EXPECT_EQ(f().TabControl1->tabIndex(), 0);
}

TEST_F(MainWindow, TitleIsMirroredIntoTheCaptionAtEveryKeystroke)
{
    f().Edit2->setFocus();
    f().Edit2->selectAll();
    QTest::keyClick(f().Edit2, Qt::Key_Backspace);
    EXPECT_EQ(f().caption(), "");
    QTest::keyClick(f().Edit2, Qt::Key_M);
    EXPECT_EQ(f().caption(), "m");
    QTest::keyClicks(f().Edit2, "y site [*]");
    EXPECT_EQ(f().caption(), "my site [*]");
    EXPECT_EQ(f().windowTitle(), "my site [*][*]") << "shown by the desktop as typed";
    EXPECT_EQ(f().Edit2->text(), "my site [*]");
}

TEST_F(MainWindow, LineBreaksNeverEnterANameOrTheTitle)
{
    f().Edit1->setText("Home\nand\r\naway\r");
    QTest::keyClick(f().Edit1, Qt::Key_Return);
    EXPECT_EQ(tabList(), QStringList{"Home and away "});
    f().Edit2->setText("My\nsite");
    f().Edit2->insert(QStringLiteral("\u2028x"));
    EXPECT_EQ(f().caption(), "My site x");
}

TEST_F(MainWindow, SizeLabelsFollowEveryResize)
{
    const QSize sizes[] = {{640, 400}, {485, 308}, {1000, 200}};
    for (QSize s : sizes) {
        f().resize(s);
        EXPECT_EQ(f().HeightText->text(), QString::number(s.height()));
        EXPECT_EQ(f().WidthText->text(), QString::number(s.width()));
        EXPECT_EQ(f().HeightText->y(), 179) << "height on the upper line";
        EXPECT_EQ(f().WidthText->y(), 191);
        EXPECT_GE(f().HeightText->width(), f().fontMetrics().horizontalAdvance(f().HeightText->text()));
        EXPECT_EQ(f().TabControl1->size(), QSize(s.width() - 8, s.height() - 27 - 19));
    }
}

TEST_F(MainWindow, CaptionButtonsWork)
{
    const pw::FrameGeometry g = f().frameGeometryAt();
    QTest::mouseClick(&f(), Qt::LeftButton, {}, g.maximiseButton().center());
    EXPECT_TRUE(f().isMaximized());
    QTest::mouseClick(&f(), Qt::LeftButton, {}, g.maximiseButton().center());
    EXPECT_FALSE(f().isMaximized());
    QTest::mouseDClick(&f(), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(f().isMaximized());
    f().showNormal();
    QTest::mouseClick(&f(), Qt::LeftButton, {}, g.closeButton().center());
    EXPECT_FALSE(f().isVisible());
}

} // namespace
