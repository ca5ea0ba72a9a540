#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pw {

// File names as the system holds them (bytes) and as the program shows and passes them (text).
// QFile::decodeName turns every byte that is not UTF-8 into U+FFFD, so two folders "caf\xe9" and
// "caf\xef\xbf\xbd" would come back as one name. Here each such byte b becomes the lone surrogate
// U+DC00 + b instead, and encodeFileName turns it back: every name survives the round trip.
QString decodeFileName(QByteArrayView name);
QByteArray encodeFileName(const QString& name);
// A decoded name as a person reads it: each byte that is not UTF-8 as "\xHH", so that it is seen
// and two names that differ only there look different.
QString displayFileName(const QString& name);

// The working folder, decoded; throws InOutError with the system's reason when it has gone.
QString currentFolder();

// The user's home folder: HOME, or where there is none, the home that the user list gives the
// user running. Throws a Refusal that says so when neither names one.
QString homeFolder();
// The folder's path made absolute, a relative one taken from the working folder, and clean: no "."
// or ".." parts and no doubled or trailing separator, "/" for the root. Throws InOutError when a
// relative path needs the working folder and it has gone.
QString absoluteFolderPath(const QString& path);
// Throws InOutError with the system's error number when there is no such folder or it may not be
// entered (no search permission).
void checkCanEnter(const QString& folder);

} // namespace pw
