#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace pw {

// Creates the file or replaces it whole. The bytes go to a temporary file beside it that takes
// the file's place only once it is complete, so a failed write leaves the old file as it was and
// no temporary behind. Throws FileCreateError with the path as given when the file cannot be
// created or put in place, FileWriteError when a write stops short.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// Told the path of every file once it is in place, in the order written; for programs that list
// what they wrote. None by default.
using FileWriteListener = std::function<void(const QString& path)>;
void setFileWriteListener(FileWriteListener listener);

} // namespace pw
