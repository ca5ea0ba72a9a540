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
#include <sys/stat.h>
#include <unistd.h>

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

// While it lives, the process acts as the unprivileged user "nobody" when it runs as root, so that
// folder permissions bind it as they bind a user.
class AsUnprivileged {
public:
    AsUnprivileged() : m_wasRoot(::geteuid() == 0), m_ok(!m_wasRoot || ::seteuid(kNobody) == 0) {}
    ~AsUnprivileged()
    {
        if (m_wasRoot && m_ok)
            [[maybe_unused]] int r = ::seteuid(0);
    }
    bool ok() const { return m_ok; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_wasRoot;
    bool m_ok;
};

void reportedMessageIs(const QString& text)
{
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_EQ(pw::MessageBox::lastShown()->text, text);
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
    // Presses Enter on the tree's row for the directory, ready to acknowledge a report.
    void enterByKeyboard(const QString& dir)
    {
        pw::MessageBox::setNextAnswer(QMessageBox::Ok);
        pw::MessageBox::clearLastShown();
        tree.setCurrentRow(rowOf(dir));
        QTest::keyClick(&tree, Qt::Key_Return);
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
    test::writeFile(here + "/page.html", "a file");

    for (const auto& [path, error] : {std::pair{gone, ENOENT}, {here + "/page.html", ENOTDIR}}) {
        try {
            tree.setDirectory(path);
            ADD_FAILURE() << "entering " << path.toStdString() << " must fail";
        } catch (const pw::InOutError& e) {
            EXPECT_EQ(e.code(), error);
            EXPECT_EQ(e.message(), QStringLiteral("I/O error %1").arg(error));
        }
        EXPECT_EQ(tree.directory(), here);
    }

    // Through the keyboard, the failure reaches the default report and the tree stays.
    enterByKeyboard(tree.directoryOfRow(row));
    reportedMessageIs(QStringLiteral("I/O error %1.").arg(ENOENT));
    EXPECT_EQ(tree.directory(), here);
}

TEST_F(DirectoryTree, ADirectoryThatCannotBeListedIsEnteredAndShowsNoSubdirectories)
{
    // Write and search permission without read: files can be made there, names not listed.
    const QString here = tree.directory();
    const QString locked = here + "/site";
    ::chmod(QFile::encodeName(here).constData(), 0755);
    ::chmod(QFile::encodeName(locked).constData(), 0333);
    const int depth = int(locked.split(u'/', Qt::SkipEmptyParts).size());
    AsUnprivileged unprivileged;
    ASSERT_TRUE(unprivileged.ok()) << "cannot act as an unprivileged user";

    // Given as the start folder, it is kept without a report.
    pw::DirectoryListBox start;
    start.setDirectory(locked);
    EXPECT_EQ(start.directory(), locked);
    EXPECT_EQ(start.count(), depth + 1) << "the path from / down to it and no subdirectories";
    EXPECT_EQ(start.directoryOfRow(start.count() - 1), locked);
    EXPECT_EQ(start.currentRow(), start.count() - 1);

    // Entered by the user, it is entered and the reason the list is empty is reported.
    enterByKeyboard(locked);
    reportedMessageIs(QStringLiteral("I/O error %1.").arg(EACCES));
    EXPECT_EQ(tree.directory(), locked);
    EXPECT_EQ(tree.count(), depth + 1);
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

TEST_F(DirectoryTree, ChoosingTheTreesDriveAgainChangesNothing)
{
    const QString site = tree.directory() + "/site";
    const QString missing = tree.directory() + "/no-medium";
    pw::DriveComboBox drives;
    drives.setMountPoints({"/", root.path(), missing});
    drives.setDirList(&tree);
    tree.setDirectory(site);
    pw::MessageBox::clearLastShown();
    auto choose = [&](const QString& drive) {
        pw::MessageBox::setNextAnswer(QMessageBox::Ok);
        const int index = drives.findText(drive);
        drives.setCurrentIndex(index);
        emit drives.activated(index);
    };

    choose(root.path());
    EXPECT_EQ(tree.directory(), site);
    EXPECT_EQ(drives.drive(), root.path());
    EXPECT_FALSE(pw::MessageBox::lastShown());

    // A drive that cannot be entered is reported each time it is chosen; the tree stays where it
    // was and the selector shows the drive chosen.
    for (int round = 0; round < 2; ++round) {
        pw::MessageBox::clearLastShown();
        choose(missing);
        reportedMessageIs(QStringLiteral("I/O error %1.").arg(ENOENT));
        EXPECT_EQ(tree.directory(), site);
        EXPECT_EQ(drives.drive(), missing);
    }
    choose(root.path());
    EXPECT_EQ(tree.directory(), site);
}

} // namespace
