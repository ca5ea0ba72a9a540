#include "FileStore.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

struct Fault {
    WriteStep step = WriteStep::None;
    int error = 0;
};
Fault g_fault;

// True, with errno set, when the test seam fails this step.
bool faulted(WriteStep step)
{
    if (step != g_fault.step)
        return false;
    errno = g_fault.error;
    return true;
}

// The file a path names, through any symbolic links.
QString linkTarget(const QString& path)
{
    constexpr int kMaxLinks = 40; // the depth at which the system gives up with ELOOP
    QFileInfo info(path);
    for (int i = 0; i < kMaxLinks && info.isSymLink(); ++i)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// ".pw" and six random letters or digits: short, hidden in listings, and free of clashes.
QByteArray temporaryName()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kRandomPart = 6;
    QByteArray name(".pw");
    for (int i = 0; i < kRandomPart; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

// A temporary file beside the target, removed again unless it has been put in place. Its name is
// short whatever the target's, so that any name the file system accepts still has room for it.
class Temporary {
public:
    explicit Temporary(const QString& folder)
    {
        constexpr int kTries = 100;
        for (int i = 0; i < kTries && m_fd < 0; ++i) {
            m_path = QFile::encodeName(folder) + '/' + temporaryName();
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        m_created = m_fd >= 0;
    }
    ~Temporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_placed)
            ::unlink(m_path.constData());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return m_fd; }
    bool writeAll(const QByteArray& bytes) const
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                errno = EIO;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    bool placeAt(const QByteArray& target)
    {
        m_placed = ::rename(m_path.constData(), target.constData()) == 0;
        return m_placed;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_created = false;
    bool m_placed = false;
};

// Makes the folder's new entry durable. A folder that may be written but not read cannot be
// opened to be synced; the file is in place all the same.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = !faulted(WriteStep::SyncFolder) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

} // namespace

void failWriteStepForTesting(WriteStep step, int error) { g_fault = {step, error}; }

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const QString target = linkTarget(path);
    const QByteArray encoded = QFile::encodeName(target);
    const QString folder = QFileInfo(target).path();

    struct stat old {};
    const bool replacing = ::stat(encoded.constData(), &old) == 0;
    if (replacing && ::access(encoded.constData(), W_OK) != 0)
        throw FileCreateError(path, errno);

    Temporary temporary(folder);
    if (temporary.fd() < 0)
        throw FileCreateError(path, errno);
    if (!temporary.writeAll(bytes))
        throw FileWriteError(path, errno);
    // Set-user and set-group bits are not carried over: the new file may have another owner.
    if (replacing && (faulted(WriteStep::SetMode) || ::fchmod(temporary.fd(), old.st_mode & 0777) != 0))
        throw FileWriteError(path, errno);
    if (faulted(WriteStep::SyncFile) || ::fsync(temporary.fd()) != 0 || !temporary.close())
        throw FileWriteError(path, errno);
    if (!temporary.placeAt(encoded))
        throw FileCreateError(path, errno);
    if (!syncFolder(folder))
        throw FileWriteError(path, errno);
}

} // namespace pw
