#pragma once

// The names of the files a page set holds besides each tab's own.
namespace pw::files {

// The frame pieces, without their file type (.bmp and .gif in the classic form, .png in the modern).
inline constexpr char kLeftPiece[] = "windowleftside";
inline constexpr char kRightPiece[] = "windowrightside";
inline constexpr char kBottomPiece[] = "windowbottom";

// What a modern set's pictures for a dark colour scheme add to their stems: "home-dark.png". No
// tab's stem holds a "-", so no tab's own pictures can take their names.
inline constexpr char kDarkSuffix[] = "-dark";

// The modern form's stylesheet, which every page links and every run writes anew.
inline constexpr char kWindowStyleSheet[] = "window.css";
// What window.css adds for a dark colour scheme, compiled in beside it.
inline constexpr char kDarkStyleSheetPart[] = "window-dark.css";
// The site's own stylesheet, linked after the window's; a run starts it where it is missing and
// never replaces or removes it.
inline constexpr char kSiteStyleSheet[] = "site.css";

} // namespace pw::files
