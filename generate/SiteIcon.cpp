/*
 * Decides whether a site's icon can be linked, and what kind of picture it is. checkIcon drives
 * the rest: iconPathProblem vets the text of the path before any file is touched, the path is then
 * opened one part at a time starting from the caller's folder descriptor, and iconKindOf judges
 * the first bytes of what was opened. Each refusal leaves as an IconError.
 */
#include "SiteIcon.h"

#include "core/ControlCharacters.h"
#include "io/FileName.h"

#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

// Enough for an SVG's root element after a long comment or doctype; the rest is not looked at.
constexpr qsizetype kIconBytesRead = 64 * 1024;

// Owns one open descriptor and closes it on destruction. Copying is deleted because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Stops at the first start element, so a declaration, comment or doctype before it is passed over.
// Text that is not XML puts the reader in error, which ends the loop and gives false.
bool isSvg(QByteArrayView bytes)
{
    QXmlStreamReader xml(bytes.toByteArray());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("svg");
    }
    return false;
}

} // namespace

// The fixed signatures are tried before the XML parser is started. The ICO prefix is given its
// length, 4, because it contains NUL bytes.
std::optional<IconKind> iconKindOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return IconKind{"PNG", "image/png"};
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return IconKind{"GIF", "image/gif"};
    // Reserved 0, type 1 (icon), and at least one picture.
    if (bytes.size() >= 6 && bytes.startsWith(QByteArrayView("\0\0\1\0", 4)) && (bytes[4] != 0 || bytes[5] != 0))
        return IconKind{"ICO", "image/vnd.microsoft.icon"};
    if (isSvg(bytes))
        return IconKind{"SVG", "image/svg+xml"};
    return std::nullopt;
}

QString iconPathProblem(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (hasControlCharacter(path))
        return noControlCharacters();
    const QString outside =
        QStringLiteral("must name a file in the site's folder, relative to it (such as favicon.png), not '%1'")
            .arg(path);
    if (path.startsWith(u'/'))
        return outside;
    // split keeps empty parts, so "images//a.png" and "images/" are refused here too.
    for (const QString& part : path.split(u'/'))
        if (part.isEmpty() || part == u'.' || part == QLatin1String(".."))
            return outside;
    return {};
}

IconKind checkIcon(int folderDescriptor, const QString& folderPath, const QString& path)
{
    const QString shown = (folderPath.endsWith(u'/') ? folderPath : folderPath + u'/') + path;
    if (const QString problem = iconPathProblem(path); !problem.isEmpty())
        throw IconError(QStringLiteral("The site's icon %1.").arg(problem));
    const QStringList parts = path.split(u'/');
    std::optional<Descriptor> folder;
    // Borrowed from the caller and not closed here; only descriptors put in `folder` are.
    int at = folderDescriptor;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QByteArray name = encodeFileName(parts.at(i));
        // O_NOFOLLOW guards only the last part of a path, hence one openat for each part.
        // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (last ? O_NONBLOCK : O_DIRECTORY);
        const int fd = ::openat(at, name.constData(), flags);
        if (fd < 0) {
            // Saved first, since the fstatat below may overwrite errno.
            const int error = errno;
            struct stat st {};
            if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                throw IconError(QStringLiteral("The site's icon %1 is reached through a symbolic link; Paneweaver "
                                               "links only an icon that stands in the site's folder itself. Copy the "
                                               "picture in its place.")
                                    .arg(shown));
            if (error == ENOENT)
                throw IconError(
                    QStringLiteral("The site's icon %1 is not there. Put the picture there, or choose another icon.")
                        .arg(shown));
            throw IconError(QStringLiteral("The site's icon %1 cannot be read (%2).")
                                .arg(shown, QString::fromLocal8Bit(std::strerror(error))));
        }
        // Closes the parent folder, which is no longer needed once its child is open.
        folder.emplace(fd);
        at = fd;
    }
    struct stat st {};
    // Asks the open descriptor, so the answer is about the very file read below. A directory as
    // the last part opens without error and is refused here.
    if (::fstat(at, &st) != 0 || !S_ISREG(st.st_mode))
        throw IconError(QStringLiteral("The site's icon %1 is not a file.").arg(shown));
    QByteArray bytes(kIconBytesRead, Qt::Uninitialized);
    qsizetype filled = 0;
    // One read may return less than was asked for, so this goes on until the buffer is full or the
    // file ends.
    while (filled < bytes.size()) {
        const ssize_t got = ::read(at, bytes.data() + filled, std::size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IconError(QStringLiteral("The site's icon %1 cannot be read (%2).")
                                .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    const std::optional<IconKind> kind = iconKindOf(bytes);
    if (!kind)
        throw IconError(QStringLiteral("The site's icon %1 is not a PNG, ICO, SVG or GIF picture.").arg(shown));
    return *kind;
}

} // namespace pw
