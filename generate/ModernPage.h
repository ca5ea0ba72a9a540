#pragma once

#include "PageWriter.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The modern page form: an HTML5 page in UTF-8 whose window scales with the viewport, its tabs
// real links laid over the strip (below the window's width, tabs of their own with their captions
// as text), and one stylesheet that every page of the set shares.
namespace pw {

// What a modern page's content cell holds until the user puts their own HTML there.
inline constexpr char kModernDefaultContent[] = "\n\n";
// What its head cell holds until then: its two marks on lines of their own.
inline constexpr char kModernDefaultHead[] = "\n";

// The whole page for the tab page.selected, in UTF-8 with LF line ends. page.language is the
// html element's lang (a tag for which isLanguageTag() holds); `content` goes between the two
// marked comments as it is, byte for byte, and `head` between the head cell's.
QByteArray modernPage(const PageContent& page, const QByteArray& content = QByteArray(kModernDefaultContent),
                      const QByteArray& head = QByteArray(kModernDefaultHead));

// The shared stylesheet for a window of the given outer width and height, in window pixels, drawn
// in the palette's colours: generate/window.css with the window's numbers and the colours of the
// roles it names filled in. With a dark palette generate/window-dark.css follows, in its colours:
// the dark pictures and colours for a browser that prefers a dark scheme.
QByteArray windowStyleSheet(const ClassicPalette& palette, int width, int height,
                            const std::optional<ClassicPalette>& dark = std::nullopt);

// The site's own stylesheet as a run starts it: comments naming what a site may restyle, and no
// rule (generate/site.css).
QByteArray siteStyleSheet();

} // namespace pw
