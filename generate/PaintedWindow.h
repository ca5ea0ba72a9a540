#pragma once

#include "Site.h"
#include "TemplateWindow.h"
#include "look/DrawingSurface.h"
#include "look/WindowPainter.h"

#include <QIcon>

namespace pw {

// The window a run captures, painted from the site alone, without widgets: the main window as it
// shows the site (its caption, size, tabs and palette) with the title bar in its active colours and
// an empty status bar, as "Generate!" copies it. The batch program makes its page sets from it.
class PaintedWindow : public TemplateWindow {
public:
    // `icon` is the one the window's title bar shows: the program's.
    PaintedWindow(const Site& site, const QIcon& icon);
    PaintedWindow(const PaintedWindow&) = delete;
    PaintedWindow& operator=(const PaintedWindow&) = delete;

    void selectTab(int index) override;
    void setColors(const ClassicPalette& palette) override { m_picture.palette = palette; }
    const DrawingSurface& screen() const override { return m_screen; }
    TabRowLayout tabRow() const override { return tabRowOf(m_picture); }

    const WindowPicture& picture() const { return m_picture; }

private:
    // The client area's surface, painted afresh for every read.
    class Screen : public DrawingSurface {
    public:
        explicit Screen(const WindowPicture& picture) : m_picture(picture) {}
        QImage pixels(const QRect& rect) const override;

    private:
        const WindowPicture& m_picture;
    };

    WindowPicture m_picture;
    Screen m_screen{m_picture};
};

} // namespace pw
