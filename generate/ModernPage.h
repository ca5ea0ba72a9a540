#pragma once

#include "PageWriter.h"

#include <QByteArray>
#include <QString>

// The modern page form: an HTML5 page in UTF-8 whose window scales with the viewport, its tabs
// real links laid over the strip (below the window's width, tabs of their own with their captions
// as text), and one stylesheet that every page of the set shares.
namespace pw {

// What a modern page's content cell holds until the user puts their own HTML there.
inline constexpr char kModernDefaultContent[] = "\n\n";

// The whole page for the tab page.selected, in UTF-8 with LF line ends. page.language is the
// html element's lang (a tag for which isLanguageTag() holds); `content` goes between the two
// marked comments as it is, byte for byte.
QByteArray modernPage(const PageContent& page, const QByteArray& content = QByteArray(kModernDefaultContent));

// The shared stylesheet for a window of the given outer width and height, in window pixels, drawn
// in the palette's colours: generate/window.css with the window's numbers and the colours of the
// roles it names filled in.
QByteArray windowStyleSheet(const ClassicPalette& palette, int width, int height);

} // namespace pw
