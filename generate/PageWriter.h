#pragma once

#include "ImageMapScan.h"
#include "PageOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

class FileTransaction;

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

// Writes the page under the name into the run's files. With keepContent, the content cell of a page
// already there is carried over byte for byte; a page there whose cell cannot be found throws
// ContentCellError, so that its content is never lost without a word.
void writeTabPage(FileTransaction& files, const QString& name, const PageContent& page,
                  const PageOptions& options = {});

} // namespace pw
