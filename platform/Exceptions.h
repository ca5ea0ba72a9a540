#pragma once

#include <QString>

#include <cstring>
#include <stdexcept>

namespace pw {

// A failure with a message for the user. The default report shows the message followed by ".".
// detail() says more for programs that print it on a line of its own (which file, the system's
// reason); it is empty unless the failure knows more.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail) {}
    const QString& message() const { return m_message; }
    QString detail() const { return m_detail; }

protected:
    // "ACTION PATH: REASON", the reason being the system's text for the error number; empty
    // without one.
    static QString fileDetail(const char* action, const QString& path, int error)
    {
        if (error == 0)
            return {};
        return QStringLiteral("%1 %2: %3").arg(QLatin1String(action), path,
                                               QString::fromLocal8Bit(std::strerror(error)));
    }

private:
    QString m_message;
    QString m_detail;
};

// A file could not be created (or put in place of the old one).
class FileCreateError : public Exception {
public:
    explicit FileCreateError(const QString& path, int error = 0)
        : Exception(QStringLiteral("Cannot create file %1").arg(path), fileDetail("creating", path, error)) {}
};

// A write stopped short, or the system could not confirm that the written bytes are stored.
class FileWriteError : public Exception {
public:
    FileWriteError() : FileWriteError({}, 0) {}
    FileWriteError(const QString& path, int error)
        : Exception(QStringLiteral("Stream write error"), fileDetail("writing", path, error)) {}
};

// The system refused an input/output request with the given error number.
class InOutError : public Exception {
public:
    explicit InOutError(int code)
        : Exception(QStringLiteral("I/O error %1").arg(code)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace pw
