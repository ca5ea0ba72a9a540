#pragma once

#include "PageWriter.h"
#include "Site.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

class TemplateWindow;

// A file whose bytes the plan knows whole: a picture, a frame piece, a stylesheet.
struct PlannedFile {
    QString name;
    QByteArray bytes;
    QByteArray sha256 = {}; // of the bytes, in hex, where the plan made it already
};

// One tab's files: its pictures, and its page but for what the folder's pages hold (the content
// cell and hand-set heights, which the commit takes from there).
struct PlannedTab {
    QString stem;
    QList<PlannedFile> pictures;
    PageContent page;
};

// What a run writes, from the site and the window's pictures alone: no file is read.
struct RunPlan {
    Site site;              // as the site file records it: the language resolved, no record yet
    QStringList givenPages; // the page each tab's content lived in, as the site said
    QList<PlannedTab> tabs; // in the tabs' order
    QList<PlannedFile> set; // the frame pieces and the stylesheet, in writing order
    QStringList warnings;   // of the set itself: shared names, tabs that do not fit, approximations
};

// Throws the Refusal that says why a run of the site must not start (no tab, a tab named like a
// frame piece or the stylesheet), if it must not.
void checkCanStart(const Site& site);

// Selects each tab of the window in turn and captures its strip, then selects none and captures
// the frame pieces; encodes every picture and lays out every page. Throws checkCanStart()'s Refusal
// before any picture, or the EncodeError naming the file in `folder` that could not be encoded.
RunPlan planRun(const Site& site, TemplateWindow& window, const QString& folder);

} // namespace pw
