/*
 * Checks the classic HTML page line by line and byte by byte. Most cases go through writePage,
 * which commits the page to a temporary folder, and test::readFile reads it back, so encoding and
 * line ends are compared as they stand on disk. The test of alternative texts looks at the lines
 * from pw::pageLines directly, before they are encoded. The test of marks in a title also passes
 * the written page through pw::contentToKeep and writes it again, as a second run would.
 */
#include "generate/PageWriter.h"

#include "Support.h"
#include "config-paneweaver.h"
#include "io/FileStore.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Writes the page into the folder as a run does.
void writePage(const QTemporaryDir& dir, const QString& name, const pw::PageContent& page,
               const std::optional<QByteArray>& content = std::nullopt)
{
    // The folder is declared before the transaction that is built on it, so it is destroyed after
    // it. The commit comes before the return because callers read the file straight away.
    const pw::Folder folder(dir.path());
    pw::FileTransaction files(folder);
    files.write(name, pw::classicPage(page, content));
    files.commit();
}

// Ends the last line with CR LF as well. The conversion to Latin-1 suits the plain ASCII lines
// expected here; a euro sign, for one, has no place in Latin-1, so tests with such characters
// spell out their bytes instead.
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
    // The fields not named here, altText among them, keep their defaults, so this also fixes what
    // a page looks like when nothing more is asked for: no ALT attributes and the standard
    // colours.
    const pw::PageContent page{.title = "My site",
                               .width = 500,
                               .height = 320,
                               .selected = 0,
                               .captions = tabs,
                               .areas = {{5, 39, 0}, {42, 69, 1}}};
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
    // A page has 34 fixed lines and one AREA line for each area, here two. The assertion guards
    // the loop and the comparison after it against a slip in the list itself.
    ASSERT_EQ(expected.size(), 34 + 2);
    // The four header comments line up at 49 characters. The first is 46 characters plus the
    // version, so the check holds for a version of three characters, and a longer one needs new
    // spacing.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i].size(), 49) << "header line " << i + 1;
    EXPECT_EQ(test::readFile(dir.filePath("home.html")), crlfJoined(expected));
}

TEST(PageWriter, PageWithoutAreasAndTitlesShownAsTyped)
{
    struct Case {
        QString title;
        QByteArray line6;
    };
    // Characters of Windows-1252 become single bytes, such as \x80 for the euro sign, and others
    // become numeric references, such as &#26085;. What the user typed is escaped, so a typed
    // &#8364; shows as typed, while the ampersand of a reference the writer makes is left alone.
    // Quotes stay as they are, since a title is not an attribute.
    const Case cases[] = {
        {"", "<HEAD><TITLE></TITLE></HEAD>"},
        {"<b>Tom & \"Jerry\"</b>", "<HEAD><TITLE>&lt;b&gt;Tom &amp; \"Jerry\"&lt;/b&gt;</TITLE></HEAD>"},
        {"</TITLE><script>alert(1)</script>",
         "<HEAD><TITLE>&lt;/TITLE&gt;&lt;script&gt;alert(1)&lt;/script&gt;</TITLE></HEAD>"},
        {"&#8364; &amp;", "<HEAD><TITLE>&amp;#8364; &amp;amp;</TITLE></HEAD>"},
        {QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"), "<HEAD><TITLE>Caf\xE9 \x80</TITLE></HEAD>"},
        {QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xC5\x81"),
         "<HEAD><TITLE>&#26085;&#26412; &#128512; &#321;</TITLE></HEAD>"},
        {QString::fromUtf8("\xE6\x97\xA5 & <\xE2\x82\xAC>"), "<HEAD><TITLE>&#26085; &amp; &lt;\x80&gt;</TITLE></HEAD>"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const pw::PageContent content{
            .title = c.title, .width = 485, .height = 308, .selected = 0, .captions = {"Caf\u00e9"}, .areas = {}};
        writePage(dir, "caf.html", content);
        const QByteArray page = test::readFile(dir.filePath("caf.html"));
        const QList<QByteArray> lines = page.split('\n');
        // Splitting at LF leaves one empty piece after the last line end, hence the extra one. The
        // CR stays at the end of each piece, which is why the expected lines below carry it.
        ASSERT_EQ(lines.size(), 34 + 1) << "34 lines, each ended by CR LF";
        EXPECT_EQ(lines[5], c.line6 + '\r');
        // Without areas the map's two lines follow each other directly: the empty map is kept, so
        // the lines after it are the same as on other pages.
        EXPECT_EQ(lines[11], "<MAP NAME=\"windowmap\">\r");
        EXPECT_EQ(lines[12], "</MAP>\r");
        EXPECT_TRUE(page.endsWith("</HTML>\r\n"));
        // The page must not begin with a UTF-8 byte order mark, as its text is in Windows-1252.
        EXPECT_FALSE(page.startsWith("\xEF\xBB\xBF"));
    }
}

// A title that holds the content cell's marks: the page's own marks are the only ones, so its cell
// is found and the content written into it stays there, on this run and the next.
TEST(PageWriter, ContentMarksInTheTitleAreText)
{
    QTemporaryDir dir;
    // The marks are in reverse order and stand in the head, ahead of the real cell, where a search
    // from the top would come upon them first.
    const pw::PageContent page{.title = QString::fromLatin1(test::kEnd + " " + test::kStart),
                               .width = 485,
                               .height = 308,
                               .selected = 0,
                               .captions = {"Home"},
                               .areas = {}};
    const QByteArray own = "<p>Mine</p>\r\n";
    writePage(dir, "home.html", page, own);
    const QByteArray written = test::readFile(dir.filePath("home.html"));
    EXPECT_EQ(written.split('\n').at(5),
              "<HEAD><TITLE>&lt;!-- ********* Do not change the code after this mark ********* --&gt; "
              "&lt;!-- ********* Insert your own HTML code from here ********* --&gt;</TITLE></HEAD>\r");
    EXPECT_EQ(test::contentCell(written), own);
    // contentToKeep is what carries the user's content into the next run, so it has to agree with
    // the test's own reading of the cell.
    EXPECT_EQ(pw::contentToKeep(written, dir.filePath("home.html")), own);

    // Writes over the same file with the content kept from it. Any byte added or lost at the
    // cell's edges would show here, and would build up with each run.
    writePage(dir, "home.html", page, pw::contentToKeep(written, dir.filePath("home.html")));
    EXPECT_EQ(test::readFile(dir.filePath("home.html")), written) << "made again, the page stays the same";
}

TEST(PageWriter, AltTextsAreEscapedWhenAskedFor)
{
    pw::PageContent page{.title = "T",
                         .width = 485,
                         .height = 308,
                         .selected = 1,
                         .captions = {"A&B", "<Home>", "\"Q\""},
                         .areas = {{5, 20, 0}, {23, 40, 1}, {43, 60, 2}}};
    const QStringList plain = pw::pageLines(page);
    EXPECT_FALSE(plain.join("\n").contains("ALT="));
    pw::PageContent withAlt = page;
    withAlt.altText = true;
    const QStringList lines = pw::pageLines(withAlt);
    // ALT texts add attributes but no lines, so the fixed indexes below hold: the areas start at
    // 12, the picture follows the end of the map at 16, and the left side piece comes at 17.
    ASSERT_EQ(lines.size(), plain.size());
    EXPECT_EQ(lines[12], R"(<AREA SHAPE="RECT" COORDS="5,27,20,42" HREF="ab.html" ALT="A&amp;B">)");
    EXPECT_EQ(lines[13], R"(<AREA SHAPE="RECT" COORDS="23,27,40,42" HREF="home.html" ALT="&lt;Home&gt;">)");
    EXPECT_EQ(lines[14], R"(<AREA SHAPE="RECT" COORDS="43,27,60,42" HREF="q.html" ALT="&quot;Q&quot;">)");
    EXPECT_EQ(lines[16],
              R"(<IMG SRC="home.gif" WIDTH=485 HEIGHT=45 ALT="&lt;Home&gt;" USEMAP="#windowmap" BORDER=0></TD></TR>)");
    // The side piece is mere decoration and gets an empty ALT, which tells screen readers to pass
    // over it.
    EXPECT_EQ(lines[17], R"(<TR><TD><IMG SRC="windowleftside.gif" WIDTH=8 HEIGHT=308 ALT=""></TD>)");
}

} // namespace
