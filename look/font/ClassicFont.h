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

// The folder the programs keep the UI face in: $XDG_CACHE_HOME/paneweaver, or
// $HOME/.cache/paneweaver. Empty, and nothing is kept, where neither is set to an absolute path.
QString classicCacheFolder();

// The UI face as outlines, a font file made from the 11-pixel strike of strikeFile. It is kept in
// cacheFolder under a key made from the strike's bytes, so that a later start reads it instead of
// making it again; whatever is found there that is not the face kept for this strike is made
// again and replaced. Without a cache folder, or where one cannot be used, it is made every time.
// Empty when strikeFile cannot be read or holds no letters.
QByteArray classicOutlineFace(const QString& strikeFile, const QString& cacheFolder);

// How often this process has made the outline face from a strike rather than read a kept one.
int classicOutlineFacesBuilt();

// The title bar's face. It has no bold cut: the caption painter strikes each letter twice instead.
QFont classicCaptionFont();

} // namespace pw
