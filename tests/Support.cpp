#include "Support.h"

#include "platform/ClassicPalette.h"
#include "platform/DirectoryListBox.h"
#include "platform/Edit.h"
#include "platform/FormSurface.h"
#include "ui/PaneweaverHelp.h"
#include "ui/PaneweaverUnit.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace test {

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
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

namespace {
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
        .coloursUsed = le<std::uint32_t>(f, 46),
        .coloursImportant = le<std::uint32_t>(f, 50),
    };
}

QImage readImage(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QWidget* nextTabStop(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(from->window()) && w->isEnabled())
            return w;
    return nullptr;
}

QColor colorOf(Role role)
{
    const pw::ClassicPalette& p = pw::classicPalette();
    switch (role) {
    case Role::Face: return p.face;
    case Role::Highlight: return p.highlight;
    case Role::Light: return p.light;
    case Role::Shadow: return p.shadow;
    case Role::DarkShadow: return p.darkShadow;
    case Role::Window: return p.window;
    case Role::WindowText: return p.windowText;
    case Role::CaptionLeft: return p.activeCaptionLeft;
    }
    return {};
}

const char* nameOf(Role role)
{
    switch (role) {
    case Role::Face: return "face";
    case Role::Highlight: return "highlight";
    case Role::Light: return "light";
    case Role::Shadow: return "shadow";
    case Role::DarkShadow: return "dark shadow";
    case Role::Window: return "window";
    case Role::WindowText: return "window text";
    case Role::CaptionLeft: return "active caption (left)";
    }
    return "?";
}

MainWindowFixture::MainWindowFixture() : m_form(std::make_unique<TForm1>())
{
    new TForm2(m_form.get());
    m_form->show();
    m_form->DirectoryListBox1->setDirectory(m_dir.path());
}

MainWindowFixture::~MainWindowFixture()
{
    m_form.reset();
    Form1 = nullptr;
    Form2 = nullptr;
}

void MainWindowFixture::typeTabs(const QStringList& names) const
{
    for (const QString& name : names) {
        QTest::keyClicks(m_form->Edit1, name);
        QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    }
}

QImage MainWindowFixture::windowImage() const
{
    return pw::FormSurface(*m_form).pixels(QRect(-4, -23, m_form->width(), m_form->height()));
}

} // namespace test
