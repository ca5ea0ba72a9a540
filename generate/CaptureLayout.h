#pragma once

#include "look/ClassicMetrics.h"
#include "look/FrameGeometry.h"

// Which rows and columns of the main window a page set is made of, in window pixels (the outer
// top-left corner is 0, 0), derived from where the window draws its parts.
namespace pw::capture {

// The tab strip: frame, title bar and the tab row down to the display area's top edge.
inline constexpr int kStripHeight = FrameGeometry::kClientTop + metrics::kTabRowBottom + 3;
// The strip row whose edge colours show where the tabs lie.
inline constexpr int kScanRow = FrameGeometry::kClientTop + metrics::kTabRowBottom;
// The first strip row of the tabs' straight sides: the top of every image-map area.
inline constexpr int kMapTop = FrameGeometry::kClientTop + 4;

// The left and right pieces: both frames, outer and the display area's, a few rows high.
inline constexpr int kSideWidth = 2 * FrameGeometry::kBorder;
inline constexpr int kSideHeight = 6;

// The bottom piece: the display area's last three rows, the status bar and the bottom frame.
inline constexpr int kBottomHeight = 3 + metrics::kStatusBarHeight + FrameGeometry::kBorder;

} // namespace pw::capture
