#pragma once

#include <QByteArray>
#include <QString>

namespace pw {

// The text in Windows-1252. A character that code page cannot hold is written as an HTML
// numeric character reference (&#NNNN;), so nothing is lost. Our own rather than QStringEncoder,
// which writes 0x1A in place of such a character.
QByteArray toWindows1252(const QString& text);

} // namespace pw
