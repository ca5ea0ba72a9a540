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
#include <cstdio>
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
    int after = 0;
};
Fault g_fault;
bool g_syncEnabled = true;
std::function<void(const QString&)> g_moveHook;

// True, with errno set, when the test seam fails this step.
bool faulted(WriteStep step)
{
    if (step != g_fault.step)
        return false;
    if (g_fault.after > 0) {
        --g_fault.after;
        return false;
    }
    errno = g_fault.error;
    return true;
}

constexpr char kTemporaryPrefix[] = ".paneweaver-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr char kLockName[] = ".paneweaver-lock";
constexpr char kJournalName[] = ".paneweaver-journal";
constexpr char kJournalHeader[] = "paneweaver-journal 1";
constexpr qint64 kMaxJournalSize = qint64(64) << 20;
constexpr int kTagLength = 16;
constexpr int kLockWaitMs = 5000;
constexpr int kLockRetryMs = 50;
constexpr qsizetype kReadBlock = 64 * 1024;

bool isLowerHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); }

// The temporaries are named ".paneweaver-TAG-N.tmp", TAG being 16 random hexadecimal digits and N
// a serial number: a name that only this program makes.
bool isTemporaryName(const char* name)
{
    const std::size_t prefix = sizeof kTemporaryPrefix - 1, suffix = sizeof kTemporarySuffix - 1;
    const std::size_t length = std::strlen(name);
    if (length < prefix + kTagLength + 2 + suffix || std::strncmp(name, kTemporaryPrefix, prefix) != 0
        || std::strcmp(name + length - suffix, kTemporarySuffix) != 0)
        return false;
    for (std::size_t i = prefix; i < prefix + kTagLength; ++i)
        if (!isLowerHex(name[i]))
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
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kTagLength, '0');
}

// The lock file names the temporaries of the run that holds it, so that the next run finds those
// of a killed run in a folder it cannot list: "TAG COUNT\n", COUNT being the serial numbers handed
// out, in ten digits. A run that ends removes it.
constexpr int kCountDigits = 10;
constexpr int kRecordLength = kTagLength + 1 + kCountDigits + 1;
constexpr int kMostRecordedSerials = 1 << 20;

QByteArray temporariesRecord(const QByteArray& tag, int serials)
{
    return tag + ' ' + QByteArray::number(serials).rightJustified(kCountDigits, '0') + '\n';
}

// The tag and count of a record, or a count of 0 for anything else.
std::pair<QByteArray, int> parseTemporariesRecord(const QByteArray& record)
{
    if (record.size() != kRecordLength || record.at(kTagLength) != ' ' || !record.endsWith('\n'))
        return {};
    const QByteArray tag = record.left(kTagLength);
    if (!std::all_of(tag.begin(), tag.end(), isLowerHex))
        return {};
    const QByteArray count = record.mid(kTagLength + 1, kCountDigits);
    if (!std::all_of(count.begin(), count.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return {};
    const qlonglong serials = count.toLongLong();
    return serials <= kMostRecordedSerials ? std::pair{tag, int(serials)} : std::pair<QByteArray, int>{};
}

// Moves the entry without replacing one at the destination: EEXIST when there is one. A file
// system that cannot promise it is asked first and then moved over.
int moveWithoutReplacing(int folder, const char* from, const char* to)
{
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    struct stat st {};
    if (::fstatat(folder, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(folder, from, folder, to);
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the file is the one recorded: the same file with the same size and modification time.
// The change time is left out, since a move sets it.
bool sameFile(const struct stat& now, const struct stat& recorded)
{
    return now.st_dev == recorded.st_dev && now.st_ino == recorded.st_ino && now.st_size == recorded.st_size
           && sameTime(now.st_mtim, recorded.st_mtim);
}

// Which file stands at a name, as exactly as the system tells without reading it: a file that a
// run wrote keeps its inode, size and modification time through every move. No inode is nothing.
struct Identity {
    quint64 inode = 0;
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool exists() const { return inode != 0; }
    bool operator==(const Identity&) const = default;
};

// Anything but a plain file gets a size no file has, so that it equals no identity recorded.
Identity identityAt(int folder, const char* name)
{
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return {quint64(st.st_ino), S_ISREG(st.st_mode) ? qint64(st.st_size) : -1, qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec)};
}

QByteArray identityText(const Identity& id)
{
    return QByteArray::number(id.inode) + ' ' + QByteArray::number(id.size) + ' ' + QByteArray::number(id.seconds) + ' '
           + QByteArray::number(id.nanoseconds);
}

// The journal of a commit, written before its first move: the moves in order, each with the
// temporary's serial number, the new file's identity (a write's) and the old file's (what stood at
// the name). The next run finishes the commit from it when the run that wrote it was killed.
struct JournalEntry {
    bool removal = false;
    int serial = 0;
    Identity next;
    Identity previous;
    QByteArray name; // as the system holds it
};

struct Journal {
    QByteArray tag;
    QList<JournalEntry> entries;
};

QByteArray journalText(const Journal& journal)
{
    QByteArray text = QByteArray(kJournalHeader) + ' ' + journal.tag + '\n';
    for (const JournalEntry& e : journal.entries)
        text += QByteArray(e.removal ? "R " : "W ") + QByteArray::number(e.serial) + ' ' + identityText(e.next) + ' '
                + identityText(e.previous) + ' ' + e.name.toHex() + '\n';
    return text;
}

std::optional<Journal> parseJournal(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2 || !lines.last().isEmpty())
        return std::nullopt;
    lines.removeLast();
    const QList<QByteArray> header = lines.takeFirst().split(' ');
    if (header.size() != 3 || header.at(0) + ' ' + header.at(1) != kJournalHeader || header.at(2).size() != kTagLength
        || !std::all_of(header.at(2).begin(), header.at(2).end(), isLowerHex))
        return std::nullopt;
    Journal journal{header.at(2), {}};
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 11 || (fields.at(0) != "W" && fields.at(0) != "R"))
            return std::nullopt;
        bool ok = true;
        const auto number = [&](int i) {
            bool good = false;
            const qlonglong n = fields.at(i).toLongLong(&good);
            ok = ok && good;
            return n;
        };
        JournalEntry e;
        e.removal = fields.at(0) == "R";
        e.serial = int(number(1));
        e.next = {quint64(number(2)), number(3), number(4), number(5)};
        e.previous = {quint64(number(6)), number(7), number(8), number(9)};
        e.name = QByteArray::fromHex(fields.at(10));
        if (!ok || e.serial < 0 || e.name.isEmpty() || e.name.contains('/') || e.name == "." || e.name == ".."
            || e.name.contains('\0'))
            return std::nullopt;
        journal.entries.append(e);
    }
    return journal;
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
// While the files move into place, a temporary may hold the only copy of a page: a signal then
// waits until every move is done and the journal is gone.
enum State { Idle, Moving, Dying };
std::atomic<int> g_state{Idle};
std::atomic<int> g_pending{0};
std::atomic<int> g_folder{-1};
std::atomic<int> g_serials{0};
std::atomic<bool> g_removeLockFile{false};
char g_prefix[64]; // ".paneweaver-TAG-"
struct sigaction g_previous[std::size(kSignals)];
bool g_installed[std::size(kSignals)];

void removeTemporaries(int signal)
{
    int state = Idle;
    if (!g_state.compare_exchange_strong(state, Dying)) {
        if (state == Moving)
            g_pending = signal;
        return;
    }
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
    if (folder >= 0 && g_removeLockFile.load())
        ::unlinkat(folder, kLockName, 0);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void install(int folder, const QByteArray& prefix, bool removeLockFile)
{
    std::strncpy(g_prefix, prefix.constData(), sizeof g_prefix - 1);
    g_serials = 0;
    g_state = Idle;
    g_pending = 0;
    g_removeLockFile = removeLockFile;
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

// False when a signal is being handled: the process is about to end, and nothing may move.
bool beginMoves()
{
    int state = Idle;
    return g_state.compare_exchange_strong(state, Moving);
}

// A signal that came during the moves ends the program now, as it would have.
void endMoves()
{
    g_state = Idle;
    if (const int signal = g_pending.exchange(0))
        removeTemporaries(signal);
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
        throw FileError(FileError::OpenFolder, path, errno);
    // Looking up "." needs the right to enter the folder, which every file of it needs.
    struct stat st {};
    if (::fstatat(m_fd, ".", &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw FileError(FileError::OpenFolder, path, error);
    }
}

Folder::~Folder() { ::close(m_fd); }

QString Folder::filePath(const QString& folder, const QString& name)
{
    return folder == u'/' ? folder + name : folder + u'/' + name;
}

bool Folder::hasFile(const QString& name) const
{
    struct stat st {};
    return ::fstatat(m_fd, encodeFileName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// How a move of the commit is taken back.
enum class FileTransaction::Undo {
    None,
    Exchange, // the new file and the old one trade names again
    TakeBack, // the new file, which took a free name, goes back to its temporary
    Restore,  // the old file's hard link (the backup) goes back over the name
    PutBack,  // a removed file goes back from its temporary to its name
};

struct FileTransaction::Staged {
    QString name;
    int serial; // the temporary: a write's new bytes; a removal's file, moved out of the way
    bool removal = false;
    bool dropped = false; // taken back by a later write or removal of the name
    int backup = -1;      // a hard link to the old file, where the file system exchanges no files
    Undo undo = Undo::None;
};

struct FileTransaction::ReadState {
    QString name;
    bool existed;
    struct stat status;
};

FileTransaction::FileTransaction(const Folder& folder) : m_folder(folder), m_tag(randomTag()), m_umask(processUmask())
{
    lock();
    try {
        finishInterruptedCommit();
    } catch (...) {
        // A lock file that names a killed run's temporaries stays with them.
        struct stat st {};
        if (m_ownLockFile && ::fstat(m_lockFd, &st) == 0 && st.st_size == 0)
            ::unlinkat(m_folder.descriptor(), kLockName, 0);
        unlock();
        throw;
    }
    removeLeftTemporaries();
    interruption::install(m_folder.descriptor(), kTemporaryPrefix + m_tag + '-', m_ownLockFile);
}

FileTransaction::~FileTransaction()
{
    interruption::uninstall();
    removeOwnTemporaries();
    // The lock file goes while it is still held, so that no run finds it and locks another one.
    // Where it cannot go, it is emptied: a record left behind names temporaries that are gone,
    // which the next run finds so.
    const bool removed = m_ownLockFile && ::unlinkat(m_folder.descriptor(), kLockName, 0) == 0;
    [[maybe_unused]] const bool emptied = !removed && m_recording && ::ftruncate(m_lockFd, 0) == 0;
    unlock();
}

QString FileTransaction::temporaryName(int serial) const
{
    return QLatin1String(kTemporaryPrefix) + QLatin1String(m_tag) + u'-' + QString::number(serial)
           + QLatin1String(kTemporarySuffix);
}

// A serial number for a temporary, recorded in the lock file before the temporary is made.
int FileTransaction::nextSerial()
{
    const int serial = interruption::g_serials++;
    if (m_recording) {
        const QByteArray record = temporariesRecord(m_tag, serial + 1);
        m_recording = ::pwrite(m_lockFd, record.constData(), size_t(record.size()), 0) == record.size();
    }
    return serial;
}

void FileTransaction::lock()
{
    QDeadlineTimer deadline(kLockWaitMs);
    // A run that ended removed the lock file after this one opened it: the lock held on it then
    // locks nothing, and the lock file at the name now is taken instead.
    while (lockFile(deadline) && !isLockFileAtItsName()) {
        unlock();
        if (deadline.hasExpired())
            throw FolderBusyError(m_folder.path());
    }
}

bool FileTransaction::lockFile(const QDeadlineTimer& deadline)
{
    const int folder = m_folder.descriptor();
    const QString path = m_folder.filePath(QLatin1String(kLockName));
    struct stat st {};
    // No device is opened, and no link followed.
    if (::fstatat(folder, kLockName, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        throw LockFileError(path, kindOf(st.st_mode));
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(folder, kLockName, O_RDWR | O_CREAT | kFlags, 0666);
    m_recording = fd >= 0;
    // A lock file that is not ours to write (a read-only file system, another user's file) locks
    // as well when it may be read.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::openat(folder, kLockName, O_RDONLY | kFlags);
    // None there and none can be made: the folder cannot be written, so nothing needs the lock,
    // and the first write says why.
    if (fd < 0 && errno == ENOENT)
        return false;
    if (fd < 0 && errno == ELOOP)
        throw LockFileError(path, kindOf(S_IFLNK));
    if (fd < 0)
        throw FileError(FileError::LockFolder, m_folder.path(), errno, path);
    m_lockFd = fd;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        unlock();
        throw LockFileError(path, kindOf(st.st_mode));
    }
    // The record is written (and the file removed) only in a lock file of the user's own with no
    // second name: never in another user's file, nor in a file linked there from elsewhere.
    m_recording = m_recording && st.st_uid == ::geteuid() && st.st_nlink == 1;
    m_ownLockFile = m_recording;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            unlock();
            throw FileError(FileError::LockFolder, m_folder.path(), error, path);
        }
        if (deadline.hasExpired()) {
            unlock();
            throw FolderBusyError(m_folder.path());
        }
        QThread::msleep(kLockRetryMs);
    }
    return true;
}

bool FileTransaction::isLockFileAtItsName() const
{
    struct stat held {};
    struct stat atName {};
    return ::fstat(m_lockFd, &held) == 0
           && ::fstatat(m_folder.descriptor(), kLockName, &atName, AT_SYMLINK_NOFOLLOW) == 0
           && held.st_dev == atName.st_dev && held.st_ino == atName.st_ino;
}

void FileTransaction::unlock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd); // the lock goes with the descriptor
    m_lockFd = -1;
    m_recording = false;
    m_ownLockFile = false;
}

void FileTransaction::removeLeftTemporaries() const
{
    const int folder = m_folder.descriptor();
    const auto removeTemporary = [this, folder](const char* name) {
        struct stat st {};
        // Only what can be ours: a plain file of our name form that the user running owns.
        if (isTemporaryName(name) && ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && !m_keptTemporaries.contains(QByteArray(name)))
            ::unlinkat(folder, name, 0);
    };
    // Those the lock file names: a folder that cannot be listed has no other way to them. Only
    // the user's own lock file is read; another user's names temporaries this run may not remove.
    char record[kRecordLength + 1];
    const ssize_t length =
        m_lockFd >= 0 && m_recording && !m_folder.readable() ? ::pread(m_lockFd, record, sizeof record, 0) : -1;
    if (length > 0) {
        const auto [tag, serials] = parseTemporariesRecord(QByteArray(record, int(length)));
        for (int serial = 0; serial < serials; ++serial)
            removeTemporary((kTemporaryPrefix + tag + '-' + QByteArray::number(serial) + kTemporarySuffix).constData());
    }
    if (!m_folder.readable())
        return;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir))
        removeTemporary(entry->d_name);
    ::closedir(dir);
}

// Every temporary of this run: new files not moved into place, old files kept for taking the
// moves back, removed files.
void FileTransaction::removeOwnTemporaries() const
{
    const int folder = m_folder.descriptor();
    for (const Staged& file : m_staged) {
        if (file.dropped)
            continue;
        ::unlinkat(folder, temporaryName(file.serial).toLatin1().constData(), 0);
        if (file.backup >= 0)
            ::unlinkat(folder, temporaryName(file.backup).toLatin1().constData(), 0);
    }
}

void FileTransaction::checkIsPlainFileOrNothing(const QString& name, struct stat* found, bool* exists) const
{
    const QByteArray native = encodeFileName(name);
    if (::fstatat(m_folder.descriptor(), native.constData(), found, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            throw FileError(FileError::Create, m_folder.filePath(name), errno);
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
    // Looked at before it is opened, as opening a device can act on it; the descriptor's own
    // status below shows that the file opened is the one looked at.
    checkIsPlainFileOrNothing(name, &state.status, &state.existed);
    if (!state.existed) {
        if (!m_readAt.contains(name))
            m_readAt.insert(name, m_read.size());
        m_read.append(state);
        return std::nullopt;
    }
    const int fd = ::openat(m_folder.descriptor(), encodeFileName(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileError(FileError::Read, path, errno);
    DescriptorGuard guard{fd};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        throw FileError(FileError::Read, path, errno);
    if (opened.st_dev != state.status.st_dev || opened.st_ino != state.status.st_ino)
        throw FileChangedError(path);
    if (opened.st_size > kMaxReadSize)
        throw FileError(FileError::Read, path, EFBIG);

    // Room for the size the file had when opened and a byte more, which shows one that grew since:
    // a buffer grown by whole blocks kept a block's room beside every small page it held.
    QByteArray bytes(qsizetype(opened.st_size) + 1, Qt::Uninitialized);
    qsizetype at = 0;
    for (;;) {
        if (at >= kReadBlock && faulted(WriteStep::ReadFile))
            throw FileError(FileError::Read, path, errno);
        if (at > kMaxReadSize)
            throw FileError(FileError::Read, path, EFBIG);
        if (at == bytes.size())
            bytes.resize(at + kReadBlock);
        const ssize_t n = ::read(fd, bytes.data() + at, size_t(std::min(bytes.size() - at, kReadBlock)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(FileError::Read, path, errno);
        if (n == 0)
            break;
        at += n;
    }
    bytes.truncate(at);
    state.status = opened;
    if (!m_readAt.contains(name))
        m_readAt.insert(name, m_read.size());
    m_read.append(state);
    return bytes;
}

const FileTransaction::ReadState* FileTransaction::readStateOf(const QString& name) const
{
    const auto read = m_readAt.constFind(name);
    return read == m_readAt.cend() ? nullptr : &m_read.at(*read);
}

// Takes back a write or a removal staged for the name; true when it was a write. The entry stays
// in the list, dropped, so that the index of every other one holds.
bool FileTransaction::dropStaged(const QString& name)
{
    const auto at = m_stagedAt.constFind(name);
    if (at == m_stagedAt.cend())
        return false;
    Staged& staged = m_staged[*at];
    m_stagedAt.erase(at);
    staged.dropped = true;
    if (staged.removal) {
        m_removed.removeOne(name);
        return false;
    }
    ::unlinkat(m_folder.descriptor(), temporaryName(staged.serial).toLatin1().constData(), 0);
    return true;
}

void FileTransaction::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_folder.filePath(name);
    struct stat old {};
    bool replacing = false;
    checkIsPlainFileOrNothing(name, &old, &replacing);

    // A name written again keeps its place among the names.
    if (!dropStaged(name))
        m_names.append(name);

    const int serial = nextSerial();
    m_stagedAt.insert(name, m_staged.size());
    m_staged.append({name, serial});
    const int fd = ::openat(m_folder.descriptor(), temporaryName(serial).toLatin1().constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        m_staged.removeLast();
        m_stagedAt.remove(name);
        m_names.removeOne(name);
        throw FileError(FileError::Create, path, error);
    }
    DescriptorGuard guard{fd};
    if (!writeAll(fd, bytes))
        throw FileError(FileError::Write, path, errno);
    // A replaced file keeps its group where the user may give a file that group, and root (writing
    // a user's folder) keeps its owner too. Set-user and set-group bits are not carried over.
    struct stat made {};
    if (replacing && ::fstat(fd, &made) != 0)
        throw FileError(FileError::Write, path, errno);
    const uid_t owner = ::geteuid() == 0 && old.st_uid != made.st_uid ? old.st_uid : uid_t(-1);
    if (replacing && (owner != uid_t(-1) || old.st_gid != made.st_gid) && ::fchown(fd, owner, old.st_gid) != 0
        && errno != EPERM)
        throw FileError(FileError::Write, path, errno);
    const mode_t mode = replacing ? old.st_mode & 0777 : 0666 & ~m_umask;
    if (faulted(WriteStep::SetMode) || ::fchmod(fd, mode) != 0)
        throw FileError(FileError::Write, path, errno);
    // Write-back starts now; commit() waits for all of it at once.
    if (g_syncEnabled)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    guard.fd = -1;
    if (::close(fd) != 0)
        throw FileError(FileError::Write, path, errno);
}

void FileTransaction::remove(const QString& name)
{
    struct stat found {};
    bool exists = false;
    checkIsPlainFileOrNothing(name, &found, &exists);
    if (dropStaged(name))
        m_names.removeOne(name);
    m_stagedAt.insert(name, m_staged.size());
    m_staged.append({name, nextSerial(), true});
    m_removed.append(name);
}

void FileTransaction::flush() const
{
    if (!g_syncEnabled || m_staged.isEmpty())
        return;
    // One flush for the whole set: syncfs waits for the data and metadata of every file on the
    // folder's file system and reports any write-back error since the files were opened. It costs
    // one journal commit, where a sync per file costs one each (3.5 times the run). Without a lock
    // file in a folder that cannot be read, nothing could be written there.
    const int target = m_folder.readable() ? m_folder.descriptor() : m_lockFd;
    if (faulted(WriteStep::Flush) || (target >= 0 && ::syncfs(target) != 0))
        throw FileError(FileError::Write, m_folder.path(), errno);
}

void FileTransaction::syncFolder() const
{
    if (!g_syncEnabled)
        return;
    // A folder that cannot be read cannot be synced through its descriptor: the file system's
    // flush covers its entries.
    const int target = m_folder.readable() ? m_folder.descriptor() : m_lockFd;
    if (faulted(WriteStep::SyncFolder)
        || (target >= 0 && (m_folder.readable() ? ::fsync(target) : ::syncfs(target)) != 0))
        throw FileError(FileError::Write, m_folder.path(), errno);
}

void FileTransaction::commit()
{
    flush();
    const int folder = m_folder.descriptor();
    for (const ReadState& read : std::as_const(m_read)) {
        struct stat now {};
        const bool exists = ::fstatat(folder, encodeFileName(read.name).constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists != read.existed
            || (exists && (!sameFile(now, read.status) || !sameTime(now.st_ctim, read.status.st_ctim))))
            throw FileChangedError(m_folder.filePath(read.name));
    }
    m_staged.removeIf([](const Staged& file) { return file.dropped; });
    m_stagedAt.clear();
    // The new files are all in place before the first old one goes: a renamed page's content is
    // never in a temporary alone.
    std::stable_partition(m_staged.begin(), m_staged.end(), [](const Staged& file) { return !file.removal; });
    if (!interruption::beginMoves())
        for (;;)
            ::pause(); // a signal is ending the program
    qsizetype moved = 0;
    try {
        if (m_staged.size() > 1)
            writeJournal();
        for (; moved < m_staged.size(); ++moved)
            move(m_staged[moved]);
    } catch (...) {
        while (moved > 0)
            undo(m_staged[--moved]);
        removeJournal();
        interruption::endMoves();
        throw;
    }
    removeOwnTemporaries();
    m_staged.clear();
    removeJournal();
    interruption::endMoves();
    syncFolder();
}

void FileTransaction::writeJournal()
{
    const int folder = m_folder.descriptor();
    Journal journal{m_tag, {}};
    for (const Staged& file : std::as_const(m_staged)) {
        const QByteArray name = encodeFileName(file.name);
        JournalEntry entry{file.removal, file.serial, {}, identityAt(folder, name.constData()), name};
        if (!file.removal)
            entry.next = identityAt(folder, temporaryName(file.serial).toLatin1().constData());
        journal.entries.append(entry);
    }
    const QString path = m_folder.filePath(QLatin1String(kJournalName));
    const QByteArray temporary = temporaryName(nextSerial()).toLatin1();
    const int fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw FileError(FileError::Create, path, errno);
    DescriptorGuard guard{fd};
    if (!writeAll(fd, journalText(journal)) || (g_syncEnabled && ::fdatasync(fd) != 0)) {
        const int error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        throw FileError(FileError::Write, path, error);
    }
    if (::renameat(folder, temporary.constData(), folder, kJournalName) != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        throw FileError(FileError::Create, path, error);
    }
    m_journaled = true;
    syncFolder();
}

void FileTransaction::removeJournal()
{
    if (m_journaled)
        ::unlinkat(m_folder.descriptor(), kJournalName, 0);
    m_journaled = false;
}

// A run killed while its files moved left a journal: its moves are finished first, so that every
// page is the one that run wrote and its record (a file of the same commit) is in place too. A
// name that changed since the run was killed keeps what it holds now, and the run's file for it
// is kept beside it under a name of its own; the old files that run would have removed then stay.
void FileTransaction::finishInterruptedCommit()
{
    const int folder = m_folder.descriptor();
    const QString path = m_folder.filePath(QLatin1String(kJournalName));
    struct stat st {};
    if (::fstatat(folder, kJournalName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return;
        throw FileError(FileError::Read, path, errno);
    }
    if (!S_ISREG(st.st_mode))
        throw NotAFileError(path, kindOf(st.st_mode));
    if (st.st_uid != ::geteuid() || st.st_nlink != 1)
        throw InterruptedRunError(path, InterruptedRunError::AnotherUser);
    const int fd = ::openat(folder, kJournalName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileError(FileError::Read, path, errno);
    DescriptorGuard guard{fd};
    if (st.st_size > kMaxJournalSize)
        throw InterruptedRunError(path, InterruptedRunError::Unreadable);
    QByteArray text(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const std::optional<Journal> journal = done == text.size() ? parseJournal(text) : std::nullopt;
    if (!journal)
        throw InterruptedRunError(path, InterruptedRunError::Unreadable);

    const auto temporaryOf = [&](int serial) {
        return QByteArray(kTemporaryPrefix) + journal->tag + '-' + QByteArray::number(serial) + kTemporarySuffix;
    };
    // The run's file for a name that someone changed since: kept beside it, never over anything.
    const auto keepBeside = [&](const QByteArray& temporary, const QByteArray& name) {
        for (int n = 1; n < 1000; ++n) {
            const QByteArray kept = name + ".recovered" + (n > 1 ? '-' + QByteArray::number(n) : QByteArray());
            if (moveWithoutReplacing(folder, temporary.constData(), kept.constData()) == 0) {
                m_recoveryNotes.append(
                    QStringLiteral("%1 holds what an interrupted run wrote as %2, which has changed since; both "
                                   "are kept.")
                        .arg(m_folder.filePath(decodeFileName(kept)), m_folder.filePath(decodeFileName(name))));
                return;
            }
            if (errno != EEXIST)
                break;
        }
        m_recoveryNotes.append(QStringLiteral("%1 holds what an interrupted run wrote as %2, which has changed since; "
                                              "both are kept.")
                                   .arg(m_folder.filePath(decodeFileName(temporary)),
                                        m_folder.filePath(decodeFileName(name))));
        m_keptTemporaries.insert(temporary);
    };

    int finished = 0;
    bool conflicts = false;
    for (const JournalEntry& entry : journal->entries) {
        if (entry.removal)
            continue;
        const QByteArray temporary = temporaryOf(entry.serial);
        const Identity inTemporary = identityAt(folder, temporary.constData());
        const Identity atName = identityAt(folder, entry.name.constData());
        if (!inTemporary.exists())
            continue; // moved, and its old file gone
        if (inTemporary == entry.next && atName == entry.previous) {
            const int result = atName.exists()
                                   ? ::renameat(folder, temporary.constData(), folder, entry.name.constData())
                                   : moveWithoutReplacing(folder, temporary.constData(), entry.name.constData());
            if (result != 0)
                throw FileError(FileError::Create, m_folder.filePath(decodeFileName(entry.name)), errno);
            ++finished;
        } else if (atName == entry.next && inTemporary == entry.previous) {
            ::unlinkat(folder, temporary.constData(), 0); // the old file, replaced as planned
        } else {
            conflicts = true;
            keepBeside(temporary, entry.name);
        }
    }
    for (const JournalEntry& entry : journal->entries) {
        if (!entry.removal)
            continue;
        const QByteArray temporary = temporaryOf(entry.serial);
        const bool taken = identityAt(folder, temporary.constData()) == entry.previous && entry.previous.exists();
        if (!conflicts) {
            if (taken)
                ::unlinkat(folder, temporary.constData(), 0);
            else if (identityAt(folder, entry.name.constData()) == entry.previous && entry.previous.exists()) {
                ::unlinkat(folder, entry.name.constData(), 0);
                ++finished;
            }
        } else if (taken && moveWithoutReplacing(folder, temporary.constData(), entry.name.constData()) != 0) {
            keepBeside(temporary, entry.name);
        }
    }
    if (finished > 0)
        m_recoveryNotes.prepend(QStringLiteral("A run in %1 was interrupted while it put its files in place; this run "
                                               "finished that first.")
                                    .arg(m_folder.path()));
    syncFolder();
    ::unlinkat(folder, kJournalName, 0);
    syncFolder();
}

// One move of the commit; a move that fails is taken back before the failure is thrown.
void FileTransaction::move(Staged& file)
{
    if (g_moveHook)
        g_moveHook(file.name);
    const ReadState* read = readStateOf(file.name);
    struct stat now {};
    bool exists = false;
    checkIsPlainFileOrNothing(file.name, &now, &exists);
    if (read && (exists != read->existed || (exists && !sameFile(now, read->status))))
        throw FileChangedError(m_folder.filePath(file.name));
    if (faulted(WriteStep::Exchange)) {
        const int error = errno;
        if (file.removal)
            throw FileError(FileError::Remove, m_folder.filePath(file.name), error);
        throw FileError(FileError::Create, m_folder.filePath(file.name), error);
    }
    if (file.removal)
        takeAway(file, read);
    else if (exists)
        replace(file, read);
    else
        place(file, read);
}

// The new file trades names with the old one, which stays under the temporary's name.
void FileTransaction::replace(Staged& file, const ReadState* read)
{
    const int folder = m_folder.descriptor();
    const QString path = m_folder.filePath(file.name);
    const QByteArray name = encodeFileName(file.name);
    const QByteArray temporary = temporaryName(file.serial).toLatin1();
    if (::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_EXCHANGE) == 0) {
        file.undo = Undo::Exchange;
        checkMovedOut(file, temporary, read);
        return;
    }
    if (errno == ENOENT && !read) // gone since it was looked at
        return place(file, read);
    if (errno == ENOENT)
        throw FileChangedError(path);
    if (errno != EINVAL)
        throw FileError(FileError::Create, path, errno);
    // A file system that exchanges no files: a hard link keeps the old file for the way back.
    file.backup = nextSerial();
    const QByteArray backup = temporaryName(file.backup).toLatin1();
    if (::linkat(folder, name.constData(), folder, backup.constData(), 0) == 0) {
        checkMovedOut(file, backup, read);
        if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
            throw FileError(FileError::Create, path, errno);
        file.undo = Undo::Restore;
        return;
    }
    // Nor links: the new file replaces the old one with no way back.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        throw FileError(FileError::Create, path, errno);
    if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        throw FileError(FileError::Create, path, errno);
}

// The new file takes a name that holds nothing.
void FileTransaction::place(Staged& file, const ReadState* read)
{
    const int folder = m_folder.descriptor();
    const QString path = m_folder.filePath(file.name);
    if (moveWithoutReplacing(folder, temporaryName(file.serial).toLatin1().constData(),
                             encodeFileName(file.name).constData())
        == 0) {
        file.undo = Undo::TakeBack;
        return;
    }
    if (errno == EEXIST && read)
        throw FileChangedError(path);
    throw FileError(FileError::Create, path, errno);
}

// A removed file moves to the temporary's name, and goes only when every move is done.
void FileTransaction::takeAway(Staged& file, const ReadState* read)
{
    const int folder = m_folder.descriptor();
    const QByteArray temporary = temporaryName(file.serial).toLatin1();
    if (moveWithoutReplacing(folder, encodeFileName(file.name).constData(), temporary.constData()) == 0) {
        file.undo = Undo::PutBack;
        checkMovedOut(file, temporary, read);
        return;
    }
    if (errno == ENOENT && read)
        throw FileChangedError(m_folder.filePath(file.name));
    if (errno != ENOENT) // else nothing is there to remove
        throw FileError(FileError::Remove, m_folder.filePath(file.name), errno);
}

// The file moved out of the name, now at `where`, must be a plain file, and the very one read.
// Else the move is taken back, and what stood at the name stands there again.
void FileTransaction::checkMovedOut(Staged& file, const QByteArray& where, const ReadState* read)
{
    struct stat out {};
    if (::fstatat(m_folder.descriptor(), where.constData(), &out, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        undo(file);
        throw FileError(FileError::Create, m_folder.filePath(file.name), error);
    }
    if (S_ISREG(out.st_mode) && (!read || sameFile(out, read->status)))
        return;
    undo(file);
    if (!S_ISREG(out.st_mode))
        throw NotAFileError(m_folder.filePath(file.name), kindOf(out.st_mode));
    throw FileChangedError(m_folder.filePath(file.name));
}

void FileTransaction::undo(Staged& file)
{
    const int folder = m_folder.descriptor();
    const QByteArray name = encodeFileName(file.name);
    const QByteArray temporary = temporaryName(file.serial).toLatin1();
    switch (file.undo) {
    case Undo::None: break;
    case Undo::Exchange: ::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_EXCHANGE); break;
    case Undo::TakeBack: ::renameat(folder, name.constData(), folder, temporary.constData()); break;
    case Undo::Restore:
        ::renameat(folder, temporaryName(file.backup).toLatin1().constData(), folder, name.constData());
        break;
    case Undo::PutBack: moveWithoutReplacing(folder, temporary.constData(), name.constData()); break;
    }
    file.undo = Undo::None;
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folderPath = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    std::optional<Folder> folder;
    try {
        folder.emplace(folderPath);
    } catch (const FileError& e) { // the folder cannot be opened
        throw FileError(FileError::Create, path, e.systemError());
    }
    // Messages name the file as the caller gave it.
    try {
        FileTransaction files(*folder);
        files.write(name, bytes);
        files.commit();
    } catch (const FileError& e) {
        if (e.action() != FileError::LockFolder && e.action() != FileError::Create && e.action() != FileError::Write)
            throw;
        throw FileError(e.action() == FileError::Write ? FileError::Write : FileError::Create, path, e.systemError());
    }
}

void failWriteStepForTesting(WriteStep step, int error, int after) { g_fault = {step, error, after}; }

void setMoveHookForTesting(std::function<void(const QString& name)> hook) { g_moveHook = std::move(hook); }

void setSyncEnabled(bool enabled) { g_syncEnabled = enabled; }

} // namespace pw
