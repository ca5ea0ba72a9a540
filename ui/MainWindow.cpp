/*
 * Builds the window that edits a site and keeps its controls in step with one SiteDocument. Edits
 * of the site go to the document; its signals update the tab control, whose own signals update the
 * list, so a tab change runs one way: document, tabs, list. The constructor makes the controls
 * before it colours, clips, orders and connects them. generate() lends the window to the
 * generation through Template, which can select tabs, recolour the window and read its pixels, so
 * whatever the window shows at that moment counts.
 */
#include "MainWindow.h"

#include "ColorSchemeDialog.h"
#include "HelpWindow.h"
#include "SiteDialog.h"
#include "generate/CaptureLayout.h"
#include "generate/PageForms.h"
#include "generate/SiteDocument.h"
#include "generate/SiteFile.h"
#include "generate/TemplateWindow.h"
#include "io/FileName.h"
#include "look/WindowPainter.h"
#include "widgets/ClassicStatusBar.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/ColorSchemeChooser.h"
#include "widgets/FolderTree.h"
#include "widgets/Handlers.h"
#include "widgets/LineEdit.h"
#include "widgets/ListWidget.h"
#include "widgets/LoweredFrame.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"
#include "widgets/PushButton.h"
#include "widgets/VolumeComboBox.h"
#include "widgets/WindowSurface.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <limits>

namespace pw {

namespace {

// Hands the widget back in its own type, so that making, naming and placing it fit into one
// expression. The names matter at run time too: describeControls() finds the title label and the
// destination panel by them.
template <class Widget>
Widget* named(Widget* widget, const char* name, QRect geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* label = named(new QLabel(text, parent), name, geometry);
    // A QLabel left to itself guesses whether its text is rich text; fixed to plain text, it shows
    // markup characters as they are.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A drop-down's name is its current entry where Qt speaks to the desktop's accessibility bus: what
// it chooses is said by a label, here one that is never shown.
void labelUnseen(QWidget* dropDown, const char* name, const QString& text)
{
    QLabel* label = makeLabel(dropDown->parentWidget(), name, text, dropDown->geometry());
    label->setBuddy(dropDown);
    label->hide();
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    return named(new PushButton(text, parent), name, geometry);
}

// Where the controls on the display area may draw, in the tab control's pixels: inside the display
// area's edges and clear of every column and row the page set's frame pieces are cut from, so that
// the pieces show the window's frame alone at every size of the window.
QRect controlsArea(QSize tabControl)
{
    // The capture sizes count from the window's edges, the result from the tab control's, so what
    // lies between the two is subtracted. For example, a side piece of 30 pixels with a border of
    // 4 would start the area at 26 and make it 52 narrower than the tab control.
    const int side = capture::kSideWidth - FrameGeometry::kBorder;
    const int top = capture::kStripHeight - FrameGeometry::kClientTop;
    const int bottom = capture::kBottomHeight - metrics::kStatusBarHeight - FrameGeometry::kBorder;
    return QRect(side, top, tabControl.width() - 2 * side, tabControl.height() - top - bottom);
}

LineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* edit = named(new LineEdit(text, parent), name, geometry);
    // QLineEdit cuts text at 32767 characters by default; the limit is raised so that a longer
    // name or title is not shortened.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->refuseControlCharacters();
    return edit;
}

} // namespace

// The window as a generation reads it.
class MainWindow::Template : public TemplateWindow {
public:
    explicit Template(MainWindow& window) : m_window(window), m_screen(window) {}

    void selectTab(int index) override { m_window.selectTab(index); }
    // Goes straight to the window, by the same call that onColorsChanged() makes, and not through
    // the document, whose scheme belongs to the site.
    void setColors(const ClassicPalette& palette) override { m_window.setColors(palette); }
    const DrawingSurface& screen() const override { return m_screen; }
    TabRowLayout tabRow() const override { return m_window.tabControl().rowLayout(); }

private:
    MainWindow& m_window;
    WindowSurface m_screen;
};

// The handlers are connected last, so that setting the size and filling the title field here do
// not come back as edits. The height and width texts therefore stay empty until the first resized
// signal.
MainWindow::MainWindow(QWidget* parent) : ClassicWindow(parent), m_document(new SiteDocument(this))
{
    setCaption(m_document->site().caption());
    resize(m_document->site().size);
    createControls();
    setColors(m_document->site().palette());
    clipControls();
    setKeyboardOrder();
    connectHandlers();
}

void MainWindow::createControls()
{
    auto* column = new QVBoxLayout(clientArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new ClassicTabControl(clientArea());
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_statusBar = new ClassicStatusBar(clientArea());
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    // With stretch 1 against 0, the tab control takes up the change in height when the window is
    // resized, and the status bar keeps its own.
    column->addWidget(m_tabs, 1);
    column->addWidget(m_statusBar, 0);

    // Every control sits on the tab control's display area, in the order they stack.
    QWidget* page = m_tabs;
    makeLabel(page, "titleLabel", QStringLiteral("Title:"), QRect(24, 232, 23, 13));
    // Made before the entry field, buttons and list that lie within its rectangle, since a later
    // sibling is drawn over an earlier one.
    named(new LoweredFrame(LoweredFrame::Kind::Bevel, page), "tabListBevel", QRect(16, 32, 233, 185));
    makeLabel(page, "heightLabel", QStringLiteral("Height :"), QRect(176, 179, 37, 13));
    makeLabel(page, "widthLabel", QStringLiteral("Width :"), QRect(179, 191, 34, 13));
    // Their texts follow the window's size (onResized()).
    m_heightText = makeLabel(page, "heightText", QString(), QRect(223, 179, 18, 13));
    m_widthText = makeLabel(page, "widthText", QString(), QRect(223, 191, 18, 13));
    m_tabNameEdit = makeEdit(page, "tabNameEdit", QString(), QRect(24, 40, 137, 21));
    m_addButton = makeButton(page, "addButton", QStringLiteral("Add"), QRect(168, 80, 75, 25));
    m_removeButton = makeButton(page, "removeButton", QStringLiteral("Remove"), QRect(168, 112, 75, 25));
    m_clearButton = makeButton(page, "clearButton", QStringLiteral("Clear"), QRect(168, 144, 75, 25));
    // Starts with the document's title, so field and document agree before any signal is
    // connected.
    m_titleEdit = makeEdit(page, "titleEdit", m_document->site().title, QRect(56, 228, 353, 21));
    m_generateButton = makeButton(page, "generateButton", QStringLiteral("Generate!"), QRect(372, 32, 73, 25));
    auto* destinationPanel = named(new LoweredFrame(LoweredFrame::Kind::Panel, page), "destinationPanel",
                                   QRect(256, 64, 209, 153));
    // Children of the panel are placed in the panel's pixels: (32, 8) here is (288, 72) on the tab
    // control, as the panel stands at (256, 64).
    m_volumeSelector = named(new VolumeComboBox(destinationPanel), "volumeSelector", QRect(32, 8, 145, 19));
    m_folderTree = named(new FolderTree(destinationPanel), "folderTree", QRect(8, 32, 193, 113));
    m_volumeSelector->setFolderTree(m_folderTree);
    m_helpButton = makeButton(page, "helpButton", QStringLiteral("Help"), QRect(292, 32, 73, 25));
    m_tabList = named(new ListWidget(page), "tabList", QRect(24, 64, 137, 145));
    // The site's own settings, below the captured strip: its page form beside the tab name, its
    // head fields beside Help, its colours beside the title.
    m_pageFormBox = named(new QComboBox(page), "pageFormBox", QRect(168, 40, 75, 21));
    for (const PageForm form : {PageForm::Classic, PageForm::Modern}) {
        QString name = QLatin1String(pageFormTraits(form).name);
        // Needs a name of at least one character.
        name[0] = name[0].toUpper();
        // The enum value travels as the entry's data. showForm() and onPageFormPicked() go by that
        // data, so the order of the entries can change freely.
        m_pageFormBox->addItem(name, int(form));
    }
    m_siteButton = makeButton(page, "siteButton", tr("Site..."), QRect(252, 32, 36, 25));
    m_colorChooser = named(new ColorSchemeChooser(page), "colorChooser", QRect(416, 228, 49, 21));
    // Comes last because it uses the controls made above, two of them by name.
    describeControls();
}

void MainWindow::describeControls()
{
    // What a screen reader says of each control: its name, and what it does. Nothing here draws.
    m_tabNameEdit->setAccessibleName(tr("Tab name"));
    m_tabNameEdit->setAccessibleDescription(tr("Enter adds the name as the last tab"));
    m_tabList->setAccessibleName(tr("Tabs"));
    m_tabList->setAccessibleDescription(
        tr("The tabs in their order. F2 renames the picked tab; Alt+Up and Alt+Down move it"));
    m_addButton->setAccessibleDescription(tr("Adds the typed name as the last tab"));
    m_removeButton->setAccessibleDescription(tr("Removes the picked tab"));
    m_clearButton->setAccessibleDescription(tr("Removes every tab"));
    // The title field is named by its label.
    findChild<QLabel*>(QStringLiteral("titleLabel"))->setBuddy(m_titleEdit);
    m_titleEdit->setAccessibleDescription(tr("The pages' title; the title bar shows it"));
    m_generateButton->setAccessibleDescription(tr("Writes the page set into the destination folder"));
    m_helpButton->setAccessibleDescription(tr("Shows the help window"));
    labelUnseen(m_pageFormBox, "pageFormLabel", tr("Page form:"));
    m_pageFormBox->setAccessibleDescription(
        tr("What Generate! writes: classic pages of pictures, or modern HTML5 pages"));
    m_siteButton->setAccessibleName(tr("Site"));
    m_siteButton->setAccessibleDescription(tr("Edits the site's description and icon, which every page's head shows"));
    findChild<LoweredFrame*>(QStringLiteral("destinationPanel"))->setAccessibleName(tr("Destination"));
    labelUnseen(m_volumeSelector, "volumeLabel", tr("Destination volume:"));
    labelUnseen(m_colorChooser, "colorLabel", tr("Colour scheme:"));
    m_volumeSelector->setAccessibleDescription(tr("The mounted volume that holds the destination folder"));
    m_folderTree->setAccessibleName(tr("Destination folder"));
    m_folderTree->setAccessibleDescription(
        tr("The path down to the destination folder, then its subfolders. Enter opens the picked folder"));
}

// Masks each control on the tab control down to the area it may draw in. The area is worked out
// from the window's size and not from m_tabs, so it does not depend on the layout having run
// already. The children of the destination panel are not visited; the panel's mask cuts them too.
void MainWindow::clipControls()
{
    const QRect area = controlsArea(tabControlRect(size()).size());
    for (QWidget* control : m_tabs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Moves the area into the control's own pixels and keeps the overlap. With an area from
        // (10, 20) and a control of 50 by 10 at (4, 30), the area starts at (6, -10), so the
        // control's columns 0 to 5 are cut off.
        const QRect shown = area.translated(-control->pos()) & control->rect();
        // A control that fits again after the window has grown must lose the mask it got at the
        // smaller size.
        if (shown == control->rect())
            control->clearMask();
        else // one wholly outside gets a mask outside itself: an empty mask would be none
            control->setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(shown));
    }
}

void MainWindow::setKeyboardOrder()
{
    // The page form and the colours each follow the field they stand beside.
    QWidget* const order[] = {m_tabs,           m_tabNameEdit, m_pageFormBox,  m_addButton,  m_removeButton,
                              m_clearButton,    m_titleEdit,   m_colorChooser, m_siteButton, m_generateButton,
                              m_volumeSelector, m_folderTree,  m_helpButton,   m_tabList};
    // Each call places the second control right after the first, so the pairs have to be taken
    // from the front; 14 controls make 13 calls.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    // The status bar is the last Tab stop while it holds a message. Qt orders only controls that
    // take the focus, so it is put in its place as one.
    const Qt::FocusPolicy statusPolicy = m_statusBar->focusPolicy();
    m_statusBar->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(m_tabList, m_statusBar);
    m_statusBar->setFocusPolicy(statusPolicy);
    m_tabNameEdit->setFocus(Qt::OtherFocusReason);
}

void MainWindow::connectHandlers()
{
    connectHandler(m_addButton, &QPushButton::clicked, this, &MainWindow::onAddClicked);
    connectHandler(m_tabNameEdit, &QLineEdit::returnPressed, this, &MainWindow::onAddClicked);
    connectHandler(m_removeButton, &QPushButton::clicked, this, &MainWindow::onRemoveClicked);
    connectHandler(m_clearButton, &QPushButton::clicked, this, &MainWindow::clearTabs);
    connectHandler(m_tabList, &ListWidget::picked, this, &MainWindow::onTabListPicked);
    connectHandler(m_titleEdit, &QLineEdit::textChanged, this, &MainWindow::onTitleChanged);
    connectHandler(this, &ClassicWindow::resized, this, &MainWindow::onResized);
    connectHandler(m_generateButton, &QPushButton::clicked, this, &MainWindow::onGenerateClicked);
    connectHandler(m_helpButton, &QPushButton::clicked, this, &MainWindow::onHelpClicked);
    // The list copies the text from the tab control, which already holds the tab when it reports
    // it.
    connect(m_tabs, &ClassicTabControl::tabAdded, m_tabList,
            [this](int index) { m_tabList->appendEntry(m_tabs->tabs().at(index)); });
    connect(m_tabs, &ClassicTabControl::tabRemoved, m_tabList, &ListWidget::removeEntry);
    connect(m_tabs, &ClassicTabControl::cleared, m_tabList, &ListWidget::clear);
    connect(m_document, &SiteDocument::tabAppended, m_tabs,
            [this](int index) { m_tabs->addTab(m_document->site().tabs.at(index)); });
    connect(m_document, &SiteDocument::tabRemoved, m_tabs, &ClassicTabControl::removeTab);
    connect(m_document, &SiteDocument::tabRenamed, m_tabs,
            [this](int index) { m_tabs->renameTab(index, m_document->site().tabs.at(index)); });
    connect(m_document, &SiteDocument::tabMoved, m_tabs, &ClassicTabControl::moveTab);
    connect(m_tabs, &ClassicTabControl::tabRenamed, m_tabList,
            [this](int index) { m_tabList->setEntryText(index, m_tabs->tabs().at(index)); });
    connect(m_tabs, &ClassicTabControl::tabMoved, m_tabList, &ListWidget::moveEntry);
    // A rename or move made in the list goes to the document first and returns through the tab
    // control, so all three end with the same order and names.
    connect(m_tabList, &ListWidget::entryRenamed, m_document, &SiteDocument::renameTab);
    connect(m_tabList, &ListWidget::entryMoveRequested, m_document, &SiteDocument::moveTab);
    connect(m_document, &SiteDocument::tabsCleared, m_tabs, &ClassicTabControl::clear);
    connect(m_document, &SiteDocument::captionChanged, this, &MainWindow::showCaption);
    connect(m_document, &SiteDocument::siteReset, this, &MainWindow::showSite);
    connect(m_folderTree, &FolderTree::directoryChanged, this, &MainWindow::clearStatus);
    connectHandler(m_folderTree, &FolderTree::entered, this, &MainWindow::onFolderEntered);

    // In the system menu, so that nothing in the captured window changes.
    m_modernPagesAction = new QAction(tr("Modern pages"), this);
    m_modernPagesAction->setObjectName(QStringLiteral("modernPagesAction"));
    m_modernPagesAction->setCheckable(true);
    auto* openSiteAction = new QAction(tr("Open site..."), this);
    openSiteAction->setObjectName(QStringLiteral("openSiteAction"));
    connectHandler(openSiteAction, &QAction::triggered, this, &MainWindow::onOpenSiteTriggered);
    // toggled also fires when code sets the check, which is how setModernPages() reaches the
    // document. The drop-down's activated fires for a user's choice alone, so showForm() can set
    // its row without an echo.
    connect(m_modernPagesAction, &QAction::toggled, this, &MainWindow::onModernPagesToggled);
    connect(m_pageFormBox, &QComboBox::activated, this, &MainWindow::onPageFormPicked);
    connect(m_document, &SiteDocument::formChanged, this, &MainWindow::showForm);
    connectHandler(m_siteButton, &QPushButton::clicked, this, &MainWindow::onSiteClicked);
    addSystemMenuAction(openSiteAction);
    addSystemMenuAction(m_modernPagesAction);
    // Runs after the other two system menu actions are added, so the colours follow them.
    createColorControls();
}

// The system menu's "Colours" and the display area's chooser: the built-in schemes, each with its
// sample, and "Custom...". Both show the site's scheme, and the window redraws in it at once.
void MainWindow::createColorControls()
{
    auto* menu = new QMenu(tr("Colours"), this);
    menu->setObjectName(QStringLiteral("colorsMenu"));
    // An action group is exclusive by default: checking one scheme takes the check off the one
    // before.
    auto* group = new QActionGroup(menu);
    for (const ColorScheme& scheme : builtInSchemes()) {
        QAction* action = menu->addAction(colorSchemeSample(scheme), schemeLabel(scheme.name));
        action->setCheckable(true);
        group->addAction(action);
        // triggered does not fire on setChecked(), so onColorsChanged() can move the check without
        // setting the scheme again. The lambda keeps its own copy of the scheme.
        connect(action, &QAction::triggered, this, [this, scheme] { setColorScheme(scheme); });
        m_colorActions.append(action);
    }
    QAction* custom = menu->addAction(tr("Custom..."));
    custom->setCheckable(true);
    group->addAction(custom);
    connect(custom, &QAction::triggered, this, &MainWindow::editCustomColors);
    // Has to stay the last entry: onColorsChanged() takes the last action for any scheme whose
    // name is not built in.
    m_colorActions.append(custom);
    addSystemMenuAction(menu->menuAction());

    connect(m_colorChooser, &ColorSchemeChooser::schemeChosen, this, &MainWindow::setColorScheme);
    connect(m_colorChooser, &ColorSchemeChooser::customRequested, this, &MainWindow::editCustomColors);
    connect(m_document, &SiteDocument::fieldChanged, this, [this](Site::Field field) {
        if (field == Site::Field::Colors)
            onColorsChanged();
    });
    // Brings the menu, the chooser and the window to the site's scheme at start-up, as no
    // fieldChanged signal announces it. The action list must be complete by now.
    onColorsChanged();
}

void MainWindow::onColorsChanged()
{
    const ColorScheme& scheme = m_document->site().colors;
    setColors(paletteOf(scheme));
    m_colorChooser->showScheme(scheme);
    // The names must be in the order of the schemes the menu was filled from. With three built-in
    // schemes, a name found at 1 checks action 1, while an unknown name gives -1 and checks action
    // 3, the custom one.
    const int builtIn = builtInSchemeNames().indexOf(scheme.name);
    m_colorActions.at(builtIn >= 0 ? builtIn : m_colorActions.size() - 1)->setChecked(true);
}

void MainWindow::setColorScheme(const ColorScheme& scheme)
{
    // The window is not recoloured here but in onColorsChanged(), when the document reports the
    // Colors field as changed.
    m_document->change(Site::Field::Colors, [&](Site& site) { site.colors = scheme; });
    clearStatus();
}

// Choosing the menu entry has already moved the check to "Custom..." when this runs, so a
// cancelled dialog has to move it back.
void MainWindow::editCustomColors()
{
    ColorSchemeDialog dialog(m_document->site().colors, colors(), this);
    if (ModalRunner<ColorSchemeDialog>::run(dialog) == QDialog::Accepted)
        setColorScheme(dialog.scheme());
    else
        onColorsChanged(); // the menu's check back on the site's scheme
}

// Takes the same path as a typed name, so whatever stood in the entry field is lost and an empty
// name adds nothing.
void MainWindow::addTab(const QString& name)
{
    m_tabNameEdit->setText(name);
    onAddClicked();
}

// Goes through the title field, whose textChanged carries the text to the document. Replacing "A"
// by "B" reports an empty title first and then "B".
void MainWindow::setPageTitle(const QString& title)
{
    m_titleEdit->clear();
    m_titleEdit->insert(title);
}

void MainWindow::setDestination(const QString& folder) { m_folderTree->setDirectory(folder); }

void MainWindow::selectTab(int index) { m_tabs->setCurrentIndex(index); }

const Site& MainWindow::site() const { return m_document->site(); }

void MainWindow::setSite(const Site& site) { m_document->setSite(site); }

// Rebuilds the controls from the document after the whole site was replaced.
void MainWindow::showSite()
{
    const Site& site = m_document->site();
    {
        // Without the blocker, the new text would run onTitleChanged() and write the title back
        // into the document it came from.
        const QSignalBlocker blockTitle(m_titleEdit);
        m_titleEdit->setText(site.title);
    }
    showForm();
    // These signals are left on: cleared and tabAdded empty and refill the tab list along with the
    // tab control.
    m_tabs->clear();
    for (const QString& tab : site.tabs)
        m_tabs->addTab(tab);
    m_tabNameEdit->clear();
    onColorsChanged();
    // The document holds this size already, so onResized() sees no change once the window has
    // taken it.
    resize(site.size);
    showCaption();
    clearStatus();
}

void MainWindow::showCaption() { setCaption(m_document->site().caption()); }

// Works through the action's toggled signal. If the check already stands as asked, nothing is
// emitted and the document is not touched.
void MainWindow::setModernPages(bool on) { m_modernPagesAction->setChecked(on); }

void MainWindow::showForm()
{
    const bool modern = m_document->site().form == PageForm::Modern;
    // Otherwise the check would call onModernPagesToggled(), which sets the form once more and
    // clears the status bar.
    const QSignalBlocker blockAction(m_modernPagesAction);
    m_modernPagesAction->setChecked(modern);
    m_pageFormBox->setCurrentIndex(m_pageFormBox->findData(int(m_document->site().form)));
}

void MainWindow::onPageFormPicked(int index)
{
    m_document->setForm(PageForm(m_pageFormBox->itemData(index).toInt()));
    clearStatus();
}

void MainWindow::editSite()
{
    // The dialog works on a copy, so a cancel leaves the document as it was. Of the copy, only the
    // description and the icon are taken over, each as a change of its own field.
    Site edited = site();
    if (!SiteDialog::edit(edited, destination(), this))
        return;
    m_document->change(Site::Field::Description, [&](Site& s) { s.description = edited.description; });
    m_document->change(Site::Field::Icon, [&](Site& s) { s.icon = edited.icon; });
    clearStatus();
}

void MainWindow::onModernPagesToggled(bool on)
{
    m_document->setForm(on ? PageForm::Modern : PageForm::Classic);
    clearStatus();
}

// Without a site file, only the destination changes, and the tabs, title and size stay. With one,
// the whole site in the window is replaced.
void MainWindow::openSite(const QString& fileOrFolder)
{
    const SiteLocation location = locateSite(fileOrFolder);
    if (!location.exists) {
        setDestination(location.folder);
        // Written after setDestination(), because a directoryChanged signal clears the status bar.
        m_statusBar->setText(
            tr("%1 holds no site file: Generate! makes a new site there").arg(displayFileName(location.folder)));
        return;
    }
    // Loaded before anything in the window is touched: if loading throws, the window keeps its
    // site and its destination.
    const Site site = loadSiteFile(location.file);
    setDestination(location.folder);
    setSite(site);
    // A site with Home and News reads "2 tabs (Home, News)", one with Home alone "1 tab (Home)".
    const QString tabs = site.tabs.size() == 1
                             ? tr("1 tab (%1)").arg(site.tabs.first())
                             : tr("%1 tabs (%2)").arg(site.tabs.size()).arg(site.tabs.join(QStringLiteral(", ")));
    // arg() with three strings fills all the places in one pass, so a "%2" within a folder or tab
    // name stays as it is; chained calls would replace it.
    const QString opened = tr("Opened the site in %1: %2, %3 pages")
                               .arg(displayFileName(location.folder), tabs,
                                    QLatin1String(pageFormTraits(site.form).name));
    // Has to follow setSite(), since showSite() ends by clearing the status bar.
    m_statusBar->setText(opened);
    m_statusBar->setToolTip(opened + u'.');
}

// Entering a folder without a site file is plain browsing and changes no tabs. A window without
// tabs loads the site without asking.
void MainWindow::onFolderEntered(const QString& folder)
{
    if (!hasSiteFile(folder))
        return;
    if (!tabs().isEmpty()
        && !MessageBox::askYesNo(tr("Load the site in %1? Its tabs, title and size replace the window's.").arg(folder)))
        return;
    openSite(folder);
}

void MainWindow::onOpenSiteTriggered()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Open site"), destination());
    // An empty string means that the dialog was cancelled.
    if (!folder.isEmpty())
        openSite(folder);
}

// The tabs and the title are read from the document, not from their controls; the destination and
// the status text below are held by the controls themselves.
QStringList MainWindow::tabs() const { return site().tabs; }

QString MainWindow::pageTitle() const { return site().title; }

QString MainWindow::destination() const { return m_folderTree->directory(); }

QString MainWindow::statusText() const { return m_statusBar->text(); }

// Runs one generation over this window and reports it in the status bar. If the run throws, the
// lines after it are skipped: the document is not told of written files and the status bar stays
// empty.
GenerationResult MainWindow::generate(const RunOptions& options)
{
    // The status bar lies in the bottom piece's rows: it must be empty while the window is copied.
    clearStatus();
    Template window(*this);
    const GenerationResult result = runGeneration(site(), destination(), window, options);
    m_document->setWritten(result.site);
    const QString written =
        QStringLiteral("%1 files written to %2").arg(result.written.size()).arg(displayFileName(destination()));
    const QString warnings = displayFileName(result.warnings.join(u'\n'));
    // The bar shows a single line, so the breaks between warnings become spaces. replace() alters
    // the string it is called on, hence the copy: the tooltip below still needs the breaks.
    m_statusBar->setText(warnings.isEmpty() ? written
                                            : written + QStringLiteral(". ") + QString(warnings).replace(u'\n', u' '));
    // The bar cuts a long text off; its tooltip holds all of it, a warning a line.
    m_statusBar->setToolTip(warnings.isEmpty() ? written + u'.' : written + QStringLiteral(".\n") + warnings);
    return result;
}

// Serves both the Add button and Return in the entry field.
void MainWindow::onAddClicked()
{
    const QString name = m_tabNameEdit->text();
    if (name.isEmpty())
        return;
    m_document->appendTab(name);
    m_tabNameEdit->setText(QString());
    clearStatus();
    // repaint() draws the new tab at once instead of waiting for the event loop.
    m_tabs->repaint();
}

void MainWindow::onRemoveClicked()
{
    // The list mirrors the document's tabs in their order, so its row is also the index of the tab
    // to remove. -1 means that no row is picked.
    const int row = m_tabList->selectedRow();
    if (row == -1)
        return;
    m_document->removeTab(row);
    // Picking the row had copied the tab's name into the field; without this, Enter would add the
    // removed tab again.
    m_tabNameEdit->setText(QString());
    clearStatus();
}

void MainWindow::clearTabs()
{
    m_document->clearTabs();
    m_tabNameEdit->setText(QString());
    clearStatus();
}

// Copies the picked tab's name into the entry field. When no row is picked, the field keeps its
// text.
void MainWindow::onTabListPicked()
{
    const int row = m_tabList->selectedRow();
    if (row == -1)
        return;
    m_tabNameEdit->setText(m_tabList->item(row)->text());
}

// Runs on every change of the field, by typing or by code, so the document's title follows letter
// by letter.
void MainWindow::onTitleChanged()
{
    m_document->setTitle(m_titleEdit->text());
    clearStatus();
}

void MainWindow::onResized()
{
    // The first showing of a window resized while hidden comes here too, with the site's own size.
    const bool changed = size() != m_document->site().size;
    // Overwrites the size that the comparison above needs, so the two lines cannot change places.
    m_document->setSize(size());
    m_heightText->setText(QString::number(height()));
    // The label was made 18 pixels wide; without this, a number that needs more room would be cut
    // off.
    m_heightText->adjustSize();
    m_heightText->setAccessibleName(tr("Height: %1").arg(height()));
    m_widthText->setText(QString::number(width()));
    m_widthText->adjustSize();
    m_widthText->setAccessibleName(tr("Width: %1").arg(width()));
    // Comes after adjustSize(), as a control's mask depends on its current size as well as on the
    // window's.
    clipControls();
    // A showing at the site's own size must not wipe a message that was set while the window was
    // hidden.
    if (changed)
        clearStatus();
}

// Tries a run that refuses to overwrite pages changed outside their cells, and asks only when that
// run reports such pages.
void MainWindow::onGenerateClicked()
{
    try {
        generate();
    } catch (const PageEditedError& edited) {
        QStringList pages;
        for (const PageEditedError::Edit& edit : edited.edits())
            pages.append(QStringLiteral("%1 (line %2)").arg(displayFileName(edit.path)).arg(edit.line));
        const QString question =
            tr("%1\n\nThese pages were changed outside their cells:\n%2\n\nReplace them? Yes loses every change "
               "outside the cells of these pages; what the content and head cells hold is kept. No writes nothing.")
                .arg(edited.message(), pages.join(u'\n'));
        // No is the default answer, so a hasty Enter does not discard the user's changes.
        if (MessageBox::askYesNo(question, MessageBox::Default::No)) {
            // This second run stands outside the try block: an exception it throws leaves the
            // handler and is not caught below.
            generate({.replaceEdits = true});
            return;
        }
        const QString status =
            tr("Nothing was written: %1 changed outside the cells, and the run would have replaced the changes. "
               "Move them into the cells, or answer Yes to replace them.")
                .arg(pages.size() == 1 ? tr("%1 was").arg(displayFileName(edited.edits().first().path))
                                       : tr("%1 pages were").arg(pages.size()));
        // The refused run had cleared the status bar before it threw, so the reason is put there
        // now, with the list of pages in the tooltip.
        m_statusBar->setText(status);
        m_statusBar->setToolTip(status + u'\n' + pages.join(u'\n'));
    }
}

// Makes the help window on first use, in the colours of that moment, and returns the same one
// afterwards. As its owner, the main window deletes it; the const_cast is there because ownership
// needs a non-const parent.
HelpWindow& MainWindow::helpWindow() const
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(colors(), const_cast<MainWindow*>(this));
    return *m_helpWindow;
}

void MainWindow::onHelpClicked() { helpWindow().show(); }

// The tooltip repeats or extends the message, so the two are emptied together; otherwise an old
// message would still show on hovering.
void MainWindow::clearStatus()
{
    m_statusBar->setText(QString());
    m_statusBar->setToolTip(QString());
}

} // namespace pw
