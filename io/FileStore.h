#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/stat.h>

namespace pw {

// A folder opened once: every file of a run is read and written relative to this descriptor, so
// the run stays in that very folder whatever happens to its name (a rename, a link swapped in).
// Throws FolderError when the folder cannot be opened.
class Folder {
public:
    explicit Folder(const QString& path);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const QString& path() const { return m_path; }
    // The path shown for a file of the folder: the folder's path, "/" and the name.
    QString filePath(const QString& name) const;
    int descriptor() const { return m_fd; }
    // Whether a plain file stands under the name (a link is not followed).
    bool hasFile(const QString& name) const;
    // False for a folder that may be entered and written but not read: it cannot be listed,
    // locked or synced through its descriptor.
    bool readable() const { return m_readable; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_readable = false;
};

// The files one run writes into a folder, as one transaction. Each file goes to a temporary of
// the folder first; commit() makes all of them durable with one flush and only then moves each
// over its old file, so a run that fails before the moves changes nothing, and a run killed at any
// moment leaves every file either old or new. Only one transaction at a time writes a folder.
//
// A name of the set may hold nothing or a plain file: anything else (a symbolic link, a folder, a
// pipe, a device) throws NotAFileError before it is read or written, and no file is ever reached
// through a link.
//
// Our own rather than QSaveFile: its temporary's name overflows a 255-byte file name, and it
// syncs no folder, so a renamed file can still be lost.
class FileTransaction {
public:
    // Takes the folder's lock, waiting for another run a few seconds before it throws
    // FolderBusyError, and removes the temporaries that a killed run left behind.
    explicit FileTransaction(const Folder& folder);
    // Removes every temporary that was not moved into place.
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // What the file at the name holds now: nothing when there is none. commit() refuses with
    // FileChangedError when the file is no longer as it was read. Throws FileReadError when a read
    // fails or the file is larger than kMaxReadSize.
    std::optional<QByteArray> read(const QString& name);
    static constexpr qint64 kMaxReadSize = qint64(256) << 20;

    // The bytes that the file at the name shall hold. Written again, the later bytes win.
    // Throws FileCreateError or FileWriteError naming the file.
    void write(const QString& name, const QByteArray& bytes);

    // The flush, the moves and the folder's sync. The moves happen only when everything before
    // them succeeded.
    void commit();

    const Folder& folder() const { return m_folder; }
    // The names written, in the order they were first written.
    const QStringList& names() const { return m_names; }

private:
    struct Staged;
    struct ReadState;

    QString temporaryName(int serial) const;
    void checkIsPlainFileOrNothing(const QString& name, struct stat* found, bool* exists) const;
    void removeLeftTemporaries() const;
    void lock();
    void unlock();

    const Folder& m_folder;
    QByteArray m_tag; // this run's part of its temporaries' names
    mode_t m_umask;
    QList<Staged> m_staged;
    QList<ReadState> m_read;
    QStringList m_names;
    int m_lockFd = -1;
};

// Creates the file or replaces it whole, as a transaction of one file in the file's folder.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// Test seam for the steps that real file systems seldom fail: from now on each such step fails
// with the error number, as a failing disc would, until it is set back to None. The program never
// sets it. SetMode is taken on every file; Flush is the one flush of a transaction; ReadFile makes
// the read of a file larger than one block (64 KiB) fail after that block, as a disc that breaks
// part-way.
enum class WriteStep { None, SetMode, Flush, SyncFolder, ReadFile };
void failWriteStepForTesting(WriteStep step, int error);

// For the benchmark: without syncing, a transaction measures the program's own work.
void setSyncEnabled(bool enabled);

} // namespace pw
