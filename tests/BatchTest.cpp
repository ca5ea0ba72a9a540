/*
 * Checks the batch program at two levels. The argument parser is called directly and its result
 * inspected as a variant, while the built executable is started in a child process and judged by
 * its exit status, its two output streams and the files it leaves. Page sets go into temporary
 * folders that the test itself makes, so no test relies on another having run. The strongest
 * checks compare bytes: with what the main window writes for the same site, with recorded digests,
 * or with the folder as it was before a refused run.
 */
#include "WindowSupport.h"
#include "batch/BatchOptions.h"
#include "config-paneweaver.h"
#include "generate/ContentCell.h"
#include "look/ColorScheme.h"
#include "ui/MainWindow.h"
#include "widgets/LineEdit.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace pw::batch;

// Works on parseArguments() alone, without a process or a folder: first the command lines that
// must be taken, then a table of those that must be refused with a given reason, and last the two
// requests that are neither options nor errors.
TEST(BatchOptions, Parsing)
{
    // The lambda returns a value, so it cannot use ASSERT, which returns void. A command line that
    // is wrongly refused is reported here and then yields default options, so that the checks
    // after it still run instead of std::get throwing.
    const auto ok = [](const QStringList& args) {
        const ParsedArguments parsed = parseArguments(args);
        EXPECT_TRUE(std::holds_alternative<BatchOptions>(parsed)) << args.join(' ').toStdString();
        return std::holds_alternative<BatchOptions>(parsed) ? std::get<BatchOptions>(parsed) : BatchOptions{};
    };
    using Field = pw::Site::Field;
    // The result has two halves: `given` holds the values and `fields` says which of them the
    // command line really set. Here a single tab name sets the Tabs flag and no other.
    const BatchOptions defaults = ok({"Home"});
    EXPECT_EQ(defaults.out, "");
    EXPECT_EQ(defaults.fields, pw::Site::Fields(Field::Tabs))
        << "nothing else given: the window's defaults, or the site file's values";
    EXPECT_FALSE(defaults.quiet || defaults.fresh);
    EXPECT_EQ(defaults.given.tabs, QStringList{"Home"});
    // Both spellings set the same Gif flag and differ in the value. Without the flag, a GIF
    // setting of false could not be told from one that was never mentioned.
    EXPECT_EQ(ok({"--no-gif"}).given.gif, false);
    EXPECT_EQ(ok({"--no-gif"}).fields, pw::Site::Fields(Field::Gif));
    EXPECT_EQ(ok({"--gif"}).given.gif, true);

    // One command line mixes the forms: a value as the next argument and after '=', names between
    // options, and '--', after which '--odd' and '-x' are tab names although they start with
    // dashes.
    const BatchOptions all = ok({"--out", "site", "Home", "--title=My <b>", "--size", "640x400", "--gif", "--alt",
                                 "--pages", "modern", "--lang", "pt-BR", "--quiet", "", "--", "--odd", "-x"});
    EXPECT_EQ(all.out, "site");
    // The folder and --quiet were given too but have no flag in this set: the flags cover what
    // describes the site, while those two concern the run.
    EXPECT_EQ(all.fields, pw::Site::Fields(Field::Title | Field::Size | Field::Form | Field::Language | Field::Gif
                                           | Field::Alt | Field::Tabs));
    EXPECT_EQ(all.given.title, "My <b>");
    EXPECT_EQ(all.given.size, QSize(640, 400));
    EXPECT_TRUE(all.given.gif && all.given.alt && all.quiet);
    EXPECT_EQ(all.given.form, pw::PageForm::Modern);
    EXPECT_EQ(all.given.language, "pt-BR");
    EXPECT_EQ(all.given.tabs, QStringList({"Home", "--odd", "-x"})) << "an empty name is no tab, as in the window";
    EXPECT_EQ(ok({"--title", ""}).given.title, "");
    EXPECT_TRUE(ok({"--title", ""}).fields.testFlag(Field::Title));
    EXPECT_EQ(ok({"--size=160x100"}).given.size, QSize(160, 100));
    EXPECT_EQ(ok({"--site", "web"}).site, "web");
    EXPECT_EQ(ok({"--pages", "classic"}).given.form, pw::PageForm::Classic);
    EXPECT_TRUE(ok({"--pages", "classic"}).fields.testFlag(Field::Form));
    // The option may be repeated and its order is kept. Just the first '=' of '--rename=C=D=E'
    // belongs to the option syntax, so the value that arrives is 'C=D=E', not yet split into an
    // old and a new name.
    EXPECT_EQ(ok({"--site", "web", "--rename", "A=B", "--rename=C=D=E"}).renames, QStringList({"A=B", "C=D=E"}));
    const BatchOptions head = ok({"--description", "A & <b>", "--icon", "images/fav.png"});
    EXPECT_EQ(head.fields, pw::Site::Fields(Field::Description | Field::Icon));
    EXPECT_EQ(head.given.description, "A & <b>");
    EXPECT_EQ(head.given.icon, "images/fav.png");
    const BatchOptions removed = ok({"--description=", "--icon="});
    EXPECT_EQ(removed.fields, pw::Site::Fields(Field::Description | Field::Icon)) << "an empty value removes them";
    EXPECT_TRUE(removed.given.description.isEmpty() && removed.given.icon.isEmpty());

    // Each row pairs a command line with a fragment that the reason must hold. The size rows sit
    // just past the limits: 160x100 is accepted above, so a width of 159 and a height of 99 are
    // each one too small, while '485*308' and '-5x10' already fail as a format. Where a message
    // repeats the user's text, a control character in it appears as '?', as in 'A=B?C'.
    const struct {
        QStringList args;
        const char* reason;
    } errors[] = {
        {{"--size", "159x308"}, "outside what the window allows"},
        {{"--size", "485x99"}, "outside what the window allows"},
        {{"--size", "9000x400"}, "outside what the window allows"},
        {{"--size", "485*308"}, "WIDTHxHEIGHT"},
        {{"--size", "-5x10"}, "WIDTHxHEIGHT"},
        {{"--size"}, "Missing value after '--size'."},
        {{"--out"}, "Missing value after '--out'."},
        {{"--out="}, "needs a folder"},
        {{"--frobnicate", "Home"}, "Unknown option 'frobnicate'."},
        {{"--gif=yes"}, "Unexpected value after '--gif'."},
        {{"--gif", "--no-gif"}, "cannot go together"},
        {{"--site", "a", "--out", "b"}, "does not go with --out"},
        {{"--site="}, "--site needs a folder"},
        {{"--pages", "fancy"}, "--pages takes classic or modern, not 'fancy'"},
        {{"--lang", "en_US"}, "--lang takes a language tag such as de or pt-BR, not 'en_US'"},
        {{"--lang", ""}, "--lang takes a language tag"},
        {{"--title", "My\a site"}, "--title must not hold control characters"},
        {{"--title=\x7f"}, "--title must not hold control characters"},
        {{"--site", "web", "--rename", "About"}, "--rename takes OLD=NEW, a tab's name and its new one, not 'About'"},
        {{"--site", "web", "--rename", "=About"}, "--rename takes OLD=NEW"},
        {{"--site", "web", "--rename", "About="}, "--rename takes OLD=NEW"},
        {{"--site", "web", "--rename", "A=B\tC"}, "--rename 'A=B?C' must not hold control characters"},
        {{"--rename", "A=B", "Home"}, "--rename renames a tab of the site that --site names: give --site DIR"},
        {{"--description", "a\nb"}, "--description must not hold control characters"},
        {{"--icon", "../fav.png"}, "--icon must name a file in the site's folder, relative to it"},
        {{"--icon", "/srv/fav.png"}, "--icon must name a file in the site's folder"},
        {{"--icon", "a/./fav.png"}, "--icon must name a file in the site's folder"},
        {{"--icon", "fav\t.png"}, "--icon must not hold control characters"},
        {{"Home", "Li\tnks"}, "The tab name 'Li?nks' must not hold control characters"},
        {{QString(QChar(0))}, "must not hold control characters"},
    };
    // The ASSERT has to come before std::get, which throws when the variant holds something else.
    // It also ends the test at the first command line that is wrongly accepted, so rows after that
    // one are not tried.
    for (const auto& e : errors) {
        const ParsedArguments parsed = parseArguments(e.args);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << e.args.join(' ').toStdString();
        EXPECT_TRUE(std::get<UsageError>(parsed).reason.contains(e.reason))
            << std::get<UsageError>(parsed).reason.toStdString();
    }
    // Help is a result of its own, even when a tab name comes before it.
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseArguments({"Home", "--help"})));
    EXPECT_TRUE(std::holds_alternative<VersionRequest>(parseArguments({"--version"})));
}

using Outcome = test::ProgramRun;

// Runs the batch program; `inChild` runs in the child process just before the program starts.
Outcome runBatchProgram(const QStringList& args, const QString& workingDir, const std::function<void()>& inChild = {},
                        const QString& stdoutFile = {}, const QString& program = QStringLiteral(PANEWEAVER_BATCH))
{
    // The working folder is part of what is tested: without --out the program writes its files
    // there. `program` lets a test start another copy of the executable than the one that was
    // built.
    return test::runWithoutDisplay(program, args, workingDir, inChild, stdoutFile);
}

// Sorted by name, which lets tests compare the result with a sorted literal list. Hidden files,
// subfolders and dangling links do not appear in it; where those matter, use folderBytes() or an
// entryList() with more filters.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

// Whether the folder, named by bytes that need not be text, holds the entry.
bool hasEntry(const QByteArray& folder, const char* name)
{
    // Goes through the C calls because a QString cannot carry a name that is not valid text back
    // to the same bytes, and here the exact bytes are the point.
    DIR* dir = ::opendir(folder.constData());
    bool found = false;
    // A folder that could not be opened reads as one without entries, so the answer is then false.
    // A test that expects false should therefore have made the folder itself beforehand.
    while (const dirent* entry = dir ? ::readdir(dir) : nullptr)
        found = found || std::strcmp(entry->d_name, name) == 0;
    // closedir() must not be given a null pointer, which is what a failed opendir() leaves.
    if (dir)
        ::closedir(dir);
    return found;
}

// Exit status 0 means the run did its work, 1 that the arguments were understood but the run could
// not be done, and 2 that the command line itself was wrong.
TEST(BatchProgram, ExitStatusMessagesAndFiles)
{
    // `files` names what the run must add to the folder, in any order, since the list is sorted
    // before it is compared. `errContains` is a fragment of standard error, not the whole of it.
    const struct {
        const char* name;
        QStringList args;
        int status;
        const char* errContains;
        QStringList files;
    } cases[] = {
        // clang-format off
        {"defaults", {"Home"}, 0, "",
         {"home.bmp", "home.gif", "home.html", "paneweaver.json", "windowbottom.bmp", "windowbottom.gif",
          "windowleftside.bmp", "windowleftside.gif", "windowrightside.bmp", "windowrightside.gif"}},
        {"no names", {}, 1, "paneweaver-batch: You must place at least 1 tab\n", {}},
        {"only empty names", {"", ""}, 1, "You must place at least 1 tab", {}},
        {"missing destination", {"--out", "nowhere/deeper", "Home"}, 1,
         "paneweaver-batch: --out nowhere/deeper: no such folder\n", {}},
        {"destination is a file", {"--out", "afile", "Home"}, 1, "paneweaver-batch: --out afile: not a folder\n", {}},
        {"unknown option", {"--colour", "Home"}, 2, "Unknown option 'colour'.", {}},
        {"bad size", {"--size", "10x10", "Home"}, 2, "outside what the window allows", {}},
        {"help", {"--help"}, 0, "", {}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps files of one run from being counted in the next.
        QTemporaryDir dir;
        test::writeFile(dir.filePath("afile"), "a file, not a folder");
        const Outcome o = runBatchProgram(c.args, dir.path());
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.errContains))) << o.err.toStdString();
        // The plain file 'afile' is there in every case, though just one of them uses it as a
        // destination. It has to be added to the expected names, and sorting puts it before
        // 'home.bmp', where filesIn() lists it.
        QStringList expected = c.files + QStringList{"afile"};
        expected.sort();
        EXPECT_EQ(filesIn(dir.path()), expected) << "nothing written on a failure";
        // The help case also ends with status 0 but writes no files, so its output is not a file
        // list and is left out here.
        if (c.status == 0 && !c.files.isEmpty()) {
            // Not sorted, unlike the folder listing above: the order itself is checked. The tab's
            // files come first, then the frame pieces, and the site file last, each as an absolute
            // path although the run was given no folder.
            const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
            QStringList expected;
            for (const char* f : {"home.bmp", "home.gif", "home.html", "windowleftside.bmp", "windowleftside.gif",
                                  "windowrightside.bmp", "windowrightside.gif", "windowbottom.bmp", "windowbottom.gif",
                                  "paneweaver.json"})
                expected.append(QDir(dir.path()).absoluteFilePath(f));
            EXPECT_EQ(lines, expected) << "one line per file, in the order written";
        }
        // A usage error goes to standard error alone, so a script reading the file list never
        // takes a message for a path.
        if (c.status == 2) {
            EXPECT_TRUE(o.out.isEmpty());
        }
    }
}

// The README shows the usage text as the reference to the options: it is the program's own, as
// the program prints it.
TEST(BatchProgram, TheReadmeShowsTheUsageTextAsTheProgramPrintsIt)
{
    // The working folder does not matter for --help, which writes no files.
    const Outcome o = runBatchProgram({"--help"}, QDir::tempPath());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    ASSERT_TRUE(o.out.startsWith("Usage: paneweaver-batch ")) << o.out.toStdString();
    const QString readme = QString::fromUtf8(test::readFile(QStringLiteral(PANEWEAVER_README)));
    // The fences on both sides make this a match of the whole text, so a line missing at either
    // end of the README's copy is noticed too. The output must end in a line break, or the closing
    // fence would not stand on its own line.
    EXPECT_TRUE(readme.contains("\n```\n" + o.out + "```\n")) << "README.md's copy of the usage text is not this one:\n"
                                                              << o.out.toStdString();
}

TEST(BatchProgram, QuietGifAndAlt)
{
    QTemporaryDir dir;
    // The working folder differs from the --out folder here, so files that went to the wrong one
    // would be missed below. The title and names carry characters that need care in HTML, in file
    // names or in both.
    const Outcome o = runBatchProgram({"--quiet", "--gif", "--alt", "--out", dir.path(), "--title", "Caf\u00e9 & co",
                                       "Home", "A&B <c>", "\"Q\""},
                                      QDir::tempPath());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.isEmpty());
    // File names drop what is not a letter or digit and use lower case: 'A&B <c>' becomes 'abc'
    // and '"Q"' becomes 'q'. The three frame pieces get their GIFs as well.
    for (const char* stem : {"home", "abc", "q", "windowleftside", "windowrightside", "windowbottom"}) {
        const QImage bmp = test::readImage(dir.filePath(QString::fromLatin1(stem) + ".bmp"));
        QImageReader reader(dir.filePath(QString::fromLatin1(stem) + ".gif"), "gif");
        // QImage's comparison takes the pixel format into account, and a GIF is normally read with
        // a colour table. Without the conversion two pictures that look the same would count as
        // different.
        const QImage gif = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(gif.isNull()) << stem << ": " << reader.errorString().toStdString();
        EXPECT_EQ(gif, bmp) << stem << ": the GIF holds exactly the bitmap's pixels";
    }
    // The page is compared as bytes: the accented letter of the title is the single byte E9, not
    // its two-byte UTF-8 form. Text is escaped on its way into the title and the attributes, the
    // quotation mark as &quot; so that it cannot end the ALT value.
    const QByteArray page = test::readFile(dir.filePath("abc.html"));
    EXPECT_TRUE(page.contains("<HEAD><TITLE>Caf\xE9 &amp; co</TITLE></HEAD>"));
    EXPECT_TRUE(page.contains(R"(HREF="abc.html" ALT="A&amp;B &lt;c&gt;">)"));
    EXPECT_TRUE(page.contains(R"(HREF="q.html" ALT="&quot;Q&quot;">)"));
    EXPECT_TRUE(page.contains(R"(<IMG SRC="abc.gif" WIDTH=485 HEIGHT=45 ALT="A&amp;B &lt;c&gt;" USEMAP)"));
}

// Colour schemes by name or from a file; a bad one is a usage error that names it, and nothing is
// written.
TEST(BatchProgram, ColorSchemes)
{
    // The expected list is taken from the library, so a new built-in scheme needs no change here.
    // The row for an unknown name further down does spell out the first two names, in their order.
    const Outcome list = runBatchProgram({"--list-colors"}, QDir::tempPath());
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, pw::builtInSchemeNames().join('\n') + '\n');

    // A scheme file can be refused at several stages: not an object, a role that does not exist, a
    // colour in the wrong form, or colours too close to each other. The messages start with the
    // option used and the value it was given, so with two colour options the user can see which
    // one is meant.
    const struct {
        const char* name;
        QStringList args;
        const char* fileContent; // written to scheme.json
        const char* err;
    } refused[] = {
        // clang-format off
        {"unknown name", {"--colors", "mauve", "Home"}, nullptr,
         "paneweaver-batch: --colors mauve: There is no colour scheme named \"mauve\"; the built-in ones are "
         "standard, high-contrast-black"},
        {"malformed colour", {"--dark-colors", "scheme.json", "Home"}, R"({"face": "#12345"})",
         "--dark-colors scheme.json: The colour of \"face\" must be written \"#RRGGBB\""},
        {"unknown role", {"--colors", "scheme.json", "Home"}, R"({"face": "#C0C0C0", "title": "#000080"})",
         "--colors scheme.json: \"title\" is no colour role"},
        {"too faint", {"--colors", "scheme.json", "Home"}, R"({"text": "#A0A0A0"})",
         "--colors scheme.json: The colours text on face have a contrast of 1.43:1, less than the 4.5:1"},
        {"not an object", {"--colors", "scheme.json", "Home"}, "[1, 2]",
         "--colors scheme.json: scheme.json holds no JSON object of roles to colours"},
        // clang-format on
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // A null content means that the case names a scheme instead of a file, and the folder then
        // stays empty. The check on the folder below makes the same distinction.
        if (c.fileContent)
            test::writeFile(dir.filePath("scheme.json"), c.fileContent);
        const Outcome o = runBatchProgram(c.args, dir.path());
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.err))) << o.err.toStdString();
        // A refused scheme must stop the run before its first write, so only the scheme file put
        // there by the test may remain.
        EXPECT_EQ(filesIn(dir.path()), c.fileContent ? QStringList{"scheme.json"} : QStringList{});
    }

    // A scheme of one's own from a file, recorded in the site file, and a dark one for a modern set.
    QTemporaryDir dir;
    // Two roles are set and the rest are left out. That is allowed: the missing ones are filled
    // in, as the 'light' entry in the site file shows further down.
    test::writeFile(dir.filePath("scheme.json"), R"({"face": "#D4D0C8", "captionLeft": "#0A246A"})");
    // The destination has to be made first, since the program refuses an --out folder that does
    // not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir("site"));
    // The scheme file is found relative to the working folder, not to the --out folder: it lies
    // beside 'site', not in it.
    Outcome o = runBatchProgram({"--colors", "scheme.json", "--pages", "modern", "--dark-colors", "night", "--out",
                                 "site", "Home"},
                                dir.path());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QString site = dir.filePath("site");
    const QImage strip = test::readImage(site + "/home.png").convertToFormat(QImage::Format_RGB32);
    // Looks for an exact colour anywhere in the picture, so the check does not depend on where the
    // title bar lies. It stops at the first match.
    const auto shows = [](const QImage& image, QColor color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    };
    EXPECT_EQ(strip.pixelColor(2, 2), QColor(0xD4, 0xD0, 0xC8)) << "the frame in the scheme's face";
    EXPECT_TRUE(shows(strip, QColor(0x0A, 0x24, 0x6A))) << "the title bar in its caption colour";
    const QImage dark = test::readImage(site + "/home-dark.png").convertToFormat(QImage::Format_RGB32);
    // Dereferencing the result relies on 'night' being a built-in scheme; the run above, which
    // used that name, has already succeeded at this point.
    EXPECT_EQ(dark.pixelColor(2, 2), pw::builtInScheme("night")->face);
    // A scheme read from a file is recorded role by role, so the site can be made again without
    // that file. A built-in one is recorded by its name alone.
    const QByteArray siteFile = test::readFile(site + "/paneweaver.json");
    EXPECT_TRUE(siteFile.contains(R"("colors": {"face": "#D4D0C8", "light": "#C0C0C0")")) << siteFile.toStdString();
    EXPECT_TRUE(siteFile.contains(R"("darkColors": "night")"));

    // With --site the tabs and other settings come from the site file, and the command line
    // changes just the dark scheme. 'none' must both remove the dark pictures left by the run
    // before and drop the entry from the site file.
    o = runBatchProgram({"--site", site, "--dark-colors", "none"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(QDir(site).entryList({"*-dark.png"}).isEmpty());
    EXPECT_FALSE(test::readFile(site + "/paneweaver.json").contains("darkColors"));

    // Asking for a dark scheme on classic pages is not an error: the run succeeds and says that it
    // has no effect. The two streams are joined because the test does not care which of them
    // carries the notice.
    o = runBatchProgram({"--site", site, "--pages", "classic", "--dark-colors", "high-contrast-black"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE((o.out + o.err).contains("Classic pages have one look")) << (o.out + o.err).toStdString();
}

// Faults while writing, and odd places to start from: every failure names the file and the cause,
// and nothing hangs.
TEST(BatchProgram, FaultsNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    // A disk that fills up: no file may grow beyond 20,000 bytes, the strip's bitmap must. The
    // program is given the limit's signal as it is by default: it must not end it without a word.
    Outcome o = runBatchProgram({"--quiet", "--out", dir.path(), "Home"}, dir.path(), [] {
        // This runs in the child, so the limit does not bind the test process. By default the
        // signal ends a process that writes past its limit; the message expected below can only
        // come from a program that survives it and sees the write fail.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, QString("paneweaver-batch: Stream write error.\n"
                             "paneweaver-batch: writing %1/home.bmp: File too large\n")
                         .arg(dir.path()));
    // The bitmap that was cut short must be gone as well: a failed run leaves no half-written file
    // behind.
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    // The file list is output too: a full or closed standard output is an error.
    o = runBatchProgram({"--out", dir.path(), "Home"}, dir.path(), {}, "/dev/full");
    // /dev/full can be opened like a file but refuses every write for lack of space. The list is
    // printed after the set is written, so the page is there although the status is 1.
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "paneweaver-batch: cannot write the list of files written: No space left on device\n");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("home.html"))) << "the page set is written all the same";
    // With descriptor 1 closed, the next file the program opens could be given that number, and
    // the list of files would then be written into it.
    o = runBatchProgram({"--out", dir.path(), "Home"}, dir.path(), [] { ::close(STDOUT_FILENO); });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "paneweaver-batch: cannot write the list of files written: Bad file descriptor\n");
    // Looks for just that accident: the list consists of absolute paths, and under /tmp the first
    // of them would make the file begin with '/t'. The check says little where temporary folders
    // lie elsewhere.
    for (const char* name : {"home.bmp", "home.html"})
        EXPECT_NE(test::readFile(dir.filePath(name)).left(2), "/t") << name << " holds no file list";
    o = runBatchProgram({"--version"}, dir.path(), {}, "/dev/full");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "paneweaver-batch: cannot write to standard output: No space left on device\n");
    // The same full output is no fault here, because the program has nothing to print and so never
    // tries to write.
    o = runBatchProgram({"--quiet", "--out", dir.path(), "Home"}, dir.path(), {}, "/dev/full");
    EXPECT_EQ(o.status, 0) << "with --quiet nothing goes to standard output";
}

// Runs the batch program with arguments that need not be text (QProcess passes only text) from the
// folder; returns its exit status.
int runWithRawArguments(const std::vector<QByteArray>& args, const QByteArray& folder)
{
    // Forks and executes by hand so that the argument bytes reach the program unchanged. The
    // caller gets the program's exit status, 99 if it could not be started in the folder, or -1 if
    // a signal ended it.
    const pid_t child = ::fork();
    if (child == 0) {
        // execv() takes pointers to non-const characters but does not change them, hence the
        // casts. The pointers lead into `args`, which the child holds as its own copy until the
        // program replaces it.
        std::vector<char*> argv{const_cast<char*>(PANEWEAVER_BATCH)};
        for (const QByteArray& arg : args)
            argv.push_back(const_cast<char*>(arg.constData()));
        // execv() finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::unsetenv("DISPLAY");
        // The folder is entered by its bytes as well. If this or the execv() fails, the child must
        // end at once, or it would go on as a second copy of the test program.
        if (::chdir(folder.constData()) == 0)
            ::execv(PANEWEAVER_BATCH, argv.data());
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status may only be read when the child ended by itself, so death by a signal gets a
    // value that no exit status can have.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchProgram, StartsFromFoldersItCannotListOrName)
{
    // A working folder whose name is not UTF-8, beside the folder whose name is that name decoded
    // with a replacement character: the files land in exactly the folder given, with --out or
    // without, and never in its look-alike.
    QTemporaryDir root;
    // Removes the tree while `root` still exists, since the guard is declared after it and so is
    // destroyed first. Qt's file functions take names as text and might not reach the folder whose
    // name is not valid text.
    const auto removeRoot = qScopeGuard([&] { test::removeTree(root.path()); });
    // The byte E9 alone is not valid UTF-8. Decoded and encoded again it would become EF BF BD,
    // the replacement character, which is exactly the name of the second folder.
    const QByteArray oddName = QFile::encodeName(root.path()) + "/caf\xE9";
    const QByteArray lookAlike = QFile::encodeName(root.path()) + "/caf\xEF\xBF\xBD";
    ASSERT_EQ(::mkdir(oddName.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(lookAlike.constData(), 0755), 0);
    // The page is removed at the end of each round; otherwise the one from the first round would
    // satisfy the check in the second.
    for (const bool withOut : {false, true}) {
        SCOPED_TRACE(withOut ? "--out caf\\xE9" : "working folder caf\\xE9");
        // With --out the program starts in the parent folder and gets the odd name as a relative
        // path. Without it, the odd folder is the working folder and its name appears in no
        // argument.
        const std::vector<QByteArray> args = withOut ? std::vector<QByteArray>{"--quiet", "--out", "caf\xE9", "Home"}
                                                     : std::vector<QByteArray>{"--quiet", "Home"};
        EXPECT_EQ(runWithRawArguments(args, withOut ? QFile::encodeName(root.path()) : oddName), 0);
        EXPECT_TRUE(hasEntry(oddName, "home.html")) << "the page set is in the folder given";
        EXPECT_FALSE(hasEntry(lookAlike, "home.html")) << "nothing in the look-alike folder";
        ::unlink((oddName + "/home.html").constData());
    }

    // A working folder it may not list (as a user other than root), with --out.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    // The record belongs to the C library and a later lookup may overwrite it, so the two ids are
    // copied out below before they are used.
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    QTemporaryDir closed, out, bin;
    // Mode 0711 lets other users pass through the folder but not list it.
    ASSERT_EQ(::chmod(QFile::encodeName(closed.path()).constData(), 0711), 0);
    // The program will run as a user who does not own this folder, so it must be writable for
    // everyone.
    ASSERT_EQ(::chmod(QFile::encodeName(out.path()).constData(), 0777), 0);
    // The build folder may be private to root (a clone in a mktemp folder): run a copy from here.
    ASSERT_EQ(::chmod(QFile::encodeName(bin.path()).constData(), 0755), 0);
    // QFile::copy() keeps the permissions, so the copy can be executed like the original.
    const QString program = bin.filePath("paneweaver-batch");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PANEWEAVER_BATCH), program));
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // With --out the program starts in the folder that it may not list, so it must manage without
    // listing it. Without --out it starts in the open folder and writes there.
    for (const bool withOut : {true, false}) {
        SCOPED_TRACE(withOut ? "with --out" : "without --out");
        const Outcome o = runBatchProgram(
            withOut ? QStringList{"--quiet", "--out", out.path(), "Home"} : QStringList{"--quiet", "Home"},
            withOut ? closed.path() : out.path(),
            [uid, gid] {
                // The group has to be changed first: once the user id is no longer root's, the
                // process may not change its group. The status 98 tells a failed switch from a
                // failure of the program.
                if (::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(98);
            },
            {}, program);
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(out.filePath("home.html")));
        // Clears the way for the next round, which must write the page itself.
        QFile::remove(out.filePath("home.html"));
    }
}

TEST(BatchProgram, ALongNameCanBeWrittenAgainAndAgain)
{
    // 250 letters and '.html' make 255 bytes, the longest file name that common Linux file systems
    // take. Nothing can be added to such a name, not even for a moment while the file is replaced.
    // The second run matters because it finds the files already there.
    QTemporaryDir dir;
    const QString name(250, u'n');
    for (int run = 0; run < 2; ++run) {
        const Outcome o = runBatchProgram({"--quiet", "--gif", "--out", dir.path(), name}, dir.path());
        EXPECT_EQ(o.status, 0) << "run " << run << ": " << o.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(name + ".html")));
}

// Warnings change nothing that is written; a tab named like a frame piece stops the run before
// anything is written.
TEST(BatchProgram, WarningsAndRefusalsForTabNames)
{
    // Sorted as filesIn() lists them.
    const QStringList pieces{"paneweaver.json", "windowbottom.bmp", "windowleftside.bmp", "windowrightside.bmp"};
    // Standard error is compared whole and line by line, so an extra or repeated warning fails the
    // case too. The last refusal has two names that clash with frame pieces, and the program
    // reports the first of them.
    const struct {
        const char* name;
        QStringList args;
        int status;
        QStringList errLines; // stderr, line by line
        QStringList files;
    } cases[] = {
        // clang-format off
        {"names that share a file", {"Home", "About", "HOME!", "about"}, 0,
         {"paneweaver-batch: The tabs \"Home\" and \"HOME!\" share the file name home: only the last one's files are kept.",
          "paneweaver-batch: The tabs \"About\" and \"about\" share the file name about: only the last one's files are kept."},
         QStringList{"about.bmp", "about.html", "home.bmp", "home.html"} + pieces},
        {"three names, one file", {"a", "A", "a!"}, 0,
         {"paneweaver-batch: The tabs \"a\", \"A\" and \"a!\" share the file name a: only the last one's files are kept."},
         QStringList{"a.bmp", "a.html"} + pieces},
        {"tabs that do not fit", {"--size", "160x100", "Introduction", "Background", "Conclusion", "Index"}, 0,
         // "Conclusion" is cut off but still linked up to the frame; "Index" lies wholly beyond it.
         {"paneweaver-batch: The tab \"Index\" and any after it do not fit in the window's width: no page links "
          "to them, and their pages show no selected tab."},
         QStringList{"background.bmp", "background.html", "conclusion.bmp", "conclusion.html", "index.bmp",
                     "index.html", "introduction.bmp", "introduction.html"} + pieces},
        {"a frame piece's name", {"Home", "Window Bottom"}, 1,
         {"paneweaver-batch: The tab \"Window Bottom\" would be written as windowbottom.bmp, which the window's "
          "frame needs. Rename the tab."},
         {}},
        {"the other frame pieces", {"window-left side", "WindowRightSide"}, 1,
         {"paneweaver-batch: The tab \"window-left side\" would be written as windowleftside.bmp, which the window's "
          "frame needs. Rename the tab."},
         {}},
        {"no warning for distinct names that fit", {"Home", "About"}, 0, {},
         QStringList{"about.bmp", "about.html", "home.bmp", "home.html"} + pieces},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // --quiet silences the file list but not the warnings, which are still expected below.
        // --no-gif keeps the expected file lists short.
        const Outcome o = runBatchProgram(QStringList{"--quiet", "--no-gif"} + c.args, dir.path());
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err.split('\n', Qt::SkipEmptyParts), c.errLines);
        EXPECT_EQ(filesIn(dir.path()), c.files);
    }
}

// The sites of the tables below, in both page forms: one to many tabs, long and non-Latin
// captions and titles, with and without GIFs and ALT texts, the smallest, the usual and a large
// window. Each is the batch program's arguments.
QList<QStringList> sitesInBothForms()
{
    QStringList twelve{"Home",    "About us", "Products", "Services", "Contact", "FAQ & Help",
                       "Imprint", "Site map", "News",     "Blog",     "Shop",    "Legal"};
    // The order counts: the recorded digests further down are matched to these sites by position.
    // Adding, removing or moving a site means that the digests have to be made again.
    const QList<QStringList> sites{
        {"--title", "One", "Home"},
        {"--title", "My site", "Home", "About us", "Products", "Contact", "FAQ & Help"},
        QStringList{"--title", "Twelve"} + twelve,
        {"--title", "A very long page title that the title bar cuts off before its buttons",
         "A very long caption for a tab that runs past the window's right edge", "Home"},
        {"--title", "\u00dcber uns \u2014 \u65e5\u672c\u8a9e\u306e\u30b5\u30a4\u30c8", "\u00dcber uns",
         "\u65e5\u672c\u8a9e", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",
         "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "\u0639\u0631\u0628\u064a", "Caf\u00e9"},
        {"--title", "No GIFs", "--no-gif", "Home", "About"},
        {"--title", "Alt & <b>", "--alt", "Home", "About & us", "<b>"},
        {"--title", "Narrow", "--size", "160x300", "W", "WW", "WWW", "WWWW", "WWWWW"},
        QStringList{"--title", "Large", "--size", "1600x1200"} + twelve + twelve + twelve,
    };
    QList<QStringList> both;
    // All classic sites come first, then the same ones in modern form. The language is given
    // outright so that the pages do not depend on a default.
    for (const char* form : {"classic", "modern"})
        for (const QStringList& site : sites)
            both.append(QStringList{"--pages", form, "--lang", "en"} + site);
    return both;
}

// The batch program paints the window from the site, and the window captures itself: for every
// site, both write the same files byte for byte, the pictures and frame pieces among them, at any
// size (the smallest too, whose bottom piece once held pieces of the window's controls).
TEST(BatchProgram, WritesWhatTheWindowWritesForEverySite)
{
    QList<QStringList> sites = sitesInBothForms();
    // Further sites are added here and not in sitesInBothForms(), whose sites each need a recorded
    // digest. These need none, because the window supplies what they are compared with.
    for (const char* form : {"classic", "modern"})
        sites.append({"--pages", form, "--lang", "en", "--size", "160x100", "Home", "About us", "Products", "FAQ"});
    sites.append({"--colors", "high-contrast-black", "--lang", "en", "Home", "Products"});
    sites.append({"--pages", "modern", "--colors", "lilac", "--dark-colors", "night", "--lang", "en", "Home", "About"});
    for (const QStringList& args : sites) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QTemporaryDir byBatch;
        const Outcome o = runBatchProgram(QStringList{"--quiet", "--out", byBatch.path()} + args, QDir::tempPath());
        ASSERT_EQ(o.status, 0) << o.err.toStdString();

        // The window gets its settings from the same arguments through the same parser. `fields`
        // is passed along so that settings which were not given keep the window's defaults, as
        // they do in the batch program.
        const ParsedArguments parsed = parseArguments(args);
        ASSERT_TRUE(std::holds_alternative<BatchOptions>(parsed));
        pw::Site site;
        site.take(std::get<BatchOptions>(parsed).given, std::get<BatchOptions>(parsed).fields);
        test::MainWindowFixture fx;
        fx.window().setSite(site);
        fx.window().generate();

        // Comparing the name lists in full also catches a file that just the batch program wrote,
        // which the loop over the window's files would not notice.
        const QStringList files = filesIn(fx.dir());
        EXPECT_EQ(files, filesIn(byBatch.path()));
        for (const QString& f : files)
            EXPECT_EQ(test::readFile(fx.dir() + "/" + f), test::readFile(byBatch.filePath(f))) << f.toStdString();
    }
}

// A digest of what the folder holds but its site file, each page and stylesheet with the program's
// version taken out, so that a new version makes the same digest.
QByteArray pageSetDigest(const QString& folder)
{
    // Each file adds its name and the hash of its bytes, in the sorted order of filesIn(). A
    // renamed, added, missing or changed file therefore changes the result, and the order in which
    // the files were written does not.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const QByteArray version(pw::config::kVersion);
    for (const QString& name : filesIn(folder)) {
        // The site file is left out, so changes to its format do not touch the recorded digests.
        if (name == "paneweaver.json")
            continue;
        // The version appears in two spellings, with and without a 'v', and both are replaced. The
        // replacement is made on the bytes in memory; the file stays as it is.
        const QByteArray bytes = test::readFile(folder + "/" + name)
                                     .replace("Paneweaver v" + version, "Paneweaver vVERSION")
                                     .replace("Paneweaver " + version, "Paneweaver VERSION");
        digest.addData(name.toUtf8() + '\n' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()
                       + '\n');
    }
    return digest.result().toHex();
}

// The page sets are those that the batch program wrote when it built the whole main window
// off-screen and captured it: the classic sets' digests below were made by that program (version
// 1.1, before it painted the window without widgets) from these sites; the modern sets' were made
// again when modern pages gained their head cell, site.css and the title as text on phones, by a
// program whose classic sets still gave 1.1's digests. PANEWEAVER_BATCH_UNDER_TEST names another
// program to make them with.
TEST(BatchProgram, WritesThePageSetsThatTheWindowOnceMade)
{
    // Eighteen digests for nine sites in two forms: the first nine belong to the classic sets and
    // the last nine to the modern ones, in the order in which sitesInBothForms() returns them.
    const QList<QByteArray> expected{
        // clang-format off
        "e5f4d787184ad061ef763d86525d7f31ace480a50339e5cc9e917c022de12ea0",
        "43b045ed19b505b8f88fd23be39a8cea43e36cdb08c1640e81066b772de3549b",
        "93027956c581ff5a6ce93e179efe15e4ab1698842102eb46ac657a46ee6b480e",
        "3040fe59cebd9cac38cdd00c1958a5ecf67088617b6da18e65e90ef897c76703",
        "0b07c8434f61ec19a1550babfa112b9a5f4a8a829d795e9f53962eb62823986c",
        "ce999f40d457bb0c1913ef9736dee9295e7484138be200968b1e772c1bcd82f9",
        "44b8e090ca7fbfe48ac49e9f5141b28947e21b11f1bf5098bf3f8da7fbc3dbd4",
        "fabbbdce40fd5b3d1f6cc60b020116e821920fa21136dc4b46b41e2e63c1a571",
        "832d7951c9c1b8c63573e5ec6c0fa5d57847c85e0c24a241702036837c5679fa",
        "eb5e778b04cbe8e962dd1499de4493617116af22b3eb84f8d5c591379bca64e5",
        "c9f909e22dd224dd13f29a9a67524daa30d5869e7e9db8b8af77a76189a723ca",
        "ed31ae4f5745fe54889553fc201a4ce0d724041ef6852e303d0f421673b84fe9",
        "0561c81992a2193d44f869326c0e6e3358c9a277a608a30c3d6de3f3e53dc30b",
        "e4ce76b4ceea039cd18a8dd275c8e3c90284c62c974be01f526a0a76887a3822",
        "dae7f6f866705ca59c8f6e69b68630eb2d6a73c0dee546ea42d3c5cc19df1a05",
        "1c3278a807f5ea74e64cce73845bad59a3671939326618d0ae67980c9b7eb0f9",
        "bfb56aedffcddc58d58cf7e7344cc794499eaac1a3156027977eba55d6515f90",
        "e770101f87691e2a403c19342b39b7c43ef0d15c18a61c0f2508664190ff71b3",
        // clang-format on
    };
    const QString program = qEnvironmentVariableIsSet("PANEWEAVER_BATCH_UNDER_TEST")
                                ? qEnvironmentVariable("PANEWEAVER_BATCH_UNDER_TEST")
                                : QStringLiteral(PANEWEAVER_BATCH);
    const QList<QStringList> sites = sitesInBothForms();
    // The digests are gathered first and compared together at the end, so one run of the test
    // shows every set that has changed.
    QStringList made;
    for (const QStringList& args : sites) {
        QTemporaryDir dir;
        const Outcome o = runBatchProgram(QStringList{"--quiet", "--out", dir.path()} + args, QDir::tempPath(), {}, {},
                                          program);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        made.append(QString::fromLatin1(pageSetDigest(dir.path())));
    }
    QStringList want;
    for (const QByteArray& digest : expected)
        want.append(QString::fromLatin1(digest));
    // On a failure the digests made are printed quoted and with commas, in the form of the list
    // above, ready to replace it when the change in the pages was intended.
    EXPECT_EQ(made, want) << "made:\n\"" << made.join("\",\n\"").toStdString() << "\",";
}

// For the same inputs the batch program writes byte for byte the files of the real window driven
// through its handlers.
TEST(BatchProgram, WritesWhatTheWindowWrites)
{
    // The empty name adds no tab in either program, and 'Tab 1' and 'tab1' lead to the same file
    // name, so both programs must also agree on which of the two is kept.
    const QStringList names{"Home", "About us", "Caf\u00e9", "", "Tab 1", "tab1"};
    const QString title = "My site \u65e5\u672c";
    QTemporaryDir byBatch;
    QStringList args{"--quiet", "--gif", "--out", byBatch.path(), "--title", title, "--size", "600x350"};
    const Outcome o = runBatchProgram(args + names, QDir::tempPath());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();

    test::MainWindowFixture fx;
    const test::MainWindowParts& ui = fx.ui();
    // Each name is put into the field and added with a click, so the window's own handlers do the
    // work, unlike in the test that hands over a finished site.
    for (const QString& name : names) {
        ui.tabNameEdit->setText(name);
        QTest::mouseClick(ui.addButton, Qt::LeftButton);
    }
    // The window starts with a default title, which has to be deleted before the new one goes in.
    ui.titleEdit->selectAll();
    QTest::keyClick(ui.titleEdit, Qt::Key_Delete);
    ui.titleEdit->insert(title); // typed: the test's key helpers know ASCII only
    fx.window().resize(600, 350);
    QTest::mouseClick(ui.generateButton, Qt::LeftButton);

    const QStringList files = filesIn(fx.dir());
    EXPECT_EQ(files, filesIn(byBatch.path()));
    // Four distinct file names with bitmap, GIF, page and no more make 12 files, three frame
    // pieces in two formats make 6, and the site file makes 19.
    EXPECT_EQ(files.size(), 3 * 4 + 2 * 3 + 1)
        << "five tabs, two of them sharing a stem, the frame pieces, the site file";
    for (const QString& f : files) {
        EXPECT_EQ(test::readFile(fx.dir() + "/" + f), test::readFile(byBatch.filePath(f))) << f.toStdString();
        if (f.endsWith(".gif")) {
            const QString bmp = f.chopped(4) + ".bmp";
            QImageReader reader(fx.dir() + "/" + f, "gif");
            EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), test::readImage(fx.dir() + "/" + bmp))
                << f.toStdString() << ": the window's GIF holds exactly its bitmap's pixels";
        }
    }
}

} // namespace

namespace {

// Every entry of the folder with its bytes, links as their targets.
QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    // Takes in more than filesIn() does: hidden entries, and with QDir::System also dangling links
    // and named pipes, so that a stray temporary file or a replaced link shows up in a comparison.
    QMap<QString, QByteArray> files;
    // The link test comes first because isFile() follows links and would record the target's
    // content instead. Anything that is neither link nor file is not opened, as reading a named
    // pipe could block the test.
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files.insert(info.fileName(), info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8()
                                      : info.isFile()  ? test::readFile(info.filePath())
                                                       : QByteArray("(not a file)"));
    return files;
}

using test::kEnd;
using test::kStart;

// What stands in the folder before a regeneration: an earlier page set of "Home" and "About", with
// one thing changed by hand.
TEST(BatchProgram, ARunKeepsEveryPagesContentOrRefusesAndChangesNothing)
{
    // The targets of the links lie outside the page folder, so a write through a link would show
    // there.
    QTemporaryDir outside;
    test::writeFile(outside.filePath("passwd"), "root:x:0:0");
    // Every case changes one file of a finished set. Most leave something that the program cannot
    // take content from or must not write over, and `refusal` is the part of the message that
    // gives the reason.
    const struct {
        const char* name;
        const char* file;
        std::function<void(const QString&)> change;
        const char* refusal; // nullptr: the run goes through and keeps the content
    } cases[] = {
        {"content edited", "about.html",
         [](const QString& p) { test::writeFile(p, test::withContentCell(test::readFile(p), "\n<p>Mine</p>")); },
         nullptr},
        {"the page rewritten around its marks", "about.html",
         [](const QString& p) { test::writeFile(p, "<x>\n  " + kStart + "\n<p>Mine</p>" + kEnd + "\n"); },
         "was changed outside its cells since Paneweaver wrote it (line 1)"},
        {"a hand-written page", "home.html", [](const QString& p) { test::writeFile(p, "<p>Mine</p>\n"); },
         "has neither of the marked comments"},
        {"a quoted mark", "about.html",
         [](const QString& p) { test::writeFile(p, kStart + "<!-- " + kStart + " -->" + kEnd); },
         "has two start marks"},
        {"UTF-16", "about.html", [](const QString& p) { test::writeFile(p, QByteArray("\xFF\xFE<\0", 4)); },
         "is saved as UTF-16"},
        {"a page linked outside", "home.html",
         [&](const QString& p) { QFile::remove(p), QFile::link(outside.filePath("passwd"), p); }, "is a symbolic link"},
        {"a dangling link at a page", "about.html",
         [&](const QString& p) { QFile::remove(p), QFile::link(outside.filePath("none"), p); }, "is a symbolic link"},
        {"a bitmap linked outside", "about.bmp",
         [&](const QString& p) { QFile::remove(p), QFile::link(outside.filePath("passwd"), p); }, "is a symbolic link"},
        {"a frame piece linked outside", "windowbottom.bmp",
         [&](const QString& p) { QFile::remove(p), QFile::link(outside.filePath("passwd"), p); }, "is a symbolic link"},
        {"a FIFO at a page", "home.html",
         [](const QString& p) { QFile::remove(p), ::mkfifo(QFile::encodeName(p).constData(), 0644); },
         "is a named pipe"},
        {"a folder at a bitmap", "home.bmp", [](const QString& p) { QFile::remove(p), QDir().mkdir(p); },
         "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The first run makes a sound set, so whatever the second one objects to can only come
        // from the change.
        ASSERT_EQ(runBatchProgram({"--quiet", "--gif", "Home", "About"}, dir.path()).status, 0);
        c.change(dir.filePath(c.file));
        const auto before = folderBytes(dir.path());
        // A new title gives the second run something to change in the pages and pictures, so an
        // unchanged folder afterwards really means that nothing was written.
        const Outcome o = runBatchProgram({"--quiet", "--gif", "--title", "New", "Home", "About"}, dir.path());
        if (!c.refusal) {
            EXPECT_EQ(o.status, 0) << o.err.toStdString();
            // The text between the marks must come back byte for byte, with its line break,
            // although the page around it was made anew.
            EXPECT_TRUE(test::readFile(dir.filePath(c.file)).contains(kStart + "\n<p>Mine</p>" + kEnd));
            continue;
        }
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.err.startsWith("paneweaver-batch: "));
        EXPECT_TRUE(o.err.contains(dir.filePath(c.file))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.refusal)) << o.err.toStdString();
        // One bad file stops the whole run, including the files that could have been written. That
        // requires the program to look at everything before its first write.
        EXPECT_EQ(folderBytes(dir.path()), before) << "a refused run changes nothing";
        EXPECT_EQ(test::readFile(outside.filePath("passwd")), QByteArray("root:x:0:0"));
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("none")));
    }
    // --fresh starts a page afresh, but never writes through a link.
    QTemporaryDir dir;
    test::writeFile(dir.filePath("home.html"), "<p>no marks</p>");
    // Without --fresh such a page is refused, as the hand-written one in the table is. With it the
    // old content is given up and the page gets its marks.
    EXPECT_EQ(runBatchProgram({"--quiet", "--fresh", "Home"}, dir.path()).status, 0);
    EXPECT_TRUE(test::readFile(dir.filePath("home.html")).contains(kStart));
    QFile::remove(dir.filePath("home.html"));
    QFile::link(outside.filePath("passwd"), dir.filePath("home.html"));
    EXPECT_EQ(runBatchProgram({"--quiet", "--fresh", "Home"}, dir.path()).status, 1);
    EXPECT_EQ(test::readFile(outside.filePath("passwd")), QByteArray("root:x:0:0"));
}

// A folder shared with another user (a group's web folder): what that user plants there cannot make
// a run by root replace a file elsewhere.
TEST(BatchProgram, ALinkPlantedByAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    QTemporaryDir shared, privateDir;
    // Mode 1777 is that of /tmp: anyone may create entries, but may not remove or rename those of
    // others.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    test::writeFile(privateDir.filePath("secret"), "root only");
    ASSERT_EQ(::chmod(QFile::encodeName(privateDir.filePath("secret")).constData(), 0600), 0);
    const QByteArray target = QFile::encodeName(privateDir.filePath("secret"));
    const QByteArray link = QFile::encodeName(shared.filePath("home.html"));
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    // The child must leave through _exit(): a normal return would run the destructors of its
    // copies of the temporary folders and delete them while the parent still needs them.
    if (child == 0) {
        if (::setgid(gid) != 0 || ::setuid(uid) != 0 || ::symlink(target.constData(), link.constData()) != 0)
            ::_exit(1);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user planted the link";
    // The program itself runs as root, which could write to the target. The refusal therefore has
    // to come from the program's own check, not from the file's permissions.
    const Outcome o = runBatchProgram({"--quiet", "Home"}, shared.path());
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.err.contains(shared.filePath("home.html") + " is a symbolic link")) << o.err.toStdString();
    EXPECT_EQ(test::readFile(privateDir.filePath("secret")), QByteArray("root only"));
    // The filters also show hidden entries, so a temporary file left behind by the refused run
    // would be found.
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"home.html"})
        << "nothing written";
    EXPECT_TRUE(QFileInfo(shared.filePath("home.html")).isSymLink());
}

TEST(BatchProgram, AWorkingFolderThatWasRemovedIsNamedAsSuch)
{
    QTemporaryDir root;
    const QByteArray gone = QFile::encodeName(root.filePath("gone"));
    ASSERT_EQ(::mkdir(gone.constData(), 0755), 0);
    // The child enters the folder and then removes it, which Linux allows. The program thus starts
    // in a working folder that no longer has a path.
    const Outcome o = runBatchProgram({"--quiet", "Home"}, root.filePath("gone"), [gone] {
        if (::chdir(gone.constData()) != 0 || ::rmdir(gone.constData()) != 0)
            ::_exit(99);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "paneweaver-batch: the working folder cannot be used (No such file or directory): give --out "
                     "FOLDER\n");
}

} // namespace

namespace {

// Without a site file the height a page was made with is not known: hand-set heights that the run
// replaces are named, never lost without a word.
TEST(BatchProgram, HandSetHeightsReplacedWithoutASiteFileAreNamed)
{
    QTemporaryDir dir;
    ASSERT_EQ(runBatchProgram({"--quiet", "--out", dir.path(), "Home"}, dir.path()).status, 0);
    QByteArray home = test::readFile(dir.filePath("home.html"));
    // Both side pieces have names that end in 'side.gif', so one replacement changes the left and
    // the right height. That is why the message names 900 twice.
    home.replace("side.gif\" WIDTH=8 HEIGHT=308", "side.gif\" WIDTH=8 HEIGHT=900");
    test::writeFile(dir.filePath("home.html"), home);
    // The site file would tell the program that the page was made with a height of 308, so it has
    // to go for this case.
    ASSERT_TRUE(QFile::remove(dir.filePath("paneweaver.json")));
    const Outcome o = runBatchProgram({"--quiet", "--out", dir.path(), "Home"}, dir.path());
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.err.contains("home.html: its side pieces' heights, 900 and 900, become 308, the window's height"))
        << o.err.toStdString();
}

// What the pictures show is what the site file records: made again from it, a set of the untouched
// default title is the same, the title bar's caption too.
TEST(BatchProgram, ASiteFileRemakesItsSiteExactly)
{
    // Only the site file is carried over to the second folder; the rest has to be made from it.
    QTemporaryDir first, again;
    ASSERT_EQ(runBatchProgram({"--quiet", "--out", first.path(), "Home", "About"}, first.path()).status, 0);
    test::writeFile(again.filePath("paneweaver.json"), test::readFile(first.filePath("paneweaver.json")));
    // No tab names are given here: they come from the site file, as does everything else that
    // describes the site.
    ASSERT_EQ(runBatchProgram({"--quiet", "--site", again.path()}, again.path()).status, 0);
    for (const char* file : {"home.bmp", "about.bmp", "home.html", "windowbottom.bmp", "paneweaver.json"})
        EXPECT_EQ(test::readFile(again.filePath(file)), test::readFile(first.filePath(file))) << file;
}

// A reader that closes standard output early: exit 1 and a word, the set itself made.
TEST(BatchProgram, AClosedPipeIsAFailedWriteNotASignal)
{
    QTemporaryDir dir;
    const Outcome o = runBatchProgram({"--out", dir.path(), "Home"}, dir.path(), [] {
        // The signal's default action would end the program silently with no exit status of its
        // own. A status of 1 with a message shows that the program deals with it itself.
        std::signal(SIGPIPE, SIG_DFL); // as a shell starts it
        int ends[2];
        // The pipe is made in the child, so closing its reading end here leaves no reader
        // anywhere, and the first write to standard output must fail.
        if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0)
            ::_exit(99);
        ::close(ends[0]);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "paneweaver-batch: cannot write the list of files written: Broken pipe\n");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("home.html"))) << "the set itself is made";
}

} // namespace

namespace {

// A folder the user may not enter is named, with the reason, before anything is tried.
TEST(BatchProgram, AFolderThatCannotBeEnteredIsNamed)
{
    QTemporaryDir dir;
    const QString closed = dir.filePath("closed");
    ASSERT_TRUE(QDir().mkdir(closed));
    // A folder needs the execute permission to be entered, and 0666 gives just reading and
    // writing.
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0666), 0);
    const passwd* nobody = ::getpwnam("nobody");
    // Permissions do not hold root back, so a run as root needs another user to show the refusal.
    // Any other user can run the test as himself.
    if (::geteuid() == 0 && !nobody)
        GTEST_SKIP() << "running as root without a user 'nobody' to stand for a user";
    if (::geteuid() == 0) {
        // 'nobody' runs the program from where it was built: a build in a folder closed to other
        // users (a private checkout) cannot be tried this way.
        for (QFileInfo up(QStringLiteral(PANEWEAVER_BATCH)); !up.isRoot(); up = QFileInfo(up.absolutePath()))
            if (!up.permission(QFileDevice::ExeOther))
                GTEST_SKIP() << "user 'nobody' may not reach " << up.absoluteFilePath().toStdString();
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // A temporary folder is open to its owner alone, so its mode was widened just before: 'nobody'
    // must get through it, and the folder inside it must be the one that refuses.
    const Outcome o = runBatchProgram({"--quiet", "--out", closed, "Home"}, dir.path(), [nobody] {
        // The record is read only when running as root, and in that case the skip above has
        // already ruled out a null pointer.
        if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            ::_exit(99);
    });
    EXPECT_EQ(o.status, 1);
    // The whole of standard error is compared, so no second message about a failed write may
    // follow this one.
    EXPECT_EQ(o.err, "paneweaver-batch: --out " + closed + ": the folder cannot be entered (Permission denied)\n");
}

} // namespace
