#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>

#include <ostream>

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

// Runs the work in a child process whose files may grow to `limit` bytes at most (SIGXFSZ
// ignored, so that a write returns short) and returns what the work reported.
QByteArray reportUnderFileSizeLimit(unsigned long limit, const std::function<QByteArray()>& work);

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
    pw::VolumeComboBox* driveSelector;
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
