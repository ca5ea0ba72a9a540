#pragma once

#include "ImageMapScan.h"
#include "PageOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

// What one tab's page shows.
struct PageContent {
    QString title;
    int width = 0;  // the window's outer width W
    int height = 0; // the window's outer height H
    int selected = 0;
    QStringList captions;
    QList<MapArea> areas;
};

// The lines of a tab's page.
QStringList pageLines(const PageContent& page, const PageOptions& options = {});

// The lines as the page file holds them: Windows-1252, each line ended by CR LF.
QByteArray encodePage(const QStringList& lines);

// Writes the page to the path, replacing a file there whole. With keepContent, the content cell of
// a page already there is carried over byte for byte.
void writeTabPage(const QString& path, const PageContent& page, const PageOptions& options = {});

} // namespace pw
