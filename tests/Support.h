#pragma once

#include "core/Exceptions.h"
#include "generate/ContentCell.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// Readable values in the tests' failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "[";
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << "]";
}
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

namespace test {

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// Every field of a BMP file's two headers, read back little-endian.
struct BmpHeader {
    QByteArray signature;
    std::uint32_t fileSize, dataOffset, infoSize, imageSize, compression;
    std::uint16_t reserved1, reserved2, planes, bitsPerPixel;
    std::int32_t width, height;
    std::uint32_t xResolution, yResolution, colorsUsed, colorsImportant;
};
BmpHeader readBmpHeader(const QByteArray& file);
QImage readImage(const QString& path);

// Every entry of the folder (hidden ones too), by name.
QStringList entries(const QString& folder);
// Every entry of the folder with its bytes and mode, for comparing a folder before and after.
QMap<QString, QPair<QByteArray, uint>> folderSnapshot(const QString& folder);
// Every plain file of the folder (hidden ones too) with its bytes.
QMap<QString, QByteArray> filesOf(const QString& folder);
// Removes the folder and all it holds, also names that are not UTF-8, which QTemporaryDir cannot remove.
void removeTree(const QString& path);

// The system's text for an error number, with which a failure's detail ends.
QString reason(int error);

// The page's marked comments, as bytes to build pages from.
inline const QByteArray kStart = pw::kContentStartMarker;
inline const QByteArray kEnd = pw::kContentEndMarker;

// The bytes between the end of the page's start mark and the start of its end mark, or "(no content cell)" unless
// the page holds each mark once, the start first. Found by a plain search of its own, so that what a test reads
// back does not depend on the code it tests.
QByteArray contentCell(const QByteArray& page);
// The page with `content` in place of the bytes between its marks, as a user editing the page puts it there.
QByteArray withContentCell(const QByteArray& page, const QByteArray& content);

// What a program run printed, and its exit status: -1 when it did not finish within a minute, -2 when it crashed.
struct ProgramRun {
    int status;
    QString out;
    QString err;
};
// Runs the program without a display, as in root shells, cron and CI. `inChild` runs in the child process just before
// the program starts; standard output goes to `stdoutFile` when one is named.
ProgramRun runWithoutDisplay(const QString& program, const QStringList& args, const QString& workingDir,
                             const std::function<void()>& inChild = {}, const QString& stdoutFile = {});

// Runs the work in a child process whose files may grow to `limit` bytes at most (SIGXFSZ
// ignored, so that a write returns short) and returns what the work reported.
QByteArray reportUnderFileSizeLimit(unsigned long limit, const std::function<QByteArray()>& work);

// How the work's failure is reported, if it throws one.
std::optional<pw::FailureReport> failureOf(const std::function<void()>& work);

} // namespace test
