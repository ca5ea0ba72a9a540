#pragma once

#include <QByteArray>
#include <QString>

namespace pw {

// The outline face kept between starts, in a file of the cache folder named by a key: a SHA-256 of
// everything the face is made from. The file holds the key and the face's own SHA-256 before the
// face, so that a file that is not the one kept for this key shows.

// The face kept under the key, or empty when there is none that can be used: the folder or the file
// is a link, the file is not a plain file of a sane size, or its key or its face's hash do not
// match. Such a file is neither read nor waited for.
QByteArray readKeptFace(const QString& folder, const QByteArray& key);

// Keeps the face under the key, readable by the user only, in place of whatever is at its name.
// Makes the folder (and the folders above it) if missing. Keeps nothing where the folder is a link
// or cannot be written: the cache only saves time.
void keepFace(const QString& folder, const QByteArray& key, const QByteArray& face);

} // namespace pw
