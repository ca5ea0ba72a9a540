#pragma once

#include <QString>

#include <stdexcept>

namespace pw {

// A failure with a message for the user, reported as describeFailure() says. detail() says more
// for programs that print it on a line of its own (which file, the system's reason); it is empty
// unless the failure knows more.
class Exception : public std::runtime_error {
public:
    // Refused: nothing was tried, or what was found stopped the work before it changed anything;
    // the user changes something and goes on. Failed: the system said no to something tried.
    enum class Kind { Refused, Failed };

    explicit Exception(const QString& message, const QString& detail = {}, int systemError = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_detail(detail)
        , m_systemError(systemError)
    {
    }
    const QString& message() const { return m_message; }
    QString detail() const { return m_detail; }
    // The system's error number behind the failure; 0 when there is none.
    int systemError() const { return m_systemError; }
    virtual Kind kind() const { return Kind::Failed; }

protected:
    // "ACTION PATH: REASON", the reason being the system's text for the error number; empty
    // without one.
    static QString fileDetail(const char* action, const QString& path, int error);

private:
    QString m_message;
    QString m_detail;
    int m_systemError;
};

// A file or folder could not be created, written, read, removed, opened or locked. What was tried
// is the failure's action: the message and the detail's verb come from it, and a caller that
// tells the failures apart asks action().
class FileError : public Exception {
public:
    enum Action {
        Create,       // a file could not be created (or put in place of the old one)
        Write,        // a write stopped short, or the system could not confirm the bytes are stored
        Read,         // a file could not be read whole
        Remove,       // a file could not be taken away
        OpenFolder,   // a folder could not be opened to write into it
        CreateFolder, // a folder could not be made
        LockFolder,   // the lock that keeps a second run out of a folder could not be taken
    };

    // `path` is the file or folder the action was for; `triedOn` the file the system refused, where
    // that is another one (the lock file of a folder that could not be locked).
    explicit FileError(Action action, const QString& path = {}, int error = 0, const QString& triedOn = {});
    Action action() const { return m_action; }

private:
    Action m_action;
};

// An image could not be encoded in a file format. The encoders know no file: the run that writes
// one names it with forFile().
class EncodeError : public Exception {
public:
    EncodeError(const QString& format, const QString& reason, const QString& path = {})
        : Exception(QStringLiteral("%1 encoding failed").arg(format),
                    path.isEmpty() ? reason : QStringLiteral("encoding %1: %2").arg(path, reason))
        , m_format(format)
        , m_reason(reason)
    {
    }
    EncodeError forFile(const QString& path) const { return EncodeError(m_format, m_reason, path); }

private:
    QString m_format;
    QString m_reason;
};

// A run that must not go on, said in whole sentences that tell the user how to go on. The report
// shows the message as it stands, with nothing added.
class Refusal : public Exception {
public:
    using Exception::Exception;
    Kind kind() const override { return Kind::Refused; }
};

// Something other than a plain file stands at a name the program writes.
class NotAFileError : public Refusal {
public:
    NotAFileError(const QString& path, const QString& what)
        : Refusal(QStringLiteral("%1 is %2, not a file. Paneweaver replaces only plain files: move it away, or "
                                 "choose another folder.")
                      .arg(path, what))
    {
    }
};

// Something other than a plain file stands at the name of a folder's lock file.
class LockFileError : public Refusal {
public:
    LockFileError(const QString& path, const QString& what)
        : Refusal(QStringLiteral("%1 is %2, not a file. Paneweaver makes a lock file of that name in a folder while "
                                 "it writes there: move it away, or choose another folder.")
                      .arg(path, what))
    {
    }
};

// How both programs report a failure: what kind it is, its text (a Refusal's message as it stands,
// any other failure's message, or for a failure that is not ours its what(), closed by a full
// stop), the detail and the caption of the box that shows it.
struct FailureReport {
    Exception::Kind kind;
    QString text;
    QString detail;
    QString caption; // "Error" for a refusal, the application's name for a failure
};
FailureReport describeFailure(const std::exception& failure);

// Another run holds the folder.
class FolderBusyError : public Refusal {
public:
    explicit FolderBusyError(const QString& folder)
        : Refusal(
            QStringLiteral("Another Paneweaver run is writing to %1. Try again when it has finished.").arg(folder))
    {
    }
};

// A file that the run read changed before the new files took their places.
class FileChangedError : public Refusal {
public:
    explicit FileChangedError(const QString& path)
        : Refusal(QStringLiteral("%1 changed while the page set was made, so nothing was written. Generate "
                                 "again to keep what it holds now.")
                      .arg(path))
    {
    }
};

// A run was killed while it moved its files into place, and its journal cannot be finished by
// this one: the files it names are left as they are.
class InterruptedRunError : public Refusal {
public:
    enum Why { AnotherUser, Unreadable };
    InterruptedRunError(const QString& journal, Why why)
        : Refusal(why == AnotherUser
                      ? QStringLiteral("%1 was left by another user's Paneweaver run, which was interrupted while it "
                                       "put its files in place; only that user's next run in the folder can finish "
                                       "it. Ask them to generate there once, or choose another folder.")
                            .arg(journal)
                      : QStringLiteral("%1, the journal of a Paneweaver run that was interrupted while it put its "
                                       "files in place, cannot be read, so nothing was changed. The files named "
                                       ".paneweaver-*.tmp beside it may hold pages of that run: keep what you need "
                                       "of them, then delete the journal.")
                            .arg(journal))
    {
    }
};

// The system refused an input/output request with the given error number.
class InOutError : public Exception {
public:
    explicit InOutError(int code) : Exception(QStringLiteral("I/O error %1").arg(code)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace pw
