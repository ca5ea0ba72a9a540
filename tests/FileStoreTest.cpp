/*
 * Runs the file-writing code on real temporary folders and checks what is left there: contents,
 * modes, owners, entries and failure messages. Trouble comes from a file size limit, from a step
 * told to fail, from a hook called as a file is about to move, and from child processes that hold
 * the lock or are killed. The fixtures build on each other: FileStore owns the folder, Transaction
 * and Commit add old files, and AsUser adds a folder for a user without root's rights. The failing
 * step and the hook outlast the call that sets them, so they have to be cleared again.
 */
#include "io/FileStore.h"

#include "Support.h"
#include "core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using test::reason;

// Stands in the folder as long as a transaction lives, so a listing taken during one contains it,
// and one taken afterwards must not.
constexpr char kLockFile[] = ".paneweaver-lock";

// The mask 07777 keeps the set-id and sticky bits besides the nine permission bits, so a set-id
// bit that survived a replacement shows up in a comparison.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Runs writeWholeFile in a child process whose files may grow to `limit` bytes at most, with
// SIGXFSZ ignored so that the write returns short; returns the failure's message and detail on
// two lines.
std::string writeUnderFileSizeLimit(const QString& path, const QByteArray& bytes, rlim_t limit)
{
    // The failure is turned into text right here, because an exception cannot cross from the child
    // process to the parent.
    const auto write = [&] {
        QByteArray message = "no failure";
        try {
            pw::writeWholeFile(path, bytes);
        } catch (const pw::Exception& e) {
            message = (e.message() + u'\n' + e.detail()).toUtf8();
        }
        return message;
    };
    return test::reportUnderFileSizeLimit(limit, write).toStdString();
}

// Sets the process's umask while it lives.
class Umask {
public:
    // One call to umask both sets the new mask and returns the old one, which the destructor puts
    // back.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Every test gets a new folder, deleted with the fixture. TearDown also runs after a failed
// assertion has ended a test early, so a step still set to fail cannot hit the next test in the
// same process.
class FileStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    void TearDown() override { pw::failWriteStepForTesting(pw::WriteStep::None, 0); }
};

TEST_F(FileStore, CreatesAndReplacesWholeFiles)
{
    pw::writeWholeFile(path("page.html"), QByteArray(5000, 'a'));
    // 5 bytes over 5000: if the old file were overwritten in place without being cut, its tail
    // would still be there.
    pw::writeWholeFile(path("page.html"), "short");
    EXPECT_EQ(test::readFile(path("page.html")), QByteArray("short"));
    // The listing is compared as a whole, so a leftover temporary or lock file fails the test too.
    EXPECT_EQ(test::entries(dir.path()), QStringList{"page.html"});
}

TEST_F(FileStore, ALongestLegalNameIsWrittenOnEveryRun)
{
    // A tab of 250 letters gives a page name of 255 bytes, the most a file name may have.
    const QString name = QString(250, u'n') + ".html";
    // The first round creates the file and the second replaces it. A temporary named by adding
    // anything to the page's name would go past 255 bytes and fail with ENAMETOOLONG.
    for (const QByteArray bytes : {"first", "second"})
        pw::writeWholeFile(path(name), bytes);
    EXPECT_EQ(test::readFile(path(name)), QByteArray("second"));
    EXPECT_EQ(test::entries(dir.path()), QStringList{name});
}

TEST_F(FileStore, ANewFileTakesTheUmaskAndAReplacedFileKeepsItsMode)
{
    struct Case {
        mode_t umask;
        int oldMode; // -1: no file before
        mode_t expected;
    };
    // A new file gets 0666 less the umask: under 027 that is 0640. A replaced file takes no notice
    // of the umask: 0755 stays 0755 even under 077.
    const Case cases[] = {
        // clang-format off
        {027, -1, 0640},
        {0, -1, 0666},
        {077, -1, 0600},
        {022, 0604, 0604},
        {077, 0755, 0755},
        {022, 0400 | 0200, 0600},
        {022, 06775, 0775}, // no set-id bits on a file written anew
        // clang-format on
    };
    for (const Case& c : cases) {
        const QString file = path("mode.html");
        // The file of the row before has to go, or a row with old mode -1 would replace a file
        // instead of creating one.
        QFile::remove(file);
        if (c.oldMode >= 0) {
            test::writeFile(file, "old");
            ::chmod(QFile::encodeName(file).constData(), mode_t(c.oldMode));
        }
        {
            // The mask covers just the write under test and is lifted at the end of the block,
            // before the checks.
            Umask mask(c.umask);
            pw::writeWholeFile(file, "new");
        }
        EXPECT_EQ(modeOf(file), c.expected) << "umask " << std::oct << c.umask << ", old mode " << c.oldMode;
        EXPECT_EQ(test::readFile(file), QByteArray("new"));
    }
}

TEST_F(FileStore, NothingButAPlainFileIsReplacedAndNoLinkIsFollowed)
{
    QDir(dir.path()).mkdir("elsewhere");
    test::writeFile(path("elsewhere/target.html"), "theirs");
    // Made ahead of the loop, so the row for it plants nothing. Opening a pipe for writing
    // normally blocks until a reader comes, so the refusal must not depend on such an open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.html")).constData(), 0644), 0);
    const struct {
        QString name;
        QString what;
        std::function<void()> plant;
    } cases[] = {
        {"link.html", "a symbolic link", [&] { QFile::link(path("elsewhere/target.html"), path("link.html")); }},
        {"dangling.html", "a symbolic link", [&] { QFile::link(path("elsewhere/none.html"), path("dangling.html")); }},
        {"folder.bmp", "a folder", [&] { QDir(dir.path()).mkdir("folder.bmp"); }},
        {"pipe.html", "a named pipe", [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.plant();
        // Taken after the planting, so that the planted entry itself is part of what must stay.
        const QStringList before = test::entries(dir.path());
        try {
            pw::writeWholeFile(path(c.name), "new");
            ADD_FAILURE() << "no refusal";
        } catch (const pw::NotAFileError& e) {
            EXPECT_EQ(e.message(), path(c.name) + " is " + c.what
                                       + ", not a file. Paneweaver replaces only plain files: move it away, or choose "
                                         "another folder.");
        }
        EXPECT_EQ(test::entries(dir.path()), before) << "nothing written, no temporary left";
    }
    // A write through link.html would have changed target.html, and one through dangling.html
    // would have created none.html; this check and the next catch the two.
    EXPECT_EQ(test::readFile(path("elsewhere/target.html")), QByteArray("theirs"));
    EXPECT_EQ(test::entries(path("elsewhere")), QStringList{"target.html"});
}

TEST_F(FileStore, AFileThatCannotBeCreatedNamesThePathAsGivenAndTheReason)
{
    QDir(dir.path()).mkdir("home.bmp");
    // Three different causes: a parent folder that does not exist, a parent folder of mode 0555,
    // and a name of 256 bytes, one more than a name may have.
    const struct {
        QString path;
        int error;
    } cases[] = {
        {path("missing/home.bmp"), ENOENT},
        {path("home.bmp/x.bmp"), EACCES}, // a folder that may not be written
        {path(QString(256, u'x')), ENAMETOOLONG},
    };
    ::chmod(QFile::encodeName(path("home.bmp")).constData(), 0555);
    for (const auto& c : cases) {
        if (c.error == EACCES && ::geteuid() == 0)
            continue; // root writes into any folder
        try {
            pw::writeWholeFile(c.path, "data");
            ADD_FAILURE() << "no failure for " << c.path.toStdString();
        } catch (const pw::FileError& e) {
            EXPECT_EQ(e.action(), pw::FileError::Create);
            EXPECT_EQ(e.message(), "Cannot create file " + c.path);
            EXPECT_EQ(e.detail(), "creating " + c.path + ": " + reason(c.error));
        }
    }
    EXPECT_TRUE(QFileInfo(path("home.bmp")).isDir());
    EXPECT_EQ(test::entries(dir.path()), QStringList{"home.bmp"}) << "no temporary file is left behind";
}

TEST_F(FileStore, AWriteThatStopsShortKeepsTheEarlierFileWhole)
{
    const QByteArray earlier(3000, 'e');
    // With SIGXFSZ ignored, a write at the size limit fails with EFBIG instead of ending the
    // process, so that is the reason expected in the detail.
    const std::string stopped = "Stream write error\nwriting " + path("home.bmp").toStdString() + ": "
                                + reason(EFBIG).toStdString();
    test::writeFile(path("home.bmp"), earlier);
    // The earlier 3000 bytes fit under the limit of 4096 and the new 70000 do not, so the write
    // breaks off part-way. The old bytes survive only if the new ones go to another file first.
    EXPECT_EQ(writeUnderFileSizeLimit(path("home.bmp"), QByteArray(70000, 'n'), 4096), stopped);
    EXPECT_EQ(test::readFile(path("home.bmp")), earlier);
    EXPECT_EQ(test::entries(dir.path()), QStringList{"home.bmp"});

    // 19 characters are the message "Stream write error" with its line break; the detail after it
    // is not compared here.
    EXPECT_EQ(writeUnderFileSizeLimit(path("new.bmp"), QByteArray(70000, 'n'), 4096).substr(0, 19),
              "Stream write error\n");
    EXPECT_FALSE(QFileInfo::exists(path("new.bmp")));
    // Under the same limit 5 bytes go through, which shows that the limit caused the failures
    // above and not the child process.
    EXPECT_EQ(writeUnderFileSizeLimit(path("home.bmp"), "small", 4096), "no failure");
    EXPECT_EQ(test::readFile(path("home.bmp")), QByteArray("small"));
}

// Sync and mode failures come through the test seam: no local file system fails them on demand.
TEST_F(FileStore, AFailedSyncOrModeChangeIsAWriteFailure)
{
    using Step = pw::WriteStep;
    // The first three rows fail before the new file takes its place, the last one after it; that
    // decides which bytes are expected at the end of the round.
    const struct {
        Step step;
        int error;
        bool newFileInPlace; // only the folder's sync failed, after the file took its place
    } cases[] = {
        {Step::Flush, EIO, false},
        {Step::Flush, ENOSPC, false},
        {Step::SetMode, EPERM, false},
        {Step::SyncFolder, EIO, true},
    };
    for (const auto& c : cases) {
        const QString file = path("home.html");
        test::writeFile(file, "earlier");
        pw::failWriteStepForTesting(c.step, c.error);
        try {
            pw::writeWholeFile(file, "later");
            ADD_FAILURE() << "no failure for step " << int(c.step);
        } catch (const pw::FileError& e) {
            EXPECT_EQ(e.action(), pw::FileError::Write);
            EXPECT_EQ(e.message(), "Stream write error");
            EXPECT_EQ(e.detail(), "writing " + file + ": " + reason(c.error));
        }
        // Cleared inside the loop, so a step set for one row has no effect on the set-up of the
        // next.
        pw::failWriteStepForTesting(Step::None, 0);
        // When the folder's sync fails, the caller gets a write error although the new bytes
        // already stand at the name; an error therefore does not prove that the old file is still
        // there.
        EXPECT_EQ(test::readFile(file), c.newFileInPlace ? QByteArray("later") : QByteArray("earlier"))
            << "step " << int(c.step);
        EXPECT_EQ(test::entries(dir.path()), QStringList{"home.html"}) << "step " << int(c.step);
    }

    // A new file whose sync fails is not left behind.
    pw::failWriteStepForTesting(Step::Flush, EIO);
    EXPECT_THROW(pw::writeWholeFile(path("new.html"), "bytes"), pw::FileError);
    EXPECT_EQ(test::entries(dir.path()), QStringList{"home.html"});
}

} // namespace

namespace {

// Starts from two known files, with home.html at mode 0640, so a test can tell a replaced file
// from a new one by its bytes and its mode.
class Transaction : public FileStore {
protected:
    void SetUp() override
    {
        test::writeFile(path("home.html"), "old page");
        ::chmod(QFile::encodeName(path("home.html")).constData(), 0640);
        test::writeFile(path("home.bmp"), "old bitmap");
    }
};

TEST_F(Transaction, FilesTakeTheirPlacesOnlyOnCommitAndEachNameOnce)
{
    const pw::Folder folder(dir.path());
    // The constructor takes the folder's lock and the object holds it until it is destroyed.
    // Transactions on one folder must therefore not overlap, which is why many tests here put one
    // in a block of its own.
    pw::FileTransaction files(folder);
    files.write("home.bmp", "new bitmap");
    files.write("home.html", "first");
    files.write("about.html", "about");
    files.write("home.html", "second"); // a later tab with the same file name
    EXPECT_EQ(test::readFile(path("home.html")), QByteArray("old page")) << "nothing moves before the commit";
    files.commit();
    // home.html was staged twice: the later bytes win, but the name is listed once and keeps its
    // first position, before about.html.
    EXPECT_EQ(files.names(), (QStringList{"home.bmp", "home.html", "about.html"}));
    EXPECT_EQ(test::readFile(path("home.html")), QByteArray("second"));
    EXPECT_EQ(modeOf(path("home.html")), mode_t(0640)) << "a replaced file keeps its mode";
    EXPECT_EQ(test::entries(dir.path()), (QStringList{kLockFile, "about.html", "home.bmp", "home.html"}))
        << "no temporary behind, and the lock while the run lasts";
}

TEST_F(Transaction, AFailureBeforeTheMovesChangesNothing)
{
    using Step = pw::WriteStep;
    const auto before = test::folderSnapshot(dir.path());
    const struct {
        const char* name;
        // Called with three writes already staged. The first row just returns, so there it is the
        // destructor that has to clear the staged files away without a commit.
        std::function<void(pw::FileTransaction&)> fail;
    } cases[] = {
        {"no commit (a failure in between)", [](pw::FileTransaction&) {}},
        {"the flush fails",
         [](pw::FileTransaction& files) {
             pw::failWriteStepForTesting(Step::Flush, EIO);
             files.commit();
         }},
        {"a mode cannot be set",
         [](pw::FileTransaction& files) {
             pw::failWriteStepForTesting(Step::SetMode, EPERM);
             files.write("late.html", "x");
         }},
        {"a read breaks part-way",
         [](pw::FileTransaction& files) {
             pw::failWriteStepForTesting(Step::ReadFile, EIO);
             files.read("big.html");
         }},
    };
    test::writeFile(path("big.html"), QByteArray(200000, 'b'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each round, before the transaction exists and while big.html is already
        // there.
        const auto withBig = test::folderSnapshot(dir.path());
        try {
            // The folder is declared before the transaction built on it, so it is destroyed after
            // it.
            const pw::Folder folder(dir.path());
            pw::FileTransaction files(folder);
            files.write("home.bmp", "new bitmap");
            files.write("home.html", "new page");
            files.write("new.html", "a new file");
            c.fail(files);
        } catch (const pw::Exception&) {
        }
        pw::failWriteStepForTesting(Step::None, 0);
        // By now the end of the try block has destroyed the transaction, so its temporaries and
        // its lock file must be gone as well.
        EXPECT_EQ(test::folderSnapshot(dir.path()), withBig);
    }
    // The first snapshot was taken before big.html was written, so exactly one more entry is
    // right; a new.html or late.html would make it two or more.
    EXPECT_EQ(before.size() + 1, test::folderSnapshot(dir.path()).size());
}

TEST_F(Transaction, AReadThatBreaksPartWayOrAPageTooLargeIsAReadFailure)
{
    test::writeFile(path("big.html"), QByteArray(200000, 'b'));
    pw::failWriteStepForTesting(pw::WriteStep::ReadFile, EIO);
    const pw::Folder folder(dir.path());
    {
        // In a block of its own so that its lock is released before the second transaction on the
        // same folder is made further down.
        pw::FileTransaction files(folder);
        try {
            files.read("big.html");
            ADD_FAILURE() << "no failure";
        } catch (const pw::FileError& e) {
            EXPECT_EQ(e.action(), pw::FileError::Read);
            EXPECT_EQ(e.message(), "Cannot read file " + path("big.html"));
            EXPECT_EQ(e.detail(), "reading " + path("big.html") + ": " + reason(EIO));
        }
    }
    pw::failWriteStepForTesting(pw::WriteStep::None, 0);

    // A sparse file: large on paper, no room on the disc.
    QFile huge(path("huge.html"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte above the limit, the smallest size that must be refused.
    ASSERT_TRUE(huge.resize(pw::FileTransaction::kMaxReadSize + 1));
    huge.close();
    pw::FileTransaction files(folder);
    try {
        files.read("huge.html");
        ADD_FAILURE() << "no failure";
    } catch (const pw::FileError& e) {
        EXPECT_EQ(e.action(), pw::FileError::Read);
        // A page over the limit is reported as a read failure with the reason EFBIG, in the same
        // form as an error from the system.
        EXPECT_EQ(e.detail(), "reading " + path("huge.html") + ": " + reason(EFBIG));
    }
    // A refused read leaves the transaction usable. A name without a file gives nullopt, which is
    // not the same as the empty text that an empty file gives.
    EXPECT_EQ(files.read("home.html"), QByteArray("old page"));
    EXPECT_EQ(files.read("none.html"), std::nullopt);
}

// A run keeps every page it reads until it ends: a read may hold little more than the file.
TEST_F(Transaction, AReadGivesTheWholeFileAndHoldsLittleMore)
{
    const pw::Folder folder(dir.path());
    pw::FileTransaction files(folder);
    // Size 0 must give an empty text and not nullopt. 65535, 65536 and 65537 lie just below, on
    // and just above a power of two, where reading in blocks is most easily off by one.
    for (const qsizetype size : {0, 1, 2000, 65535, 65536, 65537, 200000}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        // The pattern repeats every 26 bytes, and 65536 is not a multiple of 26, so a block of
        // that size read twice or put in the wrong place changes the text.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        test::writeFile(path("page.html"), bytes);
        const std::optional<QByteArray> read = files.read("page.html");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, bytes);
        // For 200000 bytes the capacity must stay below 204096. A buffer doubled from 65536 until
        // the file fits would end at 262144 and fail.
        EXPECT_LT(read->capacity(), size + 4096);
    }
}

TEST_F(Transaction, AFileChangedOrCreatedAfterItWasReadStopsTheCommit)
{
    const struct {
        const char* name;
        const char* file;
        std::function<void()> change;
    } cases[] = {
        // clang-format off
        {"an editor saves the page", "home.html", [&] { test::writeFile(path("home.html"), "edited meanwhile"); }},
        {"an editor saves it whole (a new file)", "home.html",
         [&] {
             test::writeFile(path("saved.tmp"), "old page");
             ::rename(QFile::encodeName(path("saved.tmp")).constData(), QFile::encodeName(path("home.html")).constData());
         }},
        {"a page appears", "about.html", [&] { test::writeFile(path("about.html"), "made meanwhile"); }},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pw::Folder folder(dir.path());
        pw::FileTransaction files(folder);
        // The read ties the commit to what stood at the name at that moment. For about.html it
        // finds no file, and the commit must then refuse once one has appeared.
        files.read(c.file);
        files.write(c.file, "generated");
        // The change falls between staging and commit, so only a check made by the commit itself
        // can notice it.
        c.change();
        const auto changed = test::folderSnapshot(dir.path());
        try {
            files.commit();
            ADD_FAILURE() << "no refusal";
        } catch (const pw::FileChangedError& e) {
            EXPECT_TRUE(e.message().startsWith(path(c.file) + " changed while the page set was made"));
        }
        EXPECT_EQ(test::folderSnapshot(dir.path()), changed) << "nothing moved";
        EXPECT_NE(test::readFile(path(c.file)), QByteArray("generated"));
        // Only about.html is taken away between rounds. home.html keeps what the round before left
        // in it, which does no harm, as each round reads it anew.
        QFile::remove(path("about.html"));
    }
}

// Forks a run into the folder that takes its lock, holds it for `hold` and then ends as a run
// ends; returns once the lock is taken.
pid_t startRunHoldingLock(const QString& folder, std::chrono::milliseconds hold)
{
    // One byte through this pipe tells the parent that the lock is held; without it the parent
    // could reach the folder first.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t holder = ::fork();
    // _exit runs no destructors, so the child's copy of the fixture does not delete the folder
    // that the parent still uses. For the same reason the transaction sits in an inner block: it
    // has to be destroyed, and its lock released, before _exit.
    if (holder == 0) {
        {
            const pw::Folder opened(folder);
            pw::FileTransaction files(opened);
            // Sent only after the constructor has returned, that is, with the lock taken.
            [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
            std::this_thread::sleep_for(hold);
        }
        ::_exit(0);
    }
    char x;
    // Blocks until the child's byte arrives.
    [[maybe_unused]] auto n = ::read(ready[0], &x, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // The caller has to collect the child with waitpid, after killing it or letting it end by
    // itself.
    return holder;
}

TEST_F(Transaction, OneRunAtATimeWritesAFolder)
{
    // The 7 seconds must outlast the time a transaction waits for the lock. The next test holds it
    // for 300 ms, which a transaction must wait out instead of refusing.
    const pid_t holder = startRunHoldingLock(dir.path(), std::chrono::seconds(7));
    ASSERT_GT(holder, 0);
    const pw::Folder folder(dir.path());
    try {
        // The constructor is what refuses, so without the lock there is no object on which
        // anything could be staged.
        pw::FileTransaction files(folder);
        ADD_FAILURE() << "no refusal";
    } catch (const pw::FolderBusyError& e) {
        EXPECT_EQ(e.message(),
                  "Another Paneweaver run is writing to " + dir.path() + ". Try again when it has finished.");
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned by now, so the system has closed the killed process's files and dropped
    // its lock. SIGKILL gave it no chance to remove the lock file, and that file alone must not
    // count as busy.
    pw::FileTransaction files(folder); // the lock went with the killed run
}

// The run that waited opened the lock file that the run before it removed as it ended: it must
// hold the lock file that stands at the name, or a third run would lock another one.
TEST_F(Transaction, ARunThatWaitedHoldsTheLockFileAtItsName)
{
    const pid_t holder = startRunHoldingLock(dir.path(), std::chrono::milliseconds(300));
    ASSERT_GT(holder, 0);
    {
        const pw::Folder folder(dir.path());
        // Waits about 300 ms for the holder to end, and then has to cope with the holder removing
        // the lock file at its end.
        pw::FileTransaction files(folder);
        // A separate open has a lock of its own, so flock on it conflicts with the transaction's
        // lock although both belong to the same process.
        const int atName = ::open(QFile::encodeName(path(kLockFile)).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(atName, 0) << "no lock file at its name while a run holds the lock";
        // A result other than 0 means that somebody holds the lock on this very file. Had the
        // transaction locked the removed file, this call would succeed.
        EXPECT_NE(::flock(atName, LOCK_EX | LOCK_NB), 0) << "the lock file at its name is not the one locked";
        ::close(atName);
    }
    ::waitpid(holder, nullptr, 0);
    // Both runs have ended here, and the later one must have removed the lock file at the name.
    EXPECT_FALSE(QFileInfo::exists(path(kLockFile)));
}

TEST_F(Transaction, AKillAtAnyMomentLeavesEveryFileOldOrNew)
{
    constexpr int kFiles = 40;
    // Lengths run from 50000 to 53900 bytes, so bytes that landed under another page's name show
    // up. Old and new bytes of one page have the same length and differ in their letter, so a
    // half-written file matches neither.
    const auto content = [](int i, char generation) { return QByteArray(50000 + i * 100, generation); };
    for (int i = 0; i < kFiles; ++i)
        test::writeFile(path(QString("page%1.html").arg(i)), content(i, 'o'));
    test::writeFile(path(".hidden"), "the user's own");
    // The wait before the kill is 1000 + (round * 7919) % 30000 microseconds: 1000, 8919, 16838,
    // 24757, then 1000 + 1676 = 2676, and so on. The kills thus fall at scattered points of the
    // run, during staging or the moves.
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            const pw::Folder folder(dir.path());
            pw::FileTransaction files(folder);
            for (int i = 0; i < kFiles; ++i)
                files.write(QString("page%1.html").arg(i), content(i, 'n'));
            files.commit();
            ::_exit(0);
        }
        ::usleep(useconds_t(1000 + (round * 7919) % 30000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray now = test::readFile(path(QString("page%1.html").arg(i)));
            // Each file is judged alone: a kill amid the moves may leave some pages new and others
            // old. Pages already renewed in one round stay so in the next, which is why both texts
            // are accepted every time.
            EXPECT_TRUE(now == content(i, 'o') || now == content(i, 'n')) << "round " << round << ", file " << i;
        }
    }
    const pw::Folder folder(dir.path());
    {
        // Making a transaction is enough to sweep up after the killed runs, and its end takes the
        // lock file away; nothing is staged or committed.
        pw::FileTransaction files(folder);
    }
    QStringList left = test::entries(dir.path());
    // The pages and the fixture's two home files are expected, so they are dropped; what remains
    // must be the user's hidden file alone.
    left.removeIf([](const QString& name) { return name.startsWith("page") || name.startsWith("home"); });
    EXPECT_EQ(left, QStringList{".hidden"}) << "the killed runs' temporaries are gone, nothing else";
}

TEST_F(Transaction, ATerminateSignalRemovesTheTemporaries)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = ::fork();
        if (child == 0) {
            const pw::Folder folder(dir.path());
            pw::FileTransaction files(folder);
            // Staged and never committed, so when the signal comes nothing may stand at these ten
            // names, and whatever was written for them has to be cleared away.
            for (int i = 0; i < 10; ++i)
                files.write(QString("new%1.html").arg(i), "new");
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The process has to die of the signal itself, so that its parent sees the true cause. An
        // exit code from a handler, or reaching _exit(0), would fail this check.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ends as the signal ends it";
        // The full listing also shows that the lock file went along with the temporaries.
        EXPECT_EQ(test::entries(dir.path()), (QStringList{"home.bmp", "home.html"})) << "signal " << signal;
    }
}

TEST_F(Transaction, AReplacedFileKeepsItsOwnerWhereTheProgramMaySetIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(path("home.html")).constData(), kNobody, kNobody), 0);
    pw::writeWholeFile(path("home.html"), "new");
    struct stat st {};
    ::stat(QFile::encodeName(path("home.html")).constData(), &st);
    // Root wrote the new file, so an owner and group of 65534 can only have been carried over from
    // the file it replaced.
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace

namespace {

// A set of three files written, one new, and one removed, whose moves are interfered with.
class Commit : public Transaction {
protected:
    void SetUp() override
    {
        Transaction::SetUp();
        test::writeFile(path("old.html"), "old, to go");
    }
    void TearDown() override
    {
        // The hook may refer to the fixture, so it must be gone before the fixture is.
        pw::setMoveHookForTesting({});
        Transaction::TearDown();
    }
    // Stages the set; `read` names the files read before.
    void stage(pw::FileTransaction& files, const QStringList& read = {})
    {
        // Reads come before the writes, so that the commit has an earlier state to hold these
        // files against.
        for (const QString& name : read)
            files.read(name);
        // The order matters to the tests that fail a certain move: home.bmp moves first, home.html
        // second, new.html third, and the removal of old.html is fourth.
        files.write("home.bmp", "new bitmap");
        files.write("home.html", "new page");
        files.write("new.html", "a new file");
        files.remove("old.html");
    }
    // Calls `change` when the move of the name is next.
    void atMoveOf(const QString& name, std::function<void()> change)
    {
        // The name and the function are copied into the hook, because it runs later, during the
        // commit, when the parameters of this call no longer exist.
        pw::setMoveHookForTesting([name, change](const QString& moving) {
            if (moving == name)
                change();
        });
    }
};

TEST_F(Commit, WritesAndRemovalsHappenTogether)
{
    const pw::Folder folder(dir.path());
    {
        pw::FileTransaction files(folder);
        stage(files);
        files.remove("none.html"); // nothing there: nothing to remove
        EXPECT_TRUE(QFileInfo::exists(path("old.html"))) << "nothing goes before the commit";
        files.commit();
        EXPECT_EQ(files.names(), (QStringList{"home.bmp", "home.html", "new.html"}));
        // A removal of a file that was not there is no error, and its name is still reported.
        EXPECT_EQ(files.removed(), (QStringList{"old.html", "none.html"}));
    }
    // The block has ended the first transaction, so no lock file is among the files here; the
    // listing at the end is taken while the second one lives and does contain it.
    EXPECT_EQ(test::filesOf(dir.path()), (QMap<QString, QByteArray>{{"home.bmp", "new bitmap"},
                                                                    {"home.html", "new page"},
                                                                    {"new.html", "a new file"}}));
    EXPECT_EQ(modeOf(path("home.html")), mode_t(0640));

    // A write takes back a removal staged for the same name, and a removal a write.
    pw::FileTransaction files(folder);
    // The last call for a name decides: home.html ends up written and not removed, new.html
    // removed and not written, and each name is reported in one list only.
    files.remove("home.html");
    files.write("home.html", "written after all");
    files.write("new.html", "rewritten");
    files.remove("new.html");
    files.commit();
    EXPECT_EQ(files.names(), QStringList{"home.html"});
    EXPECT_EQ(files.removed(), QStringList{"new.html"});
    EXPECT_EQ(test::entries(dir.path()), (QStringList{kLockFile, "home.bmp", "home.html"}));
    EXPECT_EQ(test::readFile(path("home.html")), QByteArray("written after all"));
}

TEST_F(Commit, NoRemovalOfAnythingButAPlainFile)
{
    QDir(dir.path()).mkdir("folder.html");
    QFile::link(path("home.html"), path("link.html"));
    const pw::Folder folder(dir.path());
    pw::FileTransaction files(folder);
    // The refusal comes from remove itself, before any commit, and leaves the name unstaged.
    // link.html is refused although it leads to a plain file, since the link is what would be
    // removed.
    for (const QString name : {"folder.html", "link.html"})
        EXPECT_THROW(files.remove(name), pw::NotAFileError) << name.toStdString();
    EXPECT_TRUE(files.removed().isEmpty());
}

// Whatever move fails, the moves before it are taken back: every file is as it was, and no
// temporary is left.
TEST_F(Commit, AFailedMoveLeavesEveryFileAsItWas)
{
    using Step = pw::WriteStep;
    const auto before = test::folderSnapshot(dir.path());
    // The third argument of the seam is the number of moves that succeed first. Without it
    // home.bmp's move fails, with 2 the move of new.html, and with 3 the removal of old.html, so
    // the rows need one, two or three moves taken back or none at all.
    const struct {
        const char* name;
        std::function<void()> interfere;
        std::function<void(const pw::Exception&)> check;
    } cases[] = {
        {"the first move fails", [] { pw::failWriteStepForTesting(Step::Exchange, EIO); },
         [&](const pw::Exception& e) {
             EXPECT_EQ(e.detail(), "creating " + path("home.bmp") + ": " + test::reason(EIO));
         }},
        {"the new file's move fails", [] { pw::failWriteStepForTesting(Step::Exchange, ENOSPC, 2); },
         [&](const pw::Exception& e) {
             EXPECT_EQ(e.message(), "Cannot create file " + path("new.html"));
             EXPECT_EQ(e.detail(), "creating " + path("new.html") + ": " + test::reason(ENOSPC));
         }},
        {"the removal fails", [] { pw::failWriteStepForTesting(Step::Exchange, EBUSY, 3); },
         [&](const pw::Exception& e) {
             EXPECT_EQ(e.message(), "Cannot remove file " + path("old.html"));
             EXPECT_EQ(e.detail(), "removing " + path("old.html") + ": " + test::reason(EBUSY));
         }},
        {"a folder is made at the new file's name",
         [this] { atMoveOf("new.html", [this] { QDir(dir.path()).mkdir("new.html"); }); },
         [&](const pw::Exception& e) {
             // The name was free at staging, and the folder appears only when this move is next.
             // The refusal therefore comes in the middle of the commit, with home.bmp and
             // home.html already moved.
             EXPECT_TRUE(dynamic_cast<const pw::NotAFileError*>(&e));
             EXPECT_TRUE(e.message().startsWith(path("new.html") + " is a folder, not a file."));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pw::Folder folder(dir.path());
        try {
            pw::FileTransaction files(folder);
            stage(files);
            // Set only after staging, so that the trouble meets the commit and not the
            // preparations.
            c.interfere();
            files.commit();
            ADD_FAILURE() << "no failure";
        } catch (const pw::Exception& e) {
            // The transaction was destroyed as the exception left the try block, before this
            // handler runs.
            c.check(e);
        }
        pw::failWriteStepForTesting(Step::None, 0);
        pw::setMoveHookForTesting({});
        // Only the last row made this folder; in the others rmdir finds nothing and returns false.
        // It has to go before the comparison, as it is the test's doing and not the commit's.
        QDir(dir.path()).rmdir("new.html");
        EXPECT_EQ(test::folderSnapshot(dir.path()), before);
    }
}

// A file that the run read and an editor saves while the files move: the editor's save stays, the
// moves already made are taken back, and the run says which file changed.
TEST_F(Commit, AFileSavedByAnEditorMidCommitStaysAndNothingElseChanges)
{
    // Writes a second file and renames it over the name, so a different file stands there
    // afterwards. With the same 8 bytes as before, "old page", neither length nor content gives
    // the change away.
    const auto replaceWith = [this](const QString& name, const QByteArray& bytes) {
        test::writeFile(path("saved.tmp"), bytes);
        ::rename(QFile::encodeName(path("saved.tmp")).constData(), QFile::encodeName(path(name)).constData());
    };
    const struct {
        const char* name;
        QString file;
        std::function<void()> save;
        const char* saved; // nullptr: no file
    } cases[] = {
        {"saved in place", "home.html", [&] { test::writeFile(path("home.html"), "edited"); }, "edited"},
        {"saved whole, as long as before", "home.html", [&] { replaceWith("home.html", "old page"); }, "old page"},
        {"deleted", "home.html", [&] { QFile::remove(path("home.html")); }, nullptr},
        {"made where there was none", "new.html", [&] { test::writeFile(path("new.html"), "made"); }, "made"},
        {"a file to remove saved", "old.html", [&] { replaceWith("old.html", "kept"); }, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto expected = test::folderSnapshot(dir.path());
        // The file that the editor touches is taken out of the expected state and compared on its
        // own; all others must match exactly.
        expected.remove(c.file);
        const pw::Folder folder(dir.path());
        try {
            pw::FileTransaction files(folder);
            // Only the file about to change is read beforehand; the other staged names have no
            // read behind them.
            stage(files, {c.file});
            // The save happens inside the commit, after earlier files have moved. For old.html
            // that means three moves have to be taken back.
            atMoveOf(c.file, c.save);
            files.commit();
            ADD_FAILURE() << "no refusal";
        } catch (const pw::FileChangedError& e) {
            EXPECT_TRUE(e.message().startsWith(path(c.file) + " changed while the page set was made"));
        }
        pw::setMoveHookForTesting({});
        auto now = test::folderSnapshot(dir.path());
        // take removes the entry from the map as it returns it, so the comparison that follows
        // covers the other files only. A deleted file gives nullopt, to match the row without
        // saved bytes.
        EXPECT_EQ(now.contains(c.file) ? std::optional(now.take(c.file).first) : std::nullopt,
                  c.saved ? std::optional<QByteArray>(c.saved) : std::nullopt);
        EXPECT_EQ(now, expected);
        // The next case starts from the folder as it was.
        test::writeFile(path("home.html"), "old page");
        ::chmod(QFile::encodeName(path("home.html")).constData(), 0640);
        // The rows alter different files, so all three names are put back whichever row ran.
        test::writeFile(path("old.html"), "old, to go");
        QFile::remove(path("new.html"));
    }
}

TEST_F(FileStore, TheLockFileGoesWithTheRunAndIsNothingButAPlainFile)
{
    pw::writeWholeFile(path("page.html"), "page");
    EXPECT_FALSE(QFileInfo::exists(path(kLockFile))) << "a run leaves no lock file";
    // One that a killed run left, naming its temporaries, goes with the next run.
    test::writeFile(path(kLockFile), "0123456789abcdef 0000000002\n");
    pw::writeWholeFile(path("page.html"), "page");
    EXPECT_FALSE(QFileInfo::exists(path(kLockFile))) << "a killed run's lock file";

    QDir(dir.path()).mkdir("elsewhere");
    // A lock file with a second name elsewhere is not only ours: it stays, and is not written.
    test::writeFile(path("elsewhere/kept"), "kept");
    ASSERT_EQ(::link(QFile::encodeName(path("elsewhere/kept")).constData(),
                     QFile::encodeName(path(kLockFile)).constData()),
              0);
    // The write has to succeed even so. Both names lead to the same file, so emptying or writing
    // the lock file would also show in elsewhere/kept.
    pw::writeWholeFile(path("page.html"), "page");
    EXPECT_EQ(test::readFile(path(kLockFile)), QByteArray("kept"));
    EXPECT_EQ(test::readFile(path("elsewhere/kept")), QByteArray("kept"));
    // The name has to be free again for the entries planted below.
    QFile::remove(path(kLockFile));
    QFile::remove(path("elsewhere/kept"));

    const struct {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a symbolic link", [&] { QFile::link(path("elsewhere/lock"), path(kLockFile)); }},
        {"a folder", [&] { QDir(dir.path()).mkdir(kLockFile); }},
        {"a named pipe", [&] { ::mkfifo(QFile::encodeName(path(kLockFile)).constData(), 0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const pw::Folder folder(dir.path());
        try {
            // Here the constructor must refuse with an error of its own kind, so that the user
            // learns that the lock file's name is taken and not that another run is busy.
            pw::FileTransaction files(folder);
            ADD_FAILURE() << "no refusal";
        } catch (const pw::LockFileError& e) {
            EXPECT_EQ(e.message(), path(kLockFile) + " is " + c.what
                                       + ", not a file. Paneweaver makes a lock file of that name in a folder while "
                                         "it writes there: move it away, or choose another folder.");
        }
        // Opening the link with leave to create would have made elsewhere/lock.
        EXPECT_EQ(test::entries(path("elsewhere")), QStringList{}) << "no file made through the link";
        // One of the rows plants a folder, so a plain file removal would not do for all. A
        // leftover would make the next row's planting fail, as the name would be in use.
        test::removeTree(path(kLockFile));
    }
    EXPECT_EQ(test::readFile(path("page.html")), QByteArray("page"));
}

TEST_F(FileStore, TheSweepRemovesOnlyTheTemporariesOfAKilledRun)
{
    // Near misses of the pattern that the sweep takes: ".paneweaver-", 16 lower-case hex digits, a
    // dash, decimal digits and ".tmp", with nothing before or after.
    const QStringList kept = {
        ".paneweaver-backup-1.tmp",           // the user's own
        ".paneweaver-0123456789ABCDEF-1.tmp", // not this program's: capitals
        ".paneweaver-0123456789abcde-1.tmp",  // a digit short
        ".paneweaver-0123456789abcdef-.tmp",
        ".paneweaver-0123456789abcdef-1x.tmp",
        ".paneweaver-0123456789abcdef-1.tmp.bak",
        "paneweaver-0123456789abcdef-1.tmp",
    };
    for (const QString& name : kept)
        test::writeFile(path(name), "the user's");
    test::writeFile(path(".paneweaver-0123456789abcdef-12.tmp"), "left by a killed run");
    QDir(dir.path()).mkdir(".paneweaver-0123456789abcdef-3.tmp"); // no plain file: not ours
    // Another user's, in a shared folder: a run of theirs may still be using it.
    const QString others = ".paneweaver-fedcba9876543210-0.tmp";
    test::writeFile(path(others), "another user's");
    // The group -1 leaves the group unchanged. Without the right to give files away the call fails
    // and the file remains the test user's own, so it is then expected to be swept like the other
    // one.
    const bool othersOwned = ::chown(QFile::encodeName(path(others)).constData(), 65534, uid_t(-1)) == 0;

    const pw::Folder folder(dir.path());
    {
        // The sweep is part of starting a transaction; the block ends it at once, so that the lock
        // file is not in the listing.
        pw::FileTransaction files(folder);
    }
    QStringList expected = kept;
    expected.append(".paneweaver-0123456789abcdef-3.tmp");
    if (othersOwned)
        expected.append(others);
    // Names were appended at the end, while the listing comes in sorted order.
    expected.sort();
    EXPECT_EQ(test::entries(dir.path()), expected);
}

TEST(FolderPath, AFilesPathIsTheFoldersASlashAndTheName)
{
    QTemporaryDir dir;
    // The root folder "/" gets no second slash, while a longer path given with a slash at its end
    // does. The system reads a doubled slash inside a path as one.
    const struct {
        QString folder;
        QString expected;
    } cases[] = {
        {"/", "/page.html"},
        {dir.path(), dir.path() + "/page.html"},
        {dir.path() + "/", dir.path() + "//page.html"}, // as given, with one slash added
    };
    for (const auto& c : cases)
        EXPECT_EQ(pw::Folder(c.folder).filePath("page.html"), c.expected) << c.folder.toStdString();
}

} // namespace

// The permission tests run as a user without root's rights: as nobody in a child process when the
// tests run as root, where every folder may be read and entered.
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr gid_t kSecondGroup = 60001; // nobody's second group for these tests

// Runs the work in a child process as the user and returns what it reported, or "no user" when
// root could not become nobody.
QByteArray reportAsUser(const std::function<QByteArray()>& work)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // Replaces root's supplementary groups, which the child would otherwise keep and with them
        // access that nobody should not have.
        const gid_t groups[] = {kNoGroup, kSecondGroup};
        // setuid comes last: it gives up root's rights for good, and setgroups and setgid need
        // them. When the tests do not run as root, the child simply stays the user it is.
        const bool user = ::geteuid() != 0
                          || (::setgroups(2, groups) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0);
        const QByteArray report = user ? work() : QByteArray("no user");
        [[maybe_unused]] auto n = ::write(out[1], report.constData(), size_t(report.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray report;
    char buf[256];
    // The loop ends when no writing end is open any more, which is why the parent closed its own
    // first. Reading goes before waitpid, since a child with a report larger than the pipe holds
    // would otherwise block while the parent waits for it.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        report.append(buf, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return report;
}

// What a failure reports, on two lines.
QByteArray reportOf(const pw::Exception& e) { return (e.message() + u'\n' + e.detail()).toUtf8(); }

// Prepares a folder that the user of the child process owns, so that the rights tested are those
// of the folder or file that a test sets up in it.
class AsUser : public FileStore {
protected:
    // A folder the user owns.
    QString home;
    void SetUp() override
    {
        home = path("home");
        QDir(dir.path()).mkdir("home");
        // QTemporaryDir makes a folder that its owner alone may enter; mode 0711 lets nobody pass
        // through to home without listing what is around it. When the tests do not run as root,
        // home already belongs to the right user.
        if (::geteuid() == 0) {
            ::chmod(QFile::encodeName(dir.path()).constData(), 0711);
            ASSERT_EQ(::chown(QFile::encodeName(home).constData(), kNobody, kNoGroup), 0);
        }
    }
    void chmodHome(const QString& name, mode_t mode)
    {
        // A fatal assertion in a helper ends just the helper; the calling test goes on with the
        // failure recorded.
        ASSERT_EQ(::chmod(QFile::encodeName(home + "/" + name).constData(), mode), 0);
    }
};

TEST_F(AsUser, AFolderThatCannotBeEnteredIsAnOpenFolderError)
{
    // 0600 allows the folder to be listed but not entered, as it lacks the search bit; 0000 allows
    // neither. Both must give the same error.
    for (const mode_t mode : {0600, 0000}) {
        const QString folder = home + "/closed";
        QDir(home).mkdir("closed");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNoGroup), 0);
        }
        chmodHome("closed", mode);
        const QByteArray report = reportAsUser([&] {
            try {
                pw::Folder opened(folder);
                return QByteArray("opened");
            } catch (const pw::FileError& e) {
                EXPECT_EQ(e.action(), pw::FileError::OpenFolder);
                return reportOf(e);
            }
        });
        if (report == "no user")
            GTEST_SKIP() << "root could not become nobody";
        EXPECT_EQ(report, "Cannot open folder " + folder + "\nopening " + folder + ": Permission denied")
            << std::oct << mode;
        // Removing an empty folder takes rights on its parent and not on the folder itself, so the
        // mode just tested does not stand in the way.
        QDir(home).rmdir("closed");
    }
}

// A folder that may be entered and written but not listed (mode 0300) is locked and written by
// name, and the temporaries of a run killed there are found by the lock file's record.
TEST_F(AsUser, AFolderThatCannotBeListedIsLockedWrittenAndSwept)
{
    const QString folder = home + "/drop";
    // The folder is made in the child, so it belongs to the very user whose rights are tested.
    const QByteArray made = reportAsUser([&] {
        if (!QDir(home).mkdir("drop") || ::chmod(QFile::encodeName(folder).constData(), 0300) != 0)
            return QByteArray("no folder");
        QByteArray report;
        try {
            const pw::Folder opened(folder);
            // The first line of the report confirms that mode 0300 really denies the listing;
            // otherwise the rest would test an ordinary folder.
            report += opened.readable() ? "listable\n" : "not listable\n";
            {
                pw::FileTransaction files(opened);
                files.write("page.html", "written");
                try {
                    // A second transaction in the same process is refused too, so the lock belongs
                    // to a transaction and not to a process.
                    pw::FileTransaction second(opened);
                    report += "a second transaction\n";
                } catch (const pw::FolderBusyError&) {
                    report += "busy\n";
                }
                files.commit();
            }
            // "backup" is not 16 hex digits, so this name is not one of the program's and has to
            // outlast the sweep.
            test::writeFile(folder + "/.paneweaver-backup-1.tmp", "the user's");
            // A run killed with its temporaries made.
            const pid_t killed = ::fork();
            if (killed == 0) {
                try {
                    pw::FileTransaction left(opened);
                    // Three staged writes leave three temporaries, which is the number counted
                    // below.
                    for (int i = 0; i < 3; ++i)
                        left.write(QString("left%1.html").arg(i), "new");
                    ::_exit(0); // killed: no destructor runs
                } catch (...) {
                }
                ::_exit(0);
            }
            ::waitpid(killed, nullptr, 0);
        } catch (const pw::Exception& e) {
            report += reportOf(e);
        }
        return report;
    });
    if (made == "no user")
        GTEST_SKIP() << "root could not become nobody";
    // Exactly these two lines mean that all went well; an exception or a second transaction let in
    // would add or change a line.
    ASSERT_EQ(made, "not listable\nbusy\n");
    // The listing needs the read bit, which 0300 denies to a user other than root. The mode goes
    // back afterwards, so that the next run again cannot list the folder.
    chmodHome("drop", 0700);
    QStringList left = test::entries(folder);
    EXPECT_EQ(left.filter(QRegularExpression(R"(^\.paneweaver-[0-9a-f]{16}-\d+\.tmp$)")).size(), 3);
    chmodHome("drop", 0300);

    const QByteArray swept = reportAsUser([&] {
        try {
            const pw::Folder opened(folder);
            // Starting the transaction does the sweep, and returning from the lambda ends it and
            // removes the lock file.
            pw::FileTransaction files(opened);
            return QByteArray("swept");
        } catch (const pw::Exception& e) {
            return reportOf(e);
        }
    });
    EXPECT_EQ(swept, "swept");
    chmodHome("drop", 0700);
    // page.html stays because it was committed, the backup because its name does not fit; the
    // three temporaries and the lock file are gone.
    EXPECT_EQ(test::entries(folder), (QStringList{".paneweaver-backup-1.tmp", "page.html"}));
    EXPECT_EQ(test::readFile(folder + "/page.html"), QByteArray("written"));
}

TEST_F(AsUser, AReplacedFileKeepsItsGroupWhereTheUserMaySetIt)
{
    gid_t second = kSecondGroup;
    if (::geteuid() != 0) {
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        // Looks for a group besides the effective one, since a new file could have that one
        // without any copying. getgroups returns -1 on failure, which max turns into an empty
        // range.
        const auto other = std::find_if(groups, groups + std::max(count, 0), [](gid_t g) { return g != ::getegid(); });
        if (other == groups + std::max(count, 0))
            GTEST_SKIP() << "the test user has no second group to give a file";
        second = *other;
    }
    // Only root can give a file to another user or to a group the user is not in.
    const struct {
        const char* name;
        bool own;    // the user owns the file
        bool member; // the user is a member of the file's group
    } cases[] = {
        {"group.html", true, true},
        {"shared.html", false, true}, // another user's file in a folder the group writes
        {"foreign.html", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = home + "/" + c.name;
        // Without root only the first row can be set up, as the other two need a file given to
        // another user or to a group the user is not in.
        if ((!c.own || !c.member) && ::geteuid() != 0)
            continue;
        test::writeFile(file, "old");
        // Without root the file is the test user's own. With root it goes to nobody if the row
        // says that the user owns it, and stays with root, user 0, if not.
        const uid_t owner = ::geteuid() != 0 ? ::geteuid() : c.own ? kNobody : 0;
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), owner, c.member ? second : 0), 0);
        chmodHome(c.name, 0664);
        const QByteArray report = reportAsUser([&] {
            try {
                // Putting a new file at a name takes rights on the folder, so nobody can replace
                // root's shared.html in a home folder of its own.
                pw::writeWholeFile(file, "new");
                return QByteArray("written");
            } catch (const pw::Exception& e) {
                return reportOf(e);
            }
        });
        if (report == "no user")
            GTEST_SKIP() << "root could not become nobody";
        EXPECT_EQ(report, "written");
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        EXPECT_EQ(test::readFile(file), QByteArray("new"));
        // Group 0 of foreign.html cannot be kept, as the user is not in it. The write succeeds all
        // the same, and the new file has the user's own group: 65534 under root, else the
        // effective group.
        EXPECT_EQ(st.st_gid, c.member ? second : (::geteuid() == 0 ? kNoGroup : ::getegid()));
        // The mode is kept in every row, also where the group could not be.
        EXPECT_EQ(st.st_mode & 0777, 0664u);
    }
}

} // namespace
