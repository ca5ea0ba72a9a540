#pragma once

#include <QString>

namespace pw {

// The stem of a tab's file names: the caption's ASCII letters and digits, lowered, every other
// byte of its UTF-8 text dropped; "ExtendedTab" and the index where nothing is left.
QString tabFileStem(const QString& caption, int index);

} // namespace pw
