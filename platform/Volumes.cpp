/*
 * Lists the mounted volumes, narrows them to device-backed folders outside system places, and
 * finds the mount point that holds a path.
 */
#include "Volumes.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace pw {

namespace {

bool isSystemPlace(const QString& mountPoint)
{
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run/user", "/boot", "/snap", "/var/lib"}) {
        const QString p = QString::fromLatin1(prefix);
        // The added slash keeps /development from counting as /dev.
        if (mountPoint == p || mountPoint.startsWith(p + u'/'))
            return true;
    }
    return false;
}

} // namespace

QStringList choosableMountPoints(const QList<MountedVolume>& volumes)
{
    QStringList points{QStringLiteral("/")};
    for (const MountedVolume& v : volumes) {
        if (!v.device.startsWith(QStringLiteral("/dev/")) || isSystemPlace(v.mountPoint))
            continue;
        if (!points.contains(v.mountPoint))
            points.append(v.mountPoint);
    }
    // Sorting starts after the first entry, so / stays at the head.
    std::sort(points.begin() + 1, points.end());
    return points;
}

QList<MountedVolume> mountedVolumes()
{
    QList<MountedVolume> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !QFileInfo(s.rootPath()).isDir())
            continue;
        out.append({s.rootPath(), QString::fromLocal8Bit(s.device()),
                    QString::fromLatin1(s.fileSystemType())});
    }
    return out;
}

QString mountPointOf(const QString& path, const QStringList& mountPoints)
{
    QString best = QStringLiteral("/");
    for (const QString& m : mountPoints) {
        // Root needs its own case, since / plus a slash would match no ordinary path. Given / and
        // /mnt/usb, the path /mnt/usb/site yields /mnt/usb, while /mnt/usb2 falls back to /.
        const bool holds = m == QStringLiteral("/") || path == m || path.startsWith(m + u'/');
        if (holds && m.size() > best.size())
            best = m;
    }
    return best;
}

} // namespace pw
