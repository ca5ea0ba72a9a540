#pragma once

#include "Support.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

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

// Helpers of the tests of widgets and windows.
namespace test {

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
    QComboBox* pageFormBox;
    QPushButton* siteButton;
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
