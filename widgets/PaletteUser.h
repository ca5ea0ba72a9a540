#pragma once

#include "look/ClassicPalette.h"

namespace pw {

// A control that paints with the classic palette it is handed. The window it lies in hands it its
// own (ClassicWindow::setColors); until then it paints with the standard one.
class PaletteUser {
public:
    virtual void setColors(const ClassicPalette& colors) = 0;

protected:
    ~PaletteUser() = default;
};

} // namespace pw
