#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

namespace pw {

// The UI font: 11 pixels, no antialiasing, full hinting. The face is made from the file the
// desktop's Windows font package installs; without it a sans-serif face stands in.
QFont classicUiFont();

// The file the UI face is read from: the bitmap strikes of the desktop's Windows font package.
QString classicFontFile();

// The UI face as outlines, a font file made from the 11-pixel strike of strikeFile. It is kept in
// cacheFolder (the programs use $XDG_CACHE_HOME/paneweaver) under a name made from the strike's
// bytes, so that a later start reads it instead of making it again; a kept file that is not whole
// is made again. Without a cache folder, or where one cannot be written, it is made every time.
// Empty when strikeFile cannot be read or holds no letters.
QByteArray classicOutlineFace(const QString& strikeFile, const QString& cacheFolder);

// How often this process has made the outline face from a strike rather than read a kept one.
int classicOutlineFacesBuilt();

// The title bar's face. It has no bold cut: the caption painter strikes each letter twice instead.
QFont classicCaptionFont();

} // namespace pw
