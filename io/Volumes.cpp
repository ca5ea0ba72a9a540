/*
 * Reads the mount table, picks the places a user may choose from it, and finds the mount point a
 * path lies under. The list from mountedVolumes() is what choosableMountPoints() filters, and
 * mountPointOf() searches a list of such points. Paths are compared as text, without resolving
 * links.
 */
#include "io/Volumes.h"

#include "io/FileName.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <memory>
#include <mntent.h>
#include <sys/stat.h>

namespace pw {

namespace {

bool isSystemPlace(const QString& mountPoint)
{
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run/user", "/boot", "/snap", "/var/lib"}) {
        const QString p = QString::fromLatin1(prefix);
        // The added slash keeps /devices from counting as part of /dev.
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
        // A table can list one mount point twice, and the root is already in.
        if (!points.contains(v.mountPoint))
            points.append(v.mountPoint);
    }
    // Sorting starts after the root to keep it first.
    std::sort(points.begin() + 1, points.end());
    return points;
}

QList<MountedVolume> mountedVolumes(const QString& mountTable)
{
    // Read with getmntent: QStorageInfo gives mount points whose names are not UTF-8 back as
    // other names.
    QList<MountedVolume> out;
    const std::unique_ptr<FILE, int (*)(FILE*)> table(::setmntent(encodeFileName(mountTable).constData(), "re"),
                                                      &::endmntent);
    if (!table)
        return out;
    // The entry's pointers lead into strings, which the next read overwrites, so names are decoded
    // within the same turn.
    mntent entry{};
    std::array<char, 4 * PATH_MAX> strings{};
    while (::getmntent_r(table.get(), &entry, strings.data(), int(strings.size()))) {
        struct stat st {};
        if (::stat(entry.mnt_dir, &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        out.append({decodeFileName(entry.mnt_dir), decodeFileName(entry.mnt_fsname)});
    }
    return out;
}

QString mountPointOf(const QString& path, const QStringList& mountPoints)
{
    QString best = QStringLiteral("/");
    for (const QString& m : mountPoints) {
        // The root needs its own test, since adding a slash would give "//". With the slash, /home
        // does not hold /home2.
        const bool holds = m == QStringLiteral("/") || path == m || path.startsWith(m + u'/');
        if (holds && m.size() > best.size())
            best = m;
    }
    return best;
}

} // namespace pw
