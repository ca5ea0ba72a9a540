#pragma once

#include <QStringList>

#include <functional>

namespace pw {

class Bitmap;
class TemplateWindow;

// Writes one tab's page; given the tab's index, the strip bitmap holding that tab's strip, and
// the tab list.
using PageWriter = std::function<void(int index, const Bitmap& strip, const QStringList& tabs)>;

inline constexpr int kStripHeight = 45;
inline constexpr int kBottomHeight = 26;

// "Generate!": for every tab, select it, copy the window's top strip into a bitmap, save it as
// the tab's bitmap file and have its page written; then select no tab and write the left-edge,
// right-edge and bottom pieces of the frame. An empty tab list is refused with an error box.
// A failure ends the run where it happens; files written before stay.
void runGeneration(TemplateWindow& window, const PageWriter& writePage);

} // namespace pw
