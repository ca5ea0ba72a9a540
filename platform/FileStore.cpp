#include "FileStore.h"

#include "Exceptions.h"

#include <QSaveFile>

namespace pw {

namespace {
FileWriteListener g_listener;
} // namespace

void setFileWriteListener(FileWriteListener listener) { g_listener = std::move(listener); }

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
    if (g_listener)
        g_listener(path);
}

} // namespace pw
