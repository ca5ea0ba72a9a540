#pragma once

// The measures of the classic tab row and status bar, in layout pixels. The controls are drawn
// to them, and the page sets are cut from the window by them.
namespace pw::metrics {

// The tab row's bottom line, on which the unselected tabs stand, from the tab control's top.
inline constexpr int kTabRowBottom = 19;
// Where the first tab begins, from the tab control's left.
inline constexpr int kFirstTabX = 2;
// The room on either side of a tab's caption.
inline constexpr int kTabCaptionPadding = 6;

inline constexpr int kStatusBarHeight = 19;

} // namespace pw::metrics
