#include "Support.h"
#include "ui/PaneweaverHelp.h"
#include "ui/PaneweaverUnit.h"
#include "platform/ClassicTabControl.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

class HelpWindow : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    void pressHelp() const { QTest::mouseClick(fx.form().Button5, Qt::LeftButton); }
};

TEST_F(HelpWindow, HoldsItsThirteenLines)
{
    QStringList lines;
    for (QTextBlock b = Form2->Memo1->document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    const QStringList expected{
        "Paneweaver v1.1",
        "",
        "This program will generate a squeletton  HTML code & images to",
        "create window-style menu. Just select the directory in which you",
        "want the files to be generated and then add the menu items you",
        "want. Click on generate and it will create as many .bmp & .html as",
        "you have tabs. To use it, just convert the .bmp in .gif or .jpg",
        "(PaintShop Pro's batch convert is perfect for this).",
        "",
        "Get the latest version at ",
        "https://paneweaver.example.org",
        "You can reach me at paneweaver@example.org.",
        "",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Form2->windowTitle(), "Help");
    EXPECT_EQ(Form2->size(), QSize(325, 203));
    EXPECT_EQ(Form2->Memo1->geometry(), QRect(0, 0, 325, 169));
    EXPECT_EQ(Form2->Button1->geometry(), QRect(125, 168, 75, 25));
    EXPECT_EQ(Form2->Button1->text(), "Ok");
    EXPECT_FALSE(Form2->Button1->isDefault() || Form2->Button1->autoDefault());
    EXPECT_EQ(test::nextTabStop(Form2->Button1), Form2->Memo1);
}

TEST_F(HelpWindow, TextCannotBeEdited)
{
    pressHelp();
    const QString before = Form2->Memo1->toPlainText();
    Form2->Memo1->setFocus();
    QTest::keyClicks(Form2->Memo1, "typed");
    QTest::keyClick(Form2->Memo1, Qt::Key_Delete);
    EXPECT_EQ(Form2->Memo1->toPlainText(), before);
    EXPECT_TRUE(Form2->Memo1->isReadOnly());
}

TEST_F(HelpWindow, OkAndTheCloseBoxHideItAndHelpShowsTheSameWindowAgain)
{
    TForm2* const help = Form2;
    pressHelp();
    EXPECT_TRUE(help->isVisible());
    QTest::mouseClick(help->Button1, Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(fx.form().isVisible());

    pressHelp();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(Form2, help);
    help->close(); // what the title bar's close box does
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(Form2, help);
}

TEST_F(HelpWindow, HelpTwiceChangesNothingAndTheMainWindowStaysUsable)
{
    pressHelp();
    const QRect where = Form2->geometry();
    pressHelp();
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->geometry(), where);
    EXPECT_FALSE(Form2->isModal());
    fx.typeTabs({"Home"});
    EXPECT_EQ(fx.form().TabControl1->tabs(), QStringList{"Home"});
}

} // namespace
