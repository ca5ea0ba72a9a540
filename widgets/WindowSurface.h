#pragma once

#include "look/DrawingSurface.h"

namespace pw {

class ClassicWindow;

// A window's client-area drawing surface as the screen shows the window: origin at the client
// area's top-left, negative coordinates reaching the frame and title bar. Every read renders the
// window afresh, one image pixel per layout pixel, with the title bar in its active colours,
// whether or not the window is covered or on screen at all.
class WindowSurface : public DrawingSurface {
public:
    explicit WindowSurface(ClassicWindow& form) : m_form(form) {}
    QImage pixels(const QRect& rect) const override;

private:
    ClassicWindow& m_form;
};

} // namespace pw
