/*
 * Pins the wording of failures, first in the exception classes and then in the report built from
 * them. A file error turns an action, a path and an optional system error number into a short
 * message and a longer detail. describeFailure takes any standard exception and gives the kind,
 * text, detail and caption to show. Both main tests run through tables, so a new action or failure
 * is covered by adding a row.
 */
#include "core/Exceptions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

// The wording of system errors differs between systems and locales, so the expected text is asked
// for at run time instead of being written out.
QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Each action of a file error says what failed, and its detail what was tried on which file and
// the system's reason. The messages are the ones both programs print and the README quotes.
TEST(FileError, SaysWhatWasTriedOnWhichFile)
{
    const QString path = QStringLiteral("/srv/site/home.bmp");
    using Action = pw::FileError::Action;
    // The write error is the one row whose message leaves the path out; its detail still names the
    // file. The same error number serves all rows, as only the action should change the wording.
    const struct {
        Action action;
        QString message;
        QString detail;
    } cases[] = {
        {pw::FileError::Create, "Cannot create file " + path, "creating " + path + ": " + reason(ENOSPC)},
        {pw::FileError::Write, "Stream write error", "writing " + path + ": " + reason(ENOSPC)},
        {pw::FileError::Read, "Cannot read file " + path, "reading " + path + ": " + reason(ENOSPC)},
        {pw::FileError::Remove, "Cannot remove file " + path, "removing " + path + ": " + reason(ENOSPC)},
        {pw::FileError::OpenFolder, "Cannot open folder " + path, "opening " + path + ": " + reason(ENOSPC)},
        {pw::FileError::CreateFolder, "Cannot create folder " + path, "creating " + path + ": " + reason(ENOSPC)},
        {pw::FileError::LockFolder, "Cannot lock folder " + path,
         "opening the lock file " + path + ": " + reason(ENOSPC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const pw::FileError e(c.action, path, ENOSPC);
        EXPECT_EQ(e.action(), c.action);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.detail(), c.detail);
        EXPECT_EQ(e.systemError(), ENOSPC);
        EXPECT_EQ(e.kind(), pw::Exception::Kind::Failed);
        // The detail exists to give the system's reason, so without an error number it is empty
        // even though the path is known.
        EXPECT_EQ(pw::FileError(c.action, path).detail(), QString()) << "no reason without an error number";
    }
}

TEST(FileError, NamesTheFileTheSystemRefused)
{
    // The optional fourth argument is the file the system actually refused. It goes into the
    // detail, while the message keeps to the folder the user knows.
    const pw::FileError lock(pw::FileError::LockFolder, QStringLiteral("/srv/site"), EACCES,
                             QStringLiteral("/srv/site/.paneweaver-lock"));
    EXPECT_EQ(lock.message(), QStringLiteral("Cannot lock folder /srv/site"));
    EXPECT_EQ(lock.detail(), "opening the lock file /srv/site/.paneweaver-lock: " + reason(EACCES));

    // A path is put in as it is, whatever it holds.
    const pw::FileError odd(pw::FileError::Create, QStringLiteral("/tmp/%1 %2"), EIO);
    // Text such as %1 is a place marker to QString::arg, so a path inserted by chained arg calls
    // could be altered by the next one.
    EXPECT_EQ(odd.message(), QStringLiteral("Cannot create file /tmp/%1 %2"));
    EXPECT_EQ(odd.detail(), "creating /tmp/%1 %2: " + reason(EIO));
    EXPECT_EQ(pw::FileError(pw::FileError::Write).message(), QStringLiteral("Stream write error"));
}

// How both programs show a failure: a refusal's sentences as they stand under "Error"; any other
// failure's message closed by a full stop, under the program's name.
TEST(DescribeFailure, ShowsRefusalsAsTheyStandAndClosesOtherMessages)
{
    // Read from the application instead of written out, so the captions follow whatever name the
    // test program has set.
    const QString program = QCoreApplication::applicationName();
    const struct {
        const char* what;
        // Each row throws only when called, so the failure reaches the catch below just as it
        // would in use, with its own type behind a std::exception reference.
        std::function<void()> fail;
        pw::Exception::Kind kind;
        QString text;
        QString detail;
        QString caption;
    } cases[] = {
        {"a file error", [] { throw pw::FileError(pw::FileError::Read, QStringLiteral("/a"), EIO); },
         pw::Exception::Kind::Failed, "Cannot read file /a.", "reading /a: " + reason(EIO), program},
        {"a refusal", [] { throw pw::FolderBusyError(QStringLiteral("/srv/site")); }, pw::Exception::Kind::Refused,
         "Another Paneweaver run is writing to /srv/site. Try again when it has finished.", QString(), "Error"},
        {"an encoding failure, named for its file",
         [] {
             // forFile adds the path to the detail; the message still names only the format.
             throw pw::EncodeError(QStringLiteral("GIF"), QStringLiteral("too wide")).forFile(QStringLiteral("/a.gif"));
         },
         pw::Exception::Kind::Failed, "GIF encoding failed.", "encoding /a.gif: too wide", program},
        {"the system's refusal", [] { throw pw::InOutError(EACCES); }, pw::Exception::Kind::Failed,
         QStringLiteral("I/O error %1.").arg(EACCES), QString(), program},
        {"no memory", [] { throw std::bad_alloc(); }, pw::Exception::Kind::Failed, "Out of memory.", QString(),
         program},
        {"a failure not ours", [] { throw std::runtime_error("odd"); }, pw::Exception::Kind::Failed, "odd.", QString(),
         program},
    };
    // Refusals already end in a full stop and get no second one, while "odd" becomes "odd." and a
    // bad_alloc is given its own sentence.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.fail();
            // Reached only if nothing was thrown; without it such a row would pass unchecked.
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            const pw::FailureReport report = pw::describeFailure(e);
            EXPECT_EQ(report.kind, c.kind);
            EXPECT_EQ(report.text, c.text);
            EXPECT_EQ(report.detail, c.detail);
            EXPECT_EQ(report.caption, c.caption);
        }
    }
}

} // namespace
