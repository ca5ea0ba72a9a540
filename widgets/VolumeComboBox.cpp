/*
 * Keeps the selector and the folder tree in step. A choice in the list goes to the tree's enter;
 * the tree's directoryChanged comes back to showVolumeOf, which selects the matching entry.
 */
#include "widgets/VolumeComboBox.h"

#include "io/Volumes.h"
#include "widgets/ErrorReport.h"
#include "widgets/FolderTree.h"

namespace pw {

VolumeComboBox::VolumeComboBox(QWidget* parent) : QComboBox(parent)
{
    setMountPoints(choosableMountPoints(mountedVolumes()));
    // QComboBox emits activated only for a user's choice, so setCurrentIndex in showVolumeOf does
    // not send the tree anywhere.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_tree && !holdsTreeDirectory(itemText(index)))
            dispatch([&] { m_tree->enter(itemText(index)); });
    });
}

void VolumeComboBox::setMountPoints(const QStringList& mountPoints)
{
    clear();
    addItems(mountPoints);
}

void VolumeComboBox::setFolderTree(FolderTree* tree)
{
    m_tree = tree;
    connect(tree, &FolderTree::directoryChanged, this, &VolumeComboBox::showVolumeOf);
    showVolumeOf(tree->directory());
}

QStringList VolumeComboBox::mountPoints() const
{
    QStringList points;
    for (int i = 0; i < count(); ++i)
        points.append(itemText(i));
    return points;
}

bool VolumeComboBox::holdsTreeDirectory(const QString& mountPoint) const
{
    return !m_tree->directory().isEmpty() && mountPointOf(m_tree->directory(), mountPoints()) == mountPoint;
}

void VolumeComboBox::showVolumeOf(const QString& directory)
{
    // With no matching entry findText returns -1, which leaves nothing selected.
    setCurrentIndex(findText(mountPointOf(directory, mountPoints())));
}

} // namespace pw
