#pragma once

#include <QComboBox>

namespace pw {

class FolderTree;

// The volume selector: the mount points a user can choose. Choosing one moves the linked folder
// tree to it, unless the tree is already on that volume; the selector follows the tree to the
// mount point that holds its current directory.
class VolumeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit VolumeComboBox(QWidget* parent = nullptr);

    void setMountPoints(const QStringList& mountPoints);
    void setFolderTree(FolderTree* tree);
    QString currentVolume() const { return currentText(); }

private:
    QStringList mountPoints() const;
    bool holdsTreeDirectory(const QString& mountPoint) const;
    void showVolumeOf(const QString& directory);

    FolderTree* m_tree = nullptr;
};

} // namespace pw
