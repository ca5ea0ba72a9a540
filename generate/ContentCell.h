#pragma once

#include <QByteArray>

#include <optional>

namespace pw {

// The marked comments around a page's content cell, where the user puts their own HTML.
inline constexpr char kContentStartMarker[] = "<!-- ********* Insert your own HTML code from here ********* -->";
inline constexpr char kContentEndMarker[] = "<!-- ********* Do not change the code after this mark ********* -->";

// The bytes strictly between the start marker's line and the end marker's line of a page that
// holds exactly one line of each, the start first; nothing for any other page. A line matches
// whatever its line ending (CR LF or LF) and trailing blanks.
std::optional<QByteArray> contentCellOf(const QByteArray& page);

} // namespace pw
