#include "io/FileStore.h"

#include "core/Exceptions.h"
#include "io/FileName.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pw {

namespace {

struct Fault {
    WriteStep step = WriteStep::None;
    int error = 0;
};
Fault g_fault;
bool g_syncEnabled = true;

// True, with errno set, when the test seam fails this step.
bool faulted(WriteStep step)
{
    if (step != g_fault.step)
        return false;
    errno = g_fault.error;
    return true;
}

constexpr char kTemporaryPrefix[] = ".paneweaver-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr int kTagLength = 6;
constexpr int kLockWaitMs = 5000;
constexpr int kLockRetryMs = 50;
constexpr qsizetype kReadBlock = 64 * 1024;

// The temporaries are named ".paneweaver-TAG-N.tmp", TAG being random letters and digits and N
// a serial number: a name that only this program makes.
bool isTemporaryName(const char* name)
{
    const std::size_t prefix = sizeof kTemporaryPrefix - 1, suffix = sizeof kTemporarySuffix - 1;
    const std::size_t length = std::strlen(name);
    if (length < prefix + kTagLength + 2 + suffix || std::strncmp(name, kTemporaryPrefix, prefix) != 0
        || std::strcmp(name + length - suffix, kTemporarySuffix) != 0)
        return false;
    for (std::size_t i = prefix; i < prefix + kTagLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    if (name[prefix + kTagLength] != '-')
        return false;
    for (std::size_t i = prefix + kTagLength + 1; i < length - suffix; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

QByteArray randomTag()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return tag;
}

mode_t processUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

bool writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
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

// Closes the descriptor on every way out, keeping errno.
struct DescriptorGuard {
    int fd;
    ~DescriptorGuard()
    {
        if (fd >= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
        }
    }
};

// An interrupt, terminate or hang-up signal removes the running transaction's temporaries before
// the program ends as the signal would have ended it. The handler uses only async-signal-safe
// calls: it rebuilds the names from the tag and the serial numbers handed out so far.
namespace interruption {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
std::atomic<int> g_folder{-1};
std::atomic<int> g_serials{0};
char g_prefix[64]; // ".paneweaver-TAG-"
struct sigaction g_previous[std::size(kSignals)];
bool g_installed[std::size(kSignals)];

void removeTemporaries(int signal)
{
    const int folder = g_folder.load();
    const int serials = g_serials.load();
    char name[96];
    for (int serial = 0; folder >= 0 && serial < serials; ++serial) {
        std::size_t at = 0;
        for (const char* c = g_prefix; *c; ++c)
            name[at++] = *c;
        char digits[12];
        int count = 0;
        for (int n = serial; count == 0 || n > 0; n /= 10)
            digits[count++] = char('0' + n % 10);
        while (count > 0)
            name[at++] = digits[--count];
        for (const char* c = kTemporarySuffix; *c; ++c)
            name[at++] = *c;
        name[at] = '\0';
        ::unlinkat(folder, name, 0);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void install(int folder, const QByteArray& prefix)
{
    std::strncpy(g_prefix, prefix.constData(), sizeof g_prefix - 1);
    g_serials = 0;
    g_folder = folder;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = &removeTemporaries;
        sigemptyset(&action.sa_mask);
        // A signal that the program ignores (a hang-up under nohup) stays ignored.
        g_installed[i] = ::sigaction(kSignals[i], nullptr, &g_previous[i]) == 0 && g_previous[i].sa_handler == SIG_DFL
                         && ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

void uninstall()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (g_installed[i])
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_folder = -1;
}

} // namespace interruption

} // namespace

Folder::Folder(const QString& path) : m_path(path)
{
    const QByteArray native = encodeFileName(path);
    m_fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_readable = m_fd >= 0;
    if (m_fd < 0 && errno == EACCES)
        m_fd = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        throw FolderError(path, errno);
}

Folder::~Folder() { ::close(m_fd); }

QString Folder::filePath(const QString& name) const { return m_path + u'/' + name; }

bool Folder::hasFile(const QString& name) const
{
    struct stat st {};
    return ::fstatat(m_fd, encodeFileName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

struct FileTransaction::Staged {
    QString name;
    int serial;
    bool placed = false;
};

struct FileTransaction::ReadState {
    QString name;
    bool existed;
    struct stat status;
};

FileTransaction::FileTransaction(const Folder& folder) : m_folder(folder), m_tag(randomTag()), m_umask(processUmask())
{
    lock();
    removeLeftTemporaries();
    interruption::install(m_folder.descriptor(), kTemporaryPrefix + m_tag + '-');
}

FileTransaction::~FileTransaction()
{
    interruption::uninstall();
    for (const Staged& file : std::as_const(m_staged))
        if (!file.placed)
            ::unlinkat(m_folder.descriptor(), temporaryName(file.serial).toLatin1().constData(), 0);
    unlock();
}

QString FileTransaction::temporaryName(int serial) const
{
    return QLatin1String(kTemporaryPrefix) + QLatin1String(m_tag) + u'-' + QString::number(serial)
           + QLatin1String(kTemporarySuffix);
}

void FileTransaction::lock()
{
    // A folder that cannot be read cannot be locked through its descriptor; such a folder is
    // written unlocked.
    if (!m_folder.readable())
        return;
    QDeadlineTimer deadline(kLockWaitMs);
    while (::flock(m_folder.descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (deadline.hasExpired())
            throw FolderBusyError(m_folder.path());
        QThread::msleep(kLockRetryMs);
    }
    m_lockFd = m_folder.descriptor();
}

void FileTransaction::unlock()
{
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_UN);
}

void FileTransaction::removeLeftTemporaries() const
{
    if (!m_folder.readable())
        return;
    const int listing = ::openat(m_folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (isTemporaryName(entry->d_name)
            && ::fstatat(m_folder.descriptor(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(m_folder.descriptor(), entry->d_name, 0);
    }
    ::closedir(dir);
}

void FileTransaction::checkIsPlainFileOrNothing(const QString& name, struct stat* found, bool* exists) const
{
    const QByteArray native = encodeFileName(name);
    if (::fstatat(m_folder.descriptor(), native.constData(), found, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            throw FileCreateError(m_folder.filePath(name), errno);
        *exists = false;
        return;
    }
    if (!S_ISREG(found->st_mode))
        throw NotAFileError(m_folder.filePath(name), kindOf(found->st_mode));
    *exists = true;
}

std::optional<QByteArray> FileTransaction::read(const QString& name)
{
    const QString path = m_folder.filePath(name);
    ReadState state{name, false, {}};
    checkIsPlainFileOrNothing(name, &state.status, &state.existed);
    if (!state.existed) {
        m_read.append(state);
        return std::nullopt;
    }
    const int fd = ::openat(m_folder.descriptor(), encodeFileName(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileReadError(path, errno);
    DescriptorGuard guard{fd};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        throw FileReadError(path, errno);
    if (opened.st_dev != state.status.st_dev || opened.st_ino != state.status.st_ino)
        throw FileChangedError(path);
    if (opened.st_size > kMaxReadSize)
        throw FileReadError(path, EFBIG);

    QByteArray bytes;
    bytes.reserve(qsizetype(opened.st_size));
    for (;;) {
        const qsizetype at = bytes.size();
        if (at >= kReadBlock && faulted(WriteStep::ReadFile))
            throw FileReadError(path, errno);
        if (at > kMaxReadSize)
            throw FileReadError(path, EFBIG);
        bytes.resize(at + kReadBlock);
        const ssize_t n = ::read(fd, bytes.data() + at, size_t(kReadBlock));
        if (n < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (n < 0)
            throw FileReadError(path, errno);
        bytes.resize(at + n);
        if (n == 0)
            break;
    }
    state.status = opened;
    m_read.append(state);
    return bytes;
}

void FileTransaction::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_folder.filePath(name);
    struct stat old {};
    bool replacing = false;
    checkIsPlainFileOrNothing(name, &old, &replacing);

    auto staged = std::find_if(m_staged.begin(), m_staged.end(), [&](const Staged& s) { return s.name == name; });
    if (staged != m_staged.end()) {
        ::unlinkat(m_folder.descriptor(), temporaryName(staged->serial).toLatin1().constData(), 0);
        m_staged.erase(staged);
    } else {
        m_names.append(name);
    }

    const int serial = interruption::g_serials++;
    m_staged.append({name, serial});
    const int fd = ::openat(m_folder.descriptor(), temporaryName(serial).toLatin1().constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_staged.removeLast();
        throw FileCreateError(path, errno);
    }
    DescriptorGuard guard{fd};
    if (!writeAll(fd, bytes))
        throw FileWriteError(path, errno);
    // The owner and group of a replaced file stay where the program may set them (root writing a
    // user's folder); set-user and set-group bits are not carried over.
    if (replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
        throw FileWriteError(path, errno);
    const mode_t mode = replacing ? old.st_mode & 0777 : 0666 & ~m_umask;
    if (faulted(WriteStep::SetMode) || ::fchmod(fd, mode) != 0)
        throw FileWriteError(path, errno);
    // Write-back starts now; commit() waits for all of it at once.
    if (g_syncEnabled)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    guard.fd = -1;
    if (::close(fd) != 0)
        throw FileWriteError(path, errno);
}

void FileTransaction::commit()
{
    const int folder = m_folder.descriptor();
    if (g_syncEnabled && !m_staged.isEmpty()) {
        // One flush for the whole set: syncfs waits for the data and metadata of every file on the
        // folder's file system and reports any write-back error since the files were opened. It
        // costs one journal commit, where a sync per file costs one each (3.5 times the run).
        int target = folder;
        if (!m_folder.readable())
            target = ::openat(folder, temporaryName(m_staged.first().serial).toLatin1().constData(),
                              O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        DescriptorGuard guard{target == folder ? -1 : target};
        if (faulted(WriteStep::Flush) || target < 0 || ::syncfs(target) != 0)
            throw FileWriteError(m_folder.path(), errno);
    }
    for (const ReadState& read : std::as_const(m_read)) {
        struct stat now {};
        const bool exists = ::fstatat(folder, encodeFileName(read.name).constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        if (exists != read.existed
            || (exists
                && (now.st_ino != read.status.st_ino || now.st_size != read.status.st_size
                    || !same(now.st_mtim, read.status.st_mtim) || !same(now.st_ctim, read.status.st_ctim))))
            throw FileChangedError(m_folder.filePath(read.name));
    }
    for (Staged& file : m_staged) {
        if (::renameat(folder, temporaryName(file.serial).toLatin1().constData(), folder,
                       encodeFileName(file.name).constData())
            != 0)
            throw FileCreateError(m_folder.filePath(file.name), errno);
        file.placed = true;
    }
    if (g_syncEnabled && m_folder.readable() && (faulted(WriteStep::SyncFolder) || ::fsync(folder) != 0))
        throw FileWriteError(m_folder.path(), errno);
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folderPath = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    std::optional<Folder> folder;
    try {
        folder.emplace(folderPath);
    } catch (const FolderError& e) {
        throw FileCreateError(path, e.systemError());
    }
    // Messages name the file as the caller gave it.
    FileTransaction files(*folder);
    try {
        files.write(name, bytes);
        files.commit();
    } catch (const FileCreateError& e) {
        throw FileCreateError(path, e.systemError());
    } catch (const FileWriteError& e) {
        throw FileWriteError(path, e.systemError());
    }
}

void failWriteStepForTesting(WriteStep step, int error) { g_fault = {step, error}; }

void setSyncEnabled(bool enabled) { g_syncEnabled = enabled; }

} // namespace pw
