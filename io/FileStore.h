#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/stat.h>

class QDeadlineTimer;

namespace pw {

// A folder opened once: every file of a run is read and written relative to this descriptor, so
// the run stays in that very folder whatever happens to its name (a rename, a link swapped in).
// Throws FileError (OpenFolder) when the folder cannot be opened or entered.
class Folder {
public:
    explicit Folder(const QString& path);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const QString& path() const { return m_path; }
    // The path shown for a file of the folder: the folder's path, "/" and the name ("/name" in the
    // root folder).
    QString filePath(const QString& name) const { return filePath(m_path, name); }
    static QString filePath(const QString& folder, const QString& name);
    int descriptor() const { return m_fd; }
    // Whether a plain file stands under the name (a link is not followed).
    bool hasFile(const QString& name) const;
    // False for a folder that may be entered and written but not read: it cannot be listed or
    // synced through its descriptor.
    bool readable() const { return m_readable; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_readable = false;
};

// The files one run writes into (or removes from) a folder, as one transaction. Each file goes to
// a temporary of the folder first; commit() makes all of them durable with one flush and only then
// moves them into place, all or none: each new file is exchanged with its old one, which stays
// under the temporary's name until every move is done, and a failed move puts back every file
// already moved. The new files move first and the removals last, so that content carried from a
// file that goes is in place before that file goes. Before the first move a journal of the moves,
// ".paneweaver-journal", is stored: a run killed during the moves leaves it, and the next
// transaction in the folder finishes those moves before anything else (recoveryNotes() says so)
// and only then removes the temporaries left behind. INT, TERM and HUP wait while the files move.
// Only one transaction at a time writes a folder: the lock is a file of the folder,
// ".paneweaver-lock", there while a run holds it.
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
    // FolderBusyError, finishes the moves of a run killed during them, and removes the
    // temporaries that a killed run left behind. Throws InterruptedRunError for a journal it may
    // not finish (another user's, or one it cannot read), and
    // LockFileError when something other than a plain file stands at the lock file's name, and
    // FileError (LockFolder) when the lock file is there but cannot be opened.
    explicit FileTransaction(const Folder& folder);
    // Removes every temporary that was not moved into place.
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // What the file at the name holds now: nothing when there is none. commit() refuses with
    // FileChangedError when the file is no longer as it was read. Throws FileError (Read) when a read
    // fails or the file is larger than kMaxReadSize.
    std::optional<QByteArray> read(const QString& name);
    static constexpr qint64 kMaxReadSize = qint64(256) << 20;

    // The bytes that the file at the name shall hold. Written again, the later bytes win.
    // Throws FileError (Create or Write) naming the file.
    void write(const QString& name, const QByteArray& bytes);

    // Stages the removal of the plain file at the name; nothing there is nothing to remove.
    // Throws NotAFileError for anything else. A write of the same name cancels it, as it cancels a
    // staged write.
    void remove(const QString& name);

    // The flush, the moves and the folder's sync. The moves happen only when everything before
    // them succeeded, and all of them or none: on a failed move every file is as it was, and the
    // failure is thrown. A file read() and changed since (an editor saved it) throws
    // FileChangedError naming it, and the editor's file stays.
    void commit();

    const Folder& folder() const { return m_folder; }
    // The names written, in the order they were first written.
    const QStringList& names() const { return m_names; }
    // The names staged for removal, in the order they were staged.
    QStringList removed() const { return m_removed; }
    // What the user should know of a killed run's commit that this one finished when it began.
    const QStringList& recoveryNotes() const { return m_recoveryNotes; }

private:
    struct Staged;
    struct ReadState;

    enum class Undo;

    QString temporaryName(int serial) const;
    int nextSerial();
    void checkIsPlainFileOrNothing(const QString& name, struct stat* found, bool* exists) const;
    bool dropStaged(const QString& name);
    const ReadState* readStateOf(const QString& name) const;
    void removeLeftTemporaries() const;
    void removeOwnTemporaries() const;
    void lock();
    // Opens the lock file and locks it; false when there is none and none can be made.
    bool lockFile(const QDeadlineTimer& deadline);
    bool isLockFileAtItsName() const;
    void unlock();
    void flush() const;
    void syncFolder() const;
    void move(Staged& file);
    void replace(Staged& file, const ReadState* read);
    void place(Staged& file, const ReadState* read);
    void takeAway(Staged& file, const ReadState* read);
    void checkMovedOut(Staged& file, const QByteArray& where, const ReadState* read);
    void undo(Staged& file);
    void writeJournal();
    void removeJournal();
    void finishInterruptedCommit();

    const Folder& m_folder;
    QByteArray m_tag; // this run's part of its temporaries' names
    mode_t m_umask;
    QList<Staged> m_staged;
    QHash<QString, qsizetype> m_stagedAt; // the name's staged write or removal
    QList<ReadState> m_read;
    QHash<QString, qsizetype> m_readAt; // the name's first read
    QStringList m_names;
    QStringList m_removed;
    int m_lockFd = -1;
    bool m_recording = false;   // the lock file names this run's temporaries
    bool m_ownLockFile = false; // the user's own, to remove when the run ends
    bool m_journaled = false;   // the journal of this commit's moves is in the folder
    QStringList m_recoveryNotes;
    QSet<QByteArray> m_keptTemporaries; // a killed run's files that could not be kept under a name
};

// Creates the file or replaces it whole, as a transaction of one file in the file's folder.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// Test seam for the steps that real file systems seldom fail: from now on each such step fails
// with the error number, as a failing disc would, until it is set back to None. The program never
// sets it. SetMode is taken on every file; Flush is the one flush of a transaction; ReadFile makes
// the read of a file larger than one block (64 KiB) fail after that block, as a disc that breaks
// part-way. Exchange is each move of a commit (a removal's too). The first `after` such steps
// succeed.
enum class WriteStep { None, SetMode, Flush, SyncFolder, ReadFile, Exchange };
void failWriteStepForTesting(WriteStep step, int error, int after = 0);

// Test seam: called with the name before each move of a commit, so a test can change the folder
// mid-commit. An empty function takes it away.
void setMoveHookForTesting(std::function<void(const QString& name)> hook);

// For the benchmark: without syncing, a transaction measures the program's own work.
void setSyncEnabled(bool enabled);

} // namespace pw
