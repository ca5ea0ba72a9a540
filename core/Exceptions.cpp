/*
 * Builds the texts of file failures and turns a caught exception into the report the user sees. A
 * FileError takes its message and its detail's verb from one lookup by action. describeFailure()
 * later reads them back and adds the closing full stop, so the messages here end without one.
 */
#include "core/Exceptions.h"

#include <QCoreApplication>

#include <cstring>
#include <new>

namespace pw {

QString Exception::fileDetail(const char* action, const QString& path, int error)
{
    if (error == 0)
        return {};
    // One arg() call fills all three places in a single pass, so a path that itself holds "%3"
    // stays as it is.
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(action), path, QString::fromLocal8Bit(std::strerror(error)));
}

namespace {

// What a file action's failure says: its message, "%1" standing for the path, and the verb that
// begins its detail.
struct FileActionText {
    const char* message;
    const char* doing;
};

FileActionText textOf(FileError::Action action)
{
    switch (action) {
    case FileError::Create: return {"Cannot create file %1", "creating"};
    case FileError::Write: return {"Stream write error", "writing"};
    case FileError::Read: return {"Cannot read file %1", "reading"};
    case FileError::Remove: return {"Cannot remove file %1", "removing"};
    case FileError::OpenFolder: return {"Cannot open folder %1", "opening"};
    case FileError::CreateFolder: return {"Cannot create folder %1", "creating"};
    case FileError::LockFolder: return {"Cannot lock folder %1", "opening the lock file"};
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {"Cannot use file %1", "using"};
}

} // namespace

FileError::FileError(Action action, const QString& path, int error, const QString& triedOn)
    // replace(), not arg(): a message without the path has no place for it.
    : Exception(QString::fromLatin1(textOf(action).message).replace(QLatin1String("%1"), path),
                fileDetail(textOf(action).doing, triedOn.isEmpty() ? path : triedOn, error), error)
    , m_action(action)
{
}

FailureReport describeFailure(const std::exception& failure)
{
    // Null for an exception of another type. A Refusal is an Exception too, so it is tested first
    // below; otherwise its whole sentences would gain a second full stop.
    const auto* ours = dynamic_cast<const Exception*>(&failure);
    const Exception::Kind kind = ours ? ours->kind() : Exception::Kind::Failed;
    QString text;
    if (dynamic_cast<const Refusal*>(&failure))
        text = ours->message();
    else if (ours)
        text = ours->message() + u'.';
    else if (dynamic_cast<const std::bad_alloc*>(&failure))
        text = QStringLiteral("Out of memory.");
    else
        text = QString::fromLocal8Bit(failure.what()) + u'.';
    return {.kind = kind,
            .text = text,
            .detail = ours ? ours->detail() : QString(),
            .caption = kind == Exception::Kind::Refused ? QStringLiteral("Error")
                                                        : QCoreApplication::applicationName()};
}

} // namespace pw
