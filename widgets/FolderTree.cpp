/*
 * Shows a directory as a flat list whose indentation makes it look like a tree. Navigation by the
 * user runs from the event handlers through enterRow() or createFolder() to enter(), then
 * setDirectory(), which checks the target, reads its subdirectories and has fill() rebuild the
 * rows. fill() works from m_directory, so that must be set first. m_listingError keeps the result
 * of the last reading, which lets a directory be entered although it cannot be listed. The event
 * handlers wrap navigation in dispatch(), so an exception ends in a report.
 */
#include "widgets/FolderTree.h"

#include "core/Exceptions.h"
#include "io/FileName.h"
#include "look/ClassicPaint.h"
#include "widgets/ErrorReport.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace pw {

namespace {

// Each level of the tree is indented by this many blanks.
constexpr int kIndent = 2;
// The real path is kept apart from the label, which is indented and altered for display.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kOpenRole = Qt::UserRole + 2; // an entry of the path down to the current folder

QIcon folderIcon(const ClassicPalette& colors, paint::FolderState state)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paint::drawFolder(p, pixmap.rect(), colors, state);
    return QIcon(pixmap);
}

// The visible subdirectories (symbolic links to directories among them), in name order whatever
// the case; none when the directory cannot be opened, the system's reason then left in `error`.
// Read with readdir: QDir would give names that are not UTF-8 back as other names.
QStringList readSubdirectories(const QString& path, int& error)
{
    // The pointer closes the directory on each way out; a null one never reaches closedir().
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encodeFileName(path).constData()), &::closedir);
    error = dir ? 0 : errno;
    if (!dir)
        return {};
    QStringList names;
    while (const dirent* entry = ::readdir(dir.get())) {
        // This drops "." and ".." along with the hidden entries.
        if (entry->d_name[0] == '.')
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        // A link, or a file system that does not report types, needs a stat. With flags 0 it
        // follows links, so a link to a directory counts and a dangling one fails and is left out.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDirectory = ::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDirectory)
            names.append(decodeFileName(entry->d_name));
    }
    // Names equal but for case fall back to an exact comparison, which gives them a fixed order:
    // "Docs" comes before "docs".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

} // namespace

FolderTree::FolderTree(QWidget* parent) : QListWidget(parent)
{
    // Makes both icons before any row can need them; with no rows yet, its loop does nothing.
    setColors(ClassicPalette::standard());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void FolderTree::setColors(const ClassicPalette& colors)
{
    m_openFolder = folderIcon(colors, {.open = true});
    m_closedFolder = folderIcon(colors, {.open = false});
    // Rows hold their own icons, so new colours reach them only by setting each again from its
    // stored open flag.
    for (int row = 0; row < count(); ++row)
        item(row)->setIcon(item(row)->data(kOpenRole).toBool() ? m_openFolder : m_closedFolder);
}

void FolderTree::setDirectory(const QString& path)
{
    const QString target = absoluteFolderPath(path);
    // Comes before any member changes, so an exception here leaves the directory and the rows as
    // they were.
    checkCanEnter(target);
    const QStringList subdirectories = readSubdirectories(target, m_listingError);
    // fill() reads m_directory, and the signal goes last so that its receivers find the rows
    // already rebuilt.
    m_directory = target;
    fill(subdirectories);
    emit directoryChanged(m_directory);
}

void FolderTree::enter(const QString& path)
{
    setDirectory(path);
    // Copied because a receiver of entered() may navigate again and overwrite the member. The
    // exception waits until after the signal, as the directory has been entered despite it.
    const int listingError = m_listingError;
    emit entered(m_directory);
    if (listingError != 0)
        throw InOutError(listingError);
}

void FolderTree::reload()
{
    const QString current = m_directory;
    // The directory stays the same, so no signal is raised. If the reading fails, only the path's
    // rows remain and the error is stored, not thrown.
    fill(readSubdirectories(current, m_listingError));
}

void FolderTree::createFolder(const QString& name)
{
    // The root already ends in a slash: "a" becomes "/a" there and "/usr/a" in "/usr".
    const QString path = (m_directory == QStringLiteral("/") ? QString() : m_directory) + u'/' + name;
    const bool validName = !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".")
                           && name != QStringLiteral("..");
    // An invalid name never reaches mkdir(), so errno would mean nothing for it and EINVAL stands
    // in. The mode 0777 is narrowed by the process's umask.
    if (!validName || ::mkdir(encodeFileName(path).constData(), 0777) != 0) {
        throw FileError(FileError::CreateFolder, path, validName ? errno : EINVAL);
    }
    enter(path);
}

QString FolderTree::directoryOfRow(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kPathRole).toString() : QString();
}

void FolderTree::enterRow(int row)
{
    const QString target = directoryOfRow(row);
    // The current directory's own entry is read again instead of entered, so entered() is not
    // raised for it.
    if (target == m_directory)
        reload();
    else if (!target.isEmpty())
        enter(target);
}

void FolderTree::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("New folder"), this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("New folder"), tr("Name of the new folder:"),
                                                   QLineEdit::Normal, tr("New folder"), &ok);
        // The dialog's answer arrives inside an event handler, so a failure to make the folder is
        // reported here and goes no further.
        if (ok)
            dispatch([&] { createFolder(name); });
    });
    menu.addAction(tr("Read again\tF5"), this, &FolderTree::reload);
    menu.exec(event->globalPos());
}

void FolderTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() == Qt::LeftButton && row >= 0) {
        dispatch([&] { enterRow(row); });
        // The base class is not called: entering replaces the rows, the clicked one among them.
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent* event)
{
    // In the context menu F5 is only text after a tab; this branch is what answers the key.
    if (event->key() == Qt::Key_F5) {
        reload();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        dispatch([&] { enterRow(currentRow()); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderTree::fill(const QStringList& subdirectories)
{
    clear();
    const QStringList parts = m_directory.split(u'/', Qt::SkipEmptyParts);

    // Constructed with the list as parent, an item is appended to it and owned by it, so the order
    // of these calls is the order of the rows.
    auto add = [this](const QString& label, const QString& path, bool open, int depth) {
        auto* it = new QListWidgetItem(open ? m_openFolder : m_closedFolder,
                                       QString(depth * kIndent, u' ') + displayFileName(label), this);
        it->setData(kPathRole, path);
        // A screen reader reads the folder's name without the indentation, and its path.
        it->setData(Qt::AccessibleTextRole, displayFileName(label));
        it->setData(Qt::AccessibleDescriptionRole, displayFileName(path));
        it->setData(kOpenRole, open);
        it->setSizeHint(QSize(0, 16));
        return it;
    };
    QString path = QStringLiteral("/");
    QListWidgetItem* current = add(QStringLiteral("/"), path, true, 0);
    for (int i = 0; i < parts.size(); ++i) {
        // "/usr/lib" gives the rows "/", "/usr" and "/usr/lib" at depths 0, 1 and 2; its
        // subdirectories follow at depth 3, behind six blanks.
        path = i == 0 ? u'/' + parts[i] : path + u'/' + parts[i];
        current = add(parts[i], path, true, i + 1);
    }
    const QString base = m_directory == QStringLiteral("/") ? QString() : m_directory;
    for (const QString& name : subdirectories)
        add(name, base + u'/' + name, false, int(parts.size()) + 1);
    // The last open entry is the current directory, so pressing Enter straight away reads it
    // again.
    setCurrentItem(current);
    scrollToItem(current);
}

} // namespace pw
