#include "io/FileName.h"

#include "core/Exceptions.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

// The byte a character of a decoded name stands for, or -1 when it is a character of its own.
int escapedByte(const QString& name, qsizetype i)
{
    const char16_t unit = name.at(i).unicode();
    const bool escape = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
    // A low surrogate that completes a pair is part of a character, not an escaped byte.
    const bool paired = i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode());
    return escape && !paired ? unit - kEscapeBase : -1;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when there is none.
qsizetype utf8SequenceLength(QByteArrayView bytes)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continuation = [&](qsizetype i) { return i < bytes.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // Overlong forms and the surrogates themselves are not well-formed.
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

QString decodeFileName(QByteArrayView name)
{
    QString text;
    text.reserve(name.size());
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            text += QString::fromUtf8(name.sliced(runStart, end - runStart));
    };
    for (qsizetype at = 0; at < name.size();) {
        const qsizetype length = utf8SequenceLength(name.sliced(at));
        if (length > 0) {
            at += length;
            continue;
        }
        flushRun(at);
        text += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(name[at])));
        runStart = ++at;
    }
    flushRun(name.size());
    return text;
}

QByteArray encodeFileName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            bytes += QStringView(name).sliced(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const int byte = escapedByte(name, i);
        if (byte < 0)
            continue;
        flushRun(i);
        bytes += char(byte);
        runStart = i + 1;
    }
    flushRun(name.size());
    return bytes;
}

QString displayFileName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const int byte = escapedByte(name, i);
        shown += byte < 0 ? QString(name.at(i)) : QStringLiteral("\\x") + QString::number(byte, 16).toUpper();
    }
    return shown;
}

QString currentFolder()
{
    for (std::size_t size = PATH_MAX;; size *= 2) {
        const auto buffer = std::make_unique<char[]>(size);
        if (::getcwd(buffer.get(), size))
            return decodeFileName(buffer.get());
        if (errno != ERANGE)
            throw InOutError(errno);
    }
}

QString homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return decodeFileName(home);
    // Qt's home path would be the root folder here.
    if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir && *user->pw_dir)
        return decodeFileName(user->pw_dir);
    throw Refusal(QStringLiteral("No home folder is known: HOME is not set, and the user list gives none for this "
                                 "user. The destination is the root folder: choose another before you generate."));
}

QString absoluteFolderPath(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : currentFolder() + u'/' + path);
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

void checkCanEnter(const QString& folder)
{
    // "folder/." is looked up inside the folder, so a folder without search permission fails with EACCES.
    struct stat st {};
    if (::stat(encodeFileName(folder + QStringLiteral("/.")).constData(), &st) != 0)
        throw InOutError(errno);
}

} // namespace pw
