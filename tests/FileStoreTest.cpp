#include "Support.h"
#include "platform/Exceptions.h"
#include "platform/FileStore.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Runs writeWholeFile in a child process whose files may grow to `limit` bytes at most, with
// SIGXFSZ ignored so that the write returns short; returns the message of the failure.
std::string writeUnderFileSizeLimit(const QString& path, const QByteArray& bytes, rlim_t limit)
{
    int out[2];
    if (pipe(out) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        std::string message = "no failure";
        try {
            pw::writeWholeFile(path, bytes);
        } catch (const pw::Exception& e) {
            message = e.message().toStdString();
        }
        [[maybe_unused]] auto n = write(out[1], message.data(), message.size());
        _exit(0);
    }
    close(out[1]);
    std::string message;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        message.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return message;
}

class FileStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(FileStore, CreatesAndReplacesWholeFiles)
{
    pw::writeWholeFile(path("page.html"), QByteArray(5000, 'a'));
    pw::writeWholeFile(path("page.html"), "short");
    EXPECT_EQ(test::readFile(path("page.html")), QByteArray("short"));
    EXPECT_EQ(entries(dir.path()), QStringList{"page.html"});
}

TEST_F(FileStore, AFileThatCannotBeCreatedNamesThePathAsGiven)
{
    QDir(dir.path()).mkdir("home.bmp"); // a folder stands where the file must go
    const QString longName = QString(300, u'x') + ".bmp";
    const QString cases[] = {
        path("missing/home.bmp"),
        path("home.bmp"),
        path(longName),
    };
    for (const QString& p : cases) {
        try {
            pw::writeWholeFile(p, "data");
            ADD_FAILURE() << "no failure for " << p.toStdString();
        } catch (const pw::FileCreateError& e) {
            EXPECT_EQ(e.message(), "Cannot create file " + p);
        }
    }
    EXPECT_TRUE(QFileInfo(path("home.bmp")).isDir());
    EXPECT_EQ(entries(dir.path()), QStringList{"home.bmp"}) << "no temporary file is left behind";
}

TEST_F(FileStore, AWriteThatStopsShortKeepsTheEarlierFileWhole)
{
    const QByteArray earlier(3000, 'e');
    test::writeFile(path("home.bmp"), earlier);
    EXPECT_EQ(writeUnderFileSizeLimit(path("home.bmp"), QByteArray(70000, 'n'), 4096),
              "Stream write error");
    EXPECT_EQ(test::readFile(path("home.bmp")), earlier);
    EXPECT_EQ(entries(dir.path()), QStringList{"home.bmp"});

    EXPECT_EQ(writeUnderFileSizeLimit(path("new.bmp"), QByteArray(70000, 'n'), 4096),
              "Stream write error");
    EXPECT_FALSE(QFileInfo::exists(path("new.bmp")));
    EXPECT_EQ(writeUnderFileSizeLimit(path("home.bmp"), "small", 4096), "no failure");
    EXPECT_EQ(test::readFile(path("home.bmp")), QByteArray("small"));
}

} // namespace
