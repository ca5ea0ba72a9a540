#pragma once

#include "look/ClassicPalette.h"
#include "look/FrameGeometry.h"
#include "look/TabRowLayout.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

// The main window's picture without widgets: its frame and title bar, its tab row over the display
// area, and its status bar, painted for a site, a selected tab and a palette. The window's widgets
// paint themselves with these same functions, so that the window on the screen and a picture
// painted here are the same pixels; the pages are made of either.
namespace pw {

// The frame and title bar as the window's state shows them.
struct FramePicture {
    QSize size; // the window's outer size
    QString caption;
    bool active = true; // the title bar in the active colours
    bool maximized = false;
    QIcon icon;
    QFont captionFont;
    // The caption button shown pressed; Outside for none.
    FrameGeometry::Part pressedButton = FrameGeometry::Part::Outside;
};

// The frame, the title bar with its icon, caption and buttons, and the face row below it, in
// window coordinates. The client area is left alone.
void paintFrame(QPainter& p, const FramePicture& frame, const ClassicPalette& pal);
// The tab row and the display area's edge, in the tab control's coordinates; the focus rectangle
// in the selected tab when the control has the focus.
void paintTabRow(QPainter& p, const TabRowLayout& row, const QStringList& captions, const QFont& font,
                 const ClassicPalette& pal, bool focused = false);
// The status bar of the size: its face, its text and the size grip, in its own coordinates.
void paintStatusBar(QPainter& p, QSize size, const QString& text, const QFont& font, const ClassicPalette& pal);
// Where the status bar's text and its size grip lie in a status bar of the size.
QRect statusTextRect(QSize size);
QRect sizeGripRect(QSize size);

// Where the main window's tab control and status bar lie in its client area: the tab control above,
// the status bar below, both the client area's width.
QRect tabControlRect(QSize window);
QRect statusBarRect(QSize window);

// What the main window shows of a site.
struct WindowPicture {
    QSize size; // the window's outer size
    QString caption;
    QStringList tabs;
    int selected = -1; // -1: none
    bool active = true;
    bool maximized = false;
    bool tabRowFocused = false;
    QString statusText;
    ClassicPalette palette = ClassicPalette::standard();
    QIcon icon;
    QFont font;        // the UI face: the tabs' captions, the status bar
    QFont captionFont; // the title bar's face
    int scale = 1;     // device pixels to a layout pixel, a whole number
};

// The tab row the picture shows.
TabRowLayout tabRowOf(const WindowPicture& window);
// The window's region, in window coordinates (the outer top-left corner is 0, 0), as an image of
// scale × its size whose device pixel ratio is the scale; pixels outside the window are white. The
// display area's inside is face where the window has its controls.
QImage paintWindow(const WindowPicture& window, const QRect& region);

} // namespace pw
