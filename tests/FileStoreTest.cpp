#include "Support.h"
#include "platform/Exceptions.h"
#include "platform/FileStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                               QDir::Name);
}

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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
    return test::reportUnderFileSizeLimit(limit, [&] {
        QByteArray message = "no failure";
        try {
            pw::writeWholeFile(path, bytes);
        } catch (const pw::Exception& e) {
            message = (e.message() + u'\n' + e.detail()).toUtf8();
        }
        return message;
    }).toStdString();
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
        {027, -1, 0640},
        {0, -1, 0666},
        {077, -1, 0600},
        {022, 0604, 0604},
        {077, 0755, 0755},
        {022, 0400 | 0200, 0600},
        {022, 06775, 0775}, // no set-id bits on a file written anew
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

TEST_F(FileStore, ALinkedFileIsReplacedWhereItLives)
{
    QDir(dir.path()).mkdir("elsewhere");
    test::writeFile(path("elsewhere/home.html"), "old");
    ASSERT_TRUE(QFile::link(path("elsewhere/home.html"), path("home.html")));
    pw::writeWholeFile(path("home.html"), "new");
    EXPECT_TRUE(QFileInfo(path("home.html")).isSymLink());
    EXPECT_EQ(test::readFile(path("elsewhere/home.html")), QByteArray("new"));
    EXPECT_EQ(entries(path("elsewhere")), QStringList{"home.html"});
}

TEST_F(FileStore, AFileThatCannotBeCreatedNamesThePathAsGivenAndTheReason)
{
    QDir(dir.path()).mkdir("home.bmp"); // a folder stands where the file must go
    const struct {
        QString path;
        int error;
    } cases[] = {
        {path("missing/home.bmp"), ENOENT},
        {path("home.bmp"), EISDIR},
        {path(QString(256, u'x')), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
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
        {Step::SyncFile, EIO, false},
        {Step::SyncFile, ENOSPC, false},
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
    pw::failWriteStepForTesting(Step::SyncFile, EIO);
    EXPECT_THROW(pw::writeWholeFile(path("new.html"), "bytes"), pw::FileWriteError);
    EXPECT_EQ(entries(dir.path()), QStringList{"home.html"});
}

} // namespace
