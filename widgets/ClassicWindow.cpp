/*
 * Draws its own frame and title bar and handles what is done with them: moving, resizing, the
 * caption buttons and the system menu. A left press is sorted by the frame's hit test into a held
 * button, the menu or a drag, and the move and release handlers then act on the state it left in
 * m_pressedButton and m_drag. Frame geometry is computed afresh from the current size, while
 * resizeEvent() keeps the client area fitted to it. Colours flow from setColors() down to the
 * controls inside.
 */
#include "widgets/ClassicWindow.h"

#include "look/WindowPainter.h"
#include "look/font/ClassicFont.h"
#include "widgets/PaletteUser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace pw {

namespace {

// Parts that are not on the border give no edges, and mousePressEvent() relies on that to tell a
// resize from a press that does nothing.
Qt::Edges edgesOf(FrameGeometry::Part part)
{
    using P = FrameGeometry::Part;
    switch (part) {
    case P::Left: return Qt::LeftEdge;
    case P::Right: return Qt::RightEdge;
    case P::Top: return Qt::TopEdge;
    case P::Bottom: return Qt::BottomEdge;
    case P::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case P::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case P::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case P::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

bool isCaptionButton(FrameGeometry::Part part)
{
    using P = FrameGeometry::Part;
    return part == P::MinimizeButton || part == P::MaximizeButton || part == P::CloseButton;
}

} // namespace

ClassicWindow::ClassicWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_client(new QWidget(this))
{
    // Alt+Space opens the system menu from the keyboard, as on the classic desktop.
    auto* systemMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(systemMenuKey, &QShortcut::activated, this, [this] { showSystemMenu(true); });
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Lets the resize cursors appear while no button is held.
    setMouseTracking(true);
    setMinimumSize(FrameGeometry::kMinimumSize);
    setMaximumSize(FrameGeometry::kMaximumSize);
    m_client->setAutoFillBackground(true);
    // Gives the client area its place at once, before any resize event arrives.
    m_client->setGeometry(frame().clientRect());
}

void ClassicWindow::setCaption(const QString& caption)
{
    // The painted title bar uses this unaltered text; only the title handed to Qt is escaped.
    m_caption = caption;
    // The desktop reads "[*]" in a window title as a placeholder; doubled, it shows as typed.
    QString desktopTitle = caption;
    desktopTitle.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(desktopTitle);
    update(frame().captionBar());
    emit captionChanged();
}

void ClassicWindow::setColors(const ClassicPalette& colors)
{
    if (colors != m_colors) {
        m_colors = colors;
        setPalette(toQPalette(colors));
        update();
    }
    // Runs even when the palette is unchanged, since a control added after the last call may still
    // have its default colours. The dynamic_cast is needed because PaletteUser is a separate base
    // beside QWidget.
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* user = dynamic_cast<PaletteUser*>(child))
            user->setColors(colors);
}

void ClassicWindow::setPaintAsActive(bool on) { m_paintAsActive = on; }

bool ClassicWindow::paintsActive() const { return m_paintAsActive || isActiveWindow(); }

void ClassicWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A held button is drawn pressed only while the pointer is over it; otherwise Outside is
    // passed, meaning none.
    paintFrame(p,
               {.size = size(),
                .caption = m_caption,
                .active = paintsActive(),
                .maximized = isMaximized(),
                .icon = windowIcon().isNull() ? QApplication::windowIcon() : windowIcon(),
                .captionFont = classicCaptionFont(),
                .pressedButton = m_buttonShownPressed ? m_pressedButton : Part::Outside},
               m_colors);
}

void ClassicWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The size limits bind only those who honour them: without a window manager, other programs
    // may resize the window to any size. Such a size is sent back within the limits.
    const QSize allowed = size().expandedTo(minimumSize()).boundedTo(maximumSize());
    // The corrected resize() brings its own resize event, which passes this test. Returning here
    // keeps the client area and the listeners of resized() from seeing the rejected size. With a
    // minimum of, say, 100 by 80, a size of 60 by 200 becomes 100 by 200.
    if (allowed != size()) {
        resize(allowed);
        return;
    }
    m_client->setGeometry(frame().clientRect());
    emit resized();
}

void ClassicWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The title bar's colours depend on activation, and the frame is painted differently when
    // maximised.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        update();
    // The state can also change from outside, so the menu's entries are brought into line here
    // too.
    if (event->type() == QEvent::WindowStateChange)
        updateSystemMenu();
}

void ClassicWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const Part part = frame().hitTest(event->position().toPoint());
    const QPoint global = event->globalPosition().toPoint();
    // A press only arms the button; the action waits for the release.
    if (isCaptionButton(part)) {
        m_pressedButton = part;
        m_buttonShownPressed = true;
        update(frame().captionBar());
    } else if (part == Part::Icon) {
        showSystemMenu();
    } else if (part == Part::Caption) {
        m_drag.beginMove(this, global);
    } else if (const Qt::Edges edges = edgesOf(part); edges && !isMaximized()) {
        m_drag.beginResize(this, edges, global);
    }
}

void ClassicWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The order matters: a running drag takes the move first, then a held button, and only a free
    // pointer changes the cursor.
    if (m_drag.follow(event->globalPosition().toPoint()))
        return;
    if (m_pressedButton != Part::Outside) {
        // Sliding off the held button raises it and sliding back presses it again. Another button
        // under the pointer does not react, and the bar is repainted only when the look changes.
        const bool over = frame().hitTest(pos) == m_pressedButton;
        if (over != m_buttonShownPressed) {
            m_buttonShownPressed = over;
            update(frame().captionBar());
        }
        return;
    }
    updateCursor(frame().hitTest(pos));
}

void ClassicWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Comes before the button test, so the release of any mouse button ends a drag.
    m_drag.end();
    if (event->button() != Qt::LeftButton || m_pressedButton == Part::Outside)
        return;
    // The state is copied and cleared before the action, because closing or changing the window
    // state can run other handlers that would otherwise still see a held button. A release away
    // from the button cancels the click.
    const Part pressed = m_pressedButton;
    const bool over = frame().hitTest(event->position().toPoint()) == pressed;
    m_pressedButton = Part::Outside;
    m_buttonShownPressed = false;
    update(frame().captionBar());
    if (over)
        activateButton(pressed);
}

// Qt delivers the second press of a quick pair here instead of to mousePressEvent(). Passing it on
// outside the caption and icon makes two fast clicks on a caption button count as two, each with
// its own release.
void ClassicWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Part part = frame().hitTest(event->position().toPoint());
    if (part == Part::Caption)
        toggleMaximized();
    else if (part == Part::Icon)
        close();
    else
        mousePressEvent(event);
}

void ClassicWindow::toggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void ClassicWindow::activateButton(Part part)
{
    if (part == Part::MinimizeButton)
        showMinimized();
    else if (part == Part::MaximizeButton)
        toggleMaximized();
    else if (part == Part::CloseButton)
        close();
}

void ClassicWindow::addSystemMenuAction(QAction* action)
{
    // The list never shrinks and the menu takes no ownership, so the action must live as long as
    // the window uses it. Before the menu exists the list is all there is; systemMenu() reads it
    // later.
    m_systemMenuActions.append(action);
    if (m_systemMenu) {
        // Inserting before the separator puts the newcomer last among the window's own entries,
        // the same order as in the list.
        m_systemMenu->insertAction(m_ownEntriesEnd, action);
        m_ownEntriesEnd->setVisible(true);
    }
}

QMenu* ClassicWindow::systemMenu()
{
    if (m_systemMenu)
        return m_systemMenu;
    m_systemMenu = new QMenu(this);
    m_systemMenu->setObjectName(QStringLiteral("systemMenu"));
    m_systemMenu->addActions(m_systemMenuActions);
    m_ownEntriesEnd = m_systemMenu->addSeparator();
    // Hidden while there are no own entries, so that the menu does not begin with a separator;
    // addSystemMenuAction() shows it when one arrives.
    m_ownEntriesEnd->setVisible(!m_systemMenuActions.isEmpty());
    m_restoreAction = m_systemMenu->addAction(tr("&Restore"), this, &QWidget::showNormal);
    m_systemMenu->addAction(tr("Mi&nimise"), this, &QWidget::showMinimized);
    m_maximizeAction = m_systemMenu->addAction(tr("Ma&ximise"), this, &QWidget::showMaximized);
    m_systemMenu->addSeparator();
    m_systemMenu->addAction(tr("&Close"), this, &QWidget::close);
    updateSystemMenu();
    return m_systemMenu;
}

void ClassicWindow::updateSystemMenu()
{
    // State changes can come before the menu is first asked for, when the two actions are still
    // null.
    if (!m_systemMenu)
        return;
    const bool maximized = isMaximized();
    m_restoreAction->setEnabled(maximized);
    m_maximizeAction->setEnabled(!maximized);
}

void ClassicWindow::showSystemMenu(bool fromKeyboard)
{
    QMenu* menu = systemMenu();
    updateSystemMenu();
    const FrameGeometry g = frame();
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a bar from y = 4 with
    // height 18 ends at 21, and the menu opens at 22. popup() returns at once, so the code below
    // can still pick an entry.
    menu->popup(mapToGlobal(QPoint(g.captionBar().left(), g.captionBar().bottom() + 1)));
    if (!fromKeyboard)
        return;
    for (QAction* entry : menu->actions()) {
        // Entries that cannot be chosen are passed over. In a window that is not maximised and has
        // no entries of its own, the separator and the disabled Restore are skipped and Minimise
        // becomes active.
        if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
            menu->setActiveAction(entry);
            break;
        }
    }
}

void ClassicWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key reaches the window when the control with the focus has no menu of its own.
    if (event->reason() != QContextMenuEvent::Keyboard)
        return QWidget::contextMenuEvent(event);
    showSystemMenu(true);
}

void ClassicWindow::updateCursor(Part part)
{
    switch (part) {
    case Part::Left:
    case Part::Right: setCursor(Qt::SizeHorCursor); break;
    case Part::Top:
    case Part::Bottom: setCursor(Qt::SizeVerCursor); break;
    case Part::TopLeft:
    case Part::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case Part::TopRight:
    case Part::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    // Away from the border the window gives up its own cursor, so a resize arrow does not linger.
    default: unsetCursor(); break;
    }
}

} // namespace pw
