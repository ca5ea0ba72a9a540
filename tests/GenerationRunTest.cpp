/*
 * Checks that a generation run takes its pictures from a window, writes bitmaps, GIFs, pages and
 * the site file in a fixed order, and on failure leaves the old files as they were. The first
 * tests call runGeneration through a fake window with a computed screen, so a copied pixel can be
 * checked by its position. The rest drive the real main window through its fixture, either by
 * generate(), which throws to the caller, or by the button, which shows the failure in a message
 * box. Box answers and injected failures are set before the run.
 */
#include "generate/GenerationRun.h"

#include "WindowSupport.h"
#include "generate/ContentCell.h"
#include "generate/TemplateWindow.h"
#include "io/FileStore.h"
#include "look/ClassicPalette.h"
#include "look/DrawingSurface.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicStatusBar.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/FolderTree.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A screen whose every pixel tells where it lies, so each copied pixel shows where it came from.
QRgb coordinateColor(int x, int y)
{
    // Adding 256 keeps the small negative coordinates of the window frame positive. Red and green
    // hold the low bytes, blue the two high parts, four bits each. For (-4, -23) the sums are 252
    // and 233, giving red 252, green 233, blue 0; for (300, 10) they are 556 and 266, giving red
    // 44, green 10, blue 2 * 16 + 1 = 33. Colours stay distinct while both sums are under 4096.
    return qRgb((x + 256) & 0xFF, (y + 256) & 0xFF, ((x + 256) >> 8) * 16 + ((y + 256) >> 8));
}

// Computes the pixels asked for instead of painting them. Rectangles are in client coordinates, so
// the window's frame lies at negative positions. Selecting a tab changes nothing here.
class CoordinateScreen : public pw::DrawingSurface {
public:
    QImage pixels(const QRect& r) const override
    {
        QImage out(r.size(), QImage::Format_RGB32);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                out.setPixel(x, y, coordinateColor(r.left() + x, r.top() + y));
        return out;
    }
};

// Lets the generator run with no real window. A test fills tabList, dest and the size, calls
// run(), then reads selections, which records the selectTab calls in order and is not emptied
// between runs.
class FakeWindow : public pw::TemplateWindow {
public:
    QStringList tabList;
    QString dest;
    int w = 485, h = 308;
    std::vector<int> selections;
    CoordinateScreen surface;

    void selectTab(int index) override { selections.push_back(index); }
    void setColors(const pw::ClassicPalette&) override {}
    const pw::DrawingSurface& screen() const override { return surface; }
    pw::TabRowLayout tabRow() const override { return {}; } // no tab in the window: no image map

    pw::Site site() const
    {
        // Built afresh for each run, so a test may change the fields between runs.
        pw::Site site;
        site.setTitle(QStringLiteral("Fake"));
        site.size = QSize(w, h);
        site.tabs = tabList;
        site.gif = false; // the bitmaps alone
        return site;
    }
    pw::GenerationResult run() { return pw::runGeneration(site(), dest, *this); }
};

QStringList namesOf(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out.append(QFileInfo(p).fileName());
    return out;
}

// Image pixel (x, y) must have the colour computed for sourceOrigin + (x, y). Mismatches are
// counted and reported once, since a check per pixel could print thousands of failures.
void expectCopiedFrom(const QImage& image, QPoint sourceOrigin, const char* what)
{
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            wrong += image.pixel(x, y) != coordinateColor(sourceOrigin.x() + x, sourceOrigin.y() + y);
    EXPECT_EQ(wrong, 0) << what << ": pixels not from the source rectangle at (" << sourceOrigin.x() << ", "
                        << sourceOrigin.y() << ")";
}

TEST(GenerationRun, CopiesTheRectanglesOfEachImageInOrder)
{
    // The pieces must follow the site's size and not fixed numbers, so the run is tried at three
    // sizes.
    for (QSize size : {QSize(485, 308), QSize(640, 400), QSize(161, 101)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        QTemporaryDir dir;
        FakeWindow window;
        window.tabList = {"Home", "About us", "Contact"};
        window.dest = dir.path();
        window.w = size.width();
        window.h = size.height();
        const pw::GenerationResult result = window.run();
        // Each tab is selected once, in order, and the closing -1 leaves none selected.
        EXPECT_EQ(window.selections, (std::vector<int>{0, 1, 2, -1}));
        EXPECT_EQ(namesOf(result.written),
                  QStringList({"home.bmp", "home.html", "aboutus.bmp", "aboutus.html", "contact.bmp", "contact.html",
                               "windowleftside.bmp", "windowrightside.bmp", "windowbottom.bmp", "paneweaver.json"}))
            << "the files in the order written";
        // The fake screen looks the same whichever tab is selected, so the size is checked for
        // each strip but the pixels only for the first.
        for (const char* strip : {"home.bmp", "aboutus.bmp", "contact.bmp"})
            EXPECT_EQ(test::readImage(dir.filePath(strip)).size(), QSize(window.w, 45)) << strip;
        const int W = window.w, H = window.h;
        const QImage strip = test::readImage(dir.filePath("home.bmp"));
        ASSERT_EQ(strip.size(), QSize(W, 45));
        // Sources are in client coordinates, so the window's top left corner is the client origin
        // negated. With the client area at (4, 23), the strip starts at (-4, -23) and its 45 rows
        // end at client row 21.
        expectCopiedFrom(strip, -pw::FrameGeometry::kClientOrigin, "tab strip");
        const QImage left = test::readImage(dir.filePath("windowleftside.bmp"));
        ASSERT_EQ(left.size(), QSize(8, 6));
        expectCopiedFrom(left, QPoint(0, 45) - pw::FrameGeometry::kClientOrigin, "left-edge piece");
        const QImage bottom = test::readImage(dir.filePath("windowbottom.bmp"));
        ASSERT_EQ(bottom.size(), QSize(W, 26));
        // The bottom piece is the window's last 26 rows: at a height of 308 it starts at window
        // row 282, which is client row 259.
        expectCopiedFrom(bottom, QPoint(0, H - 26) - pw::FrameGeometry::kClientOrigin, "bottom piece");

        const QImage right = test::readImage(dir.filePath("windowrightside.bmp"));
        ASSERT_EQ(right.size(), QSize(8, 6));
        const QColor face = pw::ClassicPalette::standard().face;
        // This piece is not copied: the fake screen would give coordinate colours, yet the
        // palette's face, a grey and black are expected. The same four columns stand twice across
        // the 8 pixels.
        const QColor columns[8] = {face, face, QColor(0x80, 0x80, 0x80), Qt::black,
                                   face, face, QColor(0x80, 0x80, 0x80), Qt::black};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(QColor(right.pixel(x, y)), columns[x]) << "right-edge piece " << x << "," << y;
    }
}

TEST(GenerationRun, JoinsTheDestinationAndNameWithOneSeparatorWhateverTheDestinationEndsWith)
{
    QTemporaryDir dir;
    FakeWindow window;
    window.tabList = {"Tab 1", "tab1", "!!!"};
    window.dest = dir.path() + "/";
    const QStringList written = window.run().written;
    // Two tabs share the stem "tab1": its files are written once, the later tab's.
    ASSERT_EQ(written.size(), 8);
    // The separator is added even after a destination that already ends in one, hence the double
    // slash, which the file system reads as a single one.
    EXPECT_EQ(written[0], dir.path() + "//tab1.bmp");
    EXPECT_EQ(written[1], dir.path() + "//tab1.html");
    // A name that leaves nothing for a stem falls back to the tab's index, counted from 0, so the
    // third tab gives 2. The eight files are two for each of the two stems, three frame pieces and
    // the site file.
    EXPECT_EQ(written[2], dir.path() + "//ExtendedTab2.bmp");
    EXPECT_EQ(written[6], dir.path() + "//windowbottom.bmp");
}

// A run opens its folder while it paints, but never before the site is found makeable: any run
// that opens the folder removes the temporaries a killed run left, and a refused one leaves them.
TEST(GenerationRun, ARefusedRunLeavesTheFolderAsItIsAndOneThatStartsTidiesIt)
{
    QTemporaryDir dir;
    const QString leftover = dir.filePath(".paneweaver-0123456789abcdef-0.tmp");
    test::writeFile(leftover, "a killed run's");
    const auto before = test::folderSnapshot(dir.path());
    FakeWindow window;
    window.dest = dir.path();
    // The first list has no tab. In the second, "Window bottom" shortens to the stem windowbottom,
    // which the bottom frame piece uses for its own file. Both must be refused before a tab is
    // selected.
    for (const QStringList& tabs : {QStringList{}, QStringList{"Home", "Window bottom"}}) {
        SCOPED_TRACE(tabs.join(", ").toStdString());
        window.tabList = tabs;
        const std::optional<pw::FailureReport> failure = test::failureOf([&] { window.run(); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, pw::Exception::Kind::Refused);
        EXPECT_TRUE(window.selections.empty()) << "nothing painted";
        EXPECT_EQ(test::folderSnapshot(dir.path()), before);
    }
    window.tabList = {"Home"};
    window.run();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("home.html")));
}

// The run on the real window, driven as a user drives it.
class GenerateOnTheWindow : public ::testing::Test {
protected:
    test::MainWindowFixture fx;
    pw::MainWindow& window() const { return fx.window(); }
    QString file(const QString& name) const { return fx.dir() + "/" + name; }
    void clickGenerate() const { QTest::mouseClick(fx.ui().generateButton, Qt::LeftButton); }
    int selected() const { return fx.ui().tabs->currentIndex(); }

    // Presses "Generate!" in a child process that may write files of at most `limit` bytes, and
    // returns the message it showed and the tab selected after it, as "message|index".
    QByteArray clickGenerateWithFileSizeLimit(rlim_t limit) const
    {
        // The click happens in the child, so this process's window stays as it was, while the
        // files the child writes or spares can be checked on disk afterwards. The answer is set in
        // the child because the box opens there.
        return test::reportUnderFileSizeLimit(limit, [this] {
            pw::MessageBox::setNextAnswer(QMessageBox::Ok);
            clickGenerate();
            const QString text = pw::MessageBox::lastShown() ? pw::MessageBox::lastShown()->text : "nothing shown";
            return (text + "|" + QString::number(selected())).toUtf8();
        });
    }

    // Puts the bytes into a page's content cell after the start mark's line end, as a user editing the page would.
    void fillContentCell(const QString& page, const QByteArray& content) const
    {
        test::writeFile(file(page), test::withContentCell(test::readFile(file(page)), "\r\n" + content));
    }
    QByteArray contentCell(const QString& page) const
    {
        // Drops the line end that fillContentCell puts first, so tests compare the content alone.
        // A cell without it yields a text that no test expects, which makes the comparison fail.
        const QByteArray cell = test::contentCell(test::readFile(file(page)));
        return cell.startsWith("\r\n") ? cell.sliced(2) : "(no line end after the start mark)";
    }
};

TEST_F(GenerateOnTheWindow, OneTabWritesItsFilesInOrderAndSelectsNoTab)
{
    fx.typeTabs({"Home"});
    const pw::GenerationResult result = window().generate();
    EXPECT_EQ(namesOf(result.written), QStringList({"home.bmp", "home.gif", "home.html", "windowleftside.bmp",
                                                    "windowleftside.gif", "windowrightside.bmp", "windowrightside.gif",
                                                    "windowbottom.bmp", "windowbottom.gif", "paneweaver.json"}))
        << "a new window writes a GIF beside every bitmap";
    EXPECT_EQ(selected(), -1);
    // These are 24-bit bitmaps: 54 bytes of headers, then rows padded to a multiple of 4 bytes. A
    // row of 485 pixels takes 1455 bytes, padded to 1456, so 45 rows make 65520 + 54 = 65574 and
    // 26 rows make 37856 + 54 = 37910. The 8 by 6 piece takes 24 * 6 + 54 = 198.
    EXPECT_EQ(test::readFile(file("home.bmp")).size(), 65574);
    EXPECT_EQ(test::readFile(file("windowleftside.bmp")).size(), 198);
    EXPECT_EQ(test::readFile(file("windowbottom.bmp")).size(), 37910);
}

TEST_F(GenerateOnTheWindow, EachStripShowsItsOwnTabSelected)
{
    const QStringList names{"Home", "About us", "Contact"};
    fx.typeTabs(names);
    clickGenerate();
    const pw::ClassicTabControl& tabs = *fx.ui().tabs;
    const QColor highlight = pw::ClassicPalette::standard().highlight, dark = pw::ClassicPalette::standard().darkShadow;
    for (int i = 0; i < names.size(); ++i) {
        const QImage strip = test::readImage(file(QStringList{"home.bmp", "aboutus.bmp", "contact.bmp"}[i]));
        ASSERT_EQ(strip.size(), QSize(485, 45));
        // Looks in each strip at the place every tab would take if it were selected, so a strip
        // with two raised tabs, or the wrong one, fails. The strip starts at the window's corner,
        // so control positions are moved by the client origin.
        for (int t = 0; t < names.size(); ++t) {
            // A selected tab is raised: its top line lies in control row 0.
            const QRect raised = tabs.selectedTabRect(t).translated(pw::FrameGeometry::kClientOrigin);
            const bool isRaised = QColor(strip.pixel(raised.left() + 3, raised.top())) == highlight;
            EXPECT_EQ(isRaised, t == i) << "strip " << i << ", tab " << t;
        }
        const QRect sel = tabs.selectedTabRect(i).translated(pw::FrameGeometry::kClientOrigin);
        // Strip row 42 is control row 42 - 23 = 19, down the sides of the tab: the selected one is
        // light on its left and dark on its right.
        EXPECT_EQ(QColor(strip.pixel(sel.left(), 42)), highlight) << "strip " << i;
        EXPECT_EQ(QColor(strip.pixel(sel.right(), 42)), dark) << "strip " << i;
    }
}

TEST_F(GenerateOnTheWindow, FramePiecesAreTheWindowsOwnPixelsAtAnySize)
{
    for (QSize size : {QSize(485, 308), QSize(640, 400)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window().resize(size);
        fx.typeTabs({"Home"});
        // As the window looks before the run; after it, the status bar tells what was written.
        const QImage shown = fx.windowImage();
        clickGenerate();
        ASSERT_EQ(shown.size(), size);
        const QImage strip = test::readImage(file("home.bmp"));
        EXPECT_EQ(strip.size(), QSize(size.width(), 45));
        const QImage left = test::readImage(file("windowleftside.bmp"));
        // Rows 45 to 50 follow directly on the strip's rows 0 to 44, so the two pieces meet
        // without a gap.
        EXPECT_EQ(left, shown.copy(0, 45, 8, 6));
        const QImage bottom = test::readImage(file("windowbottom.bmp"));
        EXPECT_EQ(bottom, shown.copy(0, size.height() - 26, size.width(), 26));
        // The bottom piece holds the display area's last rows, the status bar and the frame.
        EXPECT_EQ(QColor(bottom.pixel(100, 25)), QColor(Qt::black));
        EXPECT_EQ(QColor(bottom.pixel(100, 2)), QColor(Qt::black));
        EXPECT_EQ(QColor(bottom.pixel(100, 1)), pw::ClassicPalette::standard().shadow);
        // Clears the window for the next size, since typeTabs adds to the tabs already there.
        QTest::mouseClick(fx.ui().clearButton, Qt::LeftButton);
    }
}

TEST_F(GenerateOnTheWindow, NoTabsShowsTheDialogAndWritesNothing)
{
    fx.ui().tabs->setCurrentIndex(-1);
    // Forgets any earlier box, so the one found below comes from this click. The answer has to be
    // set first because the box opens during the click.
    pw::MessageBox::clearLastShown();
    pw::MessageBox::setNextAnswer(QMessageBox::Ok);
    clickGenerate();
    const auto shown = pw::MessageBox::lastShown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->caption, "Error");
    EXPECT_EQ(shown->text, "You must place at least 1 tab");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_TRUE(QDir(fx.dir()).isEmpty());
}

TEST_F(GenerateOnTheWindow, NoTabsIsReportedToTheCallerAndNothingIsShown)
{
    pw::MessageBox::clearLastShown();
    // The same refusal as from the button, but thrown: generate() opens no box itself.
    const std::optional<pw::FailureReport> failure = test::failureOf([&] { window().generate(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, pw::Exception::Kind::Refused);
    EXPECT_EQ(failure->text, "You must place at least 1 tab");
    EXPECT_EQ(failure->caption, "Error");
    EXPECT_FALSE(pw::MessageBox::lastShown()) << "the caller decides what to show";
    EXPECT_TRUE(QDir(fx.dir()).isEmpty());
}

TEST_F(GenerateOnTheWindow, AnythingButAPlainFileAtANameRefusesTheRunAndNothingIsWritten)
{
    // One obstacle under a name that the run is to write. The field what is the wording expected
    // in the message, and plant creates the obstacle at the full path it is given.
    struct Case {
        const char* name;
        const char* what;
        std::function<void(const QString&)> plant;
    };
    const QString outside = fx.dir() + "-outside";
    QDir().mkpath(outside);
    test::writeFile(outside + "/target", "not a page");
    // These names all come after home.html in the writing order, so a run that checked each name
    // only as it wrote would already have replaced that page. A write through a link would land
    // outside the folder, and opening the pipe for writing would wait for a reader.
    const Case cases[] = {
        {"about.bmp", "a folder", [](const QString& p) { QDir().mkdir(p); }},
        {"about.html", "a symbolic link", [&](const QString& p) { QFile::link(outside + "/target", p); }},
        {"contact.gif", "a symbolic link", [&](const QString& p) { QFile::link(outside + "/none", p); }},
        {"windowbottom.bmp", "a symbolic link", [&](const QString& p) { QFile::link(outside + "/target", p); }},
        {"windowrightside.gif", "a named pipe",
         [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0644); }},
    };
    fx.typeTabs({"Home", "About", "Contact"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's obstacle, so that only this one can cause the refusal. The
        // tabs typed above stay in the window for all cases.
        QDir(fx.dir()).removeRecursively();
        QDir().mkpath(fx.dir());
        c.plant(file(c.name));
        const QByteArray earlier = QByteArray(pw::kContentStartMarker) + "mine" + pw::kContentEndMarker;
        test::writeFile(file("home.html"), earlier);
        // QDir::System is needed here: without it Qt leaves pipes and dangling links out of the
        // list.
        const QStringList before =
            QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const std::optional<pw::FailureReport> failure = test::failureOf([&] { window().generate(); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, pw::Exception::Kind::Refused);
        EXPECT_TRUE(failure->text.startsWith(file(c.name) + " is " + c.what + ", not a file."))
            << failure->text.toStdString();
        EXPECT_EQ(QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  before);
        EXPECT_EQ(test::readFile(file("home.html")), earlier);
        EXPECT_EQ(test::readFile(outside + "/target"), QByteArray("not a page"));
        EXPECT_FALSE(QFileInfo::exists(outside + "/none")) << "a dangling link makes no file outside";
        // The button shows the refusal in the error box.
        pw::MessageBox::clearLastShown();
        pw::MessageBox::setNextAnswer(QMessageBox::Ok);
        clickGenerate();
        ASSERT_TRUE(pw::MessageBox::lastShown());
        EXPECT_EQ(pw::MessageBox::lastShown()->caption, "Error");
        EXPECT_EQ(pw::MessageBox::lastShown()->text, failure->text);
    }
    // The window goes on working: the next run, unblocked, completes.
    QDir(fx.dir()).removeRecursively();
    QDir().mkpath(fx.dir());
    clickGenerate();
    EXPECT_EQ(selected(), -1);
    EXPECT_TRUE(QFileInfo::exists(file("windowbottom.bmp")));
    // This folder lies beside the destination and not in it, so it is removed separately.
    QDir(outside).removeRecursively();
}

TEST_F(GenerateOnTheWindow, AFileThatCannotBeCreatedIsReportedWithThePathAsBuiltAndTheReason)
{
    // A stem longer than the file system allows for a name.
    const QString longName = QString(300, u'w');
    // With .bmp the name has 304 characters, over the usual limit of 255 bytes. Home comes first
    // in the order, so the empty folder below shows that a later tab's failure leaves none of its
    // files behind.
    fx.typeTabs({"Home", longName});
    pw::MessageBox::setNextAnswer(QMessageBox::Ok);
    clickGenerate();
    ASSERT_TRUE(pw::MessageBox::lastShown());
    const QString longPath = file(longName + ".bmp");
    EXPECT_EQ(pw::MessageBox::lastShown()->caption, "Paneweaver");
    // The box joins the failure's text and its detail with a line break: first what failed, then
    // the step, the path and the system's reason. The refusals above show their text alone, under
    // the caption Error.
    EXPECT_EQ(pw::MessageBox::lastShown()->text,
              "Cannot create file " + longPath + ".\ncreating " + longPath + ": File name too long");
    EXPECT_EQ(selected(), -1) << "every picture was taken before the first file was written";
    EXPECT_TRUE(QDir(fx.dir()).isEmpty()) << "the first tab's files are not written either";

    // A destination folder that has gone since it was chosen.
    const QString missing = fx.dir() + "/gone";
    QDir().mkpath(missing);
    fx.ui().folderTree->setDirectory(missing);
    // Removed only after it was chosen. The long name is still among the tabs, but home.bmp comes
    // first in the order, so the message names that file.
    QDir(missing).removeRecursively();
    pw::MessageBox::setNextAnswer(QMessageBox::Ok);
    clickGenerate();
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_EQ(pw::MessageBox::lastShown()->text, "Cannot create file " + missing + "/home.bmp.\ncreating " + missing
                                                     + "/home.bmp: No such file or directory");
}

TEST_F(GenerateOnTheWindow, AWriteThatStopsShortIsReportedAndEveryOldFileStaysAsItWas)
{
    fx.typeTabs({"Home"});
    const QByteArray earlier(1000, 'x');
    test::writeFile(file("home.bmp"), earlier);
    // The strip's bitmap needs 65574 bytes, so a limit of 20000 stops it part-way. The -1 at the
    // end is the selected tab: the pictures were already taken.
    EXPECT_EQ(clickGenerateWithFileSizeLimit(20000),
              ("Stream write error.\nwriting " + file("home.bmp") + ": File too large|-1").toUtf8());
    EXPECT_EQ(test::readFile(file("home.bmp")), earlier);
    // Hidden files are listed too, because the names of the run's temporaries start with a dot.
    EXPECT_EQ(QDir(fx.dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"home.bmp"});
}

TEST_F(GenerateOnTheWindow, AFailedRunLeavesTheOldPageSetByteForByte)
{
    fx.typeTabs({"Home", "About", "Contact", "Shop", "Help"});
    clickGenerate();
    // Five tabs with three files each, six files for the frame pieces and the site file: 15 + 6 +
    // 1 = 22.
    ASSERT_EQ(window().statusText(), QString("22 files written to %1").arg(fx.dir()));
    fillContentCell("home.html", "<p>Home</p>\r\n");
    // The third tab's page is larger than one block: the read seam breaks it part-way.
    fillContentCell("contact.html", QByteArray(100000, 'c') + "\r\n");
    // Mode 0600 differs from the usual mode of a new file, so the snapshots and the check at the
    // end can tell whether it was kept.
    QFile(file("about.html")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The run would change every picture: a new title and one more tab.
    window().setPageTitle("A new title");
    fx.typeTabs({"News"});
    const auto before = test::folderSnapshot(fx.dir());

    using Step = pw::WriteStep;
    // Each case breaks another step: reading an old page, flushing, setting a mode. %1 becomes the
    // folder; the two write errors have no %1, so their text stays as it is.
    const struct {
        const char* name;
        Step step;
        int error;
        const char* message;
    } cases[] = {
        {"the third page cannot be read", Step::ReadFile, EIO, "Cannot read file %1/contact.html"},
        {"the flush fails", Step::Flush, ENOSPC, "Stream write error"},
        {"a mode cannot be set", Step::SetMode, EPERM, "Stream write error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pw::failWriteStepForTesting(c.step, c.error);
        const std::optional<pw::FailureReport> failure = test::failureOf([&] { window().generate(); });
        // Reset before the first ASSERT: a failed one leaves the test at once, and the injected
        // failure would stay set for whatever runs next.
        pw::failWriteStepForTesting(Step::None, 0);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, pw::Exception::Kind::Failed);
        EXPECT_EQ(failure->text, QString(c.message).arg(fx.dir()) + '.');
        EXPECT_EQ(failure->caption, "Paneweaver");
        EXPECT_TRUE(failure->detail.endsWith(test::reason(c.error)));
        EXPECT_EQ(test::folderSnapshot(fx.dir()), before) << "every old file as it was, with its mode; no temporary";
    }
    // A full disc: the page with its large content is over the limit.
    EXPECT_TRUE(clickGenerateWithFileSizeLimit(90000).startsWith("Stream write error.\nwriting " + fx.dir().toUtf8()));
    EXPECT_EQ(test::folderSnapshot(fx.dir()), before);

    // The same run, unhindered, writes the whole set and keeps every page's content.
    clickGenerate();
    EXPECT_EQ(contentCell("home.html"), "<p>Home</p>\r\n");
    EXPECT_EQ(contentCell("contact.html"), QByteArray(100000, 'c') + "\r\n");
    struct stat about {};
    ::stat(QFile::encodeName(file("about.html")).constData(), &about);
    EXPECT_EQ(about.st_mode & 0777, 0600u) << "a replaced page keeps its mode";
    EXPECT_TRUE(test::readFile(file("shop.html")).contains("A new title"));
    EXPECT_TRUE(QFileInfo::exists(file("news.bmp")));
}

TEST_F(GenerateOnTheWindow, RegeneratingKeepsEveryPagesOwnContent)
{
    fx.typeTabs({"Home", "About"});
    clickGenerate();
    // The first page holds a lone E9 byte, which is not valid UTF-8; the second has the two-byte
    // UTF-8 form and bare line feeds. Decoding as UTF-8 or evening out the line ends would change
    // them, so the content has to pass through as raw bytes.
    fillContentCell("home.html", "<p>Welcome, caf\xE9</p>\r\n");
    fillContentCell("about.html", "<p>About us</p>\n<p>caf\xC3\xA9</p>\n");

    // A week later: one more tab and a new title.
    fx.typeTabs({"Contact"});
    window().setPageTitle("My site");
    clickGenerate();
    EXPECT_EQ(contentCell("home.html"), QByteArray("<p>Welcome, caf\xE9</p>\r\n"));
    EXPECT_EQ(contentCell("about.html"), QByteArray("<p>About us</p>\n<p>caf\xC3\xA9</p>\n"));
    EXPECT_EQ(contentCell("contact.html"), QByteArray(" \r\n \r\n \r\n")) << "a new page starts empty";
    // Everything around the content cell is made anew, so the old pages also get the new title and
    // a link to the added tab.
    for (const char* page : {"home.html", "about.html", "contact.html"}) {
        const QByteArray bytes = test::readFile(file(page));
        EXPECT_TRUE(bytes.contains("<HEAD><TITLE>My site</TITLE></HEAD>\r\n")) << page;
        EXPECT_TRUE(bytes.contains("HREF=\"contact.html\"")) << page << " links to the new tab";
    }
}

TEST_F(GenerateOnTheWindow, AFailedPageWriteLeavesTheOldPageWholeWithItsContent)
{
    // The smallest window keeps the strip's bitmap under the limit; the page with its content is over it.
    window().resize(pw::FrameGeometry::kMinimumSize);
    fx.typeTabs({"Home"});
    clickGenerate();
    fillContentCell("home.html", QByteArray(30000, 'c') + "\r\n");
    const QByteArray before = test::readFile(file("home.html"));
    // The limit holds for each file on its own. The bitmap is written before the page, so it must
    // fit within 25000 bytes, or the run would stop at the picture and never reach the page of
    // over 30000.
    ASSERT_LT(test::readFile(file("home.bmp")).size(), 25000);

    EXPECT_TRUE(clickGenerateWithFileSizeLimit(25000).startsWith("Stream write error.\nwriting "
                                                                 + file("home.html").toUtf8()));
    EXPECT_EQ(test::readFile(file("home.html")), before);
}

TEST_F(GenerateOnTheWindow, TheStatusBarSaysWhatWasWrittenAndNeverShowsInTheImages)
{
    fx.typeTabs({"Home", "About"});
    clickGenerate();
    // Two tabs with three files each, six files for the frame pieces and the site file: 6 + 6 + 1
    // = 13.
    EXPECT_EQ(window().statusText(), QString("13 files written to %1").arg(fx.dir()));
    const QByteArray firstBottom = test::readFile(file("windowbottom.bmp"));

    // This run starts with the first run's message in the status bar, which lies inside the bottom
    // piece. Equal bytes therefore show that the text was kept out of the picture.
    clickGenerate();
    EXPECT_EQ(test::readFile(file("windowbottom.bmp")), firstBottom) << "the status text is not in the bottom piece";
    window().setPageTitle("Changed");
    EXPECT_EQ(window().statusText(), "") << "a change clears it";

    // A failure leaves it empty.
    clickGenerate();
    // A folder under the name of the next tab's bitmap makes the following run a refused one.
    QDir(fx.dir()).mkdir("contact.bmp");
    fx.typeTabs({"Contact"});
    pw::MessageBox::setNextAnswer(QMessageBox::Ok);
    clickGenerate();
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_EQ(window().statusText(), "");
}

TEST_F(GenerateOnTheWindow, TheStatusCountsFilesAndItsWarningsCanBeReadInFull)
{
    // Two tabs share their files: 10 files written (the site file among them), in 13 writes.
    fx.typeTabs({"Home", "HOME!"});
    clickGenerate();
    // Both names shorten to home, so the count is 3 + 6 + 1 = 10 different files, while the writes
    // are 6 + 6 + 1 = 13.
    const QString written = QString("10 files written to %1").arg(fx.dir());
    EXPECT_TRUE(window().statusText().startsWith(written + ". The tabs \"Home\" and \"HOME!\" share"));
    // The bar runs the count and the warning together on one line; the tooltip puts them on
    // separate lines and holds the whole text.
    EXPECT_EQ(fx.ui().statusBar->toolTip(),
              written
                  + ".\nThe tabs \"Home\" and \"HOME!\" share the file name home: only the last one's files "
                    "are kept.");
    window().setPageTitle("Changed");
    EXPECT_EQ(fx.ui().statusBar->toolTip(), "");
}

} // namespace
