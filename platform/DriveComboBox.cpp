#include "DriveComboBox.h"

#include "DirectoryListBox.h"
#include "ErrorReport.h"
#include "Volumes.h"

namespace pw {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    setMountPoints(choosableMountPoints(mountedVolumes()));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_tree)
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

void DriveComboBox::showDriveOf(const QString& directory)
{
    QStringList points;
    for (int i = 0; i < count(); ++i)
        points.append(itemText(i));
    setCurrentIndex(findText(mountPointOf(directory, points)));
}

} // namespace pw
