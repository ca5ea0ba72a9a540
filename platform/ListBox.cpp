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

void ListBox::setItemHeight(int height) { m_itemHeight = height; }

void ListBox::addItem(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, m_itemHeight));
}

void ListBox::deleteItem(int index)
{
    delete takeItem(index);
    // The list keeps no selection and no current entry after a deletion.
    setCurrentRow(-1, QItemSelectionModel::Clear);
}

int ListBox::selectedIndex() const
{
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit clicked();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = selectedIndex();
    QListWidget::keyPressEvent(event);
    if (selectedIndex() != before)
        emit clicked();
}

} // namespace pw
