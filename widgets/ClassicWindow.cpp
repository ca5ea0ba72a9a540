#include "widgets/ClassicWindow.h"

#include "look/WindowPainter.h"
#include "look/font/ClassicFont.h"
#include "widgets/PaletteUser.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace pw {

namespace {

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
    connect(systemMenuKey, &QShortcut::activated, this, &ClassicWindow::showSystemMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(FrameGeometry::kMinimumSize);
    setMaximumSize(FrameGeometry::kMaximumSize);
    m_client->setAutoFillBackground(true);
    m_client->setGeometry(frame().clientRect());
}

void ClassicWindow::setCaption(const QString& caption)
{
    m_caption = caption;
    // The desktop reads "[*]" in a window title as a placeholder; doubled, it shows as typed.
    QString desktopTitle = caption;
    desktopTitle.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(desktopTitle);
    update(frame().captionBar());
}

void ClassicWindow::setColors(const ClassicPalette& colors)
{
    if (colors != m_colors) {
        m_colors = colors;
        setPalette(toQPalette(colors));
        update();
    }
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* user = dynamic_cast<PaletteUser*>(child))
            user->setColors(colors);
}

void ClassicWindow::setPaintAsActive(bool on) { m_paintAsActive = on; }

bool ClassicWindow::paintsActive() const { return m_paintAsActive || isActiveWindow(); }

void ClassicWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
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
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        update();
}

void ClassicWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const Part part = frame().hitTest(event->position().toPoint());
    const QPoint global = event->globalPosition().toPoint();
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
    if (m_drag.follow(event->globalPosition().toPoint()))
        return;
    if (m_pressedButton != Part::Outside) {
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
    m_drag.end();
    if (event->button() != Qt::LeftButton || m_pressedButton == Part::Outside)
        return;
    const Part pressed = m_pressedButton;
    const bool over = frame().hitTest(event->position().toPoint()) == pressed;
    m_pressedButton = Part::Outside;
    m_buttonShownPressed = false;
    update(frame().captionBar());
    if (over)
        activateButton(pressed);
}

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

void ClassicWindow::addSystemMenuAction(QAction* action) { m_systemMenuActions.append(action); }

void ClassicWindow::showSystemMenu()
{
    QMenu menu(this);
    if (!m_systemMenuActions.isEmpty()) {
        menu.addActions(m_systemMenuActions);
        menu.addSeparator();
    }
    const bool maximized = isMaximized();
    menu.addAction(tr("&Restore"), this, &QWidget::showNormal)->setEnabled(maximized);
    menu.addAction(tr("Mi&nimise"), this, &QWidget::showMinimized);
    menu.addAction(tr("Ma&ximise"), this, &QWidget::showMaximized)->setEnabled(!maximized);
    menu.addSeparator();
    menu.addAction(tr("&Close"), this, &QWidget::close);
    const FrameGeometry g = frame();
    menu.exec(mapToGlobal(QPoint(g.captionBar().left(), g.captionBar().bottom() + 1)));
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
    default: unsetCursor(); break;
    }
}

} // namespace pw
