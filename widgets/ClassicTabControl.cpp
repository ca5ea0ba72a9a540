/*
 * Draws one row of tabs and keeps track of the selected one, with two caches behind its geometry.
 * m_lefts holds the left edges of single tabs, and m_layout holds the row as painted and
 * hit-tested. An edit to the tabs changes m_tabs first, drops what has gone stale in the caches,
 * shifts m_current where needed, and only then emits its signal, so a slot that reads the control
 * back finds it consistent.
 */
#include "widgets/ClassicTabControl.h"

#include "look/ClassicMetrics.h"
#include "look/WindowPainter.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace pw {

ClassicTabControl::ClassicTabControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClassicTabControl::setColors(const ClassicPalette& colors)
{
    m_colors = colors;
    update();
}

void ClassicTabControl::addTab(const QString& caption)
{
    m_tabs.append(caption);
    // The measured lefts stay, since a tab added at the end moves none before it.
    m_layout.reset();
    emit tabAdded(count() - 1);
    update();
}

void ClassicTabControl::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    m_tabs.removeAt(index);
    forgetLayoutFrom(index);
    // Removing the selected tab selects no neighbour. A selection further right follows its tab:
    // with 3 selected, removing 1 makes it 2. Listeners hear of this through tabRemoved, as
    // currentChanged is not emitted here.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    emit tabRemoved(index);
    update();
}

void ClassicTabControl::renameTab(int index, const QString& caption)
{
    if (index < 0 || index >= count() || m_tabs.at(index) == caption)
        return;
    m_tabs[index] = caption;
    forgetLayoutFrom(index);
    emit tabRenamed(index);
    update();
}

void ClassicTabControl::moveTab(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    m_tabs.move(from, to);
    // Tabs before the lower of the two indexes keep their places, so their lefts remain valid.
    forgetLayoutFrom(std::min(from, to));
    // The selection stays with its tab. Moving 1 to 3 with 2 selected gives 1; moving 3 to 1 with
    // 1 selected gives 2; a selection outside the moved range is untouched.
    if (m_current == from)
        m_current = to;
    else if (from < m_current && m_current <= to)
        --m_current;
    else if (to <= m_current && m_current < from)
        ++m_current;
    emit tabMoved(from, to);
    update();
}

void ClassicTabControl::clear()
{
    m_tabs.clear();
    forgetLayoutFrom(0);
    m_current = -1;
    emit cleared();
    update();
}

void ClassicTabControl::setCurrentIndex(int index)
{
    // An index out of range clears the selection instead of being ignored.
    const int next = index >= 0 && index < count() ? index : -1;
    if (next == m_current)
        return;
    m_current = next;
    // The lefts are measured without regard to the selection, so only the row layout goes.
    m_layout.reset();
    update(QRect(0, 0, width(), metrics::kTabRowBottom + 3));
    emit currentChanged(m_current);
}

// The index must name an existing tab; it is not checked here or in the rectangles built on it.
int ClassicTabControl::tabWidth(int index) const { return pw::tabWidth(m_tabs.at(index), QFontMetrics(font())); }

int ClassicTabControl::tabLeft(int index) const
{
    // Measured once, and only as far along the row as asked: a selection or a paint costs no more
    // as the row grows.
    if (m_lefts.isEmpty())
        m_lefts.append(metrics::kFirstTabX);
    // Each pass adds the width of the last tab whose left is known. With widths 50 and 60 and a
    // first left of x, asking for tab 2 appends x + 50 and then x + 110.
    while (m_lefts.size() <= index)
        m_lefts.append(m_lefts.last() + tabWidth(int(m_lefts.size()) - 1));
    return m_lefts.at(index);
}

// A tab's own left depends only on the tabs before it, so the entry at the index survives. With
// five lefts measured, a change to tab 2 keeps entries 0 to 2 and drops 3 and 4.
void ClassicTabControl::forgetLayoutFrom(int index)
{
    if (m_lefts.size() > index + 1)
        m_lefts.resize(index + 1);
    m_layout.reset();
}

TabRowLayout ClassicTabControl::rowLayout() const
{
    // Kept until the tabs, the selection, the font or the size change: a run asks for it again
    // after every paint, for its image map.
    if (!m_layout || m_layout->control != size())
        m_layout = layTabRow(m_tabs, size(), QFontMetrics(font()), m_current);
    return *m_layout;
}

QRect ClassicTabControl::tabRect(int index) const { return tabCell(tabLeft(index), tabWidth(index)); }

QRect ClassicTabControl::selectedTabRect(int index) const { return raisedTabRect(tabRect(index)); }

QRect ClassicTabControl::captionRect(int index) const { return tabCaptionRect(tabRect(index), index == m_current); }

QRect ClassicTabControl::focusRect() const { return m_current < 0 ? QRect() : tabFocusRect(tabRect(m_current)); }

QRect ClassicTabControl::displayRect() const { return tabDisplayRect(size()); }

// Hit testing reads the same layout that paintEvent() draws, so a click lands on the tab seen
// there.
int ClassicTabControl::tabAt(QPoint pos) const { return rowLayout().tabAt(pos); }

void ClassicTabControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintTabRow(p, rowLayout(), m_tabs, font(), m_colors, hasFocus());
}

void ClassicTabControl::mousePressEvent(QMouseEvent* event)
{
    const int hit = tabAt(event->position().toPoint());
    if (hit >= 0) {
        setFocus(Qt::MouseFocusReason);
        setCurrentIndex(hit);
    }
    QWidget::mousePressEvent(event);
}

void ClassicTabControl::keyPressEvent(QKeyEvent* event)
{
    // An empty row must leave here, because the clamp below needs an upper bound that is not below
    // 0.
    if (count() == 0 || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right))
        return QWidget::keyPressEvent(event);
    const int step = event->key() == Qt::Key_Left ? -1 : 1;
    // With nothing selected the start lies just outside the row: Right goes from -1 to tab 0, Left
    // from count() to the last tab. At either end the clamp holds the selection, with no wrapping
    // round.
    const int from = m_current < 0 ? (step > 0 ? -1 : count()) : m_current;
    setCurrentIndex(std::clamp(from + step, 0, count() - 1));
}

void ClassicTabControl::changeEvent(QEvent* event)
{
    // A new font changes the tab widths, so only the fixed left of the first tab can stay.
    if (event->type() == QEvent::FontChange)
        forgetLayoutFrom(0);
    QWidget::changeEvent(event);
}

void ClassicTabControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // paintTabRow() is told whether the control has the focus, so the row is redrawn on gaining it
    // and on losing it.
    update(QRect(0, 0, width(), metrics::kTabRowBottom + 1));
}

void ClassicTabControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(QRect(0, 0, width(), metrics::kTabRowBottom + 1));
}

} // namespace pw
