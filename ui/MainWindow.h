#pragma once

#include "generate/GenerationRun.h"
#include "generate/PageOptions.h"
#include "generate/Defaults.h"
#include "widgets/ClassicWindow.h"

#include <QStringList>

class QAction;
class QLabel;
class QPushButton;

namespace pw {

class ClassicStatusBar;
class ClassicTabControl;
class FolderTree;
class VolumeComboBox;
class LineEdit;
class ListWidget;
class HelpWindow;
class LoweredFrame;

// The main window: the tab list, the page title, the size display, the destination chooser,
// "Help" and "Generate!". Its own frame, title bar and tab row are the picture the pages are
// made of. Every value lives in a control; the window keeps no data of its own.
class MainWindow : public ClassicWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // What a user does, for the programs and tests that drive the window.
    void addTab(const QString& name);           // types the name and presses "Add"
    void clearTabs();                           // presses "Clear"
    void setPageTitle(const QString& title);    // types the title in place of the old one
    void setDestination(const QString& folder); // throws InOutError when it cannot be entered
    void selectTab(int index);                  // clicks the tab; -1 selects none
    // Writes the page set as "Generate!" does, with the given options, and says in the status bar
    // what it wrote; it shows no box: the caller reports a failure.
    GenerationResult generate(const PageOptions& options);
    // What "Generate!" writes: each page's own content kept, and the site's options (a new window:
    // classic pages with a GIF beside every bitmap, no ALT texts, the locale's language).
    PageOptions pageOptions() const;

    // Loads the site that a site file records, given the file or its folder: its tabs, title,
    // size and options, and its folder as the destination. Throws SiteFileError or InOutError and
    // changes nothing when the site cannot be loaded.
    void openSite(const QString& fileOrFolder);
    // The system menu's "Modern pages".
    void setModernPages(bool on);
    bool modernPages() const;

    QStringList tabs() const;
    QString pageTitle() const;
    QString destination() const;
    QString statusText() const;
    const ClassicTabControl& tabControl() const { return *m_tabs; }
    // The help window, made the first time it is asked for: the window shows without it.
    HelpWindow& helpWindow() const;

private:
    class Template;

    void createControls();
    void setKeyboardOrder();
    void connectHandlers();

    void onAddClicked();
    void onRemoveClicked();
    void onTabListPicked();
    void onTitleChanged();
    void onResized();
    void onGenerateClicked();
    void onHelpClicked();
    void clearStatus();
    void onFolderEntered(const QString& folder);
    void onOpenSiteTriggered();

    // The tab control owns the tab names; the tab list follows it.
    ClassicTabControl* m_tabs;
    ClassicStatusBar* m_statusBar;
    LineEdit* m_tabNameEdit;
    ListWidget* m_tabList;
    QPushButton* m_addButton;
    QPushButton* m_removeButton;
    QPushButton* m_clearButton;
    QLabel* m_heightText;
    QLabel* m_widthText;
    LineEdit* m_titleEdit;
    QPushButton* m_helpButton;
    QPushButton* m_generateButton;
    VolumeComboBox* m_driveSelector;
    FolderTree* m_folderTree;
    mutable HelpWindow* m_helpWindow = nullptr;
    QAction* m_modernPagesAction;
    // The options a loaded site brings that no control shows.
    QString m_language;
    bool m_gif = true;
    bool m_alt = false;
};

} // namespace pw
