/*
 * Checks how a mount table becomes a choice of volumes: which mounts are offered, which mount
 * point holds a given path, and how the table's text is read. The first two tests work on literal
 * lists. The third makes real directories and a table of its own, since an entry counts only if
 * its mount point is a directory.
 */
#include "io/Volumes.h"

#include "Support.h"
#include "io/FileName.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(Volumes, OffersTheRootAndMountedDevicesButNoSystemPlaces)
{
    // "/" stays although its device is no /dev path, while "/boot/efi" is dropped although its
    // device is one. "/home" is listed twice but expected once, and the result is sorted.
    const QList<pw::MountedVolume> volumes{
        {"/", "overlay"},
        {"/proc", "proc"},
        {"/sys/fs/cgroup", "cgroup2"},
        {"/dev/shm", "shm"},
        {"/run/user/1000", "tmpfs"},
        {"/home", "/dev/sda3"},
        {"/media/usb", "/dev/sdb1"},
        {"/boot/efi", "/dev/sda1"},
        {"/data", "/dev/mapper/vg-data"},
        {"/home", "/dev/sda3"},
        {"/tmp", "tmpfs"},
    };
    EXPECT_EQ(pw::choosableMountPoints(volumes), QStringList({"/", "/data", "/home", "/media/usb"}));
}

TEST(Volumes, FindsTheMountPointThatHoldsAPath)
{
    const QStringList points{"/", "/home", "/home/me/data", "/media/usb"};
    // "/", "/home" and "/home/me/data" all hold this path; the deepest wins.
    EXPECT_EQ(pw::mountPointOf("/home/me/data/site", points), "/home/me/data");
    EXPECT_EQ(pw::mountPointOf("/home/me", points), "/home");
    // A match must end at a path separator: "/home" is a prefix of "/homework" only as text.
    EXPECT_EQ(pw::mountPointOf("/homework", points), "/");
    EXPECT_EQ(pw::mountPointOf("/", points), "/");
    EXPECT_EQ(pw::mountPointOf("/media/usb", points), "/media/usb");
}

TEST(Volumes, ReadsMountPointsFromTheMountTableByteForByte)
{
    QTemporaryDir root;
    const QByteArray base = pw::encodeFileName(root.path());
    // A lone \xe9 is invalid UTF-8, and \xef\xbf\xbd encodes U+FFFD, the usual replacement for
    // such a byte. A lossy decoding would make both names the same.
    for (const QByteArray name : {"caf\xe9", "caf\xef\xbf\xbd", "with space"})
        ASSERT_EQ(::mkdir(QByteArray(base + '/' + name).constData(), 0755), 0) << name.toStdString();
    // Spaces separate the table's fields, so one inside a path is written as octal \040.
    test::writeFile(root.path() + "/mounts", "/dev/sdb1 " + base
                                                 + "/caf\xe9 vfat rw 0 0\n"
                                                   "/dev/sdc1 "
                                                 + base
                                                 + "/caf\xef\xbf\xbd ext4 rw 0 0\n"
                                                   "/dev/sdd1 "
                                                 + base
                                                 + "/with\\040space ext4 rw 0 0\n"
                                                   "/dev/sde1 "
                                                 + base + "/unmounted ext4 rw 0 0\n");

    const QList<pw::MountedVolume> volumes = pw::mountedVolumes(root.path() + "/mounts");
    QList<QByteArray> points;
    for (const pw::MountedVolume& v : volumes)
        points.append(pw::encodeFileName(v.mountPoint));
    EXPECT_EQ(points, QList<QByteArray>({base + "/caf\xe9", base + "/caf\xef\xbf\xbd", base + "/with space"}))
        << "each point as its bytes; one that is no directory left out";
    ASSERT_EQ(volumes.size(), 3);
    EXPECT_EQ(volumes[0].device, "/dev/sdb1");
    test::removeTree(root.path());
}

} // namespace
