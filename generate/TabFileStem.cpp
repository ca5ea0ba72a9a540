/*
 * Turns a tab's caption into the stem of its file names, and tells whether a text could be one.
 */
#include "TabFileStem.h"

#include <algorithm>

namespace pw {

QString tabFileStem(const QString& caption, int index)
{
    QString stem;
    // UTF-8 bytes of non-ASCII characters are all 0x80 or above, so "Été 2" gives "t2".
    for (const char byte : caption.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            stem.append(QChar(c));
        else if (c >= 'A' && c <= 'Z')
            stem.append(QChar(c + 0x20));
    }
    if (stem.isEmpty())
        stem = QStringLiteral("ExtendedTab") + QString::number(index);
    return stem;
}

// Capitals pass because the fallback has them, as in "ExtendedTab3".
bool isTabFileStem(const QString& text)
{
    constexpr qsizetype kMaximumLength = 255; // a file name's bytes
    return !text.isEmpty() && text.size() <= kMaximumLength && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

} // namespace pw
