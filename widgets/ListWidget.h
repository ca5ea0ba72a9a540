#pragma once

#include <QListWidget>
#include <QPersistentModelIndex>

namespace pw {

// A single-selection, unsorted list of one-line entries of a fixed height. picked() is raised
// when the user changes or clicks the selection, by mouse or keyboard, never for changes the
// program makes.
//
// The user may rename an entry in place (F2 or a double click) and move the selected one
// (Alt+Up, Alt+Down, or dragging it within the list). Neither changes the list: each raises a
// request, and the owner, which keeps the entries' texts and order, answers with setEntryText()
// or moveEntry().
class ListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ListWidget(QWidget* parent = nullptr);
    using QListWidget::edit;

    void appendEntry(const QString& text);
    // Leaves no entry selected or current.
    void removeEntry(int row);
    int selectedRow() const; // -1 with none

    // Rows out of range change nothing.
    void setEntryText(int row, const QString& text);
    // The entry at `from` ends up at `to`; selection and current entry stay on the entries they
    // were on, so a selected entry that moves stays selected.
    void moveEntry(int from, int to);
    // Opens the in-place editor on the entry, as F2 does on the current one.
    void editEntry(int row);

    // What an entry's text may be: not empty, and free of control characters (U+0000 to U+001F
    // and U+007F).
    static bool isAcceptableEntryText(const QString& text);

signals:
    void picked();
    // Raised when an edit ends by Enter or by the focus leaving, with an acceptable text that
    // differs from the entry's. The editor does not close on Enter while its text is not
    // acceptable; leaving it then, or pressing Escape, drops the edit.
    void entryRenamed(int row, const QString& text);
    // The entry at `from` asked to be at `to`, both in range and different.
    void entryMoveRequested(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

protected slots:
    void commitData(QWidget* editor) override;

private:
    void onRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    void moveRowInModel(int from, int to);

    static constexpr int kEntryHeight = 13;
    QPersistentModelIndex m_edited;
    bool m_moving = false;
};

} // namespace pw
