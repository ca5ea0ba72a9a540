#pragma once

#include <QFont>

namespace pw {

// The UI font: 11 pixels, no antialiasing, full hinting. The face is loaded from the file the
// desktop's Windows font package installs; without it a sans-serif face stands in.
QFont classicUiFont();

// The file the UI face is read from: the bitmap strikes of the desktop's Windows font package.
QString classicFontFile();

// The title bar's face. It has no bold cut: the caption painter strikes each letter twice instead.
QFont classicCaptionFont();

} // namespace pw
