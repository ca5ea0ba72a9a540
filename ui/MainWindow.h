#pragma once

#include "generate/GenerationRun.h"
#include "generate/Site.h"
#include "widgets/ClassicWindow.h"

#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace pw {

class ClassicStatusBar;
class ColorSchemeChooser;
class ClassicTabControl;
class FolderTree;
class VolumeComboBox;
class LineEdit;
class ListWidget;
class HelpWindow;
class LoweredFrame;
class SiteDocument;

// The main window: the tab list, the page title, the size display, the destination chooser,
// "Help" and "Generate!". Its own frame, title bar and tab row are the picture the pages are
// made of. It shows and edits one site (SiteDocument); its controls keep no copy of their own.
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
    // Writes the page set as "Generate!" does and says in the status bar what it wrote. It shows
    // no box: a run that is refused or fails throws, and the caller reports it.
    GenerationResult generate(const RunOptions& options = {});

    // The site the window shows; a new window's has no tabs, the start-up title and size, classic
    // pages with a GIF beside every bitmap, no ALT texts and the locale's language.
    const Site& site() const;
    // Shows the site: its tabs, title, size and page form; the options no control shows are kept
    // for the next run.
    void setSite(const Site& site);
    // Loads the site that a site file records, given the file or its folder, and makes its folder
    // the destination. A folder without a site file only becomes the destination. Throws
    // SiteFileError or InOutError and changes nothing when the site cannot be loaded.
    void openSite(const QString& fileOrFolder);
    // The system menu's "Modern pages"; the page form drop-down on the display area is the same
    // switch.
    void setModernPages(bool on);
    // Chooses the scheme the window, its pictures and the pages are drawn in, as the system menu's
    // "Colours" and the display area's chooser do.
    void setColorScheme(const ColorScheme& scheme);
    // "Custom..." of either: the custom colours dialog (run through ModalRunner, so tests can answer
    // it).
    void editCustomColors();
    // Presses "Site...": the site's description and icon in a modal dialog (see SiteDialog).
    void editSite();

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
    void describeControls();
    // Keeps the controls on the display area inside the part of it that no frame piece shows.
    void clipControls();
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
    void onModernPagesToggled(bool on);
    void createColorControls();
    void onColorsChanged();
    void onPageFormPicked(int index);
    void onSiteClicked() { editSite(); }
    void showForm();
    // Show what the site says, with the controls' own signals held back.
    void showSite();
    void showCaption();

    // The tab control shows the site's tabs; the tab list follows it.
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
    VolumeComboBox* m_volumeSelector;
    FolderTree* m_folderTree;
    mutable HelpWindow* m_helpWindow = nullptr;
    QAction* m_modernPagesAction;
    ColorSchemeChooser* m_colorChooser;
    QList<QAction*> m_colorActions; // the built-in schemes, then "Custom..."
    QComboBox* m_pageFormBox;
    QPushButton* m_siteButton;
    SiteDocument* m_document;
};

} // namespace pw
