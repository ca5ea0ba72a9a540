#include "GenerationRun.h"

#include "TabFileName.h"
#include "TemplateWindow.h"
#include "platform/Bitmap.h"
#include "platform/MessageBox.h"

#include <array>

namespace pw {

namespace {

// Client offset of the window's outer top-left corner: the left frame, and the top frame with
// the title bar.
constexpr int kLeftFrame = 4;
constexpr int kTopFrame = 23;

QRect fromEdges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString pathIn(const QString& directory, const QString& name) { return directory + u'/' + name; }

struct Stroke {
    TColor color;
    QPoint from;
    QPoint to;
};

// The right-edge piece does not depend on the screen: every row reads face, face, gray, black,
// face, face, gray, black.
constexpr std::array<Stroke, 8> kRightEdgeStrokes{{
    {clBtnFace, {0, 0}, {0, 6}},
    {clBtnFace, {1, 0}, {1, 6}},
    {clGray, {2, 0}, {2, 6}},
    {clBlack, {3, 0}, {3, 6}},
    {clBtnFace, {4, 0}, {4, 6}},
    {clBtnFace, {5, 0}, {5, 6}},
    {clGray, {6, 0}, {6, 6}},
    {clBlack, {7, 0}, {7, 6}},
}};

} // namespace

void runGeneration(TemplateWindow& window, const PageWriter& writePage)
{
    const QStringList tabs = window.tabs();
    if (tabs.isEmpty()) {
        MessageBox::showError(QStringLiteral("You must place at least 1 tab"));
        return;
    }

    Bitmap bitmap;
    Canvas& canvas = bitmap.canvas();
    bitmap.setWidth(window.width());
    bitmap.setHeight(kStripHeight);
    canvas.setCopyMode(CopyMode::SrcCopy);

    for (int i = 0; i < tabs.size(); ++i) {
        window.selectTab(i);
        const int w = window.width();
        canvas.copyRect(fromEdges(0, 0, w, kStripHeight), window.screen(),
                        fromEdges(-kLeftFrame, -kTopFrame, w - kLeftFrame, kStripHeight - kTopFrame));
        bitmap.saveToFile(pathIn(window.destination(), TabFileName(tabs.at(i), i) + QStringLiteral(".bmp")));
        writePage(i, bitmap, tabs);
    }
    window.selectTab(-1);

    bitmap.setWidth(8);
    bitmap.setHeight(6);
    canvas.copyRect(fromEdges(0, 0, 8, 6), window.screen(),
                    fromEdges(-kLeftFrame, kStripHeight - kTopFrame, 8 - kLeftFrame,
                              kStripHeight + 6 - kTopFrame));
    bitmap.saveToFile(pathIn(window.destination(), QStringLiteral("windowleftside.bmp")));

    canvas.pen().mode = PenMode::Copy;
    for (const Stroke& s : kRightEdgeStrokes) {
        canvas.pen().color = s.color;
        canvas.moveTo(s.from.x(), s.from.y());
        canvas.lineTo(s.to.x(), s.to.y());
    }
    bitmap.saveToFile(pathIn(window.destination(), QStringLiteral("windowrightside.bmp")));

    const int w = window.width();
    const int h = window.height();
    bitmap.setWidth(w);
    bitmap.setHeight(kBottomHeight);
    canvas.copyRect(fromEdges(0, 0, w, kBottomHeight), window.screen(),
                    fromEdges(-kLeftFrame, h - kBottomHeight - kTopFrame, w - kLeftFrame, h - kTopFrame));
    bitmap.saveToFile(pathIn(window.destination(), QStringLiteral("windowbottom.bmp")));
}

} // namespace pw
