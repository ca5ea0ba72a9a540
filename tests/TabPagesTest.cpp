#include "WindowSupport.h"
#include "app/Startup.h"
#include "generate/SiteFile.h"
#include "ui/MainWindow.h"
#include "widgets/ListWidget.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Tabs keep their pages from run to run: what a run may replace, move or remove, and what it must
// leave as the user left it.
namespace {

using test::kEnd;
using test::kStart;

struct Outcome {
    int status;
    QString err;
};

Outcome runBatch(const QStringList& args)
{
    const test::ProgramRun run = test::runWithoutDisplay(QStringLiteral(PANEWEAVER_BATCH),
                                                         QStringList{"--quiet"} + args, QDir::currentPath());
    return {run.status, run.err};
}

QByteArray contentOf(const QString& page)
{
    const QByteArray cell = test::contentCell(test::readFile(page));
    return cell.trimmed();
}

void putContent(const QString& page, const QByteArray& content)
{
    test::writeFile(page, test::withContentCell(test::readFile(page), "\r\n" + content + "\r\n"));
}

// The site file with one text replaced, as a user editing it does.
void editSiteFile(const QString& folder, const QByteArray& from, const QByteArray& to)
{
    const QString path = folder + "/paneweaver.json";
    QByteArray bytes = test::readFile(path);
    ASSERT_TRUE(bytes.contains(from)) << bytes.toStdString();
    test::writeFile(path, bytes.replace(from, to));
}

bool exists(const QString& folder, const char* name) { return QFileInfo::exists(folder + "/" + name); }

// A site of Home, About and Contact made by the batch program; About's page holds "<p>Who</p>".
class TabPages : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString page(const char* name) const { return dir.filePath(name); }

protected:
    void SetUp() override
    {
        ASSERT_EQ(runBatch({"--out", folder(), "Home", "About", "Contact"}).status, 0);
        putContent(page("about.html"), "<p>Who</p>");
    }
};

struct Case {
    const char* name;
    std::function<void(TabPages&)> change; // what the user does to the folder first
    QStringList args;                      // the run after it, --site DIR before these
    int status;
    std::function<void(TabPages&, const Outcome&)> expect;
};

const Case kCases[] = {
    {"a new tab where another left starts empty",
     nullptr,
     {"--", "Home", "Gallery", "Contact"},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_EQ(contentOf(t.page("gallery.html")), "") << "nothing is guessed from positions";
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
         EXPECT_TRUE(run.err.contains("about.html belongs to no tab; its content is still there."))
             << run.err.toStdString();
         EXPECT_FALSE(exists(t.folder(), "about.bmp")) << "its picture is removed";
         EXPECT_FALSE(exists(t.folder(), "about.gif"));
         EXPECT_TRUE(run.err.contains("Removed about.bmp and about.gif")) << run.err.toStdString();
     }},
    {"a rename in the site file carries the content and removes the old page",
     [](TabPages& t) {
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
         EXPECT_TRUE(run.err.contains("Removed about.bmp and about.gif: the site no longer uses them."))
             << "each file named once: " << run.err.toStdString();
         EXPECT_TRUE(test::readFile(t.page("paneweaver.json")).contains(R"({"caption": "Team", "page": "team"})"));
     }},
    {"a rename onto a page with content of its own is refused",
     [](TabPages& t) {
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
         test::writeFile(t.page("home.html"), home.replace("<HEAD>", "<HEAD>\r\n<meta name=\"x\">"));
     },
     {},
     1,
     [](TabPages& t, const Outcome& run) {
         EXPECT_TRUE(run.err.contains(t.page("home.html") + " was changed outside its content cell"))
             << run.err.toStdString();
         EXPECT_TRUE(run.err.contains("give --replace-edits"));
     }},
    {"--replace-edits replaces the edit and keeps the content",
     [](TabPages& t) {
         QByteArray about = test::readFile(t.page("about.html"));
         test::writeFile(t.page("about.html"), about.replace("<HEAD>", "<HEAD>\r\n<meta name=\"x\">"));
     },
     {"--replace-edits"},
     0,
     [](TabPages& t, const Outcome&) {
         EXPECT_FALSE(test::readFile(t.page("about.html")).contains("<meta name=\"x\">"));
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
     }},
    {"a hand-set HEIGHT= is no edit",
     [](TabPages& t) {
         QByteArray about = test::readFile(t.page("about.html"));
         test::writeFile(t.page("about.html"), about.replace("windowleftside.gif\" WIDTH=8 HEIGHT=308",
                                                             "windowleftside.gif\" WIDTH=8 HEIGHT=900"));
     },
     {"--title", "New"},
     0,
     [](TabPages& t, const Outcome&) {
         EXPECT_TRUE(test::readFile(t.page("about.html")).contains("windowleftside.gif\" WIDTH=8 HEIGHT=900"));
     }},
    {"an old form's files are removed",
     nullptr,
     {"--pages", "modern"},
     0,
     [](TabPages& t, const Outcome& run) {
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
         EXPECT_TRUE(exists(t.folder(), "contact.gif"));
         EXPECT_FALSE(exists(t.folder(), "contact.bmp"));
         EXPECT_FALSE(exists(t.folder(), "contact.html")) << "an empty page of a dropped tab goes";
         EXPECT_TRUE(run.err.contains("contact.gif was changed since Paneweaver wrote it")) << run.err.toStdString();
         const Outcome again = runBatch({"--site", t.folder()});
         EXPECT_TRUE(again.err.contains("contact.gif was changed since Paneweaver wrote it"))
             << "every run names it: " << again.err.toStdString();
     }},
    {"a damaged record loses nothing and says so",
     [](TabPages& t) { editSiteFile(t.folder(), R"("written": {)", R"("written": {"x": 1, )"); },
     {"--", "Home", "About"},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_TRUE(exists(t.folder(), "contact.html") && exists(t.folder(), "contact.bmp")) << "nothing removed";
         EXPECT_TRUE(run.err.contains("The record of written files in paneweaver.json is damaged"))
             << run.err.toStdString();
     }},
    {"a format 1 site file still opens",
     [](TabPages& t) {
         test::writeFile(t.page("paneweaver.json"),
                         R"({"format": 1, "width": 485, "height": 308, "tabs": ["Home", "About", "Contact"]})");
     },
     {},
     0,
     [](TabPages& t, const Outcome& run) {
         EXPECT_EQ(contentOf(t.page("about.html")), "<p>Who</p>");
         EXPECT_TRUE(test::readFile(t.page("paneweaver.json")).contains("\"format\": 2"));
         EXPECT_TRUE(run.err.contains("held no record of written files")) << run.err.toStdString();
     }},
};

TEST_F(TabPages, RunsOfTheBatchProgram)
{
    const QMap<QString, QByteArray> made = test::filesOf(folder());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        test::removeTree(folder());
        QDir().mkpath(folder());
        for (auto it = made.cbegin(); it != made.cend(); ++it)
            test::writeFile(dir.filePath(it.key()), it.value());
        if (c.change)
            c.change(*this);
        const QMap<QString, QByteArray> before = test::filesOf(folder());
        const Outcome run = runBatch(QStringList{"--site", folder()} << c.args);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status != 0) {
            EXPECT_EQ(test::filesOf(folder()), before) << "a refused run changes nothing";
        }
        c.expect(*this, run);
    }
}

// The same site in the window: a rename, a move and the question about edited pages.
class TabPagesInTheWindow : public TabPages {
protected:
    test::MainWindowFixture fx;
    pw::MainWindow& window() { return fx.window(); }
    void SetUp() override
    {
        TabPages::SetUp();
        pw::MessageBox::clearLastShown();
        openSiteAtStart(window(), {folder()});
        ASSERT_EQ(window().tabs(), QStringList({"Home", "About", "Contact"}));
    }
    void clickGenerate() { QTest::mouseClick(fx.ui().generateButton, Qt::LeftButton); }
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
    clickGenerate();
    EXPECT_EQ(contentOf(page("team.html")), "<p>Who</p>");
    EXPECT_FALSE(exists(folder(), "about.html"));
    EXPECT_TRUE(window().statusText().contains("about.html is now team.html.")) << window().statusText().toStdString();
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
    EXPECT_EQ(contentOf(page("about.html")), "<p>Who</p>");
    EXPECT_TRUE(test::readFile(page("home.html")).contains("HREF=\"about.html\""));
}

TEST_F(TabPagesInTheWindow, AnEditedPageAsksAndNoChangesNothing)
{
    QByteArray about = test::readFile(page("about.html"));
    test::writeFile(page("about.html"), about.replace("<HEAD>", "<HEAD>\r\n<style>p{}</style>"));
    const QMap<QString, QByteArray> before = test::filesOf(folder());

    pw::MessageBox::setNextAnswer(QMessageBox::No);
    clickGenerate();
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_TRUE(pw::MessageBox::lastShown()->text.startsWith(page("about.html")
                                                             + " was changed outside its content cell"));
    EXPECT_EQ(test::filesOf(folder()), before);

    pw::MessageBox::setNextAnswer(QMessageBox::Yes);
    clickGenerate();
    EXPECT_FALSE(test::readFile(page("about.html")).contains("<style>p{}</style>"));
    EXPECT_EQ(contentOf(page("about.html")), "<p>Who</p>");
}

} // namespace
