#include "look/font/FaceCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pw {

namespace {

// Written by hand rather than with QFile and QSaveFile: the folder and the file must be opened
// without following links, the file without waiting on a FIFO, and the file written in that very
// folder.

constexpr char kMagic[] = "PWFACE\x01\n";
constexpr qsizetype kMagicSize = sizeof kMagic - 1;
constexpr qsizetype kHashSize = 32; // SHA-256
constexpr qsizetype kHeaderSize = kMagicSize + 2 * kHashSize;
// Far above the faces strikes give (the UI face is about 75 KiB); a larger file is not read.
constexpr qint64 kMaxFaceSize = qint64(16) << 20;
constexpr mode_t kPrivateFolder = 0700, kPrivateFile = 0600;
constexpr int kTemporaryAttempts = 8;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256); }

QByteArray fileNameFor(const QByteArray& key) { return "classic-face-" + key.toHex() + ".face"; }

// Makes the folder and the missing folders above it, each private to the user. Links above the
// cache folder are the user's own setup and are followed; mkdir never makes a folder at a link's
// target.
bool makePrivatePath(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const QString parent = QFileInfo(path).path();
    if (parent == path || !makePrivatePath(parent))
        return false;
    return ::mkdir(QFile::encodeName(path).constData(), kPrivateFolder) == 0 || errno == EEXIST;
}

// The cache folder, opened without following a link at its own name; made first if asked.
FileDescriptor openFolder(const QString& folder, bool make)
{
    const QFileInfo info(QDir::cleanPath(folder));
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.isEmpty() || name == "." || name == "..")
        return FileDescriptor();
    const QString parentPath = info.path();
    if (make && !makePrivatePath(parentPath))
        return FileDescriptor();
    const FileDescriptor parent(::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return FileDescriptor();
    if (make && ::mkdirat(parent.get(), name.constData(), kPrivateFolder) != 0 && errno != EEXIST)
        return FileDescriptor();
    return FileDescriptor(::openat(parent.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Up to size bytes from the descriptor; fewer where the file ends sooner or a read fails.
QByteArray readUpTo(int fd, qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data.data() + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    data.truncate(done);
    return data;
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A new file of its own in the folder, for the kept file's bytes before they take its name.
FileDescriptor createTemporary(int folder, const QByteArray& name, QByteArray* temporary)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        *temporary = "." + name + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        const int fd = ::openat(folder, temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                kPrivateFile);
        if (fd >= 0 || errno != EEXIST)
            return FileDescriptor(fd);
    }
    return FileDescriptor();
}

} // namespace

QByteArray readKeptFace(const QString& folder, const QByteArray& key)
{
    Q_ASSERT(key.size() == kHashSize);
    const FileDescriptor dir = openFolder(folder, false);
    if (!dir.isValid())
        return {};
    const FileDescriptor file(::openat(dir.get(), fileNameFor(key).constData(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!file.isValid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= kHeaderSize
        || st.st_size > kHeaderSize + kMaxFaceSize)
        return {};
    const QByteArray data = readUpTo(file.get(), st.st_size);
    if (data.size() != st.st_size || !data.startsWith(QByteArrayView(kMagic, kMagicSize))
        || data.mid(kMagicSize, kHashSize) != key)
        return {};
    QByteArray face = data.mid(kHeaderSize);
    if (sha256(face) != data.mid(kMagicSize + kHashSize, kHashSize))
        return {};
    return face;
}

void keepFace(const QString& folder, const QByteArray& key, const QByteArray& face)
{
    Q_ASSERT(key.size() == kHashSize);
    if (face.isEmpty() || face.size() > kMaxFaceSize)
        return;
    const FileDescriptor dir = openFolder(folder, true);
    if (!dir.isValid())
        return;
    const QByteArray name = fileNameFor(key);
    QByteArray temporary;
    bool written = false;
    {
        const FileDescriptor file = createTemporary(dir.get(), name, &temporary);
        if (!file.isValid())
            return;
        // Not synced: a file cut short by a crash fails its hash, and the face is made again.
        written = ::fchmod(file.get(), kPrivateFile) == 0
                  && writeAll(file.get(), QByteArray(kMagic, kMagicSize) + key + sha256(face) + face);
    }
    if (!written || ::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0)
        ::unlinkat(dir.get(), temporary.constData(), 0);
}

} // namespace pw
