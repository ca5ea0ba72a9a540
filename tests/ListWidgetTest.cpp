#include "widgets/ListWidget.h"

#include "Support.h"
#include "look/ClassicPalette.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QStringList kEntries{"Home", "About us", "Contact"};

// A list of three entries, the second selected, beside an edit field that can take the focus.
class ListWidgetTest : public ::testing::Test {
protected:
    QWidget window;
    pw::ListWidget* list = new pw::ListWidget(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);
    QSignalSpy renamed{list, &pw::ListWidget::entryRenamed};
    QSignalSpy moveRequested{list, &pw::ListWidget::entryMoveRequested};
    QSignalSpy picked{list, &pw::ListWidget::picked};

    void SetUp() override
    {
        list->setGeometry(0, 0, 137, 145);
        elsewhere->setGeometry(0, 150, 137, 21);
        for (const QString& entry : kEntries)
            list->appendEntry(entry);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        list->setCurrentRow(1);
        picked.clear();
    }

    QStringList entries() const
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    QPoint centerOf(int row) const { return list->visualItemRect(list->item(row)).center(); }
    // The events of a real double click; QTest's alone sends just the second press.
    void doubleClick(int row) const
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centerOf(row));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centerOf(row));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centerOf(row));
    }
    // A closed editor is hidden at once and deleted later.
    bool editing() const
    {
        const QList<QLineEdit*> editors = list->viewport()->findChildren<QLineEdit*>();
        return std::any_of(editors.cbegin(), editors.cend(), [](const QLineEdit* e) { return e->isVisible(); });
    }
    // The in-place editor has the focus while it is open.
    QLineEdit* editor() const
    {
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return edit && edit->parent() == list->viewport() ? edit : nullptr;
    }
};

enum class Start { F2, DoubleClick, EditEntry };
enum class End { Enter, Escape, FocusLeaves };

struct RenameCase {
    std::string what;
    Start start;
    std::function<void(QLineEdit&)> change;
    End end;
    std::optional<QString> requested; // the text entryRenamed carries, for row 1; none when it is not raised
    bool stillEditing;
};

std::function<void(QLineEdit&)> typing(const QString& text)
{
    return [=](QLineEdit& editor) { QTest::keyClicks(&editor, text); };
}

// As a paste puts it in, which typing cannot.
std::function<void(QLineEdit&)> pasting(const QString& text)
{
    return [=](QLineEdit& editor) { editor.insert(text); };
}

// The editor opens with the entry's text selected, so what is typed or pasted replaces it.
TEST_F(ListWidgetTest, RenamingInPlaceAsksForAnAcceptableChangedTextAndLeavesTheEntryAsItWas)
{
    const std::vector<RenameCase> cases{
        // clang-format off
        {"F2, typed, Enter", Start::F2, typing("Start"), End::Enter, "Start", false},
        {"double click, typed, Enter", Start::DoubleClick, typing("Start"), End::Enter, "Start", false},
        {"opened by the program, typed, Enter", Start::EditEntry, typing("Start"), End::Enter, "Start", false},
        {"typed, focus leaves", Start::F2, typing("Start"), End::FocusLeaves, "Start", false},
        {"typed, Escape", Start::F2, typing("Start"), End::Escape, std::nullopt, false},
        {"unchanged, Enter", Start::F2, typing(""), End::Enter, std::nullopt, false},
        {"typed back to what it was", Start::F2, typing("About us"), End::Enter, std::nullopt, false},
        {"a line break pasted is a blank", Start::F2, pasting("Two\nlines"), End::Enter, "Two lines", false},
        {"emptied, Enter", Start::F2, [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, End::Enter,
         std::nullopt, true},
        {"a tab pasted, Enter", Start::F2, pasting("About\tus"), End::Enter, std::nullopt, true},
        {"a NUL pasted, Enter", Start::F2, pasting(QString("About") + QChar(0) + "us"), End::Enter, std::nullopt, true},
        {"U+001F pasted, Enter", Start::F2, pasting("About\x1Fus"), End::Enter, std::nullopt, true},
        {"DEL pasted, Enter", Start::F2, pasting("About\x7Fus"), End::Enter, std::nullopt, true},
        {"emptied, focus leaves", Start::F2, [](QLineEdit& e) { e.clear(); }, End::FocusLeaves, std::nullopt, false},
        {"a tab pasted, focus leaves", Start::F2, pasting("a\tb"), End::FocusLeaves, std::nullopt, false},
        // clang-format on
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        list->setFocus();
        switch (c.start) {
        case Start::F2: QTest::keyClick(list, Qt::Key_F2); break;
        case Start::DoubleClick: doubleClick(1); break;
        case Start::EditEntry: list->editEntry(1); break;
        }
        QLineEdit* edit = editor();
        ASSERT_TRUE(edit) << "editing";
        EXPECT_EQ(edit->text(), "About us");
        c.change(*edit);
        switch (c.end) {
        case End::Enter: QTest::keyClick(edit, Qt::Key_Return); break;
        case End::Escape: QTest::keyClick(edit, Qt::Key_Escape); break;
        case End::FocusLeaves: elsewhere->setFocus(); break;
        }
        QCoreApplication::processEvents();

        if (c.requested) {
            ASSERT_EQ(renamed.size(), 1);
            EXPECT_EQ(renamed.at(0).at(0).toInt(), 1);
            EXPECT_EQ(renamed.at(0).at(1).toString(), *c.requested);
        } else {
            EXPECT_EQ(renamed.size(), 0);
        }
        EXPECT_EQ(editing(), c.stillEditing);
        EXPECT_EQ(entries(), kEntries);
        EXPECT_EQ(list->selectedRow(), 1);
        if (editing())
            QTest::keyClick(editor(), Qt::Key_Escape);
        renamed.clear();
    }
}

// An owner that takes the new text sets it; the next edit starts from it.
TEST_F(ListWidgetTest, TheTextTheOwnerSetsIsShownAndEditedNext)
{
    QObject::connect(list, &pw::ListWidget::entryRenamed, list, &pw::ListWidget::setEntryText);
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(editor());
    QTest::keyClicks(editor(), "Start");
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(entries(), QStringList({"Home", "Start", "Contact"}));

    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "Start");
}

// The text typed in the editor is drawn where the same text stands in an entry.
TEST_F(ListWidgetTest, TheEditorsTextStandsWhereTheEntrysText)
{
    list->setEntryText(0, "Startgy");
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(editor());
    QTest::keyClicks(editor(), "Startgy");
    const QImage image = list->viewport()->grab().toImage();
    const QRect entry = list->visualItemRect(list->item(0)), edited = list->visualItemRect(list->item(1));
    auto ink = [&](QPoint at) { return QColor(image.pixel(at)) == pw::ClassicPalette::standard().windowText; };
    QRect inked;
    for (int y = entry.top(); y <= entry.bottom(); ++y)
        for (int x = entry.left(); x <= entry.right(); ++x)
            if (ink({x, y}))
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    // The text cursor stands right of the last letter.
    inked.setRight(inked.right() - 2);
    const QPoint down = edited.topLeft() - entry.topLeft();
    for (int y = inked.top() - 1; y <= inked.bottom() + 1; ++y)
        for (int x = inked.left() - 1; x <= inked.right(); ++x)
            EXPECT_EQ(ink(QPoint(x, y) + down), ink({x, y})) << "at (" << x << ", " << y << ") of the entry";
}

struct KeyMoveCase {
    int selected;
    Qt::Key key;
    std::optional<std::pair<int, int>> requested;
};

// Alt+Up and Alt+Down ask for the selected entry to move one place, where there is one; the list
// and its selection stay as they are until the owner moves it.
TEST_F(ListWidgetTest, AltUpAndAltDownAskToMoveTheSelectedEntry)
{
    const std::vector<KeyMoveCase> cases{
        {1, Qt::Key_Up, std::pair(1, 0)}, {1, Qt::Key_Down, std::pair(1, 2)}, {0, Qt::Key_Up, std::nullopt},
        {2, Qt::Key_Down, std::nullopt},  {-1, Qt::Key_Down, std::nullopt},
    };
    for (const KeyMoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.selected << (c.key == Qt::Key_Up ? ", Alt+Up" : ", Alt+Down"));
        list->setCurrentRow(c.selected, QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(list, c.key, Qt::AltModifier);
        if (c.requested) {
            ASSERT_EQ(moveRequested.size(), 1);
            EXPECT_EQ(moveRequested.at(0).at(0).toInt(), c.requested->first);
            EXPECT_EQ(moveRequested.at(0).at(1).toInt(), c.requested->second);
        } else {
            EXPECT_EQ(moveRequested.size(), 0);
        }
        EXPECT_EQ(list->selectedRow(), c.selected);
        EXPECT_EQ(entries(), kEntries);
        EXPECT_EQ(picked.size(), 0);
        moveRequested.clear();
    }
}

struct DropCase {
    int row;
    int before; // the row it is dropped before, as Qt's drop moves it in the model
    std::pair<int, int> requested;
};

// A drag within the list ends in Qt moving the dragged row in the list's model; that move is
// simulated here, as the offscreen platform runs no drag. The list stays as it was and asks for
// the move instead.
TEST_F(ListWidgetTest, ADropWithinTheListAsksToMoveTheEntry)
{
    const std::vector<DropCase> cases{{2, 0, {2, 0}}, {0, 3, {0, 2}}, {0, 2, {0, 1}}, {1, 0, {1, 0}}};
    for (const DropCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.row << " dropped before " << c.before);
        list->setCurrentRow(c.row);
        ASSERT_TRUE(list->model()->moveRow(QModelIndex(), c.row, QModelIndex(), c.before));
        ASSERT_EQ(moveRequested.size(), 1);
        EXPECT_EQ(moveRequested.at(0).at(0).toInt(), c.requested.first);
        EXPECT_EQ(moveRequested.at(0).at(1).toInt(), c.requested.second);
        EXPECT_EQ(entries(), kEntries);
        EXPECT_EQ(list->selectedRow(), c.row);
        EXPECT_EQ(list->currentRow(), c.row);
        moveRequested.clear();
    }
}

// Entries of another list, offered by a drag from outside, are not taken.
TEST_F(ListWidgetTest, ADragFromOutsideTheListIsRefused)
{
    pw::ListWidget other;
    other.appendEntry("Elsewhere");
    const std::unique_ptr<QMimeData> data(other.model()->mimeData({other.model()->index(0, 0)}));
    QDragEnterEvent enter(centerOf(1), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

struct MoveCase {
    int from, to, selected;
    QStringList after;
    int selectedAfter;
};

// moveEntry() moves the entry; the selection stays on the entry it was on, and no request or
// pick is raised.
TEST_F(ListWidgetTest, MoveEntryMovesItAndTheSelectionStaysOnItsEntry)
{
    const std::vector<MoveCase> cases{
        {1, 0, 1, {"About us", "Home", "Contact"}, 0},
        {1, 2, 1, {"Home", "Contact", "About us"}, 2},
        {0, 2, 0, {"About us", "Contact", "Home"}, 2},
        {2, 0, 1, {"Contact", "Home", "About us"}, 2},
        {0, 2, 1, {"About us", "Contact", "Home"}, 0},
        {0, 1, 2, {"About us", "Home", "Contact"}, 2},
        {1, 3, 1, kEntries, 1},
        {-1, 0, 1, kEntries, 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to << ", entry " << c.selected
                                        << " selected");
        list->clear();
        for (const QString& entry : kEntries)
            list->appendEntry(entry);
        list->setCurrentRow(c.selected);
        list->moveEntry(c.from, c.to);
        EXPECT_EQ(entries(), c.after);
        EXPECT_EQ(list->selectedRow(), c.selectedAfter);
        EXPECT_EQ(list->currentRow(), c.selectedAfter);
        EXPECT_EQ(moveRequested.size(), 0);
        EXPECT_EQ(picked.size(), 0);
    }
}

} // namespace
