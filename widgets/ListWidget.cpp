#include "widgets/ListWidget.h"

#include "core/ControlCharacters.h"
#include "widgets/LineEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace pw {

namespace {

// An entry's text as the in-place editor takes it: one line, as every LineEdit keeps it, and only
// acceptable once it is a text an entry may have.
class EntryTextValidator : public QValidator {
public:
    EntryTextValidator(const QValidator* lineRule, QObject* parent) : QValidator(parent), m_lineRule(lineRule) {}

    State validate(QString& input, int& pos) const override
    {
        if (m_lineRule && m_lineRule->validate(input, pos) == Invalid)
            return Invalid;
        return ListWidget::isAcceptableEntryText(input) ? Acceptable : Intermediate;
    }

private:
    const QValidator* m_lineRule;
};

class EntryDelegate : public QStyledItemDelegate {
    static constexpr int kLineEditTextMargin = 2;

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new LineEdit(QString(), parent);
        // The row is one line of text high; a frame would cover it.
        editor->setFrame(false);
        // An item view draws the text the focus frame's margin and a pixel in from the entry's left
        // edge, a frameless line edit two pixels in: the text stays where it is as the editor opens.
        const int itemTextMargin = parent->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, parent) + 1;
        editor->setTextMargins(std::max(0, itemTextMargin - kLineEditTextMargin), 0, 0, 0);
        // Any text an entry holds opens unshortened, so that opening and leaving the editor changes nothing.
        editor->setMaxLength(std::numeric_limits<int>::max());
        editor->setValidator(new EntryTextValidator(editor->validator(), editor));
        return editor;
    }
};

} // namespace

ListWidget::ListWidget(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new EntryDelegate(this));
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    connect(model(), &QAbstractItemModel::rowsMoved, this, &ListWidget::onRowsMoved);
}

void ListWidget::appendEntry(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, kEntryHeight));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void ListWidget::removeEntry(int row)
{
    delete takeItem(row);
    setCurrentRow(-1, QItemSelectionModel::Clear);
}

int ListWidget::selectedRow() const
{
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListWidget::setEntryText(int row, const QString& text)
{
    if (QListWidgetItem* entry = item(row))
        entry->setText(text);
}

void ListWidget::moveEntry(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    moveRowInModel(from, to);
}

void ListWidget::moveRowInModel(int from, int to)
{
    // Moved in the model, the selection, the current entry and an open editor go along.
    const QScopedValueRollback ownMove(m_moving, true);
    model()->moveRow(QModelIndex(), from, QModelIndex(), to > from ? to + 1 : to);
}

void ListWidget::editEntry(int row)
{
    QListWidgetItem* entry = item(row);
    if (!entry)
        return;
    scrollToItem(entry);
    edit(indexFromItem(entry), QAbstractItemView::AllEditTriggers, nullptr);
}

bool ListWidget::isAcceptableEntryText(const QString& text) { return !text.isEmpty() && !hasControlCharacter(text); }

void ListWidget::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit picked();
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
    const bool altOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    if (altOnly && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const int from = selectedRow();
        const int to = from + (event->key() == Qt::Key_Up ? -1 : 1);
        if (from >= 0 && to >= 0 && to < count())
            emit entryMoveRequested(from, to);
        return;
    }
    const int before = selectedRow();
    QListWidget::keyPressEvent(event);
    if (selectedRow() != before)
        emit picked();
}

bool ListWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QListWidget::edit(index, trigger, event);
    if (editing && state() == QAbstractItemView::EditingState)
        m_edited = index;
    return editing;
}

void ListWidget::commitData(QWidget* editor)
{
    // The entry keeps its text: the owner sets the new one if it takes it.
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !m_edited.isValid())
        return;
    const int row = m_edited.row();
    const QString text = line->text();
    if (isAcceptableEntryText(text) && text != item(row)->text())
        emit entryRenamed(row, text);
}

void ListWidget::onRowsMoved(const QModelIndex&, int start, int, const QModelIndex&, int row)
{
    // A drop within the list has Qt move the dragged row in the model. It is put back at once,
    // before anything is drawn, and asked of the owner as Alt+Up and Alt+Down ask it.
    if (m_moving)
        return;
    const int to = row > start ? row - 1 : row;
    moveRowInModel(to, start);
    emit entryMoveRequested(start, to);
}

} // namespace pw
