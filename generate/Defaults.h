#pragma once

#include <QSize>

namespace pw {

// The window's outer size when nothing says otherwise: a new window, and a site definition made
// without one.
inline constexpr QSize kDefaultWindowSize{485, 308};

// The page title of a new window.
inline constexpr char kDefaultPageTitle[] = "Paneweaver v1.0";

} // namespace pw
