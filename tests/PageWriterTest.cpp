#include "Support.h"

#include "look/FrameGeometry.h"
#include "config-paneweaver.h"
#include "generate/PageWriter.h"
#include "io/FileStore.h"
#include "look/ClassicPalette.h"
#include "widgets/ClassicTabControl.h"
#include "ui/MainWindow.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using pw::MapArea;

// A strip of the given width whose row 42 is face grey but for the listed columns.
QImage stripWith(int width, const std::vector<std::pair<int, QRgb>>& marks)
{
    QImage strip(width, 45, QImage::Format_RGB32);
    strip.fill(pw::classicPalette().face);
    for (auto [x, color] : marks)
        strip.setPixel(x, 42, color);
    return strip;
}

const QRgb W = qRgb(0xFF, 0xFF, 0xFF), G = qRgb(0x80, 0x80, 0x80), B = qRgb(0, 0, 0);

TEST(ImageMapScan, WorkedExamples)
{
    struct Case {
        const char* name;
        int selected;
        int tabs;
        int width;
        std::vector<std::pair<int, QRgb>> marks;
        QList<MapArea> areas;
    };
    const Case cases[] = {
        {"one tab", 0, 1, 485, {{4, W}, {40, G}, {41, B}}, {{5, 39, 0}}},
        {"selected tab first", 0, 3, 485,
         {{4, W}, {40, G}, {41, B}, {70, G}, {71, B}, {72, W}, {100, G}, {101, B}},
         {{5, 39, 0}, {42, 69, 1}, {73, 99, 2}}},
        {"selected tab second", 1, 3, 485, {{6, W}, {38, W}, {70, G}, {71, B}, {100, G}, {101, B}},
         {{7, 37, 0}, {7, 69, 1}, {72, 99, 2}}},
        {"selected tab second, a second white column", 1, 3, 485,
         {{6, W}, {38, W}, {39, W}, {70, G}, {71, B}, {100, G}, {101, B}},
         {{7, 37, 0}, {40, 69, 1}, {72, 99, 2}}},
        {"selected tab last", 2, 3, 485, {{6, W}, {36, G}, {37, B}, {38, W}, {66, W}, {100, G}, {101, B}},
         {{7, 35, 0}, {39, 65, 1}, {39, 99, 2}}},
        {"fewer edges than tabs", 0, 4, 80, {{4, W}, {40, G}, {41, B}, {70, G}, {71, B}},
         {{5, 39, 0}, {42, 69, 1}}},
        {"strip two pixels wide", 0, 1, 2, {{0, W}, {1, G}}, {}},
        {"right edge before any left edge", 0, 2, 485, {{10, G}, {20, W}, {30, W}, {50, G}},
         {{0, 9, 0}, {0, 49, 1}}}, // the white columns are passed over while the left colour is black
        {"right edge right after a left edge", 0, 1, 485, {{10, W}, {11, G}}, {{11, 10, 0}}},
        {"column 1 is never visited", 0, 1, 485, {{1, W}, {40, G}}, {{0, 39, 0}}},
        {"edges after the last tab are ignored", 0, 1, 485, {{4, W}, {40, G}, {41, B}, {60, G}}, {{5, 39, 0}}},
        {"a gray in the last column counts", 0, 1, 50, {{4, W}, {49, G}}, {{5, 48, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pw::scanImageMap(stripWith(c.width, c.marks), c.selected, c.tabs), c.areas) << c.name;
    }
}

// Writes the page into the folder as a run does.
void writePage(const QTemporaryDir& dir, const QString& name, const pw::PageContent& page)
{
    const pw::Folder folder(dir.path());
    pw::FileTransaction files(folder);
    pw::writeTabPage(files, name, page);
    files.commit();
}

QByteArray crlfJoined(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

TEST(PageWriter, WritesThePageTemplateByteForByte)
{
    QTemporaryDir dir;
    const QStringList tabs{"Home", "About us"};
    const pw::PageContent page{.title = "My site", .width = 500, .height = 320, .selected = 0, .captions = tabs,
                               .areas = pw::scanImageMap(stripWith(500, {{4, W}, {40, G}, {41, B}, {70, G}}), 0, 2)};
    writePage(dir, "home.html", page);

    const QStringList expected{
        QStringLiteral("<!-- This page was created by Paneweaver v%1 -->").arg(QLatin1String(pw::config::kVersion)),
        R"(<!--    Please, do not remove this header     -->)",
        R"(<!--           You can get it at              -->)",
        R"(<!--      https://paneweaver.example.org      -->)",
        R"(<HTML>)",
        R"(<HEAD><TITLE>My site</TITLE></HEAD>)",
        R"(<BODY BGCOLOR="#C0C0C0" TEXT="#000000" LINK="#0000FF" VLINK="#800080" ALINK="#FF0000">)",
        R"(<CENTER>)",
        R"(<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>)",
        R"(<TR><TD COLSPAN=3>)",
        R"( )",
        R"(<MAP NAME="windowmap">)",
        R"(<AREA SHAPE="RECT" COORDS="5,27,39,42" HREF="home.html">)",
        R"(<AREA SHAPE="RECT" COORDS="42,27,69,42" HREF="aboutus.html">)",
        R"(</MAP>)",
        R"(<IMG SRC="home.gif" WIDTH=500 HEIGHT=45 USEMAP="#windowmap" BORDER=0></TD></TR>)",
        R"(<TR><TD><IMG SRC="windowleftside.gif" WIDTH=8 HEIGHT=320></TD>)",
        R"(<!-- ********* Change the Height number to change the total Height of the window ********* -->)",
        R"(    <TD WIDTH=484>)",
        R"(<!-- ********* Insert your own HTML code from here ********* -->)",
        R"( )",
        R"( )",
        R"( )",
        R"(<!-- ********* Do not change the code after this mark ********* -->)",
        R"(    </TD>)",
        R"(    <TD><IMG SRC="windowrightside.gif" WIDTH=8 HEIGHT=320></TD></TR>)",
        R"(<!-- ********* Change the Height number to change the total Height of the window ********* -->)",
        R"(<TR>)",
        R"(<TD COLSPAN=3><IMG SRC="windowbottom.gif" WIDTH=500 HEIGHT=26></TD>)",
        R"(</TR>)",
        R"( )",
        R"(</TABLE>)",
        R"( )",
        R"(</CENTER>)",
        R"(</BODY>)",
        R"(</HTML>)",
    };
    ASSERT_EQ(expected.size(), 34 + 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i].size(), 49) << "header line " << i + 1;
    EXPECT_EQ(test::readFile(dir.filePath("home.html")), crlfJoined(expected));
}

TEST(PageWriter, PageWithoutAreasAndTitlesAsTyped)
{
    struct Case {
        QString title;
        QByteArray line6;
    };
    const Case cases[] = {
        {"", "<HEAD><TITLE></TITLE></HEAD>"},
        {"<b>Tom & \"Jerry\"</b>", "<HEAD><TITLE><b>Tom & \"Jerry\"</b></TITLE></HEAD>"},
        {QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"), "<HEAD><TITLE>Caf\xE9 \x80</TITLE></HEAD>"},
        {QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xC5\x81"),
         "<HEAD><TITLE>&#26085;&#26412; &#128512; &#321;</TITLE></HEAD>"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const pw::PageContent content{.title = c.title, .width = 485, .height = 308, .selected = 0,
                                   .captions = {"Caf\u00e9"}, .areas = pw::scanImageMap(stripWith(2, {}), 0, 1)};
        writePage(dir, "caf.html", content);
        const QByteArray page = test::readFile(dir.filePath("caf.html"));
        const QList<QByteArray> lines = page.split('\n');
        ASSERT_EQ(lines.size(), 34 + 1) << "34 lines, each ended by CR LF";
        EXPECT_EQ(lines[5], c.line6 + '\r');
        EXPECT_EQ(lines[11], "<MAP NAME=\"windowmap\">\r");
        EXPECT_EQ(lines[12], "</MAP>\r");
        EXPECT_TRUE(page.endsWith("</HTML>\r\n"));
        EXPECT_FALSE(page.startsWith("\xEF\xBB\xBF"));
    }
}

TEST(PageWriter, AltTextsAreEscapedWhenAskedFor)
{
    pw::PageContent page{.title = "T", .width = 485, .height = 308, .selected = 1,
                         .captions = {"A&B", "<Home>", "\"Q\""}, .areas = {{5, 20, 0}, {23, 40, 1}, {43, 60, 2}}};
    const QStringList plain = pw::pageLines(page);
    EXPECT_FALSE(plain.join("\n").contains("ALT="));
    const QStringList lines = pw::pageLines(page, {.altText = true});
    ASSERT_EQ(lines.size(), plain.size());
    EXPECT_EQ(lines[12], R"(<AREA SHAPE="RECT" COORDS="5,27,20,42" HREF="ab.html" ALT="A&amp;B">)");
    EXPECT_EQ(lines[13], R"(<AREA SHAPE="RECT" COORDS="23,27,40,42" HREF="home.html" ALT="&lt;Home&gt;">)");
    EXPECT_EQ(lines[14], R"(<AREA SHAPE="RECT" COORDS="43,27,60,42" HREF="q.html" ALT="&quot;Q&quot;">)");
    EXPECT_EQ(lines[16], R"(<IMG SRC="home.gif" WIDTH=485 HEIGHT=45 ALT="&lt;Home&gt;" USEMAP="#windowmap" BORDER=0></TD></TR>)");
    EXPECT_EQ(lines[17], R"(<TR><TD><IMG SRC="windowleftside.gif" WIDTH=8 HEIGHT=308 ALT=""></TD>)");
}

// The pages work only if the scan finds our own tab row: for every selected tab, a click on the
// centre of every fully visible tab's caption must land in that tab's area, and in no area listed
// before it (a browser takes the first area that holds the point).
TEST(PageWriter, ScanFindsEveryVisibleTabOfTheRealWindow)
{
    const QList<QStringList> captionSets{
        {"Home"},
        {"A", "B", "C", "D", "E"},
        {"Home", "About us", "Products and services", "Contact", "Frequently asked questions", "Imprint",
         "Site map", "Legal notice"},
        {"x", "Tab 1", "tab1", "W"},
    };
    for (const QStringList& captions : captionSets) {
        test::MainWindowFixture fx;
        fx.typeTabs(captions);
        const pw::ClassicTabControl& tabs = *fx.ui().tabs;
        int visible = 0;
        for (int s = 0; s < captions.size(); ++s) {
            fx.window().selectTab(s);
            const QImage strip = fx.windowImage().copy(0, 0, fx.window().width(), 45);
            const QList<MapArea> areas = pw::scanImageMap(strip, s, int(captions.size()));
            visible = 0;
            for (int t = 0; t < captions.size(); ++t) {
                if (tabs.tabRect(t).right() + 2 >= tabs.width() - 2)
                    break; // cut off at the right
                ++visible;
                const QPoint center = tabs.captionRect(t).center() + pw::FrameGeometry::kClientOrigin;
                ASSERT_GE(center.y(), 27);
                ASSERT_LE(center.y(), 42);
                int first = -1;
                for (int a = 0; a < areas.size() && first < 0; ++a)
                    if (areas[a].left <= center.x() && center.x() <= areas[a].right)
                        first = a;
                ASSERT_GE(first, 0) << captions.join("|").toStdString() << ": s=" << s << ", tab " << t << " is in no area";
                EXPECT_EQ(areas[first].tab, t) << captions.join("|").toStdString() << ": s=" << s << ", tab " << t;
            }
        }
        EXPECT_GT(visible, 0);
        if (captions.size() == 8) {
            EXPECT_LT(visible, 8) << "the long set must overflow the window";
        }
    }
}

} // namespace
