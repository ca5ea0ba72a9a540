#pragma once

// The names of the files a page set holds besides each tab's own.
namespace pw::files {

// The frame pieces, without their file type (.bmp and .gif in the classic form, .png in the modern).
inline constexpr char kLeftPiece[] = "windowleftside";
inline constexpr char kRightPiece[] = "windowrightside";
inline constexpr char kBottomPiece[] = "windowbottom";

// The modern form's stylesheet, which every page links and every run writes anew.
inline constexpr char kWindowStyleSheet[] = "window.css";
// The site's own stylesheet, linked after the window's; a run starts it where it is missing and
// never replaces or removes it.
inline constexpr char kSiteStyleSheet[] = "site.css";

} // namespace pw::files
