#pragma once

#include <QString>

namespace pw {

// The stem of a tab's file names: the caption's ASCII letters and digits, lowered, every other
// byte of its UTF-8 text dropped; "ExtendedTab" and the index where nothing is left.
QString tabFileStem(const QString& caption, int index);

// Whether the text can be a stem that tabFileStem gives: ASCII letters and digits only, so that a
// stem read from a file names a file of the site's folder and nothing else.
bool isTabFileStem(const QString& text);

// The end of every page's file name.
inline constexpr char kPageSuffix[] = ".html";
// The file name of the page of a stem.
inline QString pageFileName(const QString& stem) { return stem + QLatin1String(kPageSuffix); }
// Whether the file name is a page's.
inline bool isPageFileName(const QString& name) { return name.endsWith(QLatin1String(kPageSuffix)); }

} // namespace pw
