#pragma once

#include "Site.h"
#include "core/Exceptions.h"

#include <QByteArray>
#include <QString>

namespace pw {

// The file in a destination folder that records what its site was made from, so that the site can
// be opened and made again.
inline constexpr char kSiteFileName[] = "paneweaver.json";
// The layout this program writes, and the newest it reads.
inline constexpr int kSiteFileFormat = 2;
// A site file is a few hundred bytes; anything beyond this is not one, and is not read into memory.
inline constexpr qsizetype kSiteFileMaximumBytes = 16 * 1024 * 1024;

// A site file that cannot be read or does not describe a site. The message names the file as the
// caller named it, and the field at fault; detail() gives the system's reason where there is one.
// The user mends the file (or names another) and goes on: the failure is a refusal. `what` is said
// without its full stop.
class SiteFileError : public Refusal {
public:
    explicit SiteFileError(const QString& what) : Refusal(what + u'.') {}
    SiteFileError(const QString& what, const QString& path, int error)
        : Refusal(what + u'.', fileDetail("reading", path, error), error)
    {
    }
};

// The site file's text: UTF-8, two-space indentation, the keys in a fixed order, one line per tab
// and per recorded file (sorted by name) and a final newline, so that a person can read it and a
// diff of two versions shows what changed.
QByteArray siteFileBytes(const Site& site);

// The site that `bytes`, the content of a site file, describes. Keys this program does not know
// are kept in Site::otherFields; "title", "pages", "lang", "gif", "alt" and "written" may be missing
// and then take Site's defaults. Format 1 named each tab by its caption alone: its page is the one
// its caption names. A "written" record that cannot be read marks the record damaged and fails
// nothing else. Throws SiteFileError, naming the file as `fileName`, when the bytes are not
// a site file of a format this program reads.
Site readSiteFile(const QByteArray& bytes, const QString& fileName);

// Reads the site file at `path` (a file name as decodeFileName gives it) and returns its site, as
// readSiteFile does; the messages name the file as `path`. A file that cannot be read, is not a
// regular file (a symbolic link is not followed) or is larger than kSiteFileMaximumBytes is refused
// with SiteFileError.
Site loadSiteFile(const QString& path);

// Where a site is, found from what the user named: its folder, or its site file, each absolute or
// relative to the working folder.
struct SiteLocation {
    QString folder; // the site's folder: where its pages are written
    QString file;   // its site file
    bool exists;    // whether the folder holds a site file
};
// Throws SiteFileError when the name is neither a folder nor a site file, or names a site file
// that is a symbolic link.
SiteLocation locateSite(const QString& fileOrFolder);

// The site file in the folder, as a path.
QString siteFileIn(const QString& folder);
// Whether the folder holds a site file (a plain file; a link is not followed).
bool hasSiteFile(const QString& folder);

} // namespace pw
