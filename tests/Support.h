#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include <ostream>

class TForm1;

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
    std::uint32_t xResolution, yResolution, coloursUsed, coloursImportant;
};
BmpHeader readBmpHeader(const QByteArray& file);
QImage readImage(const QString& path);

// The next control that Tab moves the focus to.
QWidget* nextTabStop(QWidget* from);

enum class Role { Face, Highlight, Light, Shadow, DarkShadow, Window, WindowText, CaptionLeft };
QColor colorOf(Role role);
const char* nameOf(Role role);

// The main window and the hidden help window as start-up makes them, shown off-screen, with
// its destination set to a fresh temporary directory.
class MainWindowFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();
    TForm1& form() const { return *m_form; }
    QString dir() const { return m_dir.path(); }

    // Types each name into the entry field and presses Enter.
    void typeTabs(const QStringList& names) const;
    // The whole window as the generation sees it.
    QImage windowImage() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form;
};

} // namespace test
