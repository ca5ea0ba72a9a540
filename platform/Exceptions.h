#pragma once

#include <QString>

#include <stdexcept>

namespace pw {

// A failure with a message for the user. The default report shows the message followed by ".".
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A file could not be created (or put in place of the old one).
class FileCreateError : public Exception {
public:
    explicit FileCreateError(const QString& path)
        : Exception(QStringLiteral("Cannot create file %1").arg(path)) {}
};

// A write stopped short.
class FileWriteError : public Exception {
public:
    FileWriteError() : Exception(QStringLiteral("Stream write error")) {}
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
