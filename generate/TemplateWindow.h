#pragma once

#include "look/TabRowLayout.h"

namespace pw {

class DrawingSurface;

// The window that a run captures. It shows the site the run is given (its tabs, its caption, its
// size); the one thing the run changes in it is which tab is selected.
class TemplateWindow {
public:
    virtual ~TemplateWindow() = default;

    virtual void selectTab(int index) = 0; // -1 selects none
    // The client-area surface: origin at the client area's top-left; the frame and title bar lie
    // at negative coordinates.
    virtual const DrawingSurface& screen() const = 0;
    // Where its tab control lies the tabs now, the selected one in front: the image map is made
    // from it.
    virtual TabRowLayout tabRow() const = 0;
};

} // namespace pw
