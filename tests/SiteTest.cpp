#include "WindowSupport.h"
#include "app/Startup.h"
#include "generate/CaptureLayout.h"
#include "generate/ContentCell.h"
#include "generate/SiteFile.h"
#include "ui/MainWindow.h"
#include "ui/SiteDialog.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/FolderTree.h"
#include "widgets/LineEdit.h"
#include "widgets/ListWidget.h"
#include "widgets/LoweredFrame.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using test::kEnd;
using test::kStart;

using test::filesOf;

// "--quiet" goes in front because args may hold a "--", after which words are tab names. The
// result is the program's exit code, or a negative number if it crashed or did not finish. err is
// overwritten on success too, so one string can serve several runs.
int runBatch(const QStringList& args, QString* err = nullptr)
{
    const test::ProgramRun run = test::runWithoutDisplay(QStringLiteral(PANEWEAVER_BATCH),
                                                         QStringList{"--quiet"} + args, QDir::currentPath());
    if (err)
        *err = run.err;
    return run.status;
}

// The folder must exist already. An existing site file is replaced, together with any record of
// written files it held.
void writeSite(const QString& folder, const pw::Site& site)
{
    test::writeFile(folder + "/" + pw::kSiteFileName, pw::siteFileBytes(site));
}

// Tests copy this before changing it. Its height of 330 differs from the 308 that a run without a
// size writes, and a language and alt are set, so a value lost on the way shows up in a
// comparison.
const pw::Site kSite = [] {
    pw::Site site;
    site.setTitle("Pixel Garden");
    site.size = QSize(520, 330);
    site.tabs = QStringList{"Home", "Plants", "Contact"};
    site.language = "de";
    site.alt = true;
    return site;
}();

// GoogleTest builds a new fixture for each test, so window and folders start fresh. The window
// works in `site` and the batch program in `byBatch`; keeping them apart is what lets two complete
// file sets be compared.
class SiteWindow : public ::testing::Test {
public:
    test::MainWindowFixture fx;
    QTemporaryDir site, byBatch;
    pw::MainWindow& window() { return fx.window(); }
    void clickGenerate() { QTest::mouseClick(fx.ui().generateButton, Qt::LeftButton); }
    // The page set the batch program makes from the same site file.
    QMap<QString, QByteArray> batchSet()
    {
        writeSite(byBatch.path(), kSite);
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. After
        // a failed run the map is still returned, holding at least the site file.
        EXPECT_EQ(runBatch({"--site", byBatch.path()}), 0);
        return filesOf(byBatch.path());
    }
    void SetUp() override
    {
        writeSite(site.path(), kSite);
        // The last message is static and outlives a test. Without this, a box shown by an earlier
        // test could satisfy a check on lastShown().
        pw::MessageBox::clearLastShown();
    }
};

TEST_F(SiteWindow, OpenedSitesWriteThePageSetTheBatchProgramWrites)
{
    const QMap<QString, QByteArray> expected = batchSet();
    // Guards the comparison below: if the batch program wrote no pictures, two equally poor sets
    // could otherwise match.
    ASSERT_TRUE(expected.contains("plants.gif"));
    // Each way receives the fixture as an argument, so the lambdas need no capture.
    // openSiteAtStart can be called without pw:: because its window argument is a pw type and the
    // name is looked up there too.
    const struct {
        const char* name;
        std::function<void(SiteWindow&)> open;
    } ways[] = {
        // clang-format off
        {"argument: the folder", [](SiteWindow& t) { openSiteAtStart(t.window(), {t.site.path()}); }},
        {"argument: the site file",
         [](SiteWindow& t) { openSiteAtStart(t.window(), {t.site.path() + "/paneweaver.json"}); }},
        {"started in the folder",
         [](SiteWindow& t) {
             // With no argument given, the window's destination is what leads to the site, so it
             // has to be set before the call.
             t.window().setDestination(t.site.path());
             openSiteAtStart(t.window(), {});
         }},
        {"chosen in the tree, no tabs yet", [](SiteWindow& t) { t.fx.ui().folderTree->enter(t.site.path()); }},
        {"chosen in the tree, tabs typed, Yes",
         [](SiteWindow& t) {
             t.fx.typeTabs({"Old"});
             // The question is asked and answered inside enter(), so the answer must be waiting
             // before it. The typed tab is what there is to lose and brings the question up.
             pw::MessageBox::setNextAnswer(QMessageBox::Yes);
             t.fx.ui().folderTree->enter(t.site.path());
             // A failing ASSERT leaves only this lambda; the loop below still runs its checks for
             // this way.
             ASSERT_TRUE(pw::MessageBox::lastShown());
             EXPECT_EQ(pw::MessageBox::lastShown()->text, "Load the site in " + t.site.path()
                                                              + "? Its tabs, title and size replace the window's.");
         }},
        // clang-format on
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Undoes what the previous way loaded. Otherwise the tab and size checks could pass on
        // leftovers although the current way opened nothing.
        window().clearTabs();
        window().resize(pw::kDefaultWindowSize);
        way.open(*this);
        EXPECT_EQ(window().tabs(), kSite.tabs);
        EXPECT_EQ(window().pageTitle(), kSite.title);
        EXPECT_EQ(window().caption(), kSite.title) << "the title bar follows, as when it is typed";
        EXPECT_EQ(window().size(), QSize(520, 330));
        EXPECT_EQ(window().destination(), site.path());
        EXPECT_EQ(fx.ui().tabList->count(), 3);
        // Read before Generate! is clicked, since a run puts its own message in the status line.
        EXPECT_EQ(window().statusText(),
                  "Opened the site in " + site.path() + ": 3 tabs (Home, Plants, Contact), classic pages");
        clickGenerate();
        // The map compares names and bytes of all files in the folder, the rewritten site file
        // included.
        EXPECT_EQ(filesOf(site.path()), expected);
        // Only the site file stays, because the next way opens it again; pages left behind could
        // hide files that a later run failed to write. The name list is complete before the first
        // removal, so deleting inside the loop does not disturb it.
        for (const QString& name : QDir(site.path()).entryList(QDir::Files))
            if (name != pw::kSiteFileName)
                QFile::remove(site.filePath(name));
    }
}

TEST_F(SiteWindow, NoToTheQuestionOnlyChangesTheDestination)
{
    fx.typeTabs({"Mine"});
    window().setPageTitle("My own");
    // No refuses the site's contents but not the folder: tabs and title stay as typed while the
    // destination still moves to the chosen folder.
    pw::MessageBox::setNextAnswer(QMessageBox::No);
    fx.ui().folderTree->enter(site.path());
    EXPECT_EQ(window().tabs(), QStringList{"Mine"});
    EXPECT_EQ(window().pageTitle(), "My own");
    EXPECT_EQ(window().destination(), site.path());
}

TEST_F(SiteWindow, ABadSiteFileIsShownAndChangesNothing)
{
    fx.typeTabs({"Mine"});
    const QString before = window().destination();
    // Only the width is out of range (99999 against a limit of 8192); the other values are
    // acceptable, so the message can be about nothing else.
    test::writeFile(site.filePath("paneweaver.json"),
                    "{\"format\": 1, \"width\": 99999, \"height\": 308, \"tabs\": [\"A\"]}");
    openSiteAtStart(window(), {site.path()});
    // Has to stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_EQ(pw::MessageBox::lastShown()->text,
              site.filePath("paneweaver.json") + ": \"width\" must be a whole number from 160 to 8192.");
    EXPECT_EQ(window().tabs(), QStringList{"Mine"});
    EXPECT_EQ(window().destination(), before);

    QString err;
    // Status 1 stands for a run that failed, unlike the 2 given for a refused option. The error
    // text is the window's sentence with the program's name in front and a line end behind.
    EXPECT_EQ(runBatch({"--site", site.path()}, &err), 1);
    EXPECT_EQ(err, "paneweaver-batch: " + site.filePath("paneweaver.json")
                       + ": \"width\" must be a whole number from 160 to 8192.\n");
    EXPECT_EQ(QDir(site.path()).entryList(QDir::Files), QStringList{"paneweaver.json"}) << "nothing written";
}

TEST(SiteBatch, OptionsBesideSiteReplaceTheRecordedOnesAndAreRecorded)
{
    QTemporaryDir dir;
    writeSite(dir.path(), kSite);
    // What the site file holds besides the site: each tab's page and the record of written files.
    const auto recorded = [&dir] {
        pw::Site site = pw::loadSiteFile(dir.filePath("paneweaver.json"));
        EXPECT_TRUE(site.record.present && !site.record.damaged);
        site.record = {};
        return site;
    };
    pw::Site expected = kSite;
    // The first run adds a page name for each tab, here the tab's name in lower case: "Plants"
    // becomes "plants". kSite has none, so they must be added before comparing.
    expected.pages = QStringList{"home", "plants", "contact"};
    ASSERT_EQ(runBatch({"--site", dir.path()}), 0);
    EXPECT_EQ(recorded(), expected) << "made again as recorded";

    // The "--" ends the options; the four words after it replace the recorded three tabs.
    ASSERT_EQ(runBatch({"--site", dir.path(), "--title", "New", "--size", "600x400", "--no-gif", "--", "Home", "Plants",
                        "Contact", "News"}),
              0);
    // Starts from the first run's result, so language and alt, which the second command does not
    // mention, are expected to survive it.
    pw::Site changed = expected;
    changed.setTitle("New");
    changed.size = QSize(600, 400);
    changed.gif = false;
    changed.tabs.append("News");
    changed.pages.append("news");
    EXPECT_EQ(recorded(), changed);
    EXPECT_TRUE(test::readFile(dir.filePath("news.html")).contains("<TITLE>New</TITLE>"));
}

TEST(SiteBatch, AFailedRunLeavesTheOldSiteFileAsItWas)
{
    QTemporaryDir dir;
    writeSite(dir.path(), kSite);
    const QByteArray before = test::readFile(dir.filePath("paneweaver.json"));
    // A file cannot be opened for writing where a folder has its name, so the run fails at the new
    // tab's bitmap. The site file must then still match byte for byte, old tabs included.
    QDir(dir.path()).mkdir("news.bmp"); // a folder where a file must go
    EXPECT_EQ(runBatch({"--site", dir.path(), "--", "Home", "News"}), 1);
    EXPECT_EQ(test::readFile(dir.filePath("paneweaver.json")), before);
}

// A side piece's HEIGHT number that the page's owner set stays; one left as written follows the window.
TEST(SiteBatch, HandSetHeightsStay)
{
    QTemporaryDir dir;
    const QString out = dir.path();
    ASSERT_EQ(runBatch({"--out", out, "Home", "About us"}), 0);
    QByteArray home = test::readFile(dir.filePath("home.html"));
    // Both side pieces go from 308, the number the run wrote, to 900. replace() does nothing when
    // its text is absent, so a change in the page's markup would surface in the checks for 900
    // further down.
    home.replace("windowleftside.gif\" WIDTH=8 HEIGHT=308", "windowleftside.gif\" WIDTH=8 HEIGHT=900");
    home.replace("windowrightside.gif\" WIDTH=8 HEIGHT=308", "windowrightside.gif\" WIDTH=8 HEIGHT=900");
    // A new content cell holds a line end, a space and a line end after the start marker. Filling
    // it makes this a page with the owner's text as well as the owner's heights.
    home.replace(kStart + "\r\n \r\n", kStart + "\r\n<p>Long page</p>\r\n");
    test::writeFile(dir.filePath("home.html"), home);

    // The new window height is 400. In the edited page 900 is not the 308 written earlier and
    // stays; "About us", saved as aboutus.html, still has 308 and moves to 400.
    ASSERT_EQ(runBatch({"--site", out, "--size", "485x400"}), 0);
    const QByteArray newHome = test::readFile(dir.filePath("home.html"));
    EXPECT_TRUE(newHome.contains("windowleftside.gif\" WIDTH=8 HEIGHT=900")) << "the owner's number stays";
    EXPECT_TRUE(newHome.contains("windowrightside.gif\" WIDTH=8 HEIGHT=900"));
    EXPECT_TRUE(newHome.contains("<p>Long page</p>"));
    EXPECT_TRUE(test::readFile(dir.filePath("aboutus.html")).contains("windowleftside.gif\" WIDTH=8 HEIGHT=400"))
        << "an unedited number follows the window";
}

} // namespace

namespace {

TEST(SiteBatch, ContentIsKeptWhenTheSiteSwitchesItsPageForm)
{
    QTemporaryDir dir;
    ASSERT_EQ(runBatch({"--out", dir.path(), "Home", "About"}), 0);
    QByteArray about = test::readFile(dir.filePath("about.html"));
    // The literal is split after \x9F because a hex escape takes as many hex digits as follow, and
    // the "e" would be read as one. The non-ASCII UTF-8 bytes show whether a switch re-encodes the
    // owner's text.
    const QByteArray own = "\r\n<p>Gr\xC3\xBC\xC3\x9F"
                           "e</p>\r\n";
    about = test::withContentCell(about, own);
    test::writeFile(dir.filePath("about.html"), about);

    ASSERT_EQ(runBatch({"--site", dir.path(), "--pages", "modern"}), 0);
    const QByteArray modern = test::readFile(dir.filePath("about.html"));
    EXPECT_TRUE(modern.startsWith("<!DOCTYPE html>"));
    // Markers and content are searched as one run of bytes, so anything added, dropped or
    // re-encoded between the markers fails the check.
    EXPECT_TRUE(modern.contains(kStart + own + kEnd));
    for (const char* file : {"about.png", "home.png", "windowbottom.png", "window.css"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(file))) << file;
    EXPECT_EQ(pw::loadSiteFile(dir.filePath("paneweaver.json")).form, pw::PageForm::Modern);

    // The way back starts from the modern page, so the content has to be found in that form too,
    // not just in the classic one it was put into.
    ASSERT_EQ(runBatch({"--site", dir.path(), "--pages", "classic"}), 0);
    const QByteArray classic = test::readFile(dir.filePath("about.html"));
    EXPECT_TRUE(classic.startsWith("<!-- This page was created by Paneweaver"));
    EXPECT_TRUE(classic.contains(kStart + own + kEnd));
}

TEST(SiteBatch, ModernStripsHoldTheClassicBitmapsPixels)
{
    QTemporaryDir classic, modern;
    ASSERT_EQ(runBatch({"--out", classic.path(), "Home", "About"}), 0);
    ASSERT_EQ(runBatch({"--out", modern.path(), "--pages", "modern", "Home", "About"}), 0);
    for (const char* stem : {"home", "about", "windowleftside", "windowrightside", "windowbottom"}) {
        const QImage png(modern.filePath(QString(stem) + ".png"));
        // A missing or unreadable file gives a null image, so this separates "no picture" from
        // "wrong pixels".
        ASSERT_FALSE(png.isNull()) << stem;
        // QImage treats images of different formats as unequal, so the PNG is brought to RGB32,
        // the format readImage() returns.
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), test::readImage(classic.filePath(QString(stem) + ".bmp")))
            << stem;
        EXPECT_FALSE(QFileInfo::exists(modern.filePath(QString(stem) + ".bmp"))) << "no BMP in the modern form";
        EXPECT_FALSE(QFileInfo::exists(modern.filePath(QString(stem) + ".gif")));
    }
}

} // namespace

namespace {

// The rows and columns of the window that the pages' pictures are cut from: the strip, the side
// pieces and the bottom piece, side by side.
QList<QImage> capturedParts(const QImage& window)
{
    const int w = window.width(), h = window.height();
    // The side pieces start right under the strip and have a fixed height, whatever the window's
    // height; the right one and the bottom one are measured from the far edges. The order is
    // fixed, so two lists compare piece by piece.
    return {window.copy(0, 0, w, pw::capture::kStripHeight),
            window.copy(0, pw::capture::kStripHeight, pw::capture::kSideWidth, pw::capture::kSideHeight),
            window.copy(w - pw::capture::kSideWidth, pw::capture::kStripHeight, pw::capture::kSideWidth,
                        pw::capture::kSideHeight),
            window.copy(0, h - pw::capture::kBottomHeight, w, pw::capture::kBottomHeight)};
}

// The program opens the site named at its start before its window shows: showing the window at the
// site's size is no change of it, and the status line keeps saying what was opened.
TEST_F(SiteWindow, TheStatusLineOfASiteOpenedAtStartOutlastsTheFirstShowing)
{
    // A window of the test's own is needed, because the fixture's is already on screen and its
    // first showing is over.
    pw::MainWindow started;
    openSiteAtStart(started, {site.path()});
    const QString opened = started.statusText();
    ASSERT_TRUE(opened.startsWith("Opened the site in ")) << opened.toStdString();
    started.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&started));
    // Handles the events that showing leaves in the queue, so a late resize event that cleared the
    // status line would be noticed here.
    QCoreApplication::processEvents();
    EXPECT_EQ(started.statusText(), opened);
    // Ten pixels wider is a real change of size, the opposite case: now the status line has to be
    // emptied.
    started.resize(started.size() + QSize(10, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(started.statusText(), "") << "a size the user gives is a change of the site";
}

// The page form is on the display area, below the captured strip, and changes there by mouse or
// keyboard; the system menu, the drop-down and the site stay one.
TEST_F(SiteWindow, ThePageFormIsShownAndChangedOnTheDisplayArea)
{
    QComboBox* box = fx.ui().pageFormBox;
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->currentText(), "Classic") << "a new window's site is classic";
    for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(fx.ui().siteButton)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // A widget's geometry is relative to its parent, so the corner is mapped to the window
        // before it is held against the strip's height.
        const QRect inWindow(control->mapTo(&window(), QPoint(0, 0)), control->size());
        EXPECT_GE(inWindow.top(), pw::capture::kStripHeight) << "below the captured strip";
        EXPECT_TRUE(control->mask().isEmpty()) << "wholly shown at the window's start size";
        const QWidget* bevel = fx.ui().tabListBevel;
        // Geometries are comparable here because they are relative to the same parent, the tab
        // control. Hidden widgets take no room on screen, and the bevel is left out of the overlap
        // check.
        for (QWidget* other : fx.ui().tabs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != control && other != bevel && other->isVisible()) {
                EXPECT_FALSE(other->geometry().intersects(control->geometry())) << other->objectName().toStdString();
            }
        }
    }
    EXPECT_LE(box->sizeHint().width(), box->width()) << "its text shows whole";
    // Asks for 8 pixels beyond the text's own width, so a longer caption or wider font fails here
    // before it is cut off.
    EXPECT_LE(fx.ui().siteButton->fontMetrics().horizontalAdvance(fx.ui().siteButton->text()) + 8,
              fx.ui().siteButton->width());
    EXPECT_EQ(test::nextTabStop(fx.ui().tabNameEdit), box) << "beside the tab name field";
    EXPECT_EQ(test::nextTabStop(fx.ui().siteButton), fx.ui().generateButton) << "in the row of Generate!";

    // Taken before the focus moves, so a focus mark or a redrawn control that reached a captured
    // part would count as a difference too.
    const QImage before = fx.windowImage();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(window().site().form, pw::PageForm::Modern);
    EXPECT_EQ(capturedParts(fx.windowImage()), capturedParts(before)) << "nothing in the captured window changes";
    QAction* modern = nullptr;
    for (QAction* action : window().systemMenuActions())
        if (action->objectName() == "modernPagesAction")
            modern = action;
    ASSERT_NE(modern, nullptr);
    EXPECT_TRUE(modern->isChecked()) << "the system menu follows";
    EXPECT_EQ(box->currentText(), "Modern");
    // Triggering the checked action unchecks it, which has to carry the drop-down and the site
    // back to classic.
    modern->trigger();
    EXPECT_EQ(box->currentText(), "Classic");
    EXPECT_EQ(window().site().form, pw::PageForm::Classic);

    // The box shows Classic at this point, so Modern below can only come from the opened site
    // file.
    pw::Site modernSite = kSite;
    modernSite.form = pw::PageForm::Modern;
    writeSite(site.path(), modernSite);
    window().openSite(site.path());
    EXPECT_EQ(box->currentText(), "Modern");
    EXPECT_EQ(window().statusText(),
              "Opened the site in " + site.path() + ": 3 tabs (Home, Plants, Contact), modern pages");
    // One tab checks the singular: "1 tab (Home)" where three gave "3 tabs".
    modernSite.tabs = QStringList{"Home"};
    writeSite(site.path(), modernSite);
    window().openSite(site.path());
    EXPECT_EQ(window().statusText(), "Opened the site in " + site.path() + ": 1 tab (Home), modern pages");
}

// "Site..." edits the description and the icon; the icon is chosen in the site's folder, and one
// that a run could not link keeps the dialog open, saying why.
TEST_F(SiteWindow, TheSiteDialogSetsTheDescriptionAndTheIcon)
{
    // Only the leading signature is that of a PNG and the rest is filler, so the file is accepted
    // without being a picture that could be decoded.
    test::writeFile(site.filePath("fav.png"), "\x89PNG\r\n\x1a\nrest");
    test::writeFile(site.filePath("notes.txt"), "not a picture");
    test::writeFile(byBatch.filePath("away.png"), "\x89PNG\r\n\x1a\nrest");
    window().openSite(site.path());
    // Both hooks are static and refer to variables of this test. Clearing them on every way out, a
    // failed ASSERT included, keeps a later dialog from calling into them.
    const auto guard = qScopeGuard([] {
        pw::ModalRunner<pw::SiteDialog>::setForTesting({});
        pw::SiteDialog::setFileChooserForTesting({});
    });
    QString chooserFolder;
    // The rows build on each other. The first sets fav.png, the four refused ones must leave it
    // alone and the last clears it, so reordering them changes the expected icons.
    const struct {
        const char* name;
        QString chosen; // what the file chooser returns; empty: the icon is typed
        QString typed;
        bool pressOk;
        bool accepted;
        const char* problem;
        QString icon; // the site's icon afterwards
    } cases[] = {
        {"chosen in the folder", site.filePath("fav.png"), {}, true, true, "", "fav.png"},
        {"chosen outside the folder",
         byBatch.filePath("away.png"),
         {},
         false,
         false,
         "is not in the site's folder",
         "fav.png"},
        {"a text file typed", {}, "notes.txt", true, false, "is not a PNG, ICO, SVG or GIF picture", "fav.png"},
        {"a path out of the folder typed",
         {},
         "../fav.png",
         true,
         false,
         "must name a file in the site's folder",
         "fav.png"},
        {"a missing file typed", {}, "gone.png", true, false, "is not there", "fav.png"},
        {"emptied", {}, "", true, true, "", ""},
    };
    QString description;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        // Replaces the file chooser and notes the folder it was asked to start in. The hooks are
        // set anew on each pass because they refer to that pass's c and shown.
        pw::SiteDialog::setFileChooserForTesting([&](const QString& folder) {
            chooserFolder = folder;
            return c.chosen;
        });
        // Runs in place of the dialog's own event loop, and its return value is what the window
        // takes as the outcome. A refused accept() leaves the result as it was, which is not
        // Accepted.
        pw::ModalRunner<pw::SiteDialog>::setForTesting([&](pw::SiteDialog& dialog) {
            ++shown;
            dialog.setDescription(c.name);
            if (c.chosen.isEmpty())
                dialog.setIcon(c.typed);
            else
                dialog.chooseIcon();
            if (c.pressOk)
                dialog.accept();
            EXPECT_TRUE(dialog.problem().contains(c.problem)) << dialog.problem().toStdString();
            return dialog.result();
        });
        // Goes through focus and the space key instead of calling editSite(), so the button's
        // keyboard use is covered as well.
        fx.ui().siteButton->setFocus();
        QTest::keyClick(fx.ui().siteButton, Qt::Key_Space);
        EXPECT_EQ(shown, 1) << "the keyboard presses the button";
        EXPECT_EQ(window().site().icon, c.icon);
        if (!c.chosen.isEmpty()) {
            EXPECT_EQ(chooserFolder, site.path()) << "the chooser opens in the site's folder";
        }
        // Follows what the window should hold: "chosen in the folder" after the first row,
        // unchanged through the four refused rows, then "emptied". Each row types its own name, so
        // a description taken wrongly is recognisable.
        if (c.accepted)
            description = c.name;
        EXPECT_EQ(window().site().description, description) << "only OK takes the fields";
    }
    pw::ModalRunner<pw::SiteDialog>::setForTesting([](pw::SiteDialog& dialog) {
        dialog.setDescription("Not taken");
        return int(QDialog::Rejected);
    });
    window().editSite();
    EXPECT_EQ(window().site().description, "emptied") << "Cancel changes nothing";

    pw::ModalRunner<pw::SiteDialog>::setForTesting([](pw::SiteDialog& dialog) {
        // Holds characters that HTML reserves; the page below must show & as &amp; and the
        // brackets as &lt; and &gt;, each escaped once.
        dialog.setDescription("Plants & <more>");
        dialog.setIcon("fav.png");
        dialog.accept();
        return dialog.result();
    });
    window().editSite();
    clickGenerate();
    const QByteArray home = test::readFile(site.filePath("home.html"));
    // The two raw strings join into one, so the icon link has to follow the description directly,
    // with nothing between them.
    EXPECT_TRUE(home.contains(R"(<META NAME="description" CONTENT="Plants &amp; &lt;more&gt;">)"
                              R"(<LINK REL="icon" TYPE="image/png" HREF="fav.png">)"))
        << home.toStdString();
    // The icon belongs to the site's owner: generating links it but must leave its bytes alone.
    EXPECT_EQ(test::readFile(site.filePath("fav.png")), "\x89PNG\r\n\x1a\nrest");
    EXPECT_EQ(pw::loadSiteFile(site.filePath("paneweaver.json")).icon, "fav.png");
}

TEST_F(SiteWindow, TheSystemMenusModernPagesWritesWhatTheBatchProgramWrites)
{
    QAction* modern = nullptr;
    for (QAction* action : window().systemMenuActions())
        if (action->objectName() == "modernPagesAction")
            modern = action;
    ASSERT_NE(modern, nullptr);
    EXPECT_EQ(modern->text(), "Modern pages");
    EXPECT_TRUE(modern->isCheckable());
    const QImage before = fx.windowImage();
    modern->trigger();
    EXPECT_EQ(window().site().form, pw::PageForm::Modern);
    EXPECT_EQ(capturedParts(fx.windowImage()), capturedParts(before)) << "nothing in the captured window changes";
    EXPECT_EQ(fx.ui().pageFormBox->currentText(), "Modern") << "the display area shows it too";

    fx.typeTabs({"Home", "Plants"});
    window().setDestination(site.path());
    // The fixture put a site file here, while the batch folder has none. Removing it gives both
    // runs the same start; otherwise its recorded language or size could make the sets differ.
    QFile::remove(site.filePath("paneweaver.json"));
    clickGenerate();
    ASSERT_EQ(runBatch({"--out", byBatch.path(), "--pages", "modern", "Home", "Plants"}), 0);
    EXPECT_EQ(filesOf(site.path()), filesOf(byBatch.path()));
    EXPECT_TRUE(filesOf(site.path()).contains("window.css"));
    EXPECT_TRUE(filesOf(site.path()).contains("site.css")) << "the stylesheet the pages link";
    EXPECT_EQ(window().statusText(), QString("10 files written to %1").arg(site.path()));
}

} // namespace

namespace {

// Whatever language tag --lang takes is written to the site file and read back by both programs;
// what it refuses, it refuses at the option.
TEST(SiteBatch, EveryLanguageTagTakenIsReadBackByBothPrograms)
{
    // Each tag makes a full round: written through --lang, read back by a second batch run, then
    // by a new window. The last check wants the same spelling, so changed case or a dropped subtag
    // fails.
    for (const char* tag : {"en", "pt-BR", "es-419", "de-CH-1996", "zh-Hant-TW", "sl-rozaj-biske", "abcd", "i-klingon",
                            "en-GB-oed", "x-private", "de-x-hessisch"}) {
        SCOPED_TRACE(tag);
        QTemporaryDir dir;
        QString err;
        ASSERT_EQ(runBatch({"--lang", tag, "--out", dir.path(), "Home"}, &err), 0) << err.toStdString();
        EXPECT_EQ(runBatch({"--site", dir.path()}, &err), 0) << err.toStdString();
        test::MainWindowFixture fx;
        pw::MessageBox::clearLastShown();
        fx.window().openSite(dir.path());
        EXPECT_FALSE(pw::MessageBox::lastShown());
        EXPECT_EQ(fx.window().site().language, tag);
    }
    // The parts of a tag are one to eight letters or digits joined by hyphens. These break that by
    // an underscore, an empty part or nine letters, and "q" is a single letter standing alone.
    for (const char* tag : {"en_US", "de-", "x-", "abcdefghi", "en--US", "q"}) {
        SCOPED_TRACE(tag);
        QTemporaryDir dir;
        QString err;
        // Status 2 marks a wrong command line. The folder must still be empty, so the refusal
        // comes before anything is written.
        EXPECT_EQ(runBatch({"--lang", tag, "--out", dir.path(), "Home"}, &err), 2);
        EXPECT_TRUE(err.contains("--lang takes a language tag")) << err.toStdString();
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}

// A site is named by its folder or by its site file, each absolute or relative to the working folder.
TEST(SiteBatch, ASiteIsFoundByItsFolderOrItsFile)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath("site");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(runBatch({"--out", folder, "Home", "About"}), 0);
    // The site name is read relative to the working folder beside it: "site" in the parent, "." in
    // the folder itself. The two rows started in "/" use absolute names, which must work from
    // anywhere.
    const struct {
        QString workingFolder;
        QString site;
    } ways[] = {
        {folder, "paneweaver.json"},
        {parent.path(), "site/paneweaver.json"},
        {parent.path(), "site"},
        {folder, "."},
        {"/", folder + "/paneweaver.json"},
        {"/", folder},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE((way.workingFolder + " " + way.site).toStdString());
        // Calls the program directly because runBatch() uses the test's own working folder and
        // adds --quiet, while the list of written files is wanted here.
        const test::ProgramRun run = test::runWithoutDisplay(QStringLiteral(PANEWEAVER_BATCH), {"--site", way.site},
                                                             way.workingFolder);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(folder + "/home.bmp\n")) << run.out.toStdString();

        const QString before = QDir::currentPath();
        // The window lives in this process, so its working folder can only be set by changing the
        // process's own.
        ASSERT_TRUE(QDir::setCurrent(way.workingFolder));
        test::MainWindowFixture fx;
        pw::MessageBox::clearLastShown();
        pw::openSiteAtStart(fx.window(), {way.site});
        // Put back right after opening, before the checks. runBatch() takes the current folder for
        // its child, and this one is deleted with the temporary folder when the test ends.
        QDir::setCurrent(before);
        EXPECT_FALSE(pw::MessageBox::lastShown());
        EXPECT_EQ(fx.window().tabs(), QStringList({"Home", "About"}));
        // The destination is the absolute folder even when the site was given as "." or by its
        // file.
        EXPECT_EQ(fx.window().destination(), folder);
    }
}

} // namespace
