#include "Support.h"
#include "platform/DirectoryListBox.h"
#include "platform/DriveComboBox.h"
#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(Volumes, OffersTheRootAndMountedDevicesButNoSystemPlaces)
{
    const QList<pw::MountedVolume> volumes{
        {"/", "overlay", "overlay"},
        {"/proc", "proc", "proc"},
        {"/sys/fs/cgroup", "cgroup2", "cgroup2"},
        {"/dev/shm", "shm", "tmpfs"},
        {"/run/user/1000", "tmpfs", "tmpfs"},
        {"/home", "/dev/sda3", "ext4"},
        {"/media/usb", "/dev/sdb1", "vfat"},
        {"/boot/efi", "/dev/sda1", "vfat"},
        {"/data", "/dev/mapper/vg-data", "xfs"},
        {"/home", "/dev/sda3", "ext4"},
        {"/tmp", "tmpfs", "tmpfs"},
    };
    EXPECT_EQ(pw::choosableMountPoints(volumes),
              QStringList({"/", "/data", "/home", "/media/usb"}));
}

TEST(Volumes, FindsTheMountPointThatHoldsAPath)
{
    const QStringList points{"/", "/home", "/home/me/data", "/media/usb"};
    EXPECT_EQ(pw::mountPointOf("/home/me/data/site", points), "/home/me/data");
    EXPECT_EQ(pw::mountPointOf("/home/me", points), "/home");
    EXPECT_EQ(pw::mountPointOf("/homework", points), "/");
    EXPECT_EQ(pw::mountPointOf("/", points), "/");
    EXPECT_EQ(pw::mountPointOf("/media/usb", points), "/media/usb");
}

class DirectoryTree : public ::testing::Test {
protected:
    QTemporaryDir root;
    pw::DirectoryListBox tree;
    void SetUp() override
    {
        QDir(root.path()).mkpath("site/images");
        QDir(root.path()).mkpath("b-pages");
        QDir(root.path()).mkpath(".hidden");
        tree.resize(193, 300);
        tree.setDirectory(root.path());
    }
    int rowOf(const QString& dir) const
    {
        for (int i = 0; i < tree.count(); ++i)
            if (tree.directoryOfRow(i) == dir)
                return i;
        return -1;
    }
};

TEST_F(DirectoryTree, ShowsThePathDownToTheCurrentDirectoryAndItsVisibleSubdirectories)
{
    EXPECT_EQ(tree.directory(), QDir::cleanPath(root.path()));
    EXPECT_EQ(tree.directoryOfRow(0), "/");
    const int here = rowOf(tree.directory());
    ASSERT_GE(here, 1);
    EXPECT_EQ(tree.currentRow(), here);
    EXPECT_EQ(tree.directoryOfRow(here + 1), tree.directory() + "/b-pages");
    EXPECT_EQ(tree.directoryOfRow(here + 2), tree.directory() + "/site");
    EXPECT_EQ(tree.count(), here + 3) << "hidden directories are left out";
}

TEST_F(DirectoryTree, EntersOnDoubleClickAndOnEnterWithoutATrailingSeparator)
{
    const QString site = tree.directory() + "/site";
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QListWidgetItem* item = tree.item(rowOf(site));
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    EXPECT_EQ(tree.directory(), site);

    tree.setCurrentRow(0);
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(tree.directory(), "/");
    tree.setDirectory(site + "/");
    EXPECT_EQ(tree.directory(), site);
}

TEST_F(DirectoryTree, ADirectoryThatCannotBeEnteredReportsTheSystemErrorAndStays)
{
    const QString here = tree.directory();
    const QString gone = here + "/b-pages";
    const int row = rowOf(gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());

    try {
        tree.setDirectory(gone);
        FAIL() << "entering a missing directory must fail";
    } catch (const pw::InOutError& e) {
        EXPECT_EQ(e.code(), ENOENT);
        EXPECT_EQ(e.message(), QStringLiteral("I/O error %1").arg(ENOENT));
    }
    EXPECT_EQ(tree.directory(), here);

    // Through the keyboard, the failure reaches the default report and the tree stays.
    pw::MessageBox::setNextAnswer(QMessageBox::Ok);
    pw::MessageBox::clearLastShown();
    tree.setCurrentRow(row);
    QTest::keyClick(&tree, Qt::Key_Return);
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_EQ(pw::MessageBox::lastShown()->text, QStringLiteral("I/O error %1.").arg(ENOENT));
    EXPECT_EQ(tree.directory(), here);
}

TEST_F(DirectoryTree, DriveSelectorMovesTheTreeAndFollowsIt)
{
    pw::DriveComboBox drives;
    drives.setMountPoints({"/", root.path()});
    drives.setDirList(&tree);
    EXPECT_EQ(drives.drive(), root.path());
    drives.show();
    drives.setCurrentIndex(0);
    emit drives.activated(0);
    EXPECT_EQ(tree.directory(), "/");
    EXPECT_EQ(drives.drive(), "/");
}

} // namespace
