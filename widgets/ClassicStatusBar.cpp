/*
 * Shows one line of message text beside a size grip and makes that message reachable by mouse,
 * keyboard and screen reader. The string that setText() stores drives the rest: it decides whether
 * Tab can stop here, what paintEvent() draws and what showTip() falls back on when no tooltip is
 * set. The mouse handlers serve the grip: a left press on it starts a resize of the top-level
 * window, moves feed that drag, and a release ends it.
 */
#include "widgets/ClassicStatusBar.h"

#include "look/ClassicMetrics.h"
#include "look/WindowPainter.h"
#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

namespace pw {

ClassicStatusBar::ClassicStatusBar(QWidget* parent) : QWidget(parent)
{
    // Qt erases nothing before a paint with this attribute, so paintStatusBar() has to cover the
    // whole strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(metrics::kStatusBarHeight);
    // Without tracking, moves would arrive only while a button is held, and the cursor could not
    // change over the grip.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void ClassicStatusBar::setColors(const ClassicPalette& colors)
{
    m_colors = colors;
    update();
}

void ClassicStatusBar::setText(const QString& text)
{
    if (text == m_text)
        return;
    // The old text is kept because the text update event below reports both what went and what
    // came.
    const QString before = std::exchange(m_text, text);
    setFocusPolicy(m_text.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    update();
    // Sent after m_text is replaced, so a client that reads the bar in reply gets the new message.
    if (accessibility::listened()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        accessibility::notify(named);
        QAccessibleTextUpdateEvent changed(this, 0, before, m_text);
        accessibility::notify(changed);
    }
}

bool ClassicStatusBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange && accessibility::listened()) {
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        accessibility::notify(described);
    }
    return QWidget::event(event);
}

void ClassicStatusBar::showTip()
{
    // A tooltip set on the widget wins over the message; with both empty nothing is shown.
    const QString tip = toolTip().isEmpty() ? m_text : toolTip();
    if (!tip.isEmpty())
        QToolTip::showText(mapToGlobal(textRect().topLeft()), tip, this, rect());
}

void ClassicStatusBar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Any key hides a tooltip: reached by Tab, the bar shows its tooltip once Tab is let go.
    m_tipOnKeyRelease = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!m_tipOnKeyRelease)
        showTip();
}

void ClassicStatusBar::keyReleaseEvent(QKeyEvent* event)
{
    // Space and Enter show the tooltip again.
    const bool again = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The exchange stands first so that a key release uses up the pending flag. Tabbing in sets
    // it, letting Tab go shows the tip and clears it, and releasing a letter key afterwards shows
    // nothing.
    if ((std::exchange(m_tipOnKeyRelease, false) || again) && !event->isAutoRepeat() && hasFocus())
        showTip();
    QWidget::keyReleaseEvent(event);
}

void ClassicStatusBar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Focus that moves on before the key is let go must not leave a tip pending for the next
    // visit.
    m_tipOnKeyRelease = false;
    QToolTip::hideText();
}

QRect ClassicStatusBar::gripRect() const { return sizeGripRect(size()); }

QRect ClassicStatusBar::textRect() const { return statusTextRect(size()); }

void ClassicStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintStatusBar(p, size(), m_text, font(), m_colors);
}

void ClassicStatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && gripRect().contains(event->position().toPoint())
        && !window()->isMaximized())
        m_drag.beginResize(window(), Qt::BottomEdge | Qt::RightEdge, event->globalPosition().toPoint());
}

void ClassicStatusBar::mouseMoveEvent(QMouseEvent* event)
{
    // While a drag is being followed the cursor stays as it is, even when the pointer has left the
    // grip.
    if (m_drag.follow(event->globalPosition().toPoint()))
        return;
    if (gripRect().contains(event->position().toPoint()))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
}

void ClassicStatusBar::mouseReleaseEvent(QMouseEvent*) { m_drag.end(); }

} // namespace pw
