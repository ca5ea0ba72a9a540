#include "FileStore.h"

#include "Exceptions.h"

#include <QSaveFile>

namespace pw {

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw FileCreateError(path);
    if (file.write(bytes) != bytes.size())
        throw FileWriteError();
    if (!file.commit()) {
        if (file.error() == QFileDevice::WriteError)
            throw FileWriteError();
        throw FileCreateError(path);
    }
}

} // namespace pw
