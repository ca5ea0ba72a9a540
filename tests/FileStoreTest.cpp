#include "io/FileStore.h"

#include "Support.h"
#include "core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::entries;
using test::reason;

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
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

class FileStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    void TearDown() override { pw::failWriteStepForTesting(pw::WriteStep::None, 0); }
};

TEST_F(FileStore, CreatesAndReplacesWholeFiles)
{
    pw::writeWholeFile(path("page.html"), QByteArray(5000, 'a'));
    pw::writeWholeFile(path("page.html"), "short");
    EXPECT_EQ(test::readFile(path("page.html")), QByteArray("short"));
    EXPECT_EQ(entries(dir.path()), QStringList{"page.html"});
}

TEST_F(FileStore, ALongestLegalNameIsWrittenOnEveryRun)
{
    // A tab of 250 letters gives a page name of 255 bytes, the most a file name may have.
    const QString name = QString(250, u'n') + ".html";
    for (const QByteArray bytes : {"first", "second"})
        pw::writeWholeFile(path(name), bytes);
    EXPECT_EQ(test::readFile(path(name)), QByteArray("second"));
    EXPECT_EQ(entries(dir.path()), QStringList{name});
}

TEST_F(FileStore, ANewFileTakesTheUmaskAndAReplacedFileKeepsItsMode)
{
    struct Case {
        mode_t umask;
        int oldMode; // -1: no file before
        mode_t expected;
    };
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
        QFile::remove(file);
        if (c.oldMode >= 0) {
            test::writeFile(file, "old");
            ::chmod(QFile::encodeName(file).constData(), mode_t(c.oldMode));
        }
        {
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
        const QStringList before = entries(dir.path());
        try {
            pw::writeWholeFile(path(c.name), "new");
            ADD_FAILURE() << "no refusal";
        } catch (const pw::NotAFileError& e) {
            EXPECT_EQ(e.message(), path(c.name) + " is " + c.what
                                       + ", not a file. Paneweaver replaces only plain files: move it away, or choose "
                                         "another folder.");
        }
        EXPECT_EQ(entries(dir.path()), before) << "nothing written, no temporary left";
    }
    EXPECT_EQ(test::readFile(path("elsewhere/target.html")), QByteArray("theirs"));
    EXPECT_EQ(entries(path("elsewhere")), QStringList{"target.html"});
}

TEST_F(FileStore, AFileThatCannotBeCreatedNamesThePathAsGivenAndTheReason)
{
    QDir(dir.path()).mkdir("home.bmp");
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
        } catch (const pw::FileCreateError& e) {
            EXPECT_EQ(e.message(), "Cannot create file " + c.path);
            EXPECT_EQ(e.detail(), "creating " + c.path + ": " + reason(c.error));
        }
    }
    EXPECT_TRUE(QFileInfo(path("home.bmp")).isDir());
    EXPECT_EQ(entries(dir.path()), QStringList{"home.bmp"}) << "no temporary file is left behind";
}

TEST_F(FileStore, AWriteThatStopsShortKeepsTheEarlierFileWhole)
{
    const QByteArray earlier(3000, 'e');
    const std::string stopped = "Stream write error\nwriting " + path("home.bmp").toStdString() + ": "
                                + reason(EFBIG).toStdString();
    test::writeFile(path("home.bmp"), earlier);
    EXPECT_EQ(writeUnderFileSizeLimit(path("home.bmp"), QByteArray(70000, 'n'), 4096), stopped);
    EXPECT_EQ(test::readFile(path("home.bmp")), earlier);
    EXPECT_EQ(entries(dir.path()), QStringList{"home.bmp"});

    EXPECT_EQ(writeUnderFileSizeLimit(path("new.bmp"), QByteArray(70000, 'n'), 4096).substr(0, 19),
              "Stream write error\n");
    EXPECT_FALSE(QFileInfo::exists(path("new.bmp")));
    EXPECT_EQ(writeUnderFileSizeLimit(path("home.bmp"), "small", 4096), "no failure");
    EXPECT_EQ(test::readFile(path("home.bmp")), QByteArray("small"));
}

// Sync and mode failures come through the test seam: no local file system fails them on demand.
TEST_F(FileStore, AFailedSyncOrModeChangeIsAWriteFailure)
{
    using Step = pw::WriteStep;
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
        } catch (const pw::FileWriteError& e) {
            EXPECT_EQ(e.message(), "Stream write error");
            EXPECT_EQ(e.detail(), "writing " + file + ": " + reason(c.error));
        }
        pw::failWriteStepForTesting(Step::None, 0);
        EXPECT_EQ(test::readFile(file), c.newFileInPlace ? QByteArray("later") : QByteArray("earlier"))
            << "step " << int(c.step);
        EXPECT_EQ(entries(dir.path()), QStringList{"home.html"}) << "step " << int(c.step);
    }

    // A new file whose sync fails is not left behind.
    pw::failWriteStepForTesting(Step::Flush, EIO);
    EXPECT_THROW(pw::writeWholeFile(path("new.html"), "bytes"), pw::FileWriteError);
    EXPECT_EQ(entries(dir.path()), QStringList{"home.html"});
}

} // namespace

namespace {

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
    pw::FileTransaction files(folder);
    files.write("home.bmp", "new bitmap");
    files.write("home.html", "first");
    files.write("about.html", "about");
    files.write("home.html", "second"); // a later tab with the same file name
    EXPECT_EQ(test::readFile(path("home.html")), QByteArray("old page")) << "nothing moves before the commit";
    files.commit();
    EXPECT_EQ(files.names(), (QStringList{"home.bmp", "home.html", "about.html"}));
    EXPECT_EQ(test::readFile(path("home.html")), QByteArray("second"));
    EXPECT_EQ(modeOf(path("home.html")), mode_t(0640)) << "a replaced file keeps its mode";
    EXPECT_EQ(entries(dir.path()), (QStringList{"about.html", "home.bmp", "home.html"})) << "no temporary behind";
}

TEST_F(Transaction, AFailureBeforeTheMovesChangesNothing)
{
    using Step = pw::WriteStep;
    const auto before = test::folderSnapshot(dir.path());
    const struct {
        const char* name;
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
        const auto withBig = test::folderSnapshot(dir.path());
        try {
            const pw::Folder folder(dir.path());
            pw::FileTransaction files(folder);
            files.write("home.bmp", "new bitmap");
            files.write("home.html", "new page");
            files.write("new.html", "a new file");
            c.fail(files);
        } catch (const pw::Exception&) {
        }
        pw::failWriteStepForTesting(Step::None, 0);
        EXPECT_EQ(test::folderSnapshot(dir.path()), withBig);
    }
    EXPECT_EQ(before.size() + 1, test::folderSnapshot(dir.path()).size());
}

TEST_F(Transaction, AReadThatBreaksPartWayOrAPageTooLargeIsAReadFailure)
{
    test::writeFile(path("big.html"), QByteArray(200000, 'b'));
    pw::failWriteStepForTesting(pw::WriteStep::ReadFile, EIO);
    const pw::Folder folder(dir.path());
    {
        pw::FileTransaction files(folder);
        try {
            files.read("big.html");
            ADD_FAILURE() << "no failure";
        } catch (const pw::FileReadError& e) {
            EXPECT_EQ(e.message(), "Cannot read file " + path("big.html"));
            EXPECT_EQ(e.detail(), "reading " + path("big.html") + ": " + reason(EIO));
        }
    }
    pw::failWriteStepForTesting(pw::WriteStep::None, 0);

    // A sparse file: large on paper, no room on the disc.
    QFile huge(path("huge.html"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(pw::FileTransaction::kMaxReadSize + 1));
    huge.close();
    pw::FileTransaction files(folder);
    try {
        files.read("huge.html");
        ADD_FAILURE() << "no failure";
    } catch (const pw::FileReadError& e) {
        EXPECT_EQ(e.detail(), "reading " + path("huge.html") + ": " + reason(EFBIG));
    }
    EXPECT_EQ(files.read("home.html"), QByteArray("old page"));
    EXPECT_EQ(files.read("none.html"), std::nullopt);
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
        files.read(c.file);
        files.write(c.file, "generated");
        c.change();
        const auto changed = test::folderSnapshot(dir.path());
        try {
            files.commit();
            ADD_FAILURE() << "no refusal";
        } catch (const pw::FileChangedError& e) {
            EXPECT_TRUE(e.message().startsWith(path(c.file) + " changed while the page set was made"));
        }
        EXPECT_NE(test::readFile(path(c.file)), QByteArray("generated"));
        QFile::remove(path("about.html"));
    }
}

TEST_F(Transaction, OneRunAtATimeWritesAFolder)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const pw::Folder folder(dir.path());
        pw::FileTransaction files(folder);
        [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
        ::sleep(7);
        ::_exit(0);
    }
    char x;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    const pw::Folder folder(dir.path());
    try {
        pw::FileTransaction files(folder);
        ADD_FAILURE() << "no refusal";
    } catch (const pw::FolderBusyError& e) {
        EXPECT_EQ(e.message(),
                  "Another Paneweaver run is writing to " + dir.path() + ". Try again when it has finished.");
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    pw::FileTransaction files(folder); // the lock went with the killed run
    ::close(ready[0]);
    ::close(ready[1]);
}

// A child writes a large set and is killed at a random moment, again and again: every file is
// either old or new, never cut, and the next run removes what the killed ones left.
TEST_F(Transaction, AKillAtAnyMomentLeavesEveryFileOldOrNew)
{
    constexpr int kFiles = 40;
    const auto content = [](int i, char generation) { return QByteArray(50000 + i * 100, generation); };
    for (int i = 0; i < kFiles; ++i)
        test::writeFile(path(QString("page%1.html").arg(i)), content(i, 'o'));
    test::writeFile(path(".hidden"), "the user's own");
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
            EXPECT_TRUE(now == content(i, 'o') || now == content(i, 'n')) << "round " << round << ", file " << i;
        }
    }
    const pw::Folder folder(dir.path());
    {
        pw::FileTransaction files(folder);
    }
    QStringList left = entries(dir.path());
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
            for (int i = 0; i < 10; ++i)
                files.write(QString("new%1.html").arg(i), "new");
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ends as the signal ends it";
        EXPECT_EQ(entries(dir.path()), (QStringList{"home.bmp", "home.html"})) << "signal " << signal;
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
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
