#pragma once

#include "look/ClassicPalette.h"
#include "look/TabRowLayout.h"

namespace pw {

class DrawingSurface;

// The window that a run captures. It shows the site the run is given (its tabs, its caption, its
// size); what the run changes in it is which tab is selected, and for a second set of pictures in
// other colours, its colours.
class TemplateWindow {
public:
    virtual ~TemplateWindow() = default;

    virtual void selectTab(int index) = 0; // -1 selects none
    virtual void setColors(const ClassicPalette& palette) = 0;
    // The client-area surface: origin at the client area's top-left; the frame and title bar lie
    // at negative coordinates.
    virtual const DrawingSurface& screen() const = 0;
    // Where its tab control lies the tabs now, the selected one in front: the image map is made
    // from it.
    virtual TabRowLayout tabRow() const = 0;
};

} // namespace pw
