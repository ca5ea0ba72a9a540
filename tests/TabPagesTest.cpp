/*
 * Runs the batch program and the main window on a real site in a temporary folder and compares
 * files, exit status and messages with what is expected. The fixture makes a site of three tabs;
 * the table tests take a snapshot of it and, for each row, put it back, make the user's change,
 * run the program and check the result. A refused run must leave the folder's files as they were
 * before it. The window tests build on the same fixture and page helpers, so renames are checked
 * both from the command line and through the list.
 */
#include "WindowSupport.h"
#include "app/Startup.h"
#include "generate/ContentCell.h"
#include "generate/ModernPage.h"
#include "generate/SiteFile.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicStatusBar.h"
#include "widgets/ListWidget.h"
#include "widgets/MessageBox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

// Tabs keep their pages from run to run: what a run may replace, move or remove, and what it must
// leave as the user left it.
namespace {

using test::kEnd;
using test::kStart;

// Holds what the expectations look at: the exit status and the text on standard error, where the
// messages they search for are written. Standard output is not kept. A run that hung or crashed
// has a negative status here, so it can never pass for the 0, 1 or 2 that the tests ask for.
struct Outcome {
    int status;
    QString err;
};

Outcome runBatch(const QStringList& args)
{
    // --quiet stands before the given arguments because they may hold "--", after which words are
    // taken as tab names.
    const test::ProgramRun run = test::runWithoutDisplay(QStringLiteral(PANEWEAVER_BATCH),
                                                         QStringList{"--quiet"} + args, QDir::currentPath());
    return {run.status, run.err};
}

QByteArray contentOf(const QString& page)
{
    // The line ends next to the marks are trimmed away, so an empty cell reads as "" and the same
    // text compares equal in CR LF and LF pages. A page without its marks reads as "(no content
    // cell)", which no test expects, so a lost cell cannot pass for an empty one.
    const QByteArray cell = test::contentCell(test::readFile(page));
    return cell.trimmed();
}

void putContent(const QString& page, const QByteArray& content)
{
    // The page is read and written back whole with only the cell exchanged, so it must already
    // hold its marks. The CR LF on both sides puts the text on lines of its own.
    test::writeFile(page, test::withContentCell(test::readFile(page), "\r\n" + content + "\r\n"));
}

// The site file with one text replaced, as a user editing it does.
void editSiteFile(const QString& folder, const QByteArray& from, const QByteArray& to)
{
    const QString path = folder + "/paneweaver.json";
    QByteArray bytes = test::readFile(path);
    // Without this check a text that is not in the site file would make the replacement do
    // nothing, and the test would go on with an unedited site. The ASSERT ends this helper only,
    // which has to return void for it; the calling test goes on with the failure noted.
    ASSERT_TRUE(bytes.contains(from)) << bytes.toStdString();
    // Every occurrence of the text is replaced, not just the first, so it has to be long enough to
    // name one place.
    test::writeFile(path, bytes.replace(from, to));
}

bool exists(const QString& folder, const char* name) { return QFileInfo::exists(folder + "/" + name); }

// A site of Home, About and Contact made by the batch program; About's page holds "<p>Who</p>".
class TabPages : public ::testing::Test {
public:
    // Public, like the helpers below, because the tables' lambdas get the fixture as an argument
    // and are no members of it.
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString page(const char* name) const { return dir.filePath(name); }
    // The folder holds these files and nothing else.
    void restore(const QMap<QString, QByteArray>& files)
    {
        // The whole tree goes, with the folders and links that an earlier row made, and the folder
        // is made again under the same path, so dir and all names built from it stay good. The map
        // holds plain files and their bytes, so links and subfolders do not come back.
        test::removeTree(folder());
        QDir().mkpath(folder());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            test::writeFile(dir.filePath(it.key()), it.value());
    }

protected:
    void SetUp() override
    {
        // Runs before each test of the fixture. When the site cannot be made, the fatal failure
        // keeps the test's body from running on an empty folder.
        ASSERT_EQ(runBatch({"--out", folder(), "Home", "About", "Contact"}).status, 0);
        // Only About gets content. It is the page whose loss or move can be seen, while Home and
        // Contact stay blank, so that the rows can also show what happens to the empty page of a
        // dropped tab.
        putContent(page("about.html"), "<p>Who</p>");
    }
};

// One row of the table that RunsOfTheBatchProgram walks through. Rows do not build on each other,
// as the folder is put back before each. A null change leaves the site as the fixture made it. An
// ASSERT within a row's lambda ends that lambda only, not the row.
struct Case {
    const char* name;
    std::function<void(TabPages&)> change; // what the user does to the folder first
    QStringList args;                      // the run after it, --site DIR before these
    // The rows expect 2 where the arguments do not fit the site and 1 where the state of the
    // site's files stops the run. For either, the test itself also compares the folder with its
    // state before the run, so the row need only check the message.
    int status;
    std::function<void(TabPages&, const Outcome&)> expect;
};

const Case kCases[] = {
    {"a new tab where another left starts empty",
     nullptr,
     {"--", "Home", "Gallery", "Contact"},
     0,
     [](TabPages& t, const Outcome& run) {
         // Gallery takes the place in the list that About had. Position alone must not hand
         // About's content to it: the run leaves the content where it is and only suggests the
         // rename.
         EXPECT_EQ(contentOf(t.page("gallery.html")), "") << "nothing is guessed from positions";
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
         EXPECT_TRUE(run.err.contains("about.html belongs to no tab; its content is still there. If the new tab "
                                      "\"Gallery\", whose page starts empty, is \"About\" renamed"))
             << run.err.toStdString();
         EXPECT_TRUE(run.err.contains("(--rename About=Gallery, or F2 in the window)")) << run.err.toStdString();
         // The page stays because its cell holds content. The two pictures are still as the
         // program wrote them and belong to no tab now, so they go.
         EXPECT_FALSE(exists(t.folder(), "about.bmp")) << "its picture is removed";
         EXPECT_FALSE(exists(t.folder(), "about.gif"));
         EXPECT_TRUE(run.err.contains("Removed about.bmp and about.gif")) << run.err.toStdString();
     }},
    {"a page left behind with no new tab starting empty suggests no rename",
     [](TabPages& t) {
         // Gallery's page is there with content before the run, so the new tab does not start
         // empty and cannot be About under a new name. Home's page serves as the model because it
         // already has the marks.
         test::writeFile(t.page("gallery.html"),
                         test::withContentCell(test::readFile(t.page("home.html")), "<p>Art</p>"));
     },
     {"--", "Home", "Gallery", "Contact"},
     0,
     [](TabPages&, const Outcome& run) {
         // The line end is part of the text searched for: it shows that the message stops here,
         // with no hint at a rename after it.
         EXPECT_TRUE(run.err.contains("about.html belongs to no tab; its content is still there.\n"))
             << run.err.toStdString();
         EXPECT_FALSE(run.err.contains("--rename")) << run.err.toStdString();
     }},
    {"--rename moves the content as F2 does",
     nullptr,
     {"--rename", "About=Our team"},
     0,
     [](TabPages& t, const Outcome& run) {
         // The file name is the stem of the new caption, "Our team" without its space and in lower
         // case, while the site file keeps the caption as it was given.
         EXPECT_EQ(contentOf(t.page("ourteam.html")), "<p>Who</p>");
         for (const char* gone : {"about.html", "about.bmp", "about.gif"})
             EXPECT_FALSE(exists(t.folder(), gone)) << gone;
         EXPECT_TRUE(run.err.contains("about.html is now ourteam.html.")) << run.err.toStdString();
         EXPECT_TRUE(
             test::readFile(t.page("paneweaver.json")).contains(R"({"caption": "Our team", "page": "ourteam"})"));
     }},
    {"--rename before a new tab list, which takes the renamed tab by its new name",
     nullptr,
     {"--rename", "About=Team", "--", "Team", "Home", "Links"},
     0,
     [](TabPages& t, const Outcome& run) {
         // The rename is applied before the list is read. Team is then a tab the site knows, and
         // it brings About's content along although it moves to the front; read the other way
         // round, Team would be a new tab and About a dropped one.
         EXPECT_EQ(contentOf(t.page("team.html")), "<p>Who</p>");
         EXPECT_FALSE(exists(t.folder(), "about.html"));
         // Contact is dropped by the list too, but its page is blank, so no page is reported as
         // left behind.
         EXPECT_FALSE(run.err.contains("belongs to no tab")) << run.err.toStdString();
     }},
    {"renames in order: a swap through a third name",
     [](TabPages& t) { putContent(t.page("contact.html"), "<p>Reach</p>"); },
     {"--rename", "About=X", "--rename", "Contact=About", "--rename", "X=Contact"},
     0,
     [](TabPages& t, const Outcome&) {
         // Traced in order: About=X gives "<p>Who</p>" to X, Contact=About gives "<p>Reach</p>" to
         // About, and X=Contact gives "<p>Who</p>" to Contact. X is a step between and must leave
         // no page.
         EXPECT_EQ(contentOf(t.page("contact.html")), "<p>Who</p>");
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Reach</p>");
         EXPECT_FALSE(exists(t.folder(), "x.html"));
     }},
    {"--rename of a tab whose name holds =",
     [](TabPages& t) {
         // The caption itself now holds the sign that parts the old name from the new one. "A=B=C"
         // has to be read as the tab "A=B" renamed to "C"; parted at the first sign it would name
         // a tab "A", which the site does not have.
         editSiteFile(t.folder(), R"({"caption": "About", "page": "about"})", R"({"caption": "A=B", "page": "about"})");
     },
     {"--rename", "A=B=C"},
     0,
     [](TabPages& t, const Outcome&) { EXPECT_EQ(contentOf(t.page("c.html")), "<p>Who</p>"); }},
    {"--rename of no tab of the site is a usage error",
     nullptr,
     {"--rename", "Team=About"},
     2,
     [](TabPages&, const Outcome& run) {
         EXPECT_TRUE(run.err.contains(
             "paneweaver-batch: --rename Team=About: the site has no such tab; its tabs are \"Home\", \"About\" and "
             "\"Contact\"\nTry 'paneweaver-batch --help'."))
             << run.err.toStdString();
     }},
    {"--rename onto a tab of the site is a usage error",
     nullptr,
     {"--rename", "About=Home"},
     2,
     [](TabPages&, const Outcome& run) {
         EXPECT_TRUE(run.err.contains("--rename About=Home: \"Home\" already is a tab of the site"))
             << run.err.toStdString();
     }},
    {"a later --rename that fails writes nothing of the earlier ones",
     nullptr,
     {"--rename", "About=Team", "--rename", "About=Us"},
     2,
     [](TabPages&, const Outcome& run) {
         // The first rename has already taken the name About away, so the second finds no such
         // tab. That the first one left no trace shows in the comparison of the folder, which the
         // test makes for each row with a status other than 0.
         EXPECT_TRUE(run.err.contains("--rename About=Us: the site has no such tab")) << run.err.toStdString();
     }},
    {"a rename in the site file carries the content and removes the old page",
     [](TabPages& t) {
         // Only the caption is changed; the page entry still names the file that holds the
         // content. This difference between the two is what the run takes as a rename, and
         // afterwards it writes the entry with both in step.
         editSiteFile(t.folder(), R"({"caption": "About", "page": "about"})",
                      R"({"caption": "Team", "page": "about"})");
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_EQ(contentOf(t.page("team.html")), "<p>Who</p>");
         for (const char* gone : {"about.html", "about.bmp", "about.gif"})
             EXPECT_FALSE(exists(t.folder(), gone)) << gone;
         EXPECT_TRUE(run.err.contains("about.html is now team.html.")) << run.err.toStdString();
         // The sentence is matched up to its full stop, so a picture named twice in the list would
         // not match.
         EXPECT_TRUE(run.err.contains("Removed about.bmp and about.gif: the site no longer uses them."))
             << "each file named once: " << run.err.toStdString();
         EXPECT_TRUE(test::readFile(t.page("paneweaver.json")).contains(R"({"caption": "Team", "page": "team"})"));
     }},
    {"a rename onto a page with content of its own is refused",
     [](TabPages& t) {
         // The rename would put about.html in the place of team.html, and both hold text of the
         // user's. One of the two would be lost, so the run has to stop before it writes.
         test::writeFile(t.page("team.html"),
                         test::withContentCell(test::readFile(t.page("home.html")), "<p>Ours</p>"));
         editSiteFile(t.folder(), R"({"caption": "About", "page": "about"})",
                      R"({"caption": "Team", "page": "about"})");
     },
     {},
     1,
     [](TabPages& t, const Outcome& run) {
         EXPECT_TRUE(run.err.contains(t.page("about.html") + " to " + t.page("team.html") + ", but "
                                      + t.page("team.html") + " holds content of its own"))
             << run.err.toStdString();
     }},
    {"an edit in a page's head is refused",
     [](TabPages& t) {
         QByteArray home = test::readFile(t.page("home.html"));
         // The tag goes in right behind <HEAD>, which lies outside both cells, where a run would
         // write its own text over it.
         test::writeFile(t.page("home.html"), home.replace("<HEAD>", "<HEAD>\r\n<meta name=\"x\">"));
     },
     {},
     1,
     [](TabPages& t, const Outcome& run) {
         EXPECT_TRUE(run.err.contains(t.page("home.html") + " was changed outside its cells")) << run.err.toStdString();
         EXPECT_TRUE(run.err.contains("Move it into the head cell, between " + QString(pw::kHeadStartMarker)))
             << "the head's own place is named: " << run.err.toStdString();
         EXPECT_TRUE(run.err.contains("give --replace-edits"));
     }},
    {"an edit in a page's body is pointed to the content cell",
     [](TabPages& t) {
         QByteArray home = test::readFile(t.page("home.html"));
         test::writeFile(t.page("home.html"), home.replace("<CENTER>", "<CENTER><P>Hi</P>"));
     },
     {},
     1,
     [](TabPages&, const Outcome& run) {
         // The edit of this row lies in the body, so the advice must name the content cell's mark,
         // not the head cell's as in the row before.
         EXPECT_TRUE(run.err.contains("Move it into the content cell, between " + QString(kStart)))
             << run.err.toStdString();
     }},
    {"a head cell written by hand is kept through a run and a rename, and is no edit",
     [](TabPages& t) {
         QByteArray about = test::readFile(t.page("about.html"));
         // A classic page is made without head marks, so the user puts them in, directly behind
         // </TITLE>. That is also where the next run is expected to write the cell.
         test::writeFile(t.page("about.html"), about.replace("</TITLE>", QByteArray("</TITLE>") + pw::kHeadStartMarker
                                                                             + "\r\n<meta name=\"description\" "
                                                                               "content=\"Us\">\r\n"
                                                                             + pw::kHeadEndMarker));
         // The rename is added so that the head cell has to travel to another file together with
         // the content cell, not merely stay in place.
         editSiteFile(t.folder(), R"({"caption": "About", "page": "about"})",
                      R"({"caption": "Team", "page": "about"})");
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_FALSE(run.err.contains("changed outside")) << run.err.toStdString();
         const QByteArray team = test::readFile(t.page("team.html"));
         // The text searched for runs from </TITLE> to the end of the head, so the cell must be
         // there with its bytes unchanged and nothing may stand before or behind it.
         EXPECT_TRUE(team.contains(QByteArray("</TITLE>") + pw::kHeadStartMarker
                                   + "\r\n<meta name=\"description\" content=\"Us\">\r\n" + pw::kHeadEndMarker
                                   + "</HEAD>\r\n"))
             << team.toStdString();
         EXPECT_EQ(contentOf(t.page("team.html")), "<p>Who</p>");
     }},
    {"a page in LF line ends, with a byte-order mark, is no edit and stays so",
     [](TabPages& t) {
         const QByteArray about = test::readFile(t.page("about.html"));
         // The bytes EF BB BF are put in front and each CR LF is cut to LF, as an editor may save
         // the page. The inner QByteArray is a copy for replace to change, since about is const.
         test::writeFile(t.page("about.html"), "\xEF\xBB\xBF" + QByteArray(about).replace("\r\n", "\n"));
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_FALSE(run.err.contains("changed outside")) << run.err.toStdString();
         const QByteArray about = test::readFile(t.page("about.html"));
         // The run writes the page anew and must keep both traits: the byte-order mark stays in
         // front of the page's first comment, and no CR comes back.
         EXPECT_TRUE(about.startsWith("\xEF\xBB\xBF<!-- This page"));
         EXPECT_FALSE(about.contains('\r'));
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
         EXPECT_TRUE(test::readFile(t.page("home.html")).contains("\r\n")) << "other pages keep theirs";
         EXPECT_EQ(runBatch({"--site", t.folder()}).status, 0) << "the page as written is no edit either";
     }},
    {"a byte-order mark removed and CR LF brought back are no edits",
     [](TabPages& t) {
         const QByteArray about = test::readFile(t.page("about.html"));
         test::writeFile(t.page("about.html"), "\xEF\xBB\xBF" + QByteArray(about).replace("\r\n", "\n"));
         // This run turns the page with the mark and LF ends into one that the program itself
         // wrote. Only then is the way back, made below, a difference from what it wrote last.
         ASSERT_EQ(runBatch({"--site", t.folder()}).status, 0);
         // sliced(3) cuts off the three bytes of the byte-order mark. The page has no CR at this
         // point, so turning each LF into CR LF cannot double one.
         QByteArray again = test::readFile(t.page("about.html")).sliced(3);
         test::writeFile(t.page("about.html"), again.replace("\n", "\r\n"));
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_FALSE(run.err.contains("changed outside")) << run.err.toStdString();
         const QByteArray about = test::readFile(t.page("about.html"));
         EXPECT_TRUE(about.startsWith("<!-- This page"));
         // Equal counts mean that each LF has its CR, so the page is not left with mixed line
         // ends.
         EXPECT_EQ(about.count("\r\n"), about.count('\n'));
     }},
    {"--fresh alone writes template pages over edits and pages without marks",
     [](TabPages& t) {
         QByteArray home = test::readFile(t.page("home.html"));
         test::writeFile(t.page("home.html"), home.replace("<HEAD>", "<HEAD>\r\n<meta name=\"x\">"));
         // Both states would be trouble for the user's text in a plain run: home.html holds an
         // edit outside its cells, and contact.html has no marks that show where its content is.
         test::writeFile(t.page("contact.html"), "<p>No marks</p>\r\n");
     },
     {"--fresh"},
     0,
     [](TabPages& t, const Outcome& run) {
         // A site made from nothing in another folder gives the pages to compare with. about.html
         // can only equal its twin there if its "<p>Who</p>" is gone as well, so the comparison
         // also shows that --fresh empties the cells.
         QTemporaryDir made;
         ASSERT_EQ(runBatch({"--out", made.path(), "Home", "About", "Contact"}).status, 0);
         for (const char* name : {"home.html", "about.html", "contact.html"})
             EXPECT_EQ(test::readFile(t.page(name)), test::readFile(made.filePath(name))) << name;
         EXPECT_TRUE(run.err.contains("Replaced the changes outside the cells of"))
             << "the replaced pages are named: " << run.err.toStdString();
     }},
    {"a page name in the site file that is not in the folder is named",
     [](TabPages& t) {
         // Both entries now name pages that are not there. For About the run falls back to the
         // page its caption leads to, about.html, which exists. Friends has no friends.html to
         // fall back to, so it starts empty.
         editSiteFile(t.folder(), R"({"caption": "About", "page": "about"})",
                      R"({"caption": "About", "page": "link"})");
         editSiteFile(t.folder(), R"({"caption": "Contact", "page": "contact"})",
                      R"({"caption": "Friends", "page": "links"})");
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_TRUE(run.err.contains("About: its page link.html is not in the folder; its content is taken from "
                                      "about.html."))
             << run.err.toStdString();
         EXPECT_TRUE(run.err.contains("Friends: its page links.html is not in the folder; it starts empty."))
             << run.err.toStdString();
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
     }},
    {"--replace-edits replaces the edit and keeps the content",
     [](TabPages& t) {
         QByteArray about = test::readFile(t.page("about.html"));
         // The same kind of edit that stops a run without the option. With it, the text outside
         // the cells is lost, while the cell's content must be carried over into the new page.
         test::writeFile(t.page("about.html"), about.replace("<HEAD>", "<HEAD>\r\n<meta name=\"x\">"));
     },
     {"--replace-edits"},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_TRUE(run.err.contains("Replaced the changes outside the cells of " + t.page("about.html") + ";"))
             << run.err.toStdString();
         EXPECT_FALSE(test::readFile(t.page("about.html")).contains("<meta name=\"x\">"));
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
     }},
    {"a hand-set HEIGHT= is no edit",
     [](TabPages& t) {
         QByteArray about = test::readFile(t.page("about.html"));
         // Only the left side piece is changed, from 308 to 900. A height is the one thing outside
         // the cells that the rows change by hand without the run calling it an edit.
         test::writeFile(t.page("about.html"), about.replace("windowleftside.gif\" WIDTH=8 HEIGHT=308",
                                                             "windowleftside.gif\" WIDTH=8 HEIGHT=900"));
     },
     {"--title", "New"},
     0,
     [](TabPages& t, const Outcome&) {
         // The run has to carry the 900 over into the page, not put its own 308 back.
         EXPECT_TRUE(test::readFile(t.page("about.html")).contains("windowleftside.gif\" WIDTH=8 HEIGHT=900"));
     }},
    {"an old form's files are removed",
     nullptr,
     {"--pages", "modern"},
     0,
     [](TabPages& t, const Outcome& run) {
         // Modern pages use no pictures of these two kinds, so none may be left, neither those of
         // the tabs nor those of the window's frame.
         for (const QString& name : QDir(t.folder()).entryList(QDir::Files))
             EXPECT_FALSE(name.endsWith(".bmp") || name.endsWith(".gif")) << name.toStdString();
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
         EXPECT_TRUE(run.err.contains("windowbottom.bmp")) << run.err.toStdString();
     }},
    {"a leftover changed by hand stays and is named",
     [](TabPages& t) { test::writeFile(t.page("contact.gif"), test::readFile(t.page("contact.gif")) + "x"); },
     {"--", "Home", "About"},
     0,
     [](TabPages& t, const Outcome& run) {
         // The added byte makes the picture differ from the hash noted for it, so it may be the
         // user's work and stays. contact.bmp beside it still matches its hash and goes.
         EXPECT_TRUE(exists(t.folder(), "contact.gif"));
         EXPECT_FALSE(exists(t.folder(), "contact.bmp"));
         EXPECT_FALSE(exists(t.folder(), "contact.html")) << "an empty page of a dropped tab goes";
         EXPECT_TRUE(run.err.contains("contact.gif was changed since Paneweaver wrote it")) << run.err.toStdString();
         // The first run must not forget the file it left behind: only if the file is still in the
         // record can a second run name it again.
         const Outcome again = runBatch({"--site", t.folder()});
         EXPECT_TRUE(again.err.contains("contact.gif was changed since Paneweaver wrote it"))
             << "every run names it: " << again.err.toStdString();
     }},
    {"a damaged record loses nothing and says so",
     [](TabPages& t) { editSiteFile(t.folder(), R"("written": {)", R"("written": {"x": 1, )"); },
     {"--", "Home", "About"},
     0,
     [](TabPages& t, const Outcome& run) {
         // The added entry "x": 1 is a bare number where the others hold a hash. One such entry
         // makes the whole record count as damaged, so even Contact's files, whose own entries are
         // whole, are not removed.
         EXPECT_TRUE(exists(t.folder(), "contact.html") && exists(t.folder(), "contact.bmp")) << "nothing removed";
         EXPECT_TRUE(run.err.contains("The record of written files in paneweaver.json is damaged"))
             << run.err.toStdString();
     }},
    {"a record naming a file the program never writes leaves it alone",
     [](TabPages& t) {
         test::writeFile(t.page("notes.txt"), "mine");
         // The hash fits the bytes, so a mismatch cannot be what keeps the file. What must keep it
         // is that its name is none the program writes.
         const QByteArray hash = QCryptographicHash::hash("mine", QCryptographicHash::Sha256).toHex();
         editSiteFile(t.folder(), R"("written": {)", R"("written": {"notes.txt": {"sha256": ")" + hash + R"("}, )");
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_EQ(test::readFile(t.page("notes.txt")), "mine");
         EXPECT_TRUE(run.err.contains(R"(The record of written files names "notes.txt", which is no file Paneweaver)"))
             << run.err.toStdString();
         EXPECT_FALSE(test::readFile(t.page("paneweaver.json")).contains("notes.txt")) << "and forgets it";
     }},
    {"a record naming a file outside the folder is damaged and removes nothing",
     [](TabPages& t) {
         QDir(t.folder()).mkdir("sub");
         test::writeFile(t.page("sub/x"), "elsewhere");
         // Here too the hash is the right one, so only the path in the entry's name can be what
         // stops a removal.
         const QByteArray hash = QCryptographicHash::hash("elsewhere", QCryptographicHash::Sha256).toHex();
         editSiteFile(t.folder(), R"("written": {)", R"("written": {"sub/../sub/x": {"sha256": ")" + hash + R"("}, )");
     },
     {"--", "Home", "About"},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_EQ(test::readFile(t.page("sub/x")), "elsewhere");
         // An unknown plain name like notes.txt costs only its own entry, but a name with a path
         // in it spoils the whole record. Contact was dropped by this run, and its picture stays
         // all the same.
         EXPECT_TRUE(exists(t.folder(), "contact.bmp")) << "a damaged record removes nothing";
         EXPECT_TRUE(run.err.contains("is damaged")) << run.err.toStdString();
     }},
    {"a recorded leftover that became a link is named and stops nothing",
     [](TabPages& t) {
         QFile::remove(t.page("contact.gif"));
         // The link takes the recorded name and leads to a picture still in use, with other bytes
         // than those noted. The run must not treat it as its own file, nor fail on it.
         QFile::link(t.page("home.gif"), t.page("contact.gif"));
     },
     {"--", "Home", "About"},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_TRUE(QFileInfo(t.page("contact.gif")).isSymLink());
         EXPECT_TRUE(run.err.contains(t.page("contact.gif") + " is no longer a file Paneweaver wrote"))
             << run.err.toStdString();
     }},
    {"an empty page is a missing page",
     [](TabPages& t) { test::writeFile(t.page("contact.html"), ""); },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         // The page has no bytes and so no marks, yet the run does not stop: it makes the page as
         // for a tab that never had one.
         EXPECT_TRUE(test::readFile(t.page("contact.html")).startsWith("<!-- This page was created by Paneweaver"))
             << "made anew";
         EXPECT_EQ(contentOf(t.page("contact.html")), "");
         EXPECT_FALSE(run.err.contains("changed outside")) << run.err.toStdString();
     }},
    {"blanks stripped from line ends are no edit",
     [](TabPages& t) {
         QByteArray about = test::readFile(t.page("about.html"));
         // Makes sure that the part before the content cell has blanks at line ends at all.
         // Without them the replacement below would change nothing and the row would prove
         // nothing.
         ASSERT_TRUE(about.first(about.indexOf(test::kStart)).contains(" \r\n"));
         test::writeFile(t.page("about.html"), about.replace(" \r\n", "\r\n"));
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_FALSE(run.err.contains("changed outside")) << run.err.toStdString();
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
     }},
    {"hand-set heights are named when the site turns modern",
     [](TabPages& t) {
         QByteArray about = test::readFile(t.page("about.html"));
         test::writeFile(t.page("about.html"), about.replace("windowleftside.gif\" WIDTH=8 HEIGHT=308",
                                                             "windowleftside.gif\" WIDTH=8 HEIGHT=900"));
     },
     {"--pages", "modern"},
     0,
     [](TabPages& t, const Outcome& run) {
         // Only the left piece was set by hand, but the message gives the heights of both, 900 for
         // the left and the unchanged 308 for the other. The numbers would be lost otherwise, as a
         // modern page has no place for them.
         EXPECT_TRUE(run.err.contains("about.html: its side pieces' heights, 900 and 308, were set by hand; modern "
                                      "pages have no side pieces"))
             << run.err.toStdString();
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
     }},
    {"a format 1 site file still opens",
     [](TabPages& t) {
         test::writeFile(t.page("paneweaver.json"),
                         R"({"format": 1, "width": 485, "height": 308, "tabs": ["Home", "About", "Contact"]})");
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         // The old form lists captions alone, with no page names, so each page has to be found
         // through its caption: "About" leads to about.html.
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
         EXPECT_TRUE(test::readFile(t.page("paneweaver.json")).contains("\"format\": 2"));
         // A site file that never had a record is told apart from one whose record is damaged. The
         // run says so and writes the file in the new form.
         EXPECT_TRUE(run.err.contains("held no record of written files")) << run.err.toStdString();
     }},
};

// Renames that meet other tabs, made in the site file: Home holds "<p>Hi</p>", About "<p>Who</p>"
// and Contact "<p>Reach</p>". A page name receives content from one tab at most, and each content
// follows its tab.
void putAllContent(TabPages& t)
{
    putContent(t.page("home.html"), "<p>Hi</p>");
    putContent(t.page("contact.html"), "<p>Reach</p>");
}

void renameInSiteFile(TabPages& t, const char* caption, const char* page, const char* to)
{
    // Caption and page are both part of the text searched for, in the very spacing the program
    // writes; another spacing would fail the check in editSiteFile. The page stays as it was, so
    // that the entry still tells where the content lies.
    editSiteFile(t.folder(), QString(R"({"caption": "%1", "page": "%2"})").arg(caption, page).toUtf8(),
                 QString(R"({"caption": "%1", "page": "%2"})").arg(to, page).toUtf8());
}

// The window's rename test takes its refusals from rows 0 and 2 and its contents from row 3 by
// index. New rows belong at the end, or those indexes have to change with them.
const struct RenameCase {
    const char* name;
    std::function<void(TabPages&)> rename;
    // The tests look at its first character to see whether it is empty, so it must never be null.
    const char* refusal;                // empty: the run goes ahead
    QMap<QString, QByteArray> contents; // page: content after the run
} kRenames[] = {
    {"onto another tab's blank page",
     [](TabPages& t) { renameInSiteFile(t, "About", "about", "Contact"); },
     R"(The tabs "Contact" (about.html until now) and "Contact" would both be written as contact.html)",
     {}},
    {"onto a new tab",
     [](TabPages& t) {
         renameInSiteFile(t, "About", "about", "Team");
         // A bare string among the tabs is a tab that has no page yet. It is put first in the
         // list, so the message names it before the renamed tab; in the window's test the new tab
         // comes last and the order in the message is the other way round.
         editSiteFile(t.folder(), R"("tabs": [)", R"("tabs": ["Team", )");
     },
     R"(The tabs "Team" and "Team" (about.html until now) would both be written as team.html)",
     {}},
    {"two tabs onto one stem",
     [](TabPages& t) {
         // The blank and the underscore are both dropped from a stem, so two different captions
         // end up with the one name ab.html.
         renameInSiteFile(t, "About", "about", "a b");
         renameInSiteFile(t, "Contact", "contact", "a_b");
     },
     R"(The tabs "a b" (about.html until now) and "a_b" (contact.html until now) would both be written as ab.html)",
     {}},
    {"a swap",
     [](TabPages& t) {
         renameInSiteFile(t, "About", "about", "Contact");
         // After the line above, two entries have the caption Contact. The page in the text
         // searched for picks the right one, the entry that still names contact.
         renameInSiteFile(t, "Contact", "contact", "About");
     },
     "",
     {{"home.html", "<p>Hi</p>"}, {"about.html", "<p>Reach</p>"}, {"contact.html", "<p>Who</p>"}}},
    {"a cycle of three",
     [](TabPages& t) {
         // Each of the three pages is both the source of one move and the target of another, so
         // whichever is moved first would overwrite content still to be moved. The run must come
         // out right without a free name among them.
         renameInSiteFile(t, "Home", "home", "About");
         renameInSiteFile(t, "About", "about", "Contact");
         renameInSiteFile(t, "Contact", "contact", "Home");
     },
     "",
     {{"about.html", "<p>Hi</p>"}, {"contact.html", "<p>Who</p>"}, {"home.html", "<p>Reach</p>"}}},
};

TEST_F(TabPages, RenamesThatMeetOtherTabs)
{
    putAllContent(*this);
    // Taken once, after all three pages have their text, so every row starts from the same files.
    const QMap<QString, QByteArray> made = test::filesOf(folder());
    for (const RenameCase& c : kRenames) {
        SCOPED_TRACE(c.name);
        restore(made);
        c.rename(*this);
        // Taken after the rename was written into the site file. A refused run is compared with
        // the edited site and must keep that edit too.
        const QMap<QString, QByteArray> before = test::filesOf(folder());
        const Outcome run = runBatch({"--site", folder()});
        if (*c.refusal) {
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.contains(c.refusal)) << run.err.toStdString();
            EXPECT_EQ(test::filesOf(folder()), before) << "a refused run changes nothing";
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        for (auto it = c.contents.cbegin(); it != c.contents.cend(); ++it)
            EXPECT_EQ(contentOf(page(it.key().toLatin1())), it.value()) << it.key().toStdString();
        // A second run finds page entries that should now fit the captions. Had the first run left
        // the old entries in place, this one would move the contents once more, and a swap would
        // undo itself.
        const Outcome again = runBatch({"--site", folder()});
        EXPECT_EQ(again.status, 0) << again.err.toStdString();
        for (auto it = c.contents.cbegin(); it != c.contents.cend(); ++it)
            EXPECT_EQ(contentOf(page(it.key().toLatin1())), it.value()) << "the next run keeps them";
    }
}

// A renaming run of many tabs, killed at random moments while its files move into place: every
// content cell is afterwards in exactly one page, and the next run finishes the work, calling
// nothing that the killed run wrote an edit.
TEST_F(TabPages, AKillWhileARenamingRunMovesItsFilesLosesNoContent)
{
    // The many tabs make the moving of the files last long enough to be hit by a kill, and the
    // many kills spread the hits over different moments of it.
    constexpr int kTabs = 120, kKills = 50;
    QStringList tabs;
    for (int i = 0; i < kTabs; ++i)
        tabs.append(QString("Tab %1").arg(i));
    // An empty map clears the folder, so the three tabs of SetUp do not mix with the numbered
    // ones.
    restore({});
    ASSERT_EQ(runBatch(QStringList{"--out", folder(), "--"} + tabs).status, 0);
    // Each page gets a text of its own number, by which its cell is found again later, whatever
    // file it is in.
    for (int i = 0; i < kTabs; ++i)
        putContent(dir.filePath(QString("tab%1.html").arg(i)), QString("<p>cell %1</p>").arg(i).toUtf8());
    QByteArray renamed = test::readFile(page("paneweaver.json"));
    // All tabs are renamed in one pass, Tab 7 to Page 7. The quote right behind the number keeps
    // "Tab 1" from also matching "Tab 12".
    for (int i = 0; i < kTabs; ++i)
        renamed.replace(QString(R"({"caption": "Tab %1", "page")").arg(i).toUtf8(),
                        QString(R"({"caption": "Page %1", "page")").arg(i).toUtf8());
    test::writeFile(page("paneweaver.json"), renamed);
    const QMap<QString, QByteArray> start = test::filesOf(folder());

    // The fixed seed gives the same row of delays in each run of the test. What a kill hits still
    // depends on how fast the machine is.
    QRandomGenerator random(20261216);
    int killedDuringMoves = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        restore(start);

        // The process is started here directly and not through runBatch, which comes back only
        // when the program has ended and so leaves no moment to kill it.
        QProcess batch;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        batch.setProcessEnvironment(env);
        batch.start(QStringLiteral(PANEWEAVER_BATCH), {"--quiet", "--site", folder()});
        ASSERT_TRUE(batch.waitForStarted());
        // The journal is there from just before the first move to just after the last.
        const QString journal = page(".paneweaver-journal");
        QElapsedTimer waited;
        waited.start();
        // Ends when the journal appears, when the program is done before the journal was seen, or
        // after a minute, so a run that never moves a file cannot hang the test. The short sleep
        // between looks keeps the start of the moves from being missed by much.
        while (!QFileInfo::exists(journal) && batch.state() == QProcess::Running && waited.elapsed() < 60000)
            QThread::usleep(50);
        // Waits between 0 and 3999 microseconds more, so that the kill falls at a different point
        // of the moves each time.
        QThread::usleep(random.bounded(4000));
        // Looked up just before the kill: a journal that is still there means that moves were
        // under way. When the run was already over, the kill hits nothing, and the checks below
        // are made on a finished run.
        killedDuringMoves += QFileInfo::exists(journal) ? 1 : 0;
        batch.kill();
        // The killed process has to be gone before the next run starts on the same folder.
        batch.waitForFinished();

        // An ordinary run, with no option for repair, has to finish what the killed one began.
        // Pages that were written but not yet noted must not look like the user's edits to it.
        const Outcome next = runBatch({"--site", folder()});
        EXPECT_EQ(next.status, 0) << next.err.toStdString();
        EXPECT_FALSE(next.err.contains("changed outside its cells")) << next.err.toStdString();
        // Counts the files that hold each cell. Hidden files are looked at too, so a copy left
        // behind under a working name shows up as a second one.
        QMap<QString, int> pagesOfCell;
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden)) {
            const QByteArray bytes = test::readFile(dir.filePath(name));
            for (int i = 0; i < kTabs; ++i)
                if (bytes.contains(QString("<p>cell %1</p>").arg(i).toUtf8()))
                    pagesOfCell[QString::number(i)] += 1;
        }
        // A cell in no file has no entry in the map, and value() gives 0 for it; so 0 means lost
        // content and 2 or more a copy left over.
        for (int i = 0; i < kTabs; ++i)
            EXPECT_EQ(pagesOfCell.value(QString::number(i)), 1) << "cell " << i;
        // The counts do not tell whether a cell is in the right page, so one page is checked by
        // its name.
        EXPECT_EQ(contentOf(dir.filePath("page7.html")), "<p>cell 7</p>");
    }
    // At least 25 of the 50 kills must have come while the journal was there. Without this limit,
    // a faster machine or a change in the program could let all kills come too late, and the test
    // would pass without testing anything.
    EXPECT_GE(killedDuringMoves, kKills / 2) << "the kills are to come while the files move";
}

TEST_F(TabPages, RunsOfTheBatchProgram)
{
    // Making the site once and putting its files back for each row saves a run of the program per
    // row.
    const QMap<QString, QByteArray> made = test::filesOf(folder());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        restore(made);
        // Calling an empty std::function would throw, and many rows have no change to make.
        if (c.change)
            c.change(*this);
        // Taken after the row's change, so that a refused run is measured against what the user
        // left, edits included.
        const QMap<QString, QByteArray> before = test::filesOf(folder());
        // The row's arguments come last, because some begin with "--" and an option behind it
        // would be read as a tab name.
        const Outcome run = runBatch(QStringList{"--site", folder()} << c.args);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status != 0) {
            EXPECT_EQ(test::filesOf(folder()), before) << "a refused run changes nothing";
        }
        // Called even when the status was wrong, so that the messages are checked in the same go.
        c.expect(*this, run);
    }
}

// The head cell's bytes, byte for byte; "(none)" where the page has no head cell.
QByteArray headCellOf(const QString& page)
{
    // The result is one of several alternatives. get_if gives null when it is not the one with the
    // cell, and the optional is empty when the page has no cell; both read as "(none)". The bytes
    // are not trimmed, since the tests compare the line ends within the cell.
    const auto cell = pw::findHeadCell(test::readFile(page));
    const auto* bytes = std::get_if<std::optional<QByteArray>>(&cell);
    return bytes && *bytes ? **bytes : QByteArray("(none)");
}

// All line ends are first brought to LF. Putting CR LF in directly would turn a CR LF that is
// already there into CR CR LF.
QByteArray withLineEnds(QByteArray bytes, const char* ends) { return bytes.replace("\r\n", "\n").replace("\n", ends); }

// What the user writes into a page's head cell stays through every run, whatever the form and the
// line ends of the page; only --fresh empties it.
TEST_F(TabPages, TheHeadCellStaysThroughFormsAndLineEnds)
{
    const QMap<QString, QByteArray> made = test::filesOf(folder());
    for (const char* ends : {"\r\n", "\n"}) {
        SCOPED_TRACE(ends[0] == '\r' ? "CR LF" : "LF");
        restore(made);
        // The site is turned modern first, because modern pages come with head marks, between
        // which the text can be put.
        ASSERT_EQ(runBatch({"--site", folder(), "--pages", "modern"}).status, 0);
        const QByteArray head = withLineEnds("\n<meta name=\"description\" content=\"Who we are\">\n"
                                             "<link rel=\"stylesheet\" href=\"window.css\">\n",
                                             ends);
        // The whole page is changed to the round's line ends, the same that the head text has, so
        // the page is not mixed.
        const QByteArray about = withLineEnds(test::readFile(page("about.html")), ends);
        test::writeFile(page("about.html"), pw::withCell(about, pw::kHeadCell, head));
        // The first run changes no form, the second goes over to classic and the third comes back.
        // The cell thus has to be read from and written into pages of both forms, with its bytes
        // the same after each.
        for (const char* form : {"modern", "classic", "modern"}) {
            SCOPED_TRACE(form);
            const Outcome run = runBatch({"--site", folder(), "--pages", form});
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains("changed outside")) << run.err.toStdString();
            EXPECT_EQ(headCellOf(page("about.html")), head);
            EXPECT_EQ(contentOf(page("about.html")), "<p>Who</p>");
        }
        // Only about.html was given other line ends, so the blank cell of home.html holds a bare
        // LF in the CR LF round as well.
        EXPECT_EQ(headCellOf(page("home.html")), "\n") << "an empty head cell, its marks on lines of their own";
        ASSERT_EQ(runBatch({"--site", folder(), "--fresh"}).status, 0);
        // In the CR LF round, too, a single LF is expected: --fresh writes the page from the
        // template and keeps neither the text nor the line ends.
        EXPECT_EQ(headCellOf(page("about.html")), "\n") << "--fresh empties it";
    }
}

TEST_F(TabPages, APageMadeBeforeHeadCellsGetsOneAndIsNoEdit)
{
    ASSERT_EQ(runBatch({"--site", folder(), "--pages", "modern"}).status, 0);
    QByteArray about = test::readFile(page("about.html"));
    const QByteArray cell = QByteArray(pw::kHeadStartMarker) + "\n" + pw::kHeadEndMarker + "\n";
    // Shows that the marks are in the page in just this form. Otherwise the removal below would do
    // nothing, and the run would meet a page that has its head cell already.
    ASSERT_TRUE(about.contains(cell));
    test::writeFile(page("about.html"), about.replace(cell, ""));

    const Outcome run = runBatch({"--site", folder()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The marks are back in the page after a plain run, and their absence was not called an edit,
    // which would have given a status other than 0.
    EXPECT_TRUE(test::readFile(page("about.html")).contains(cell));
    EXPECT_EQ(contentOf(page("about.html")), "<p>Who</p>");
}

TEST_F(TabPages, AModernRunStartsSiteCssOnceAndNeverTakesItBack)
{
    ASSERT_EQ(runBatch({"--site", folder(), "--pages", "modern"}).status, 0);
    EXPECT_EQ(test::readFile(page("site.css")), pw::siteStyleSheet());
    // What the record does not name cannot be removed later as a leftover or written over as the
    // program's own. From the first run on, the file belongs to the user.
    EXPECT_FALSE(test::readFile(page("paneweaver.json")).contains("site.css")) << "not recorded as the program's";

    test::writeFile(page("site.css"), "main { color: teal; }\n");
    // The runs follow each other in one folder without putting it back. They cover a plain run,
    // one that replaces pages with template pages, one that leaves the modern form, and one that
    // drops tabs; none of them may touch the file.
    for (const QStringList& args :
         {QStringList{}, QStringList{"--fresh"}, QStringList{"--pages", "classic"}, QStringList{"--", "Home"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ASSERT_EQ(runBatch(QStringList{"--site", folder()} + args).status, 0);
        EXPECT_EQ(test::readFile(page("site.css")), "main { color: teal; }\n");
    }
}

// The site's description and icon go into every page's head, from the options or the site file,
// escaped; --site keeps them and an empty value removes them. Without them a classic page is the
// template's, byte for byte.
TEST_F(TabPages, DescriptionAndIconInEveryPageOfBothForms)
{
    // The same description in the coding of each form. The classic page holds the accented letter
    // as the single byte E9 and the check mark, U+2713, as the reference &#10003;, while the
    // modern page has both in UTF-8. The blank in the icon's path becomes %20 in both.
    const struct {
        const char* form;
        QByteArray tags;
    } forms[] = {
        {"classic", R"(</TITLE><META NAME="description" CONTENT="Plants &amp; &lt;weeds&gt; &quot;here&quot; caf)"
                    "\xe9"
                    R"( &#10003;"><LINK REL="icon" TYPE="image/png" HREF="my%20icons/fav.png"></HEAD>)"},
        {"modern", "<link rel=\"stylesheet\" href=\"site.css\">\n<meta name=\"description\" content=\"Plants &amp; "
                   "&lt;weeds&gt; &quot;here&quot; caf\xc3\xa9 \xe2\x9c\x93\">\n<link rel=\"icon\" "
                   "href=\"my%20icons/fav.png\" type=\"image/png\">\n"
                       + QByteArray(pw::kHeadStartMarker)},
    };
    const QMap<QString, QByteArray> made = test::filesOf(folder());
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        restore(made);
        ASSERT_EQ(runBatch({"--site", folder(), "--pages", f.form}).status, 0);
        // The pages in this form without description and icon, kept to compare with once both have
        // been removed again.
        const QMap<QString, QByteArray> plain = test::filesOf(folder());
        QDir(folder()).mkdir("my icons");
        // The file begins with the PNG signature because the icon's kind is read from its bytes.
        // The folder's name has a blank so that the link has to be escaped.
        test::writeFile(page("my icons/fav.png"), "\x89PNG\r\n\x1a\n and the rest");

        const Outcome run = runBatch({"--site", folder(), "--description", "Plants & <weeds> \"here\" caf\u00e9 \u2713",
                                      "--icon", "my icons/fav.png"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("changed outside")) << run.err.toStdString();
        for (const char* name : {"home.html", "about.html", "contact.html"})
            EXPECT_TRUE(test::readFile(page(name)).contains(f.tags)) << name << "\n"
                                                                     << test::readFile(page(name)).toStdString();
        EXPECT_EQ(contentOf(page("about.html")), "<p>Who</p>");
        const QByteArray siteFile = test::readFile(page("paneweaver.json"));
        // The site file holds the text as it was given, with only the quotes escaped as JSON
        // needs. The replacements for & and < belong to the pages and must not get in here, or the
        // next run would escape them a second time.
        EXPECT_TRUE(siteFile.contains("  \"description\": \"Plants & <weeds> \\\"here\\\" caf\xc3\xa9 \xe2\x9c\x93\",\n"
                                      "  \"icon\": \"my icons/fav.png\",\n"))
            << siteFile.toStdString();
        EXPECT_EQ(test::readFile(page("my icons/fav.png")), "\x89PNG\r\n\x1a\n and the rest") << "never written";

        ASSERT_EQ(runBatch({"--site", folder(), "--title", "Other"}).status, 0);
        EXPECT_TRUE(test::readFile(page("home.html")).contains(f.tags)) << "--site keeps them";

        // The title goes back to its first value in the same run, since the pages could not equal
        // the earlier ones with another title in them. The edit of the site file further down also
        // looks for this title.
        ASSERT_EQ(
            runBatch({"--site", folder(), "--title", "Paneweaver v1.0", "--description", "", "--icon", ""}).status, 0);
        EXPECT_FALSE(test::readFile(page("paneweaver.json")).contains("\"description\""));
        EXPECT_FALSE(test::readFile(page("paneweaver.json")).contains("\"icon\""));
        for (const char* name : {"home.html", "contact.html"})
            EXPECT_EQ(test::readFile(page(name)), plain.value(name)) << "removed, the page is as before: " << name;
        EXPECT_TRUE(exists(folder(), "my icons/fav.png")) << "a removed icon's file stays";

        // The second way in: both values are written into the site file by hand and must reach the
        // pages without any option.
        editSiteFile(folder(), R"("title": "Paneweaver v1.0",)",
                     R"("title": "Paneweaver v1.0", "description": "From the file", "icon": "my icons/fav.png",)");
        ASSERT_EQ(runBatch({"--site", folder()}).status, 0);
        const QByteArray home = test::readFile(page("home.html"));
        // Classic pages write the attribute as CONTENT and modern ones as content, so either
        // spelling will do here.
        EXPECT_TRUE(home.contains("\"description\" content=\"From the file\"")
                    || home.contains("\"description\" CONTENT=\"From the file\""))
            << home.toStdString();
        EXPECT_TRUE(home.contains("my%20icons/fav.png"));
    }
}

// The icon is a picture the site keeps: its kind is read from its bytes, and the run refuses, writing
// nothing, an icon it cannot link as it stands.
TEST_F(TabPages, TheIconIsCheckedByItsBytesAndWhereItIs)
{
    const QByteArray png = "\x89PNG\r\n\x1a\nrest";
    // Each row puts a file in place, names it as the icon and expects either a link of the given
    // type or a refusal. Where the bytes hold NULs the length is given as well, 10 for the ICO,
    // because a plain literal would end at the first one.
    const struct {
        const char* name;
        std::function<void(TabPages&)> put;
        const char* icon;
        // The last two rows expect 2, as the path itself leads out of the folder. A path within
        // the folder whose file cannot be used gives 1.
        int status;
        const char* expected; // the link's type, or what the refusal says
    } cases[] = {
        {"PNG", [&](TabPages& t) { test::writeFile(t.page("i.png"), png); }, "i.png", 0, "image/png"},
        {"ICO named .png", [](TabPages& t) { test::writeFile(t.page("i.png"), QByteArray("\0\0\1\0\1\0rest", 10)); },
         "i.png", 0, "image/vnd.microsoft.icon"},
        {"GIF", [](TabPages& t) { test::writeFile(t.page("i.gif"), "GIF89a rest"); }, "i.gif", 0, "image/gif"},
        {"SVG after a declaration and a comment",
         [](TabPages& t) {
             // A byte-order mark, a declaration and a comment all come before the <svg> tag and
             // have to be passed over. The ending alone does not decide: the row with <html/> uses
             // the same file name and is refused.
             test::writeFile(t.page("i.svg"), "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- mine -->\n<svg "
                                              "xmlns=\"http://www.w3.org/2000/svg\"/>");
         },
         "i.svg", 0, "image/svg+xml"},
        {"a text file", [](TabPages& t) { test::writeFile(t.page("i.png"), "not a picture"); }, "i.png", 1,
         "is not a PNG, ICO, SVG or GIF picture"},
        {"other XML", [](TabPages& t) { test::writeFile(t.page("i.svg"), "<html/>"); }, "i.svg", 1,
         "is not a PNG, ICO, SVG or GIF picture"},
        {"an empty ICO header", [](TabPages& t) { test::writeFile(t.page("i.ico"), QByteArray("\0\0\1\0\0\0", 6)); },
         "i.ico", 1, "is not a PNG, ICO, SVG or GIF picture"},
        {"missing", nullptr, "i.png", 1, "i.png is not there"},
        {"a link",
         [&](TabPages& t) {
             test::writeFile(t.page("real.png"), png);
             // The link leads to a good picture in the same folder, so it is the link itself that
             // is refused, not what it leads to.
             QFile::link(t.page("real.png"), t.page("i.png"));
         },
         "i.png", 1, "is reached through a symbolic link"},
        {"in a linked folder",
         [&](TabPages& t) {
             QDir(t.folder()).mkdir("real");
             test::writeFile(t.page("real/i.png"), png);
             // Here the picture is a plain file and only the folder on the way to it is a link.
             // This shows that each part of the path is looked at, not just the last.
             QFile::link(t.page("real"), t.page("linked"));
         },
         "linked/i.png", 1, "is reached through a symbolic link"},
        {"a folder", [](TabPages& t) { QDir(t.folder()).mkdir("i.png"); }, "i.png", 1, "is not a file"},
        {"a file the run writes", nullptr, "home.gif", 1, "is a file that the run writes"},
        {"outside the folder", nullptr, "../i.png", 2, "--icon must name a file in the site's folder"},
        {"an absolute path", nullptr, "/etc/i.png", 2, "--icon must name a file in the site's folder"},
    };
    const QMap<QString, QByteArray> made = test::filesOf(folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears away the links and folders of the row before. Several rows use the name
        // i.png, once for a link and once for a folder, which would be in the way of the next.
        restore(made);
        if (c.put)
            c.put(*this);
        const QMap<QString, QByteArray> before = test::filesOf(folder());
        const Outcome run = runBatch({"--site", folder(), "--icon", c.icon});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status == 0) {
            // The site was never turned modern here, so the link is looked for in the classic
            // spelling, with the type before the address.
            EXPECT_TRUE(
                test::readFile(page("home.html"))
                    .contains(QString(R"(<LINK REL="icon" TYPE="%1" HREF="%2">)").arg(c.expected, c.icon).toUtf8()))
                << test::readFile(page("home.html")).toStdString();
            continue;
        }
        EXPECT_TRUE(run.err.contains(c.expected)) << run.err.toStdString();
        EXPECT_EQ(test::filesOf(folder()), before) << "a refused run writes nothing";
    }
}

// The same site in the window: a rename, a move and the question about edited pages.
class TabPagesInTheWindow : public TabPages {
protected:
    test::MainWindowFixture fx;
    pw::MainWindow& window() { return fx.window(); }
    void SetUp() override
    {
        // The site has to be in the folder before the window opens it, so the base class goes
        // first.
        TabPages::SetUp();
        // The last message box is remembered beyond the window that showed it, so one from an
        // earlier test could otherwise be taken for this test's own.
        pw::MessageBox::clearLastShown();
        openSiteAtStart(window(), {folder()});
        ASSERT_EQ(window().tabs(), QStringList({"Home", "About", "Contact"}));
    }
    void clickGenerate() { QTest::mouseClick(fx.ui().generateButton, Qt::LeftButton); }
    // F2 on the list's row, the caption typed over the old one, and Enter.
    void renameRow(int row, const QString& caption)
    {
        pw::ListWidget* list = fx.ui().tabList;
        list->setFocus();
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // An editor of an earlier rename may still be among the viewport's children, though no
        // longer visible. Only a visible one can take the new caption.
        for (QLineEdit* edit : list->viewport()->findChildren<QLineEdit*>())
            editor = edit->isVisible() ? edit : editor;
        // Ends this helper only. The check keeps the key presses below from going to a null
        // editor.
        ASSERT_TRUE(editor) << "F2 opens an editor";
        QTest::keyClicks(editor, caption);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the edit is committed by a queued call
    }
};

TEST_F(TabPagesInTheWindow, F2RenamesATabAndItsContentMoves)
{
    pw::ListWidget* list = fx.ui().tabList;
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* edit : list->viewport()->findChildren<QLineEdit*>())
        editor = edit->isVisible() ? edit : editor;
    ASSERT_TRUE(editor) << "F2 opens an editor";
    QTest::keyClicks(editor, "Team"); // over the selected old caption
    EXPECT_EQ(editor->text(), "Team");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the edit is committed by a queued call
    EXPECT_EQ(window().tabs(), QStringList({"Home", "Team", "Contact"}));
    // Up to here only the list has changed. The content follows the tab when the site is
    // generated.
    clickGenerate();
    EXPECT_EQ(contentOf(page("team.html")), "<p>Who</p>");
    EXPECT_FALSE(exists(folder(), "about.html"));
    EXPECT_TRUE(window().statusText().contains("about.html is now team.html.")) << window().statusText().toStdString();
}

// The renames of the site file's table, made with F2 in the window.
TEST_F(TabPagesInTheWindow, RenamesThatMeetOtherTabs)
{
    putAllContent(*this);
    const struct {
        const char* name;
        // Put at the end of the list, so the rows named in the renames still mean Home, About and
        // Contact.
        QStringList added;                  // tabs added first
        // Made one after the other, and a rename does not change a tab's row. The swap goes
        // through X so that no two tabs share a name on the way: row 1 becomes X, row 2 About, and
        // row 1 then Contact.
        QList<QPair<int, QString>> renames; // row, new caption
        const char* refusal;                // empty: the run goes ahead
        QMap<QString, QByteArray> contents;
    } cases[] = {
        {"onto another tab's blank page", {}, {{1, "Contact"}}, kRenames[0].refusal, {}},
        {"onto a new tab",
         {"Team"},
         {{1, "Team"}},
         R"(The tabs "Team" (about.html until now) and "Team" would both be written as team.html)",
         {}},
        {"two tabs onto one stem", {}, {{1, "a b"}, {2, "a_b"}}, kRenames[2].refusal, {}},
        {"a swap", {}, {{1, "X"}, {2, "About"}, {1, "Contact"}}, "", kRenames[3].contents},
        {"a cycle of three",
         {},
         {{0, "X"}, {2, "Home"}, {1, "Contact"}, {0, "About"}},
         "",
         {{"about.html", "<p>Hi</p>"}, {"contact.html", "<p>Who</p>"}, {"home.html", "<p>Reach</p>"}}},
    };
    const QMap<QString, QByteArray> made = test::filesOf(folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restore(made);
        // The window still shows the tabs of the row before, so the restored site is opened again.
        // The note of the last message box is cleared only after that, so that a box shown
        // afterwards comes from this row.
        openSiteAtStart(window(), {folder()});
        pw::MessageBox::clearLastShown();
        for (const QString& tab : c.added)
            window().addTab(tab);
        for (const auto& [row, caption] : c.renames)
            renameRow(row, caption);
        const QMap<QString, QByteArray> before = test::filesOf(folder());
        clickGenerate();
        if (*c.refusal) {
            // Fatal, since the next lines read the box's text and there must be one.
            ASSERT_TRUE(pw::MessageBox::lastShown());
            EXPECT_TRUE(pw::MessageBox::lastShown()->text.contains(c.refusal))
                << pw::MessageBox::lastShown()->text.toStdString();
            EXPECT_EQ(test::filesOf(folder()), before) << "a refused run changes nothing";
            continue;
        }
        // The text behind << is put together only if the check fails, that is when there is a box,
        // so the missing one is never read.
        EXPECT_FALSE(pw::MessageBox::lastShown()) << pw::MessageBox::lastShown()->text.toStdString();
        for (auto it = c.contents.cbegin(); it != c.contents.cend(); ++it)
            EXPECT_EQ(contentOf(page(it.key().toLatin1())), it.value()) << it.key().toStdString();
    }
}

TEST_F(TabPagesInTheWindow, AltUpMovesATabAndItsPageFollows)
{
    pw::ListWidget* list = fx.ui().tabList;
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(window().tabs(), QStringList({"About", "Home", "Contact"}));
    EXPECT_EQ(list->currentRow(), 0) << "the moved entry stays selected";
    clickGenerate();
    // The page's name comes from the caption and not from the position, so About keeps about.html
    // and its content as the first tab.
    EXPECT_EQ(contentOf(page("about.html")), "<p>Who</p>");
    // The other pages are written anew with the moved tab and still link to it by the same name.
    EXPECT_TRUE(test::readFile(page("home.html")).contains("HREF=\"about.html\""));
}

TEST_F(TabPagesInTheWindow, AnEditedPageAsksAndNoChangesNothing)
{
    QByteArray about = test::readFile(page("about.html"));
    test::writeFile(page("about.html"), about.replace("<HEAD>", "<HEAD>\r\n<style>p{}</style>"));
    // Holds the edit too, so the comparison after No shows that the edited page itself is kept.
    const QMap<QString, QByteArray> before = test::filesOf(folder());

    // Set before the click, because the question is asked and answered while the click is handled.
    pw::MessageBox::setNextAnswer(QMessageBox::No);
    clickGenerate();
    ASSERT_TRUE(pw::MessageBox::lastShown());
    // A copy, so that the checks below do not depend on what the next box leaves in its place.
    const pw::MessageBox::Shown question = *pw::MessageBox::lastShown();
    EXPECT_TRUE(question.text.startsWith(page("about.html") + " was changed outside its cells"));
    EXPECT_TRUE(question.text.contains("Yes loses every change outside the cells of these pages"));
    EXPECT_EQ(question.defaultButton, QMessageBox::No) << "Enter keeps the edit";
    EXPECT_EQ(test::filesOf(folder()), before);
    EXPECT_TRUE(fx.ui().statusBar->text().startsWith("Nothing was written: " + page("about.html") + " was changed"))
        << fx.ui().statusBar->text().toStdString();

    // After No the edit is still in the page, so the same click asks again. This time the answer
    // gives the edit up, and the cell's content has to come through all the same.
    pw::MessageBox::setNextAnswer(QMessageBox::Yes);
    clickGenerate();
    EXPECT_FALSE(test::readFile(page("about.html")).contains("<style>p{}</style>"));
    EXPECT_EQ(contentOf(page("about.html")), "<p>Who</p>");
    EXPECT_TRUE(fx.ui().statusBar->text().contains("Replaced the changes outside the cells of " + page("about.html")))
        << fx.ui().statusBar->text().toStdString();
}

} // namespace
