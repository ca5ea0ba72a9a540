#pragma once

#include <QImage>
#include <QRect>

namespace pw {

// Something whose pixels can be read as a block: a window as the screen shows it, or a test's
// fake screen.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    // The pixels of the rectangle, in the surface's coordinates, as an image of its size.
    virtual QImage pixels(const QRect& rect) const = 0;
};

} // namespace pw
