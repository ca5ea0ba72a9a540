/*
 * Keeps a list of mount points and a directory tree in step: choosing a drive enters it in the
 * tree, and a change of directory there selects its drive here.
 */
#include "DriveComboBox.h"

#include "DirectoryListBox.h"
#include "ErrorReport.h"
#include "Volumes.h"

namespace pw {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    setMountPoints(choosableMountPoints(mountedVolumes()));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // showDriveOf does not set off another change. Choosing the drive the tree is already on keeps
    // its directory.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_tree && !holdsTreeDirectory(itemText(index)))
            dispatch([&] { m_tree->enter(itemText(index)); });
    });
}

void DriveComboBox::setMountPoints(const QStringList& mountPoints)
{
    clear();
    addItems(mountPoints);
}

void DriveComboBox::setDirList(DirectoryListBox* tree)
{
    m_tree = tree;
    connect(tree, &DirectoryListBox::directoryChanged, this, &DriveComboBox::showDriveOf);
    showDriveOf(tree->directory());
}

QStringList DriveComboBox::mountPoints() const
{
    QStringList points;
    for (int i = 0; i < count(); ++i)
        points.append(itemText(i));
    return points;
}

bool DriveComboBox::holdsTreeDirectory(const QString& mountPoint) const
{
    return !m_tree->directory().isEmpty() && mountPointOf(m_tree->directory(), mountPoints()) == mountPoint;
}

void DriveComboBox::showDriveOf(const QString& directory)
{
    // With no matching entry findText gives -1, which clears the selection.
    setCurrentIndex(findText(mountPointOf(directory, mountPoints())));
}

} // namespace pw
