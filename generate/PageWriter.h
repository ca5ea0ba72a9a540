#pragma once

#include "ImageMap.h"
#include "look/ClassicPalette.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pw {

// What one tab's page shows.
struct PageContent {
    QString title;
    int width = 0;  // the window's outer width W
    int height = 0; // the window's outer height H
    // The side pieces' HEIGHT numbers: H unless the page's owner set others.
    int leftHeight = 0;
    int rightHeight = 0;
    int selected = 0;
    QStringList captions;
    QList<MapArea> areas;
    // The classic form: ALT texts on the images and areas, the tabs' captions escaped for HTML and
    // an empty one on the frame pieces.
    bool altText = false;
    // The modern form: the html element's lang, a language tag.
    QString language;
    // The head's own tags, each where it is set: the site's description, and its icon's path in the
    // site's folder with the picture's media type (iconType, which the run finds from its bytes).
    QString description;
    QString icon;
    QString iconType;
    // The page's colours: the classic page's background, text and links.
    ClassicPalette palette = ClassicPalette::standard();
    // The modern form: the strip and the bottom piece have a second picture, for a dark scheme.
    bool darkPictures = false;
};

// The icon's path as a link's address: percent-encoded but for its slashes.
QString iconAddress(const QString& path);

// The lines of a tab's classic page.
QStringList pageLines(const PageContent& page);

// The classic page file: its lines in Windows-1252, each ended by CR LF, with the given content in
// its cell, or the template's empty cell. A head that holds more than blanks gets a head cell
// before </HEAD>; an empty one leaves the head as the template has it.
QByteArray classicPage(const PageContent& page, const std::optional<QByteArray>& content = std::nullopt,
                       const std::optional<QByteArray>& head = std::nullopt);

// The content of an existing page, byte for byte, to be kept in its new page; nothing for an empty
// page. Throws ContentCellError naming the path when the page's cell cannot be found, so that its
// content is never lost without a word.
std::optional<QByteArray> contentToKeep(const QByteArray& page, const QString& path);
// The same for the page's head cell: nothing where the page has none.
std::optional<QByteArray> headToKeep(const QByteArray& page, const QString& path);

// The side pieces' HEIGHT numbers that a page holds outside its content cell, where it holds them.
struct SideHeights {
    std::optional<int> left;
    std::optional<int> right;
};
SideHeights sideHeightsOf(const QByteArray& page);

} // namespace pw
