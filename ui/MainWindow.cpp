#include "MainWindow.h"

#include "HelpWindow.h"
#include "config-paneweaver.h"
#include "generate/SiteFile.h"
#include "generate/TemplateWindow.h"
#include "platform/ClassicStatusBar.h"
#include "platform/ClassicTabControl.h"
#include "platform/DirectoryListBox.h"
#include "platform/DriveComboBox.h"
#include "platform/Edit.h"
#include "platform/FileName.h"
#include "platform/FormSurface.h"
#include "platform/Handlers.h"
#include "platform/ListBox.h"
#include "platform/LoweredFrame.h"
#include "platform/MessageBox.h"
#include "platform/PushButton.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <sys/stat.h>

namespace {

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
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    return named(new pw::PushButton(text, parent), name, geometry);
}

pw::Edit* makeEdit(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* edit = named(new pw::Edit(text, parent), name, geometry);
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

} // namespace

// The window as a generation reads it.
class MainWindow::Template : public pw::TemplateWindow {
public:
    explicit Template(MainWindow& window) : m_window(window), m_screen(window) {}

    QStringList tabs() const override { return m_window.tabs(); }
    void selectTab(int index) override { m_window.selectTab(index); }
    QString title() const override { return m_window.pageTitle(); }
    int width() const override { return m_window.width(); }
    int height() const override { return m_window.height(); }
    QString destination() const override { return m_window.destination(); }
    const pw::DrawingSurface& screen() const override { return m_screen; }

private:
    MainWindow& m_window;
    pw::FormSurface m_screen;
};

MainWindow::MainWindow(QWidget* parent) : pw::ClassicForm(parent)
{
    setCaption(QStringLiteral("Paneweaver v%1").arg(QLatin1String(pw::config::kVersion)));
    resize(kDefaultSize);
    createControls();
    setKeyboardOrder();
    connectHandlers();
}

void MainWindow::createControls()
{
    auto* column = new QVBoxLayout(clientArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new pw::ClassicTabControl(clientArea());
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_statusBar = new pw::ClassicStatusBar(clientArea());
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    column->addWidget(m_tabs, 1);
    column->addWidget(m_statusBar, 0);

    // Every control sits on the tab control's display area, in the order they stack.
    QWidget* page = m_tabs;
    m_titleLabel = makeLabel(page, "titleLabel", QStringLiteral("Title:"), QRect(24, 232, 23, 13));
    m_tabListBevel = named(new pw::LoweredFrame(pw::LoweredFrame::Kind::Bevel, page), "tabListBevel",
                           QRect(16, 32, 233, 185));
    m_heightLabel = makeLabel(page, "heightLabel", QStringLiteral("Height :"), QRect(176, 179, 37, 13));
    m_widthLabel = makeLabel(page, "widthLabel", QStringLiteral("Width :"), QRect(179, 191, 34, 13));
    m_heightText = makeLabel(page, "heightText", QStringLiteral("800"), QRect(223, 179, 18, 13));
    m_widthText = makeLabel(page, "widthText", QStringLiteral("600"), QRect(223, 191, 18, 13));
    m_tabNameEdit = makeEdit(page, "tabNameEdit", QString(), QRect(24, 40, 137, 21));
    m_addButton = makeButton(page, "addButton", QStringLiteral("Add"), QRect(168, 80, 75, 25));
    m_removeButton = makeButton(page, "removeButton", QStringLiteral("Remove"), QRect(168, 112, 75, 25));
    m_clearButton = makeButton(page, "clearButton", QStringLiteral("Clear"), QRect(168, 144, 75, 25));
    m_titleEdit = makeEdit(page, "titleEdit", QStringLiteral("Paneweaver v1.0"), QRect(56, 228, 353, 21));
    m_generateButton = makeButton(page, "generateButton", QStringLiteral("Generate!"), QRect(372, 32, 73, 25));
    m_destinationPanel = named(new pw::LoweredFrame(pw::LoweredFrame::Kind::Panel, page), "destinationPanel",
                               QRect(256, 64, 209, 153));
    m_driveSelector = named(new pw::DriveComboBox(m_destinationPanel), "driveSelector", QRect(32, 8, 145, 19));
    m_folderTree = named(new pw::DirectoryListBox(m_destinationPanel), "folderTree", QRect(8, 32, 193, 113));
    m_driveSelector->setDirList(m_folderTree);
    m_helpButton = makeButton(page, "helpButton", QStringLiteral("Help"), QRect(292, 32, 73, 25));
    m_tabList = new pw::ListBox(page);
    m_tabList->setEntryHeight(13);
    named(m_tabList, "tabList", QRect(24, 64, 137, 145));
}

void MainWindow::setKeyboardOrder()
{
    QWidget* const order[] = {m_tabs,      m_tabNameEdit,    m_addButton,     m_removeButton,
                              m_clearButton, m_titleEdit,    m_generateButton, m_driveSelector,
                              m_folderTree,  m_helpButton,   m_tabList};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    m_tabNameEdit->setFocus(Qt::OtherFocusReason);
}

void MainWindow::connectHandlers()
{
    using pw::connectHandler;
    connectHandler(m_addButton, &QPushButton::clicked, this, &MainWindow::onAddClicked);
    connectHandler(m_tabNameEdit, &QLineEdit::returnPressed, this, &MainWindow::onAddClicked);
    connectHandler(m_removeButton, &QPushButton::clicked, this, &MainWindow::onRemoveClicked);
    connectHandler(m_clearButton, &QPushButton::clicked, this, &MainWindow::clearTabs);
    connectHandler(m_tabList, &pw::ListBox::picked, this, &MainWindow::onTabListPicked);
    connectHandler(m_titleEdit, &QLineEdit::textChanged, this, &MainWindow::onTitleChanged);
    connectHandler(this, &pw::ClassicForm::resized, this, &MainWindow::onResized);
    connectHandler(m_generateButton, &QPushButton::clicked, this, &MainWindow::onGenerateClicked);
    connectHandler(m_helpButton, &QPushButton::clicked, this, &MainWindow::onHelpClicked);
    connect(m_folderTree, &pw::DirectoryListBox::directoryChanged, this, &MainWindow::clearStatus);
    connectHandler(m_folderTree, &pw::DirectoryListBox::entered, this, &MainWindow::onFolderEntered);

    // In the system menu, so that nothing in the captured window changes.
    m_modernPagesAction = new QAction(tr("Modern pages"), this);
    m_modernPagesAction->setObjectName(QStringLiteral("modernPagesAction"));
    m_modernPagesAction->setCheckable(true);
    m_openSiteAction = new QAction(tr("Open site..."), this);
    m_openSiteAction->setObjectName(QStringLiteral("openSiteAction"));
    connectHandler(m_openSiteAction, &QAction::triggered, this, &MainWindow::onOpenSiteTriggered);
    connect(m_modernPagesAction, &QAction::toggled, this, &MainWindow::clearStatus);
    addSystemMenuAction(m_openSiteAction);
    addSystemMenuAction(m_modernPagesAction);
}

void MainWindow::addTab(const QString& name)
{
    m_tabNameEdit->setText(name);
    onAddClicked();
}

void MainWindow::setPageTitle(const QString& title)
{
    m_titleEdit->clear();
    m_titleEdit->insert(title);
}

void MainWindow::setDestination(const QString& folder) { m_folderTree->setDirectory(folder); }

void MainWindow::selectTab(int index) { m_tabs->setCurrentIndex(index); }

pw::PageOptions MainWindow::pageOptions() const
{
    return {.altText = m_alt,
            .gif = m_gif,
            .keepContent = true,
            .form = modernPages() ? pw::PageForm::Modern : pw::PageForm::Classic,
            .language = m_language};
}

void MainWindow::setModernPages(bool on) { m_modernPagesAction->setChecked(on); }

bool MainWindow::modernPages() const { return m_modernPagesAction->isChecked(); }

void MainWindow::openSite(const QString& fileOrFolder)
{
    struct stat st {};
    const bool isFile = ::stat(pw::encodeFileName(fileOrFolder).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
    const QString folder = isFile ? fileOrFolder.left(std::max<qsizetype>(1, fileOrFolder.lastIndexOf(u'/')))
                                  : fileOrFolder;
    if (!isFile && !pw::hasSiteFile(folder))
        throw pw::SiteFileError(tr("%1 holds no site file (%2)").arg(folder, QLatin1String(pw::kSiteFileName)));
    const pw::SiteDefinition site = pw::loadSiteFile(isFile ? fileOrFolder : pw::siteFileIn(folder));
    setDestination(folder);
    clearTabs();
    for (const QString& tab : site.tabs)
        addTab(tab);
    setPageTitle(site.title);
    resize(site.width, site.height);
    setModernPages(site.pages == QLatin1String(pw::kModernPages));
    m_language = site.lang;
    m_gif = site.gif;
    m_alt = site.alt;
    clearStatus();
}

void MainWindow::onFolderEntered(const QString& folder)
{
    if (!pw::hasSiteFile(folder))
        return;
    if (!tabs().isEmpty()
        && !pw::MessageBox::askYesNo(
            tr("Load the site in %1? Its tabs, title and size replace the window's.").arg(folder)))
        return;
    openSite(folder);
}

void MainWindow::onOpenSiteTriggered()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Open site"), destination());
    if (!folder.isEmpty())
        openSite(folder);
}

QStringList MainWindow::tabs() const { return m_tabs->tabs(); }

QString MainWindow::pageTitle() const { return m_titleEdit->text(); }

QString MainWindow::destination() const { return m_folderTree->directory(); }

QString MainWindow::statusText() const { return m_statusBar->text(); }

pw::GenerationResult MainWindow::generate(const pw::PageOptions& options)
{
    // The status bar lies in the bottom piece's rows: it must be empty while the window is copied.
    clearStatus();
    Template window(*this);
    const pw::GenerationResult result = pw::runGeneration(window, options);
    if (!result.failure) {
        const QString written =
            QStringLiteral("%1 files written to %2").arg(result.written.size()).arg(pw::displayFileName(destination()));
        const QString warnings = pw::displayFileName(result.warnings.join(u'\n'));
        m_statusBar->setText(warnings.isEmpty() ? written : written + QStringLiteral(". ") + QString(warnings).replace(u'\n', u' '));
        // The bar cuts a long text off; its tooltip holds all of it, a warning a line.
        m_statusBar->setToolTip(warnings.isEmpty() ? written + u'.' : written + QStringLiteral(".\n") + warnings);
    }
    return result;
}

void MainWindow::onAddClicked()
{
    const QString name = m_tabNameEdit->text();
    if (name.isEmpty())
        return;
    m_tabList->appendEntry(name);
    m_tabs->addTab(name);
    m_tabNameEdit->setText(QString());
    clearStatus();
    m_tabs->repaint();
}

void MainWindow::onRemoveClicked()
{
    const int row = m_tabList->selectedRow();
    if (row == -1)
        return;
    m_tabs->removeTab(row);
    m_tabList->removeEntry(row);
    m_tabNameEdit->setText(QString());
    clearStatus();
}

void MainWindow::clearTabs()
{
    m_tabList->clear();
    m_tabs->clear();
    m_tabNameEdit->setText(QString());
    clearStatus();
}

void MainWindow::onTabListPicked()
{
    const int row = m_tabList->selectedRow();
    if (row == -1)
        return;
    m_tabNameEdit->setText(m_tabList->item(row)->text());
}

void MainWindow::onTitleChanged()
{
    setCaption(m_titleEdit->text());
    clearStatus();
}

void MainWindow::onResized()
{
    m_heightText->setText(QString::number(height()));
    m_heightText->adjustSize();
    m_widthText->setText(QString::number(width()));
    m_widthText->adjustSize();
    clearStatus();
}

void MainWindow::onGenerateClicked()
{
    const pw::GenerationResult result = generate(pageOptions());
    if (!result.failure)
        return;
    if (result.failure->kind == pw::GenerationFailure::Kind::Refused)
        pw::MessageBox::showError(result.failure->message, result.failure->detail);
    else
        pw::MessageBox::showFailure(result.failure->message, result.failure->detail);
}

HelpWindow& MainWindow::helpWindow() const
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(const_cast<MainWindow*>(this));
    return *m_helpWindow;
}

void MainWindow::onHelpClicked() { helpWindow().show(); }

void MainWindow::clearStatus()
{
    m_statusBar->setText(QString());
    m_statusBar->setToolTip(QString());
}
