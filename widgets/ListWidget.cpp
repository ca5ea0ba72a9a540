#include "widgets/ListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pw {

ListWidget::ListWidget(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setSortingEnabled(false);
}

void ListWidget::appendEntry(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, kEntryHeight));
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

void ListWidget::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit picked();
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
    const int before = selectedRow();
    QListWidget::keyPressEvent(event);
    if (selectedRow() != before)
        emit picked();
}

} // namespace pw
