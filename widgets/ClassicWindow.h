#pragma once

#include "look/ClassicPalette.h"
#include "look/FrameGeometry.h"
#include "widgets/WindowDrag.h"

#include <QWidget>

class QAction;
class QMenu;

namespace pw {

// A top-level window that draws its own classic frame and title bar. width() and height() are
// the outer size; the controls live in clientArea(), which starts 4 pixels right of and 23 pixels
// below the outer top-left corner.
class ClassicWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClassicWindow(QWidget* parent = nullptr);

    QWidget* clientArea() const { return m_client; }
    FrameGeometry frame() const { return FrameGeometry(size()); }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // The palette the window paints with; it hands it to every control in it that paints with one
    // (PaletteUser), and in Qt's terms to the stock controls.
    const ClassicPalette& colors() const { return m_colors; }
    void setColors(const ClassicPalette& colors);

    // While set, the title bar is painted in the active colours whatever the focus, so that copies
    // of the window show it as the active window. It requests no repaint: a copy renders the
    // window into an image of its own and the screen's picture stays as it was.
    void setPaintAsActive(bool on);
    bool paintsActive() const;

    // Entries of the window's own above the system menu's Restore, Minimise, Maximise and Close.
    void addSystemMenuAction(QAction* action);
    QList<QAction*> systemMenuActions() const { return m_systemMenuActions; }

    // The system menu: the window's own entries, then Restore, Minimise, Maximise and Close, each
    // enabled as the window's state allows. Made the first time it is asked for.
    QMenu* systemMenu();
    // Opens the system menu under the icon, as a click on the icon does. Opened from the keyboard
    // (Alt+Space, or the Menu key where the focus has no menu of its own), its first entry is
    // active, so that a screen reader names it at once.
    void showSystemMenu(bool fromKeyboard = false);

    using Part = FrameGeometry::Part;
    // What a click on MinimizeButton, MaximizeButton (restore when maximised) or CloseButton does.
    void activateButton(Part part);

signals:
    void resized();
    // The caption changed (setCaption()).
    void captionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QList<QAction*> m_systemMenuActions;
    void toggleMaximized();
    void updateSystemMenu();
    void updateCursor(Part part);

    QWidget* m_client = nullptr;
    QString m_caption;
    ClassicPalette m_colors = ClassicPalette::standard();
    bool m_paintAsActive = false;
    Part m_pressedButton = Part::Outside;
    bool m_buttonShownPressed = false;
    WindowDrag m_drag;
    QMenu* m_systemMenu = nullptr;
    QAction* m_ownEntriesEnd = nullptr;
    QAction* m_restoreAction = nullptr;
    QAction* m_maximizeAction = nullptr;
};

} // namespace pw
