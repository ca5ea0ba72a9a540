#include "TabFileStem.h"

namespace pw {

QString tabFileStem(const QString& caption, int index)
{
    QString stem;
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

} // namespace pw
