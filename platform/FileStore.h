#pragma once

#include <QByteArray>
#include <QString>

namespace pw {

// Creates the file or replaces it whole. The bytes go to a temporary file with a short name in the
// same folder, are synced to the disc and only then take the file's place, so a failed write
// leaves the old file as it was and no temporary behind. A new file gets the mode 0666 less the
// umask, a replaced file keeps its mode; a symbolic link is followed to the file it names.
// Throws FileCreateError with the path as given when the file cannot be created or put in place,
// FileWriteError when a write stops short or the system cannot confirm that the bytes are stored;
// both name the path and the system's reason in detail(). When only the sync of the folder fails,
// the new file is already in place and the failure is still reported.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// Test seam for the steps that real file systems seldom fail: from now on each writeWholeFile
// fails the step with the error number, as a failing disc would, until it is set back to None.
// The program never sets it. SetMode is only taken when a file is replaced.
enum class WriteStep { None, SetMode, SyncFile, SyncFolder };
void failWriteStepForTesting(WriteStep step, int error);

} // namespace pw
