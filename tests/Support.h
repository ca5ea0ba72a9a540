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

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace pw {
class ClassicStatusBar;
class ClassicTabControl;
class FolderTree;
class VolumeComboBox;
class LineEdit;
class ListWidget;
class LoweredFrame;
class MainWindow;
} // namespace pw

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

// A tab strip of the given width whose row 42, the row the image-map scan reads, is face grey but for the listed
// columns; stripColors holds the edge colours the scan looks for.
QImage stripWith(int width, const std::vector<std::pair<int, QRgb>>& marks);
namespace stripColors {
inline constexpr QRgb W = qRgb(0xFF, 0xFF, 0xFF), G = qRgb(0x80, 0x80, 0x80), B = qRgb(0, 0, 0);
} // namespace stripColors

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

// The next control that Tab moves the focus to.
QWidget* nextTabStop(QWidget* from);

enum class Role { Face, Highlight, Light, Shadow, DarkShadow, Window, WindowText, CaptionLeft };
QColor colorOf(Role role);
const char* nameOf(Role role);

// The controls of the main window and its help window, found by their object names.
struct MainWindowParts {
    explicit MainWindowParts(const pw::MainWindow& window);

    pw::ClassicTabControl* tabs;
    pw::ClassicStatusBar* statusBar;
    pw::LineEdit* tabNameEdit;
    pw::ListWidget* tabList;
    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* clearButton;
    pw::LineEdit* titleEdit;
    QPushButton* generateButton;
    QPushButton* helpButton;
    QLabel* titleLabel;
    QLabel* heightLabel;
    QLabel* widthLabel;
    QLabel* heightText;
    QLabel* widthText;
    pw::LoweredFrame* tabListBevel;
    pw::LoweredFrame* destinationPanel;
    pw::VolumeComboBox* volumeSelector;
    pw::FolderTree* folderTree;
    QPlainTextEdit* helpText;
    QPushButton* helpOkButton;
};

// The main window as start-up makes it, shown off-screen, with its destination set to a fresh
// temporary directory.
class MainWindowFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();
    pw::MainWindow& window() const { return *m_window; }
    const MainWindowParts& ui() const { return *m_parts; }
    QString dir() const { return m_dir.path(); }

    // Types each name into the entry field and presses Enter.
    void typeTabs(const QStringList& names) const;
    // The whole window as the generation sees it.
    QImage windowImage() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<pw::MainWindow> m_window;
    std::unique_ptr<MainWindowParts> m_parts;
};

} // namespace test
