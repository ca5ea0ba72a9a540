/*
 * Runs pw::commitRun on hand-built plans in a temporary folder and compares the files it leaves
 * behind. planFor turns tab captions and their recorded pages into a plan. A first commit fills
 * the folder and writes the paneweaver.json record, a test may then edit content cells as an owner
 * would, and a second commit with a changed plan shows what is written, carried over, removed or
 * refused. The order matters, because the second commit works from the pages and the record the
 * first one left.
 */
#include "Support.h"
#include "generate/GenerationRun.h"
#include "generate/RunPlan.h"
#include "generate/SiteFile.h"
#include "generate/TabFileStem.h"

#include <QDir>

#include <gtest/gtest.h>

// The commit half of a run, given plans made by hand: no window and no real pictures, only what
// the folder holds and what the commit makes of it.
namespace {

// A plan for the tabs, each tab's recorded page as given ("" for a new tab), pictures that are
// their own names.
pw::RunPlan planFor(const QStringList& tabs, const QStringList& pages = {})
{
    pw::RunPlan plan;
    plan.site.title = "Commit";
    plan.site.size = QSize(485, 308);
    plan.site.language = "en";
    plan.site.tabs = tabs;
    // Entry i of givenPages is the page tab i had before, while site.pages below gets the stem it
    // has now. With tabs Home, Team and pages home, about, the second tab moves from about to
    // team.
    plan.givenPages = pages;
    for (int i = 0; i < tabs.size(); ++i) {
        const QString stem = pw::tabFileStem(tabs.at(i), i);
        plan.site.pages.append(stem);
        plan.tabs.append({.stem = stem,
                          .pictures = {{stem + ".bmp", "picture of " + stem.toLatin1()}},
                          .page = {.title = "Commit",
                                   .width = 485,
                                   .height = 308,
                                   .leftHeight = 308,
                                   .rightHeight = 308,
                                   .selected = i,
                                   .captions = tabs}});
    }
    // A piece that belongs to no tab, so a plan can drop it while keeping all its tabs.
    plan.set = {{"windowbottom.bmp", "the bottom"}};
    return plan;
}

class Commit : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each one starts with an empty folder of
    // its own.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray content(const QString& name) const { return test::contentCell(test::readFile(path(name))).trimmed(); }
    // The page must already have been committed, since only its cell is replaced. The CR LF added
    // around the cell does not show in comparisons, because content() trims it.
    void putContent(const QString& name, const QByteArray& cell)
    {
        test::writeFile(path(name), test::withContentCell(test::readFile(path(name)), "\r\n" + cell + "\r\n"));
    }
};

TEST_F(Commit, WritesThePlannedFilesAndRecordsThem)
{
    const pw::GenerationResult result = pw::commitRun(planFor({"Home", "About"}), dir.path());
    // The order is checked too: each tab's picture before its page, then the shared piece, and the
    // site file last.
    EXPECT_EQ(result.written, (QStringList{path("home.bmp"), path("home.html"), path("about.bmp"), path("about.html"),
                                           path("windowbottom.bmp"), path("paneweaver.json")}));
    EXPECT_EQ(test::readFile(path("about.bmp")), "picture of about") << "the plan's bytes, as they are";
    const pw::Site recorded = pw::loadSiteFile(path("paneweaver.json"));
    EXPECT_EQ(recorded.pages, (QStringList{"home", "about"}));
    EXPECT_EQ(recorded.record.files.keys(),
              (QStringList{"about.bmp", "about.html", "home.bmp", "home.html", "windowbottom.bmp"}));

    // The next plan drops About and writes no bottom piece: its files go, as the record allows.
    pw::RunPlan next = planFor({"Home"}, {"home"});
    next.set.clear();
    const pw::GenerationResult after = pw::commitRun(next, dir.path());
    EXPECT_EQ(after.removed, (QStringList{path("about.bmp"), path("about.html"), path("windowbottom.bmp")}));
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"home.bmp", "home.html", "paneweaver.json"}));
}

TEST_F(Commit, EachContentFollowsItsTab)
{
    // In the cycle, About takes over home.html's content, C takes about.html's and Home takes
    // c.html's. Every target is also a source, so writing one page before all old cells have been
    // read would lose content.
    const struct {
        const char* name;
        QStringList tabs, pages;
        QMap<QString, QByteArray> contents; // after the commit
        QStringList gone;
    } cases[] = {
        {"a rename", {"Home", "Team", "C"}, {"home", "about", "c"}, {{"team.html", "<p>A</p>"}}, {"about.html"}},
        {"a swap",
         {"Home", "C", "About"},
         {"home", "about", "c"},
         {{"c.html", "<p>A</p>"}, {"about.html", "<p>C</p>"}},
         {}},
        {"a cycle",
         {"About", "C", "Home"},
         {"home", "about", "c"},
         {{"about.html", "<p>H</p>"}, {"c.html", "<p>A</p>"}, {"home.html", "<p>C</p>"}},
         {}},
        {"a move keeps every page", {"C", "Home", "About"}, {"c", "home", "about"}, {{"about.html", "<p>A</p>"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the folder is emptied and made again to give each the
        // same three pages.
        test::removeTree(dir.path());
        QDir().mkpath(dir.path());
        pw::commitRun(planFor({"Home", "About", "C"}), dir.path());
        putContent("home.html", "<p>H</p>");
        putContent("about.html", "<p>A</p>");
        putContent("c.html", "<p>C</p>");
        pw::commitRun(planFor(c.tabs, c.pages), dir.path());
        for (auto it = c.contents.cbegin(); it != c.contents.cend(); ++it)
            EXPECT_EQ(content(it.key()), it.value()) << it.key().toStdString();
        for (const QString& name : c.gone)
            EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    }
}

// The second tab moves from about.html to c.html, which the third tab already has and still
// writes.
TEST_F(Commit, ARenameOntoAPageAnotherTabWritesIsRefused)
{
    pw::commitRun(planFor({"Home", "About", "C"}), dir.path());
    putContent("about.html", "<p>A</p>");
    // Taken after the hand edit, so the last comparison shows that the refusal left every file's
    // bytes alone, the edited cell included.
    const QMap<QString, QByteArray> before = test::filesOf(dir.path());
    const auto failure = test::failureOf([&] {
        pw::commitRun(planFor({"Home", "C", "C"}, {"home", "about", "c"}), dir.path());
    });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(
        failure->text.startsWith(R"(The tabs "C" (about.html until now) and "C" would both be written as c.html)"))
        << failure->text.toStdString();
    EXPECT_EQ(test::filesOf(dir.path()), before);
}

} // namespace
