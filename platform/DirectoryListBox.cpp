/*
 * Shows a directory as a tree: the path from the root down to it as open folders, then its
 * subdirectories as closed ones. Double click and Enter lead through enterRow and enter to
 * setDirectory, which checks and lists the target before it changes the state, rebuilds the rows
 * and emits directoryChanged. A failed listing is kept in m_listingError, which enter turns into
 * an exception.
 */
#include "DirectoryListBox.h"

#include "ClassicPaint.h"
#include "ClassicPalette.h"
#include "ErrorReport.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace pw {

namespace {

// Each level of the tree is indented by this many blanks.
constexpr int kIndent = 2;
// Holds the row's full path, as its label is indented and shows only the last part.
constexpr int kPathRole = Qt::UserRole + 1;

QIcon folderIcon(paint::FolderState state)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paint::drawFolder(p, pixmap.rect(), classicPalette(), state);
    return QIcon(pixmap);
}

QString normalised(const QString& path)
{
    // A relative path is taken from the process's current directory; "/usr//lib/../bin/" becomes
    // "/usr/bin".
    QString p = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    return p.isEmpty() ? QStringLiteral("/") : p;
}

// Throws the system's reason when the path is not a directory that can be entered.
void checkIsDirectory(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw InOutError(errno);
    if (!S_ISDIR(st.st_mode))
        throw InOutError(ENOTDIR);
}

// The visible subdirectories; none when the directory cannot be opened, the system's reason then
// left in `error`.
QStringList readSubdirectories(const QString& path, int& error)
{
    // Opened only to learn the error, because entryList returns an empty list both for an empty
    // directory and for an unreadable one.
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    error = dir ? 0 : errno;
    if (!dir)
        return {};
    ::closedir(dir);
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent)
    , m_openFolder(folderIcon({.open = true}))
    , m_closedFolder(folderIcon({.open = false}))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void DirectoryListBox::setDirectory(const QString& path)
{
    const QString target = normalised(path);
    // Throws before anything has changed, so the old directory and its rows stay. One that exists
    // but cannot be listed still becomes current, without subdirectory rows.
    checkIsDirectory(target);
    const QStringList subdirectories = readSubdirectories(target, m_listingError);
    m_directory = target;
    fill(subdirectories);
    emit directoryChanged(m_directory);
}

void DirectoryListBox::enter(const QString& path)
{
    // The switch comes first: when the listing error is thrown, the tree already shows the new
    // directory and listeners have been told.
    setDirectory(path);
    if (m_listingError != 0)
        throw InOutError(m_listingError);
}

QString DirectoryListBox::directoryOfRow(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kPathRole).toString() : QString();
}

void DirectoryListBox::enterRow(int row)
{
    const QString target = directoryOfRow(row);
    // An empty target means there is no such row; the row of the current directory does nothing.
    if (!target.isEmpty() && target != m_directory)
        enter(target);
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() == Qt::LeftButton && row >= 0) {
        dispatch([&] { enterRow(row); });
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        dispatch([&] { enterRow(currentRow()); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::fill(const QStringList& subdirectories)
{
    clear();
    const QStringList parts = m_directory.split(u'/', Qt::SkipEmptyParts);

    auto add = [this](const QString& label, const QString& path, const QIcon& icon, int depth) {
        // Passing the list as parent appends the item, so the order of the calls is the order of
        // the rows.
        auto* it = new QListWidgetItem(icon, QString(depth * kIndent, u' ') + label, this);
        it->setData(kPathRole, path);
        it->setSizeHint(QSize(0, 16));
        return it;
    };
    QString path = QStringLiteral("/");
    QListWidgetItem* current = add(QStringLiteral("/"), path, m_openFolder, 0);
    for (int i = 0; i < parts.size(); ++i) {
        // For "/usr/lib" this gives "/usr" at depth 1 and "/usr/lib" at depth 2, with
        // subdirectories at depth 3. The first part is joined separately to avoid "//usr".
        path = i == 0 ? u'/' + parts[i] : path + u'/' + parts[i];
        current = add(parts[i], path, m_openFolder, i + 1);
    }
    // Empty at the root, so that a child's path starts with one slash.
    const QString base = m_directory == QStringLiteral("/") ? QString() : m_directory;
    for (const QString& name : subdirectories)
        add(name, base + u'/' + name, m_closedFolder, int(parts.size()) + 1);
    setCurrentItem(current);
    scrollToItem(current);
}

} // namespace pw
