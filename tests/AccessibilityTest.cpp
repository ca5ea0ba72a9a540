// What assistive technology reads of the window, through the interfaces Qt hands to the desktop's
// accessibility bus: every control's role, name and description, the page tabs of the tab row,
// the status bar's message, the title bar with its system menu, the message boxes and the help
// text. Events are read from the widgets' observer: on the off-screen platform no bridge listens.
#include "widgets/Accessibility.h"

#include "WindowSupport.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicStatusBar.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/FolderTree.h"
#include "widgets/LineEdit.h"
#include "widgets/ListWidget.h"
#include "widgets/LoweredFrame.h"
#include "widgets/MessageBox.h"
#include "widgets/VolumeComboBox.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// A null interface reads as an empty name, so a missing object fails a comparison with a real name
// instead of crashing the test.
QString nameOf(const QAccessibleInterface* iface) { return iface ? iface->text(QAccessible::Name) : QString(); }

QStringList childNames(const QAccessibleInterface* iface, QAccessible::Role role)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        if (iface->child(i)->role() == role)
            names.append(nameOf(iface->child(i)));
    return names;
}

// Accessible rectangles are in screen coordinates. Only the corner is mapped, as moving to the
// screen leaves the size alone.
QRect onScreen(const QWidget* widget, const QRect& rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

// An event as it was when sent: what it was about, and that thing's role and name then.
struct Seen {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a readable event when a comparison
// fails; otherwise it would dump raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "{event 0x" << std::hex << int(seen.type) << std::dec << ", role 0x" << std::hex << int(seen.role)
               << std::dec << ", '" << seen.name.toStdString() << "'}";
}

// Gives each test a window of its own and a log of the accessibility events it sends. The observer
// copies type, role and name at once, because the object may be renamed or gone when the test
// looks. The log grows until take() or takeAll() empties it, so tests empty it just before the
// step they check.
class Accessibility : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    std::vector<Seen> seen;

    void SetUp() override
    {
        // Keys reach the window only while it is the active one.
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        pw::accessibility::setObserver([this](QAccessibleEvent& event) {
            const QAccessibleInterface* iface = event.accessibleInterface();
            // A failed ASSERT leaves just this lambda: the test is marked as failed and runs on,
            // without this event in the log.
            ASSERT_TRUE(iface) << "an event about nothing, type " << int(event.type());
            seen.push_back({event.type(), iface->role(), nameOf(iface)});
        });
    }
    void TearDown() override
    {
        // The observer holds this fixture's address, and seen is destroyed before fx. Were it
        // still set, an event sent while the window is torn down would write to a dead vector.
        pw::accessibility::setObserver({});
        // An assertion that ends a test early can leave a menu open, which would hold the input of
        // whatever runs next.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    pw::MainWindow& window() const { return fx.window(); }
    const test::MainWindowParts& ui() const { return fx.ui(); }
    // Asks for the row afresh on each call. A wrong role is reported, yet the row is still
    // returned so that the caller's own checks run.
    QAccessibleInterface* tabRow() const
    {
        QAccessibleInterface* row = of(ui().tabs)->child(0);
        EXPECT_EQ(row->role(), QAccessible::PageTabList);
        return row;
    }
    QAccessibleInterface* titleBar() const { return of(&window())->child(0); }
    // The events of a kind seen since the last call, which forgets them all.
    std::vector<Seen> take(QAccessible::Event type)
    {
        std::vector<Seen> kind;
        for (const Seen& s : seen)
            if (s.type == type)
                kind.push_back(s);
        // Events of other kinds are dropped too, so a second take() for another kind finds
        // nothing. Use takeAll() where several kinds matter.
        seen.clear();
        return kind;
    }
    // Keeps the order of sending. Called with the result unused, it discards the events of the
    // set-up steps.
    std::vector<Seen> takeAll() { return std::exchange(seen, {}); }
};

TEST_F(Accessibility, EveryControlHasARoleANameAndSaysWhatItDoes)
{
    // The volume shown depends on the machine, so the expected name is read from the control; the
    // check that follows keeps an empty text from matching an empty name.
    const QString volume = ui().volumeSelector->currentText();
    ASSERT_FALSE(volume.isEmpty());
    const struct {
        QWidget* control;
        QAccessible::Role role;
        QString name;
        bool described; // has a description of what it does
    } cases[] = {
        {&window(), QAccessible::Window, window().caption(), false},
        {ui().tabs, QAccessible::Pane, "", false},
        {ui().tabNameEdit, QAccessible::EditableText, "Tab name", true},
        {ui().addButton, QAccessible::PushButton, "Add", true},
        {ui().removeButton, QAccessible::PushButton, "Remove", true},
        {ui().clearButton, QAccessible::PushButton, "Clear", true},
        {ui().tabList, QAccessible::List, "Tabs", true},
        {ui().titleEdit, QAccessible::EditableText, "Title:", true},
        {ui().heightText, QAccessible::StaticText, "Height: 308", false},
        {ui().widthText, QAccessible::StaticText, "Width: 485", false},
        {ui().generateButton, QAccessible::PushButton, "Generate!", true},
        {ui().helpButton, QAccessible::PushButton, "Help", true},
        {ui().destinationPanel, QAccessible::Client, "Destination", false},
        // A drop-down's name is its entry on the bus; its label says what it chooses (below).
        {ui().volumeSelector, QAccessible::ComboBox, volume, true},
        {ui().folderTree, QAccessible::List, "Destination folder", true},
        {ui().statusBar, QAccessible::StatusBar, "", false},
        {ui().pageFormBox, QAccessible::ComboBox, "Classic", true},
        {ui().siteButton, QAccessible::PushButton, "Site", true},
    };
    for (const auto& c : cases) {
        const std::string what = c.control->objectName().toStdString();
        QAccessibleInterface* iface = of(c.control);
        ASSERT_TRUE(iface) << what;
        EXPECT_EQ(iface->role(), c.role) << what;
        EXPECT_EQ(nameOf(iface), c.name) << what;
        // Only the presence of a description is compared, not its wording; the text itself is
        // printed on failure.
        EXPECT_EQ(!iface->text(QAccessible::Description).isEmpty(), c.described)
            << what << ": '" << iface->text(QAccessible::Description).toStdString() << "'";
        EXPECT_EQ(iface->parent()->indexOfChild(iface) >= 0, true) << what << " is a child of its parent";
    }

    // Fields and the drop-down are labelled: the title field by "Title:", the drop-down by a label
    // that is never drawn.
    const struct {
        QWidget* control;
        QString label;
        bool shown;
    } labelled[] = {
        {ui().titleEdit, "Title:", true},
        {ui().volumeSelector, "Destination volume:", false},
        {ui().pageFormBox, "Page form:", false},
    };
    for (const auto& c : labelled) {
        // Each relation is a pair of the other object's interface and the kind of relation; the
        // label is its first half.
        const auto labels = of(c.control)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << c.control->objectName().toStdString();
        EXPECT_EQ(nameOf(labels.first().first), c.label);
        EXPECT_EQ(!labels.first().first->state().invisible, c.shown);
    }

    // The size display follows the window.
    window().resize(500, 320);
    // The resize takes the texts from 308 and 485 in the table to 320 and 500, with no event loop
    // run between.
    EXPECT_EQ(nameOf(of(ui().heightText)), "Height: 320");
    EXPECT_EQ(nameOf(of(ui().widthText)), "Width: 500");

    // The folder list's entries are the folders' names, each with its path as description.
    QAccessibleInterface* folders = of(ui().folderTree);
    ASSERT_GT(folders->childCount(), 0);
    QStringList names;
    for (int i = 0; i < folders->childCount(); ++i)
        names.append(nameOf(folders->child(i)));
    const QStringList parts = fx.dir().split(u'/', Qt::SkipEmptyParts);
    // For a folder /tmp/site the parts are tmp and site, so the first three entries must be /, tmp
    // and site. Entries after them are not compared. The entry at index 2, parts.size(), is the
    // folder itself, and its description is the full path.
    EXPECT_EQ(names.mid(0, parts.size() + 1), QStringList{"/"} + parts);
    EXPECT_EQ(folders->child(parts.size())->text(QAccessible::Description), fx.dir());
}

TEST_F(Accessibility, TheTabRowHoldsAPageTabForEveryTabInOrder)
{
    EXPECT_EQ(nameOf(tabRow()), "Tab row");
    EXPECT_EQ(tabRow()->childCount(), 0);
    EXPECT_EQ(tabRow()->parent(), of(ui().tabs));
    EXPECT_EQ(of(ui().tabs)->indexOfChild(tabRow()), 0);
    const QRect row = tabRow()->rect();
    EXPECT_EQ(row, onScreen(ui().tabs, QRect(0, 0, ui().tabs->width(), ui().tabs->displayRect().top())));

    // Add
    takeAll();
    fx.typeTabs({"Home", "About us", "Contact"});
    EXPECT_EQ(childNames(tabRow(), QAccessible::PageTab), QStringList({"Home", "About us", "Contact"}));
    EXPECT_EQ(take(QAccessible::ObjectCreated),
              (std::vector<Seen>{{QAccessible::ObjectCreated, QAccessible::PageTab, "Home"},
                                 {QAccessible::ObjectCreated, QAccessible::PageTab, "About us"},
                                 {QAccessible::ObjectCreated, QAccessible::PageTab, "Contact"}}));
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* tab = tabRow()->child(i);
        EXPECT_EQ(tab->parent(), tabRow());
        EXPECT_EQ(tabRow()->indexOfChild(tab), i) << "its position";
        EXPECT_EQ(tab->rect(), onScreen(ui().tabs, ui().tabs->tabRect(i))) << i;
        EXPECT_FALSE(tab->state().selected);
        EXPECT_TRUE(tab->state().selectable);
        // childAt takes screen coordinates, as rect() gives them, so the centre of a tab must lead
        // back to that same tab.
        EXPECT_EQ(tabRow()->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
    }

    // Rename, by F2 in the list
    ui().tabList->setFocus();
    ui().tabList->setCurrentRow(1);
    QTest::keyClick(ui().tabList, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The view may hold hidden editors as well, so the last visible one is kept. With none visible
    // the pointer stays null and the test stops at the assertion.
    for (QLineEdit* edit : ui().tabList->viewport()->findChildren<QLineEdit*>())
        editor = edit->isVisible() ? edit : editor;
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "Team");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's stock item delegates commit on Return through a queued call, so the new name arrives
    // only once events have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(childNames(tabRow(), QAccessible::PageTab), QStringList({"Home", "Team", "Contact"}));
    // The event is sent after the change, as the name logged with it is already the new one.
    EXPECT_EQ(take(QAccessible::NameChanged),
              (std::vector<Seen>{{QAccessible::NameChanged, QAccessible::PageTab, "Team"}}));

    // Move, by Alt+Up in the list
    ui().tabList->setCurrentRow(2);
    QTest::keyClick(ui().tabList, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(childNames(tabRow(), QAccessible::PageTab), QStringList({"Home", "Contact", "Team"}));
    // Each tab goes, and comes again at its new place.
    const std::vector<Seen> moved = takeAll();
    const auto count = [&moved](QAccessible::Event type) {
        return std::count_if(moved.begin(), moved.end(), [type](const Seen& s) { return s.type == type; });
    };
    EXPECT_EQ(count(QAccessible::ObjectDestroyed), 3);
    // Three removals are counted, and the last three events must be creations, so every removal
    // comes before the tabs' return. All three tabs take part, though only two change places.
    EXPECT_EQ(std::vector<Seen>(moved.end() - 3, moved.end()),
              (std::vector<Seen>{{QAccessible::ObjectCreated, QAccessible::PageTab, "Home"},
                                 {QAccessible::ObjectCreated, QAccessible::PageTab, "Contact"},
                                 {QAccessible::ObjectCreated, QAccessible::PageTab, "Team"}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabRow()->child(i)->rect(), onScreen(ui().tabs, ui().tabs->tabRect(i))) << i;

    // Remove and clear
    ui().tabList->setCurrentRow(0);
    QTest::mouseClick(ui().removeButton, Qt::LeftButton);
    EXPECT_EQ(childNames(tabRow(), QAccessible::PageTab), QStringList({"Contact", "Team"}));
    QTest::mouseClick(ui().clearButton, Qt::LeftButton);
    EXPECT_EQ(tabRow()->childCount(), 0);
}

// A tab that does not fit stays a child of the row, with an invisible state and an empty
// rectangle, so that the index of a child still equals the index of its tab.
TEST_F(Accessibility, ATabBeyondTheRightEdgeIsNotShowing)
{
    window().resize(160, 200);
    fx.typeTabs({"A rather long first tab", "A second tab past the edge", "Third"});
    EXPECT_FALSE(tabRow()->child(0)->state().invisible);
    EXPECT_TRUE(tabRow()->child(2)->state().invisible);
    EXPECT_TRUE(tabRow()->child(2)->rect().isEmpty());
}

TEST_F(Accessibility, TheSelectedStateFollowsTheSelection)
{
    fx.typeTabs({"Home", "About us", "Contact"});
    const auto selected = [this] {
        QList<bool> states;
        for (int i = 0; i < tabRow()->childCount(); ++i)
            states.append(tabRow()->child(i)->state().selected);
        return states;
    };
    EXPECT_EQ(selected(), QList<bool>({false, false, false}));
    takeAll();

    window().selectTab(1);
    EXPECT_EQ(selected(), QList<bool>({false, true, false}));
    // A selected tab reports selectedTabRect, where the others report tabRect.
    EXPECT_EQ(tabRow()->child(1)->rect(), onScreen(ui().tabs, ui().tabs->selectedTabRect(1)));
    // Nothing was selected before, so no SelectionRemove comes first. The list also rules out a
    // Focus event: selecting from the program announces no move of the focus.
    EXPECT_EQ(takeAll(), (std::vector<Seen>{{QAccessible::SelectionAdd, QAccessible::PageTab, "About us"}}));

    // By the keyboard, with the focus on the tab control: the selected tab has the focus.
    ui().tabs->setFocus();
    ASSERT_TRUE(ui().tabs->hasFocus());
    EXPECT_EQ(of(ui().tabs)->focusChild(), tabRow()->child(1));
    // Drops the events that setting the focus may have sent, so that the key press starts from an
    // empty log.
    takeAll();
    QTest::keyClick(ui().tabs, Qt::Key_Right);
    EXPECT_EQ(selected(), QList<bool>({false, false, true}));
    EXPECT_TRUE(tabRow()->child(2)->state().focused);
    EXPECT_FALSE(tabRow()->child(1)->state().focused);
    // The order matters to a listener: the old tab is let go, then the new one is selected, then
    // the focus is reported on it.
    EXPECT_EQ(takeAll(), (std::vector<Seen>{{QAccessible::SelectionRemove, QAccessible::PageTab, "About us"},
                                            {QAccessible::SelectionAdd, QAccessible::PageTab, "Contact"},
                                            {QAccessible::Focus, QAccessible::PageTab, "Contact"}}));

    // A screen reader's press selects the tab, as a click does.
    tabRow()->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ui().tabs->currentIndex(), 0);
    EXPECT_EQ(selected(), QList<bool>({true, false, false}));

    window().selectTab(-1);
    EXPECT_EQ(selected(), QList<bool>({false, false, false}));
    // With no tab selected there is no child to hold the focus, so the row itself is named.
    EXPECT_EQ(of(ui().tabs)->focusChild(), tabRow());
}

TEST_F(Accessibility, TheStatusBarReadsAndAnnouncesItsMessage)
{
    QAccessibleInterface* bar = of(ui().statusBar);
    ASSERT_TRUE(bar->textInterface());
    EXPECT_EQ(bar->textInterface()->characterCount(), 0);
    EXPECT_EQ(ui().statusBar->focusPolicy(), Qt::NoFocus) << "no Tab stop while empty";
    EXPECT_NE(test::nextTabStop(ui().tabList), ui().statusBar);

    fx.typeTabs({"Home", "About us", "Contact"});
    takeAll();
    window().generate();
    const QString message = window().statusText();
    ASSERT_TRUE(message.startsWith("16 files written to ")) << message.toStdString();
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    EXPECT_EQ(nameOf(bar), message);
    EXPECT_EQ(bar->textInterface()->text(0, -1), message);
    EXPECT_EQ(bar->textInterface()->characterCount(), message.size());
    EXPECT_EQ(bar->text(QAccessible::Description), ui().statusBar->toolTip());
    // Both rectangles are in screen coordinates, so an overlap shows that the first character is
    // placed on the bar.
    EXPECT_TRUE(bar->textInterface()->characterRect(0).intersects(bar->rect()));
    const std::vector<Seen> named = take(QAccessible::NameChanged);
    ASSERT_FALSE(named.empty());
    // Only the last change is fixed, as the bar may have announced other texts on the way; the
    // final message must be the one left standing.
    EXPECT_EQ(named.back(), (Seen{QAccessible::NameChanged, QAccessible::StatusBar, message})) << "announced";

    // The whole message, warnings and all, is one Tab away from the tab list: the focus shows it.
    EXPECT_EQ(test::nextTabStop(ui().tabList), ui().statusBar)
        << test::nextTabStop(ui().tabList)->objectName().toStdString();
    // Keys go where the focus is: Tab is let go on the bar it moved to.
    const auto tab = [] {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    };
    ui().tabList->setFocus();
    tab();
    ASSERT_TRUE(ui().statusBar->hasFocus());
    EXPECT_TRUE(bar->state().focused);
    // Reaching the bar by key opens the tool tip that carries the full text; leaving it by the
    // next Tab must close it again.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), ui().statusBar->toolTip());
    tab();
    EXPECT_FALSE(ui().statusBar->hasFocus());
    EXPECT_FALSE(QToolTip::isVisible());

    // A change of the tabs clears the message: the bar says so, and is no Tab stop again.
    takeAll();
    fx.typeTabs({"Team"});
    EXPECT_EQ(nameOf(bar), "");
    EXPECT_EQ(take(QAccessible::NameChanged),
              (std::vector<Seen>{{QAccessible::NameChanged, QAccessible::StatusBar, ""}}));
    EXPECT_EQ(ui().statusBar->focusPolicy(), Qt::NoFocus);
}

TEST_F(Accessibility, TheTitleBarHoldsTheSystemMenuAndTheCaptionButtons)
{
    QAccessibleInterface* bar = titleBar();
    EXPECT_EQ(bar->role(), QAccessible::Pane);
    EXPECT_EQ(nameOf(bar), window().caption());
    EXPECT_EQ(bar->parent(), of(&window()));
    const pw::FrameGeometry g = window().frame();
    EXPECT_EQ(bar->rect(), onScreen(&window(), g.captionBar()));
    const struct {
        QAccessible::Role role;
        QString name;
        QRect rect;
    } buttons[] = {
        {QAccessible::ButtonMenu, "System menu", g.iconRect()},
        {QAccessible::PushButton, "Minimise", g.minimizeButton()},
        {QAccessible::PushButton, "Maximise", g.maximizeButton()},
        {QAccessible::PushButton, "Close", g.closeButton()},
    };
    // Must stop the test on a mismatch, because the loop uses the child count to index the table.
    ASSERT_EQ(bar->childCount(), int(std::size(buttons)));
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* button = bar->child(i);
        EXPECT_EQ(button->role(), buttons[i].role) << i;
        EXPECT_EQ(nameOf(button), buttons[i].name);
        EXPECT_EQ(button->rect(), onScreen(&window(), buttons[i].rect)) << buttons[i].name.toStdString();
        EXPECT_EQ(button->parent(), bar);
        EXPECT_EQ(bar->indexOfChild(button), i);
        ASSERT_TRUE(button->actionInterface());
        EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    // The caption follows the title.
    takeAll();
    window().setPageTitle("My site");
    EXPECT_EQ(nameOf(bar), "My site");
    EXPECT_EQ(nameOf(of(&window())), "My site");
    const std::vector<Seen> named = take(QAccessible::NameChanged);
    ASSERT_FALSE(named.empty());
    // A change of the window's own name may come earlier in the log; the last one must be the
    // title bar's, which the Pane role shows.
    EXPECT_EQ(named.back(), (Seen{QAccessible::NameChanged, QAccessible::Pane, "My site"}));

    // The system menu's entries, with their states, before it is ever opened.
    window().setModernPages(true);
    // The first child of the bar is the system menu button, and the menu is that button's first
    // child, reachable while it is closed.
    QAccessibleInterface* menu = bar->child(0)->child(0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->object(), window().systemMenu());
    // The filter by role passes over separators, so the list holds the entries alone.
    EXPECT_EQ(childNames(menu, QAccessible::MenuItem),
              QStringList({"Open site...", "Modern pages", "Colours", "Restore", "Minimise", "Maximise", "Close"}));
    // Finds an entry by its text. An unknown name is reported before null is returned, so the log
    // says which entry was wanted.
    const auto item = [menu](const QString& name) -> QAccessibleInterface* {
        for (int i = 0; i < menu->childCount(); ++i)
            if (nameOf(menu->child(i)) == name)
                return menu->child(i);
        ADD_FAILURE() << "no entry " << name.toStdString();
        return nullptr;
    };
    EXPECT_TRUE(item("Modern pages")->state().checkable);
    EXPECT_TRUE(item("Modern pages")->state().checked);
    EXPECT_FALSE(item("Open site...")->state().checkable);
    EXPECT_TRUE(item("Restore")->state().disabled) << "the window is not maximised";
    EXPECT_FALSE(item("Maximise")->state().disabled);
    window().setModernPages(false);
    EXPECT_FALSE(item("Modern pages")->state().checked);
}

// Opens one menu by several routes. It is closed after each, so that the next check of the active
// popup cannot be met by a menu left over.
TEST_F(Accessibility, TheSystemMenuOpensFromTheKeyboardWithItsFirstEntryActive)
{
    // Alt+Space, anywhere in the window.
    ui().titleEdit->setFocus();
    // The test goes on while the menu is open, so it has to open without a nested event loop;
    // exec() would hold the run here until the menu closed.
    QTest::keyClick(ui().titleEdit, Qt::Key_Space, Qt::AltModifier);
    QMenu* menu = window().systemMenu();
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), "Open site...");
    menu->close();

    // The Menu key, where the focus has no menu of its own (a button)...
    const auto menuKey = [](QWidget* target) {
        // Sends the context menu event itself, marked as coming from the keyboard, with the centre
        // of the widget as its position in both coordinate systems.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, target->rect().center(),
                                target->mapToGlobal(target->rect().center()));
        QApplication::sendEvent(target, &event);
    };
    ui().generateButton->setFocus();
    menuKey(ui().generateButton);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(menu->activeAction()->text(), "Open site...");
    menu->close();
    // ...the tab control and the list of tabs.
    for (QWidget* control : {static_cast<QWidget*>(ui().tabs), static_cast<QWidget*>(ui().tabList)}) {
        menuKey(control);
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << control->objectName().toStdString();
        menu->close();
    }

    // A field keeps its own menu.
    menuKey(ui().tabNameEdit);
    QWidget* fieldMenu = QApplication::activePopupWidget();
    EXPECT_NE(fieldMenu, nullptr);
    EXPECT_NE(fieldMenu, menu);
    // The checks above are expectations, so a missing menu is reported and the test goes on; that
    // is why the pointer is tested before close().
    if (fieldMenu)
        fieldMenu->close();

    // A screen reader opens it by the system menu button's action.
    titleBar()->child(0)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    menu->close();
}

TEST_F(Accessibility, MessageBoxesAreAlertsThatReadTheirMessage)
{
    const QString question = "/tmp/site/about.html was changed outside its content cell.\n\nReplace the changes?";
    const struct {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QStringList buttonNames;
    } cases[] = {
        {"Paneweaver", "I/O error 2.", QMessageBox::Critical, QMessageBox::Ok, {"OK"}},
        {"Paneweaver", question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, {"Yes", "No"}},
    };
    for (const auto& c : cases) {
        const auto box = pw::MessageBox::create(c.caption, c.text, c.icon, c.buttons);
        box->show();
        QAccessibleInterface* iface = of(box.get());
        EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
        EXPECT_EQ(nameOf(iface), c.caption);
        // The message is offered twice: as the alert's value here, and as a static text child
        // below.
        EXPECT_EQ(iface->text(QAccessible::Value), c.text);
        QStringList texts, buttons;
        // The message label is a direct child, while the buttons sit one level deeper, inside
        // their button box, so both levels are searched. Buttons are collected in child order and
        // their names lose the & that marks a shortcut letter, turning &Yes into Yes.
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (child->role() == QAccessible::StaticText)
                texts.append(nameOf(child));
            for (int j = 0; j < child->childCount(); ++j)
                if (child->child(j)->role() == QAccessible::PushButton)
                    buttons.append(nameOf(child->child(j)).remove(u'&'));
        }
        // Other labels may stand beside the message, so it has to be among the texts, not the only
        // one.
        EXPECT_TRUE(texts.contains(c.text)) << texts.join(" | ").toStdString();
        EXPECT_EQ(buttons, c.buttonNames);
    }
}

TEST_F(Accessibility, TheHelpTextIsReadable)
{
    pw::HelpWindow& help = window().helpWindow();
    help.show();
    QAccessibleInterface* iface = of(&help);
    EXPECT_EQ(iface->role(), QAccessible::Dialog);
    EXPECT_EQ(nameOf(iface), "Help");
    QAccessibleInterface* text = of(ui().helpText);
    EXPECT_EQ(text->role(), QAccessible::EditableText);
    EXPECT_EQ(nameOf(text), "Help text") << text->text(QAccessible::Value).left(20).toStdString() << " / "
                                         << ui().helpText->accessibleName().toStdString();
    EXPECT_TRUE(text->state().readOnly);
    ASSERT_TRUE(text->textInterface());
    // The text must equal the help lines joined by line feeds, character for character, so any
    // wrapping on screen must not show up in what is read.
    EXPECT_EQ(text->textInterface()->text(0, text->textInterface()->characterCount()),
              pw::HelpWindow::helpLines().join(u'\n'));
    EXPECT_EQ(nameOf(of(ui().helpOkButton)), "Ok");
}

} // namespace
