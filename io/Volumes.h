#pragma once

#include <QString>
#include <QStringList>

namespace pw {

struct MountedVolume {
    QString mountPoint;
    QString device;
};

// The mount points a user can choose as a place for files: the root, and every file system on a
// block device mounted on a directory (home or data volumes, removable media). Kernel and
// runtime file systems are left out. Sorted, the root first.
QStringList choosableMountPoints(const QList<MountedVolume>& volumes);

// The mounted file systems whose mount point is a directory, as the mount table lists them.
QList<MountedVolume> mountedVolumes(const QString& mountTable = QStringLiteral("/proc/self/mounts"));

// The mount point, among the given ones, that holds the path: the longest that is a prefix.
QString mountPointOf(const QString& path, const QStringList& mountPoints);

} // namespace pw
