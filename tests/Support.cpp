/*
 * Helpers that let tests read and write files, compare folders, pick pages apart and run code
 * under special conditions. Most report trouble through their return value, such as an empty array
 * or a negative status, so the calling test decides what counts as a failure. Child processes are
 * waited for before their results are returned.
 */
#include "Support.h"

#include "io/FileName.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failure marks the test as failed but returns only from this function; the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

namespace {
// Reads a little-endian number: the bytes 34 01 (hex) give 0x134, or 308. Going through uint8_t
// keeps bytes above 0x7F from being sign-extended into the higher bits.
template <class T>
T le(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < int(sizeof(T)); ++i)
        v |= std::uint32_t(std::uint8_t(b.at(at + i))) << (8 * i);
    return T(v);
}
} // namespace

BmpHeader readBmpHeader(const QByteArray& f)
{
    // The file header has 14 bytes and the info header 40. Anything shorter gives an all-zero
    // header instead of reading past the end.
    if (f.size() < 54)
        return {};
    return BmpHeader{
        .signature = f.left(2),
        .fileSize = le<std::uint32_t>(f, 2),
        .dataOffset = le<std::uint32_t>(f, 10),
        .infoSize = le<std::uint32_t>(f, 14),
        .imageSize = le<std::uint32_t>(f, 34),
        .compression = le<std::uint32_t>(f, 30),
        .reserved1 = le<std::uint16_t>(f, 6),
        .reserved2 = le<std::uint16_t>(f, 8),
        .planes = le<std::uint16_t>(f, 26),
        .bitsPerPixel = le<std::uint16_t>(f, 28),
        .width = le<std::int32_t>(f, 18),
        .height = le<std::int32_t>(f, 22),
        .xResolution = le<std::uint32_t>(f, 38),
        .yResolution = le<std::uint32_t>(f, 42),
        .colorsUsed = le<std::uint32_t>(f, 46),
        .colorsImportant = le<std::uint32_t>(f, 50),
    };
}

QImage readImage(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QMap<QString, QPair<QByteArray, uint>> folderSnapshot(const QString& folder)
{
    QMap<QString, QPair<QByteArray, uint>> files;
    for (const QString& name : entries(folder)) {
        const QString path = folder + "/" + name;
        // Zeroed first, so a failed stat() records mode 0. The mask keeps the permission bits and
        // drops the file type.
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        files.insert(name, {readFile(path), uint(st.st_mode & 07777)});
    }
    return files;
}

QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readFile(folder + "/" + name));
    return files;
}

void removeTree(const QString& path)
{
    // Errors are dropped so that cleaning up neither throws nor fails a test.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(pw::encodeFileName(path).toStdString()), ignored);
}

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray contentCell(const QByteArray& page)
{
    const qsizetype start = page.indexOf(kStart), end = page.indexOf(kEnd);
    // Each marker must occur exactly once and in order; the text returned otherwise makes a
    // comparison with real content fail.
    if (page.count(kStart) != 1 || page.count(kEnd) != 1 || end < start + kStart.size())
        return "(no content cell)";
    return page.mid(start + kStart.size(), end - start - kStart.size());
}

QByteArray withContentCell(const QByteArray& page, const QByteArray& content)
{
    // Both markers must be present, since their positions are used unchecked. The page passed in
    // stays unchanged.
    const qsizetype from = page.indexOf(kStart) + kStart.size();
    return QByteArray(page).replace(from, page.indexOf(kEnd) - from, content);
}

ProgramRun runWithoutDisplay(const QString& program, const QStringList& args, const QString& workingDir,
                             const std::function<void()>& inChild, const QString& stdoutFile)
{
    QProcess p;
    p.setWorkingDirectory(workingDir);
    // Runs in the child between fork and exec, so only async-signal-safe calls belong in it.
    if (inChild)
        p.setChildProcessModifier(inChild);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.remove("XDG_RUNTIME_DIR"); // as in root shells, cron and CI: a normal run stays quiet
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Also false when the program could not be started, so -1 covers that and the 60-second limit;
    // -2 means a crash.
    if (!p.waitForFinished(60000))
        return {-1, {}, "did not finish"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray reportUnderFileSizeLimit(unsigned long limit, const std::function<QByteArray()>& work)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // Without this the signal would end the child at the limit; ignored, the write fails with
        // an error that work() can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        const QByteArray report = work();
        [[maybe_unused]] auto n = write(out[1], report.constData(), size_t(report.size()));
        // Leaves without the exit handlers and buffers copied from the parent.
        _exit(0);
    }
    // While the parent holds a write end, read() would never see the end of the data.
    close(out[1]);
    QByteArray report;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        report.append(buf, n);
    close(out[0]);
    // Waiting comes after reading, or a report larger than the pipe's buffer would block both
    // sides.
    waitpid(child, nullptr, 0);
    return report;
}

std::optional<pw::FailureReport> failureOf(const std::function<void()>& work)
{
    try {
        // No value means work() returned normally. Exceptions not derived from std::exception pass
        // through to the caller.
        work();
    } catch (const std::exception& e) {
        return pw::describeFailure(e);
    }
    return std::nullopt;
}

} // namespace test
