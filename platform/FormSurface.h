#pragma once

#include "DrawingSurface.h"

namespace pw {

class ClassicForm;

// A window's client-area drawing surface as the screen shows the window: origin at the client
// area's top-left, negative coordinates reaching the frame and title bar. Every read renders the
// window afresh, one image pixel per layout pixel, with the title bar in its active colours,
// whether or not the window is covered or on screen at all.
class FormSurface : public DrawingSurface {
public:
    explicit FormSurface(ClassicForm& form) : m_form(form) {}
    QImage pixels(const QRect& rect) const override;

private:
    ClassicForm& m_form;
};

} // namespace pw
