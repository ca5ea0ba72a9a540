/*
 * Drives the folder tree and the drive selector over real folders in a temporary directory, and
 * checks what they show, enter, refuse and report. The fixture fills the temporary folder first
 * and then points the tree at it, so every test starts with the tree standing there. Failures take
 * two paths: a direct call to setDirectory or createFolder throws to the test, while a key press
 * or a drive choice ends in a message box, read back through lastShown. Two guard objects change
 * process-wide state, the effective user and the working folder, and put it back when their scope
 * ends, before TearDown removes the folders.
 */
#include "Support.h"
#include "core/Exceptions.h"
#include "io/FileName.h"
#include "widgets/FolderTree.h"
#include "widgets/MessageBox.h"
#include "widgets/VolumeComboBox.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// While it lives, the process acts as the unprivileged user "nobody" when it runs as root, so that
// folder permissions bind it as they bind a user.
class AsUnprivileged {
public:
    // Only the effective user id changes. The real id stays root, which is what lets the
    // destructor switch back.
    AsUnprivileged() : m_wasRoot(::geteuid() == 0), m_ok(!m_wasRoot || ::seteuid(kNobody) == 0) {}
    ~AsUnprivileged()
    {
        // There is something to restore only if the process began as root and the switch
        // succeeded; otherwise the id was never changed.
        if (m_wasRoot && m_ok) {
            [[maybe_unused]] int r = ::seteuid(0);
        }
    }
    // Also true when the process was not root to begin with, since no switch was needed.
    bool ok() const { return m_ok; }

private:
    static constexpr uid_t kNobody = 65534;
    // Must stay declared before m_ok: members are initialized in declaration order, and the
    // initializer of m_ok reads this one.
    bool m_wasRoot;
    bool m_ok;
};

// A failed ASSERT here leaves only this helper, so the calling test runs on; it does keep the next
// line from reading a message that is not there.
void reportedMessageIs(const QString& text)
{
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_EQ(pw::MessageBox::lastShown()->text, text);
}

class DirectoryTree : public ::testing::Test {
protected:
    // Declared before the tree, so it is destroyed after it.
    QTemporaryDir root;
    pw::FolderTree tree;
    // QTemporaryDir cannot remove what is named in bytes that are not UTF-8.
    void TearDown() override { test::removeTree(root.path()); }
    void SetUp() override
    {
        // All entries must exist before setDirectory below, because the tree does not pick up
        // later ones by itself. The mixed case of b-pages and C-notes matters: plain byte order
        // would put C-notes first.
        QDir(root.path()).mkpath("site/images");
        QDir(root.path()).mkpath("b-pages");
        QDir(root.path()).mkpath("C-notes");
        QDir(root.path()).mkpath(".hidden");
        QFile::link(root.path() + "/site", root.path() + "/linked");
        test::writeFile(root.path() + "/a-file", "not a folder");
        tree.resize(193, 300);
        tree.setDirectory(root.path());
    }
    // Gives -1 for a directory that has no row. The comparison is exact, so the path must be
    // spelled as the tree spells it, without a trailing separator.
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
        // The answer has to be set before the key press, since keyClick returns only after the
        // press has been handled. Clearing the last message ensures that one found afterwards came
        // from this press.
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
    // Row 0 is the root folder, so the temporary folder must come further down.
    ASSERT_GE(here, 1);
    EXPECT_EQ(tree.currentRow(), here);
    // In name order whatever the case; a link to a directory is one; hidden ones and files are not.
    QStringList below;
    // The rows after the current one are its subdirectories, as the rows before it are its
    // ancestors.
    for (int row = here + 1; row < tree.count(); ++row)
        below.append(tree.directoryOfRow(row));
    EXPECT_EQ(below, QStringList({tree.directory() + "/b-pages", tree.directory() + "/C-notes",
                                  tree.directory() + "/linked", tree.directory() + "/site"}));
}

TEST_F(DirectoryTree, ShowsFoldersMadeSinceOnF5OrWhenEnteredAgainAndMakesNewOnes)
{
    const QString here = tree.directory();
    QDir(here).mkdir("made-in-a-shell");
    // The tree shows what it read last; a folder made behind its back appears only after another
    // reading.
    EXPECT_EQ(rowOf(here + "/made-in-a-shell"), -1);
    QTest::keyClick(&tree, Qt::Key_F5);
    EXPECT_NE(rowOf(here + "/made-in-a-shell"), -1);
    EXPECT_EQ(tree.directory(), here);

    QDir(here).mkdir("another");
    enterByKeyboard(here);
    EXPECT_NE(rowOf(here + "/another"), -1) << "opening the shown folder reads it again";

    // Created after the keyboard entry above, so the single signal counted below belongs to
    // createFolder.
    QSignalSpy entered(&tree, &pw::FolderTree::entered);
    tree.createFolder("New site");
    EXPECT_TRUE(QFileInfo(here + "/New site").isDir());
    EXPECT_EQ(tree.directory(), here + "/New site") << "the new folder is entered";
    EXPECT_EQ(entered.count(), 1);
    // A name already taken, an empty one, one with a separator and the parent folder. The message
    // joins the name on unchanged, so the empty one ends in a slash.
    for (const QString& bad : {QString("New site"), QString(""), QString("a/b"), QString("..")}) {
        // Needed before each attempt: the successful creation left the tree inside "New site",
        // where the name "New site" would still be free and the first case would not fail.
        tree.setDirectory(here);
        try {
            tree.createFolder(bad);
            ADD_FAILURE() << "no failure for " << bad.toStdString();
        } catch (const pw::Exception& e) {
            EXPECT_EQ(e.message(), "Cannot create folder " + here + "/" + bad);
        }
        EXPECT_EQ(tree.directory(), here);
    }
}

TEST_F(DirectoryTree, EntersOnDoubleClickAndOnEnterWithoutATrailingSeparator)
{
    const QString site = tree.directory() + "/site";
    tree.show();
    // The row's rectangle is used for the click, so the window has to be laid out and on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QListWidgetItem* item = tree.item(rowOf(site));
    // Sent to the viewport because visualItemRect gives viewport coordinates.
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
    // Taken while the folder still exists. The tree is not read again after the removal, so this
    // row goes on naming the missing folder for the keyboard step at the end.
    const int row = rowOf(gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    test::writeFile(here + "/page.html", "a file");

    // A missing path and a path that is a regular file give different system errors, and the
    // exception must carry the right one. On Linux ENOENT is 2, so the first message reads "I/O
    // error 2".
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
    // The box closes the exception's message with a full stop, which the message itself lacks.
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
    // One row for each path part, plus one for the root: /tmp/x/site has three parts and so shows
    // four rows when no subdirectories follow.
    const int depth = int(locked.split(u'/', Qt::SkipEmptyParts).size());
    // Comes after the chmod calls, which the unprivileged user could not make on folders owned by
    // root. It ends with the test body, so TearDown has the old rights again.
    AsUnprivileged unprivileged;
    ASSERT_TRUE(unprivileged.ok()) << "cannot act as an unprivileged user";

    // Given as the start folder, it is kept without a report.
    pw::FolderTree start;
    start.setDirectory(locked);
    EXPECT_EQ(start.directory(), locked);
    EXPECT_EQ(start.count(), depth + 1) << "the path from / down to it and no subdirectories";
    EXPECT_EQ(start.directoryOfRow(start.count() - 1), locked);
    EXPECT_EQ(start.currentRow(), start.count() - 1);

    // Entered by the user, it is entered and the reason the list is empty is reported.
    enterByKeyboard(locked);
    // Unlike a folder that cannot be entered, this one gives both a report and a change of
    // directory.
    reportedMessageIs(QStringLiteral("I/O error %1.").arg(EACCES));
    EXPECT_EQ(tree.directory(), locked);
    EXPECT_EQ(tree.count(), depth + 1);
}

// Folders whose names differ only in bytes that are not UTF-8, one whose name holds a character
// outside the basic plane (shown as it is), one the user may not enter (read permission without
// search), one removed after the tree was filled: each entered from its row.
struct EnterCase {
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    // Relative to the temporary folder, in the bytes the system stores.
    QByteArray name;
    const char* label; // as the tree shows it, UTF-8
    int error;         // 0: entered
    // Left empty for the failing cases, which return before it is read.
    QByteArray inside; // the subfolder it holds
};

class EnteringAFolder : public DirectoryTree, public ::testing::WithParamInterface<EnterCase> {
protected:
    // The order is the point: folders are made, the base fixture fills the tree from them, and
    // only then is "removed" deleted, so that its row outlives it.
    void SetUp() override
    {
        const QByteArray base = pw::encodeFileName(root.path());
        ::chmod(base.constData(), 0755);
        // Parents come before their children, since mkdir makes one level at a time.
        for (const QByteArray name :
             {"caf\xe9", "caf\xe9/only-in-e9", "caf\xef\xbf\xbd", "caf\xef\xbf\xbd/only-in-fffd",
              "pile-\xf0\x9f\x92\xa9", "pile-\xf0\x9f\x92\xa9/inner", "no-search", "no-search/inner", "removed"})
            ASSERT_EQ(::mkdir(QByteArray(base + '/' + name).constData(), 0755), 0) << name.toStdString();
        ::chmod(QByteArray(base + "/no-search").constData(), 0644);
        DirectoryTree::SetUp();
        ASSERT_EQ(::rmdir(QByteArray(base + "/removed").constData()), 0);
    }
    // The row whose directory is, as the system holds it, the given bytes.
    int rowOfBytes(const QByteArray& path) const
    {
        // Compares encoded bytes rather than text, so that two names that look alike once decoded,
        // such as the byte E9 and a real replacement character, are still told apart.
        for (int i = 0; i < tree.count(); ++i)
            if (pw::encodeFileName(tree.directoryOfRow(i)) == path)
                return i;
        return -1;
    }
};

TEST_P(EnteringAFolder, EntersExactlyThatFolderOrReportsWhyAndStays)
{
    const EnterCase& c = GetParam();
    const QString here = tree.directory();
    const QByteArray target = pw::encodeFileName(here) + '/' + c.name;
    const int row = rowOfBytes(target);
    ASSERT_GE(row, 0) << "the tree lists " << c.what;
    // Trimmed so that blanks around the label do not count.
    EXPECT_EQ(tree.item(row)->text().trimmed(), QString::fromUtf8(c.label));
    // Root would pass the permission check of the no-search case. For an ordinary user who owns
    // the folder, mode 0644 lacks the search bit as well.
    AsUnprivileged unprivileged;
    ASSERT_TRUE(unprivileged.ok()) << "cannot act as an unprivileged user";

    enterByKeyboard(tree.directoryOfRow(row));
    if (c.error != 0) {
        reportedMessageIs(QStringLiteral("I/O error %1.").arg(c.error));
        EXPECT_EQ(tree.directory(), here);
        // "site" sorts after all the folders this fixture adds, so it is the last row as long as
        // the list was not rebuilt.
        EXPECT_EQ(tree.directoryOfRow(tree.count() - 1), here + "/site") << "the list stays as it was";
        return;
    }
    EXPECT_FALSE(pw::MessageBox::lastShown());
    EXPECT_EQ(pw::encodeFileName(tree.directory()), target);
    EXPECT_EQ(tree.currentRow(), rowOfBytes(target));
    // Rows count from 0: with the entered folder at row 3, four rows lead down to it and one
    // subfolder makes five, which is 3 + 2.
    EXPECT_EQ(tree.count(), tree.currentRow() + 2) << "one subfolder below";
    EXPECT_EQ(pw::encodeFileName(tree.directoryOfRow(tree.count() - 1)), target + '/' + c.inside)
        << "the folder's own subfolder, not its namesake's";
}

// The first label holds a literal backslash, x and E9: a byte that is not UTF-8 is shown as an
// escape, while the valid replacement character is shown as itself. That keeps the two rows
// distinguishable to the user.
INSTANTIATE_TEST_SUITE_P(
    Folders, EnteringAFolder,
    ::testing::Values(EnterCase{"Latin1Byte", "caf\xe9", "caf\\xE9", 0, "only-in-e9"},
                      EnterCase{"ReplacementCharacter", "caf\xef\xbf\xbd", "caf\xef\xbf\xbd", 0, "only-in-fffd"},
                      EnterCase{"OutsideTheBasicPlane", "pile-\xf0\x9f\x92\xa9", "pile-\xf0\x9f\x92\xa9", 0, "inner"},
                      EnterCase{"NoSearchPermission", "no-search", "no-search", EACCES, {}},
                      EnterCase{"Removed", "removed", "removed", ENOENT, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// The process's working folder for the life of the object, the previous one restored after.
class WorkingFolder {
public:
    // Keeps the old folder as an open descriptor instead of a path, so going back does not depend
    // on its name.
    explicit WorkingFolder(const QByteArray& path) : m_previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        m_ok = m_previous >= 0 && ::chdir(path.constData()) == 0;
    }
    ~WorkingFolder()
    {
        // Negative when the old folder could not be opened; the constructor then did not change
        // folders either.
        if (m_previous >= 0) {
            [[maybe_unused]] int r = ::fchdir(m_previous);
            ::close(m_previous);
        }
    }
    bool ok() const { return m_ok; }

private:
    int m_previous;
    bool m_ok = false;
};

TEST_F(DirectoryTree, ARelativePathIsTakenFromTheWorkingFolderAsTheSystemNamesIt)
{
    const QString here = tree.directory();
    const QByteArray base = pw::encodeFileName(here);
    for (const QByteArray name : {"caf\xe9", "caf\xef\xbf\xbd", "gone"})
        ASSERT_EQ(::mkdir(QByteArray(base + '/' + name).constData(), 0755), 0);
    {
        // The inner scope restores the working folder before the tree is sent back by its absolute
        // path.
        WorkingFolder cafe(base + "/caf\xe9");
        ASSERT_TRUE(cafe.ok());
        tree.setDirectory(".");
        EXPECT_EQ(pw::encodeFileName(tree.directory()), base + "/caf\xe9");
        tree.setDirectory("../caf\xef\xbf\xbd");
        EXPECT_EQ(pw::encodeFileName(tree.directory()), base + "/caf\xef\xbf\xbd");
    }
    tree.setDirectory(here);

    WorkingFolder gone(base + "/gone");
    ASSERT_TRUE(gone.ok());
    // A process may stand in a folder that has been removed; "." then has no path left to resolve
    // to, and the tree must report ENOENT.
    ASSERT_EQ(::rmdir(QByteArray(base + "/gone").constData()), 0);
    try {
        tree.setDirectory(".");
        ADD_FAILURE() << "a removed working folder must not be entered";
    } catch (const pw::InOutError& e) {
        EXPECT_EQ(e.code(), ENOENT);
    }
    EXPECT_EQ(tree.directory(), here);
}

TEST_F(DirectoryTree, DriveSelectorMovesTheTreeAndFollowsIt)
{
    pw::VolumeComboBox volumes;
    volumes.setMountPoints({"/", root.path()});
    volumes.setFolderTree(&tree);
    // The tree's folder lies under both mount points, and the selector must pick the deeper one.
    EXPECT_EQ(volumes.currentVolume(), root.path());
    volumes.show();
    volumes.setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself.
    emit volumes.activated(0);
    EXPECT_EQ(tree.directory(), "/");
    EXPECT_EQ(volumes.currentVolume(), "/");
}

TEST_F(DirectoryTree, ChoosingTheTreesDriveAgainChangesNothing)
{
    const QString site = tree.directory() + "/site";
    // Never created, so choosing it fails with ENOENT.
    const QString missing = tree.directory() + "/no-medium";
    pw::VolumeComboBox volumes;
    volumes.setMountPoints({"/", root.path(), missing});
    volumes.setFolderTree(&tree);
    tree.setDirectory(site);
    pw::MessageBox::clearLastShown();
    // Stands in for the user picking a drive from the list, with an answer ready in case a box
    // appears.
    auto choose = [&](const QString& drive) {
        pw::MessageBox::setNextAnswer(QMessageBox::Ok);
        const int index = volumes.findText(drive);
        volumes.setCurrentIndex(index);
        emit volumes.activated(index);
    };

    // The tree is in a subfolder of this drive and must stay there, not jump to the drive's top.
    choose(root.path());
    EXPECT_EQ(tree.directory(), site);
    EXPECT_EQ(volumes.currentVolume(), root.path());
    EXPECT_FALSE(pw::MessageBox::lastShown());

    // A drive that cannot be entered is reported each time it is chosen; the tree stays where it
    // was and the selector shows the drive chosen.
    for (int round = 0; round < 2; ++round) {
        pw::MessageBox::clearLastShown();
        // In the second round the selector already shows this drive; choosing it must still try
        // again and report again.
        choose(missing);
        reportedMessageIs(QStringLiteral("I/O error %1.").arg(ENOENT));
        EXPECT_EQ(tree.directory(), site);
        EXPECT_EQ(volumes.currentVolume(), missing);
    }
    choose(root.path());
    EXPECT_EQ(tree.directory(), site);
}

} // namespace
