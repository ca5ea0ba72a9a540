#pragma once

#include "config-paneweaver.h"

#include <QSize>

namespace pw {

// The window's outer size when nothing says otherwise: a new window, and a site made without one.
inline constexpr QSize kDefaultWindowSize{485, 308};

// The page title of a new window.
inline constexpr char kDefaultPageTitle[] = "Paneweaver v1.0";
// What a new window's title bar shows until its title is first changed.
inline constexpr const char* kDefaultWindowCaption = config::kNameAndVersion;

} // namespace pw
