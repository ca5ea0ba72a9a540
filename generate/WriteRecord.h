#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// What a run records of the files it wrote, so that the next run can tell the files it may replace
// or remove from those that someone changed since.
namespace pw {

// The SHA-256 of the bytes, in lowercase hex.
QByteArray sha256Hex(QByteArrayView bytes);

// The SHA-256 of a page's bytes outside its content cell, the side pieces' HEIGHT numbers and the
// blanks at line ends left out (the page owner's to set, and an editor's to strip); none when the
// page's marks cannot be found.
std::optional<QByteArray> layoutSha256(QByteArrayView page);

// Whether the page outside its content cell is the one whose layout hash was recorded.
bool hasLayout(QByteArrayView page, QByteArrayView recorded);

// The number (from 1) of the first line outside the content cell where `page` differs from
// `other`, counted in `page`; 0 when they do not differ there.
int firstChangedLine(QByteArrayView page, QByteArrayView other);

// Whether the page's content cell holds nothing but blanks and line ends (a page its owner never
// wrote into); false when its marks cannot be found.
bool hasBlankContent(QByteArrayView page);

} // namespace pw
