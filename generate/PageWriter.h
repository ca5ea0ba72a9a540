#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

class Bitmap;
class Canvas;
class TemplateWindow;

inline constexpr int kScanRow = 42;

// One rectangle of a page's image map, in strip pixels: columns left to right, rows 27 to 42.
struct MapArea {
    int left;
    int right;
    int tab;
    bool operator==(const MapArea&) const = default;
};

// Finds the tab areas in row 42 of a tab strip captured with tab `selected` selected, by the
// edge colours of the classic tab row; the k-th area found belongs to tab k.
QList<MapArea> scanImageMap(const Canvas& strip, int stripWidth, int selected, int tabCount);

struct PageOptions {
    // ALT texts on the images and areas (the tabs' captions, escaped for HTML).
    bool altText = false;
};

struct PageContent {
    QString title;
    int width = 0;  // W
    int height = 0; // H
    int selected = 0;
    QStringList captions;
    QList<MapArea> areas;
};

// The lines of a tab's page.
QStringList pageLines(const PageContent& page, const PageOptions& options = {});

// The lines as the page file holds them: Windows-1252, each line ended by CR LF.
QByteArray encodePage(const QStringList& lines);

// Writes the page of tab `index` to the destination directory as its stem and ".html".
void writeTabPage(const TemplateWindow& window, int index, const Bitmap& strip,
                  const QStringList& tabs, const PageOptions& options = {});

} // namespace pw
