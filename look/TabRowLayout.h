#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

class QFontMetrics;

// Where the classic tab control's parts lie, in the control's pixels (its top-left is 0, 0): a pure
// function of the captions, the control's size, the font's metrics and the selected tab. The tab
// control draws and hit-tests by it, the window painter draws by it, and a page's image map is
// made from it.
namespace pw {

// One tab as the row shows it.
struct TabPlace {
    int index = -1;
    // Its place on the row, as drawn when not selected: its columns, from the row's top down to the
    // row's bottom line.
    QRect cell;
    // What it covers as drawn: the selected tab is 2 pixels wider on each side and 2 rows taller,
    // and is drawn over its neighbours; any other tab covers its cell.
    QRect drawn;
    // Where its caption is drawn: the selected tab's one row higher.
    QRect caption;
    bool selected = false;
};

// One row of tabs.
struct TabRow {
    int top = 0;     // the row's first pixel row (a selected tab on it reaches 2 rows above it)
    int bottom = 0;  // the row's bottom line, on which its tabs stand
    QList<int> tabs; // the tabs on it, left to right
};

struct TabRowLayout {
    QSize control;
    int count = 0;     // all the tabs, shown or not
    int selected = -1; // the selected tab, -1 for none
    // The rows from the back to the front. The classic control has one row, never scrolled: the
    // tabs that begin inside the control are on it, and those that do not fit are cut off at its
    // right edge and are on no row.
    QList<TabRow> rows;
    int frontRow = 0; // the row drawn in front and joined to the display area: the selected tab's
    // The tabs in the order they are drawn: the row's tabs left to right and the selected one last,
    // over its neighbours. The selected tab is drawn also when it is the first one past the right
    // edge, whose raised left side may reach into the control; one further right shows nothing.
    QList<TabPlace> drawn;
    QRect displayRect; // the display area below the tab row, with its soft raised edge
    QRect focusRect;   // inside the selected tab, around its caption; empty with none

    // The tab's place where it is drawn; null for a tab that is not.
    const TabPlace* place(int index) const;
    // The tab a click at the point selects: the selected tab where it is drawn over its neighbours,
    // else the row's tab under the point; -1 for none.
    int tabAt(QPoint pos) const;
};

// The width of the tab that shows the caption.
int tabWidth(const QString& caption, const QFontMetrics& metrics);
// A tab's cell on the front row, for its left column and width.
QRect tabCell(int left, int width);
// What a tab covers when it is selected.
QRect raisedTabRect(const QRect& cell);
// Where a tab's caption is drawn.
QRect tabCaptionRect(const QRect& cell, bool selected);
// The focus rectangle inside a selected tab.
QRect tabFocusRect(const QRect& cell);
// The display area of a control of the size.
QRect tabDisplayRect(QSize control);

// The tab row of a control of the given size that shows the captions in the font of the metrics,
// tab `selected` selected (-1 for none). It measures the tabs only as far along the row as they
// are shown.
TabRowLayout layTabRow(const QStringList& captions, QSize control, const QFontMetrics& metrics, int selected);

} // namespace pw
