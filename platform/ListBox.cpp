/*
 * Raises picked() from the mouse and key handlers, after the base class has updated the selection,
 * so rows the program appends or removes stay silent.
 */
#include "ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pw {

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setSortingEnabled(false);
}

void ListBox::setEntryHeight(int height) { m_entryHeight = height; }

void ListBox::appendEntry(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, m_entryHeight));
}

void ListBox::removeEntry(int row)
{
    // takeItem passes ownership to the caller and gives null for a row out of range.
    delete takeItem(row);
    // Qt moves the current row to a neighbour on removal; this clears it.
    setCurrentRow(-1, QItemSelectionModel::Clear);
}

int ListBox::selectedRow() const
{
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit picked();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = selectedRow();
    QListWidget::keyPressEvent(event);
    if (selectedRow() != before)
        emit picked();
}

} // namespace pw
