/*
 * Runs a commit in a forked child, raises a signal there at a chosen move, and lets the parent
 * inspect the folder that is left. The parent then begins another pw::FileTransaction on the same
 * folder, which is where recovery happens, and compares the whole folder with the expected names
 * and contents. Comparing whole folders means that a leftover journal or temporary file fails a
 * test as surely as wrong content does.
 */
#include "Support.h"
#include "core/Exceptions.h"
#include "io/FileStore.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// A commit that carries content from one file to another (two files swap what they hold, a file
// takes the place of one that goes) is stopped between its moves: nothing it carried is lost, and
// the next transaction in the folder finishes it before anything else.
namespace {

constexpr char kJournal[] = ".paneweaver-journal";

// Between the two maps a.html and b.html swap contents, and the content of old.html passes to
// new.html, so a careless order of moves could destroy the only copy of something.
const QMap<QString, QByteArray> kBefore{{"a.html", "content A"},
                                        {"b.html", "content B"},
                                        {"old.html", "content O"},
                                        {"site.json", "record 1"}};
const QMap<QString, QByteArray> kAfter{{"a.html", "content B"},
                                       {"b.html", "content A"},
                                       {"new.html", "content O"},
                                       {"site.json", "record 2"}};
// Four files written and one removed; it has to follow what stage() does.
constexpr int kMoves = 5;

class InterruptedCommit : public ::testing::Test {
public:
    // Public because the cases of the last test reach path() through a reference to this base
    // class, which protected access would not allow.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

protected:
    void SetUp() override { reset(); }
    void TearDown() override { pw::setMoveHookForTesting({}); }

    void reset()
    {
        // The folder is made again under the same path, so dir stays valid and one test can start
        // over many times.
        test::removeTree(dir.path());
        QDir().mkpath(dir.path());
        for (auto it = kBefore.cbegin(); it != kBefore.cend(); ++it)
            test::writeFile(path(it.key()), it.value());
    }

    // The removal is staged among the writes: the commit still moves it last.
    static void stage(pw::FileTransaction& files)
    {
        for (auto it = kBefore.cbegin(); it != kBefore.cend(); ++it)
            files.read(it.key());
        files.write("a.html", "content B");
        files.remove("old.html");
        files.write("b.html", "content A");
        files.write("new.html", "content O");
        files.write("site.json", "record 2");
    }

    // Commits in a child process that gets the signal once `moves` moves are done; its status.
    int commitStoppedAfter(int moves, int signal)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            int done = 0;
            // Set after the fork, so the hook exists only in the child's copy of the program.
            pw::setMoveHookForTesting([&](const QString&) {
                // The count goes up after the comparison, so with moves = 2 the third call raises
                // the signal, when two moves are done. Later calls never match again, so a signal
                // that is held back is raised just once.
                if (done++ == moves)
                    ::raise(signal);
            });
            const pw::Folder folder(dir.path());
            pw::FileTransaction files(folder);
            stage(files);
            // Should commit() return, the child leaves through _exit, so its copy of dir is not
            // destroyed and cannot remove the parent's folder. The status then reports a normal
            // exit, which the callers treat as a failure.
            files.commit();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The raw status from waitpid, to be read with WIFSIGNALED and WTERMSIG. The child has
        // ended by now, so the folder no longer changes.
        return status;
    }

    // What the next transaction finds to say when it begins.
    QStringList beginNextTransaction()
    {
        // Constructing the transaction is enough to run the recovery; nothing is staged or
        // committed here.
        const pw::Folder folder(dir.path());
        pw::FileTransaction files(folder);
        return files.recoveryNotes();
    }
};

TEST_F(InterruptedCommit, AfterEveryMoveAndEverySignalTheCommitIsFinishedWhole)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        for (int moves = 0; moves < kMoves; ++moves) {
            SCOPED_TRACE(testing::Message() << "signal " << signal << " after " << moves << " moves");
            reset();
            const int status = commitStoppedAfter(moves, signal);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ends as the signal ends it";
            if (signal != SIGKILL) {
                // These three signals can be held back, so the commit runs to its end before the
                // process dies of the signal, and no recovery is needed. SIGKILL cannot be caught.
                EXPECT_EQ(test::filesOf(dir.path()), kAfter) << "the signal waited until every file moved";
                continue;
            }
            // Expected even after 0 moves, so the journal has to be on disk before the first file
            // is moved.
            EXPECT_TRUE(QFile::exists(path(kJournal)));
            const QStringList notes = beginNextTransaction();
            EXPECT_EQ(test::filesOf(dir.path()), kAfter) << "no temporary, no journal, every file the commit's";
            ASSERT_EQ(notes.size(), 1);
            EXPECT_TRUE(notes.first().contains("was interrupted while it put its files in place"))
                << notes.first().toStdString();
        }
    }
}

TEST_F(InterruptedCommit, AFileChangedSinceTheKillIsKeptAndTheCommitsFileBesideIt)
{
    ASSERT_TRUE(WIFSIGNALED(commitStoppedAfter(1, SIGKILL))); // a.html is in place, b.html not yet
    test::writeFile(path("b.html"), "the user's B");
    const QStringList notes = beginNextTransaction();

    // The content meant for b.html goes to a file beside it, while the moves that still can be
    // made are made. Since old.html stays, "content O" is now in two files instead of none.
    const QMap<QString, QByteArray> expected{{"a.html", "content B"},           {"b.html", "the user's B"},
                                             {"b.html.recovered", "content A"}, {"new.html", "content O"},
                                             {"old.html", "content O"},         {"site.json", "record 2"}};
    EXPECT_EQ(test::filesOf(dir.path()), expected) << "nothing is removed once the commit cannot be finished";
    EXPECT_TRUE(notes.join('\n').contains(path("b.html.recovered") + " holds what an interrupted run wrote as "
                                          + path("b.html")))
        << notes.join('\n').toStdString();
}

TEST_F(InterruptedCommit, AJournalThatCannotBeFinishedRefusesAndChangesNothing)
{
    const struct {
        const char* name;
        std::function<void(InterruptedCommit&)> change;
        const char* says;
    } cases[] = {
        {"a journal with a second name is no journal of ours",
         [](InterruptedCommit& t) {
             // A hard link raises the journal's link count to 2 without touching its content.
             ASSERT_EQ(::link(QFile::encodeName(t.path(kJournal)).constData(),
                              QFile::encodeName(t.path("journal-link")).constData()),
                       0);
         },
         "was left by another user's Paneweaver run"},
        {"a damaged journal",
         [](InterruptedCommit& t) { test::writeFile(t.path(kJournal), test::readFile(t.path(kJournal)) + "W 1 x\n"); },
         "cannot be read, so nothing was changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused journal of the case before is still in the folder and would stop the next
        // commit.
        reset();
        ASSERT_TRUE(WIFSIGNALED(commitStoppedAfter(2, SIGKILL)));
        c.change(*this);
        // Taken after the change, so it includes the altered journal and the temporaries, and the
        // last check proves that the refusal left those alone too.
        const QMap<QString, QByteArray> before = test::filesOf(dir.path());
        const std::optional<pw::FailureReport> failure = test::failureOf([&] { beginNextTransaction(); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, pw::Exception::Kind::Refused);
        EXPECT_TRUE(failure->text.startsWith(path(kJournal))) << failure->text.toStdString();
        EXPECT_TRUE(failure->text.contains(c.says)) << failure->text.toStdString();
        EXPECT_EQ(test::filesOf(dir.path()), before) << "the killed run's temporaries are kept";
    }
}

} // namespace
