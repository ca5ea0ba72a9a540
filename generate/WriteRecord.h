#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// What a run records of the files it wrote, so that the next run can tell the files it may replace
// or remove from those that someone changed since.
namespace pw {

// The SHA-256 of the bytes, in lowercase hex.
QByteArray sha256Hex(QByteArrayView bytes);

// The SHA-256 of a page's bytes outside its content and head cells, the side pieces' HEIGHT
// numbers, the blanks at line ends, the kind of line end and a UTF-8 byte-order mark left out (the
// page owner's to set, and an editor's to strip or change); none when the page's marks cannot be
// found. A page without a head cell hashes as the same page with one.
std::optional<QByteArray> layoutSha256(QByteArrayView page);

// Whether the page outside its content cell is the one whose layout hash was recorded.
bool hasLayout(QByteArrayView page, QByteArrayView recorded);

// Where `page` first differs from `other` outside its cells.
struct PageChange {
    int line = 0;        // counted in `page` from 1; 0 when they do not differ there
    bool inHead = false; // whether that line lies in the page's head (before </head>)
};
PageChange firstChange(QByteArrayView page, QByteArrayView other);

// Whether the page's content cell holds nothing but blanks and line ends (a page its owner never
// wrote into); false when its marks cannot be found.
bool hasBlankContent(QByteArrayView page);

} // namespace pw
