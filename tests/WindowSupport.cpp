/*
 * Finds the controls of a main window by their object names, feeds its entry field with key events
 * and copies its pixels, so that a test can act on the window as a user would and check what it
 * draws. The fixture builds the window first and then collects pointers into it; the pointers own
 * nothing and hold only while the window lives. colorOf() and nameOf() turn the same enum into a
 * palette colour and into a readable word.
 */
#include "WindowSupport.h"

#include "look/ClassicPalette.h"
#include "look/FrameGeometry.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicStatusBar.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/FolderTree.h"
#include "widgets/LineEdit.h"
#include "widgets/ListWidget.h"
#include "widgets/LoweredFrame.h"
#include "widgets/VolumeComboBox.h"
#include "widgets/WindowSurface.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace test {

// Walks the focus chain, which is a ring, at most once around. Coming back to the start means that
// no other control qualifies, and the answer is null. isVisibleTo() also counts controls of a
// window that is itself not shown.
QWidget* nextTabStop(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(from->window()) && w->isEnabled())
            return w;
    return nullptr;
}

QColor colorOf(Role role)
{
    const pw::ClassicPalette p = pw::ClassicPalette::standard();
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
    // Reached only by a value outside the enum; it yields an invalid colour. With no default case,
    // a compiler can warn when a new role is left out above.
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

namespace {
// A missing control is recorded as a failure but does not end the test: the null pointer is handed
// on, so a later use of that member would dereference null.
template <class T>
T* part(const QWidget& window, const char* name)
{
    T* const found = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}
} // namespace

// The last two controls are looked up through helpWindow(), which makes the help window on its
// first call.
MainWindowParts::MainWindowParts(const pw::MainWindow& w)
    : tabs(part<pw::ClassicTabControl>(w, "tabs"))
    , statusBar(part<pw::ClassicStatusBar>(w, "statusBar"))
    , tabNameEdit(part<pw::LineEdit>(w, "tabNameEdit"))
    , tabList(part<pw::ListWidget>(w, "tabList"))
    , addButton(part<QPushButton>(w, "addButton"))
    , removeButton(part<QPushButton>(w, "removeButton"))
    , clearButton(part<QPushButton>(w, "clearButton"))
    , titleEdit(part<pw::LineEdit>(w, "titleEdit"))
    , generateButton(part<QPushButton>(w, "generateButton"))
    , helpButton(part<QPushButton>(w, "helpButton"))
    , pageFormBox(part<QComboBox>(w, "pageFormBox"))
    , siteButton(part<QPushButton>(w, "siteButton"))
    , titleLabel(part<QLabel>(w, "titleLabel"))
    , heightLabel(part<QLabel>(w, "heightLabel"))
    , widthLabel(part<QLabel>(w, "widthLabel"))
    , heightText(part<QLabel>(w, "heightText"))
    , widthText(part<QLabel>(w, "widthText"))
    , tabListBevel(part<pw::LoweredFrame>(w, "tabListBevel"))
    , destinationPanel(part<pw::LoweredFrame>(w, "destinationPanel"))
    , volumeSelector(part<pw::VolumeComboBox>(w, "volumeSelector"))
    , folderTree(part<pw::FolderTree>(w, "folderTree"))
    , helpText(part<QPlainTextEdit>(w.helpWindow(), "helpText"))
    , helpOkButton(part<QPushButton>(w.helpWindow(), "okButton"))
{
}

// The members are built in the order of their declaration: directory, window, parts. They go in
// reverse, so the directory is removed after the window that points at it.
MainWindowFixture::MainWindowFixture()
    : m_window(std::make_unique<pw::MainWindow>())
    , m_parts(std::make_unique<MainWindowParts>(*m_window))
{
    m_window->show();
    m_window->setDestination(m_dir.path());
}

// Defined here because the unique_ptr needs the complete MainWindow to delete it, and the header
// only declares the class.
MainWindowFixture::~MainWindowFixture() = default;

// Return adds the tab and empties the field, so each name starts afresh. Text already in the field
// would become the front of the first name, and an empty name adds no tab.
void MainWindowFixture::typeTabs(const QStringList& names) const
{
    for (const QString& name : names) {
        QTest::keyClicks(m_parts->tabNameEdit, name);
        QTest::keyClick(m_parts->tabNameEdit, Qt::Key_Return);
    }
}

QImage MainWindowFixture::windowImage() const
{
    // The rectangle starts at minus the client origin and has the window's full size, which takes
    // in the title bar and borders around the client area.
    return pw::WindowSurface(*m_window).pixels(QRect(-pw::FrameGeometry::kClientOrigin, m_window->size()));
}

} // namespace test
