#include "WindowSupport.h"
#include "ui/ColorSchemeDialog.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "widgets/ColorSchemeChooser.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

// Choosing the window's colour scheme: the system menu's "Colours", the display area's chooser and
// the custom colours dialog, driven through their test seams so that nothing blocks.
namespace {

class ColorSchemeWindow : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    pw::MainWindow& f() const { return fx.window(); }
    pw::ColorSchemeChooser* chooser() const
    {
        return f().findChild<pw::ColorSchemeChooser*>(QStringLiteral("colorChooser"));
    }
    QMenu* colorsMenu() const
    {
        for (QAction* action : f().systemMenuActions())
            if (action->menu() && action->menu()->objectName() == "colorsMenu")
                return action->menu();
        return nullptr;
    }
    QAction* menuEntry(const QString& text) const
    {
        for (QAction* action : colorsMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // The scheme shows everywhere: the site, the window's palette, the chooser and the menu's check.
    void expectShown(const pw::ColorScheme& scheme, const QString& entry) const
    {
        EXPECT_EQ(f().site().colors, scheme);
        EXPECT_EQ(f().colors(), pw::paletteOf(scheme));
        EXPECT_EQ(chooser()->currentText(), entry);
        ASSERT_NE(menuEntry(entry), nullptr);
        EXPECT_TRUE(menuEntry(entry)->isChecked()) << entry.toStdString();
    }
};

TEST_F(ColorSchemeWindow, TheMenuAndTheChooserOfferEveryBuiltInSchemeWithASample)
{
    ASSERT_NE(chooser(), nullptr);
    ASSERT_NE(colorsMenu(), nullptr);
    QStringList entries;
    for (int i = 0; i < chooser()->count(); ++i) {
        entries.append(chooser()->itemText(i));
        if (i + 1 < chooser()->count()) {
            EXPECT_FALSE(chooser()->itemIcon(i).isNull()) << "a sample of " << entries.last().toStdString();
        }
    }
    // Named in words; the names the site file and the batch program take stay as they are.
    EXPECT_EQ(entries, QStringList({"Standard", "High contrast black", "High contrast white", "Teal", "Lilac", "Brick",
                                    "Slate", "Wheat", "Night", "Custom..."}));
    QStringList menu;
    for (QAction* action : colorsMenu()->actions())
        menu.append(action->text());
    EXPECT_EQ(menu, entries);
    expectShown(pw::ColorScheme::standard(), "Standard");

    const QRect area = chooser()->geometry();
    EXPECT_GE(area.top(), 45) << "outside the captured strip";
}

TEST_F(ColorSchemeWindow, ChoosingASchemeRedrawsTheWindowAtOnce)
{
    fx.typeTabs({"Home", "About"});
    const QImage before = fx.windowImage();
    menuEntry("Teal")->trigger();
    expectShown(*pw::builtInScheme("teal"), "Teal");
    const QImage teal = fx.windowImage();
    EXPECT_NE(teal, before);
    EXPECT_EQ(teal.pixelColor(2, 2), pw::builtInScheme("teal")->face) << "the frame in the scheme's face";

    // The keyboard on the chooser: the next scheme.
    chooser()->setFocus();
    QTest::keyClick(chooser(), Qt::Key_Down);
    const pw::ColorScheme next = pw::builtInSchemes().at(pw::builtInSchemeNames().indexOf("teal") + 1);
    expectShown(next, "Lilac");

    pw::Site site = f().site();
    site.colors = *pw::builtInScheme("high-contrast-white");
    f().setSite(site);
    expectShown(site.colors, "High contrast white");
}

// The help window, once made, is a window of its own: it follows a scheme chosen while it is open,
// its text's background too.
TEST_F(ColorSchemeWindow, TheOpenHelpWindowFollowsTheScheme)
{
    pw::HelpWindow& help = f().helpWindow();
    help.show();
    menuEntry("Brick")->trigger();
    const pw::ClassicPalette brick = pw::paletteOf(*pw::builtInScheme("brick"));
    EXPECT_EQ(help.palette().color(QPalette::Window), brick.face);
    EXPECT_EQ(help.palette().color(QPalette::WindowText), brick.windowText);
    auto* text = help.findChild<QWidget*>(QStringLiteral("helpText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->palette().color(QPalette::Base), brick.face);
    help.close();
}

TEST_F(ColorSchemeWindow, ACustomSchemeIsMadeWithTheColourDialogAndChecked)
{
    std::optional<QColor> answer;
    pw::ColorSchemeDialog::setColorPickerForTesting([&](const QColor&, const QString&) { return answer; });
    int role = 0;
    pw::ModalRunner<pw::ColorSchemeDialog>::setForTesting([&](pw::ColorSchemeDialog& dialog) {
        dialog.changeRole(role);
        dialog.accept();
        return dialog.result();
    });
    const auto restore = qScopeGuard([] {
        pw::ColorSchemeDialog::setColorPickerForTesting(nullptr);
        pw::ModalRunner<pw::ColorSchemeDialog>::setForTesting(nullptr);
        pw::MessageBox::clearLastShown();
    });

    answer = QColor(0xD4, 0xD0, 0xC8);
    menuEntry("Custom...")->trigger();
    pw::ColorScheme custom = pw::ColorScheme::standard();
    custom.name.clear();
    custom.face = *answer;
    expectShown(custom, "Custom...");

    // Text as light as the face: refused, naming the roles; the site keeps its colours.
    pw::MessageBox::clearLastShown();
    pw::MessageBox::setNextAnswer(QMessageBox::Ok);
    role = 5; // text
    answer = QColor(0xC8, 0xC8, 0xC8);
    chooser()->setCurrentIndex(chooser()->count() - 1);
    emit chooser()->activated(chooser()->count() - 1);
    ASSERT_TRUE(pw::MessageBox::lastShown().has_value());
    EXPECT_TRUE(pw::MessageBox::lastShown()->text.contains("text on face"))
        << pw::MessageBox::lastShown()->text.toStdString();
    expectShown(custom, "Custom...");

    // Cancelled: nothing changes, and the menu's check stays on the site's scheme.
    menuEntry("Slate")->trigger();
    pw::ModalRunner<pw::ColorSchemeDialog>::setForTesting([](pw::ColorSchemeDialog&) {
        return int(QDialog::Rejected);
    });
    menuEntry("Custom...")->trigger();
    expectShown(*pw::builtInScheme("slate"), "Slate");
}

} // namespace
