/*
 * Checks the page that pw::modernPage returns and the stylesheet that pw::windowStyleSheet
 * returns, both as bytes in memory. Several tests take the sample page of threeTabs, change the
 * fields they are about, and then count exact fragments with occurrences or read the tab links
 * back with linksOf. The content tests make a round trip: test::contentCell takes the user's bytes
 * out of one page, and a page made with them must hold them unchanged. The palette test follows
 * colours from a ClassicPalette into the stylesheet and into the classic page's BODY line.
 */
#include "generate/ModernPage.h"

#include "Support.h"
#include "config-paneweaver.h"
#include "generate/CaptureLayout.h"
#include "generate/ContentCell.h"
#include "generate/PageWriter.h"
#include "generate/Windows1252.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using test::kEnd;
using test::kStart;

// Three tabs in a window 500 pixels wide, the second one's page.
pw::PageContent threeTabs()
{
    // Each area holds its first and last pixel column, both included, and an index into captions:
    // {5, 39, 0} is 35 pixels wide and belongs to "Home". The title consists of characters that
    // HTML must escape, and "Café" has a letter that its file name drops, so changing these values
    // changes what many expectations below compare with.
    return {.title = R"(<b>&")",
            .width = 500,
            .height = 320,
            .selected = 1,
            .captions = {"Home", "About us", "Café"},
            .areas = {{5, 39, 0}, {42, 69, 1}, {73, 99, 2}},
            .altText = false,
            .language = "en"};
}

// The search goes on one byte after each hit, not after its end, so overlapping hits count too:
// "aa" is found twice in "aaa". Tests compare the result with 1 to show that a fragment is present
// and not repeated.
qsizetype occurrences(const QByteArray& text, const QByteArray& part)
{
    qsizetype n = 0;
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1))
        ++n;
    return n;
}

// The fields are kept as the text in the HTML: percentages with their sign, and captions still
// escaped. A difference in rounding or escaping therefore shows up as a difference in the string.
struct Link {
    QString href, left, width, caption;
    bool current;
    bool operator==(const Link&) const = default;
};

// GoogleTest finds this overload by its name and the argument's type, and uses it to print links
// in a failed comparison instead of raw bytes.
void PrintTo(const Link& l, std::ostream* os)
{
    *os << l.href.toStdString() << " " << l.left.toStdString() << " " << l.width.toStdString() << " "
        << l.caption.toStdString() << (l.current ? " current" : "");
}

// The tab links of a page's nav, in order.
QList<Link> linksOf(const QByteArray& page)
{
    const QString html = QString::fromUtf8(page);
    const qsizetype navStart = html.indexOf(QStringLiteral("<nav>"));
    const qsizetype navEnd = html.indexOf(QStringLiteral("</nav>"));
    // A page without a nav gives an empty list. A closing tag that is absent has index -1 and so
    // is caught by the second comparison.
    if (navStart < 0 || navEnd < navStart)
        return {};
    // The pattern is strict about the order of the attributes. A link written in another form,
    // such as one with an aria-label, doesn't match and is left out of the list, so callers notice
    // it by a wrong count or a missing entry.
    static const QRegularExpression link(QStringLiteral(
        R"re(<a class="tab( current)?" href="([^"]*)" style="--tab-left: ([^;"]*); --tab-width: ([^;"]*)")re"
        R"re(( aria-current="page")?><span class="caption">([^<]*)</span></a>)re"));
    QList<Link> links;
    for (const auto& m : link.globalMatch(html.mid(navStart, navEnd - navStart))) {
        // Group 5 is the aria-current attribute and group 1 the "current" class. The attribute
        // decides the result, and the expectation below it demands that both agree, so styling and
        // accessibility can't drift apart unnoticed.
        const bool current = m.capturedLength(5) > 0;
        EXPECT_EQ(m.capturedLength(1) > 0, current) << "the current tab's class: " << m.captured(0).toStdString();
        links.append({m.captured(2), m.captured(3), m.captured(4), m.captured(6), current});
    }
    return links;
}

TEST(ModernPage, HeadAndFrameOfThePage)
{
    pw::PageContent brazilian = threeTabs();
    brazilian.language = "pt-BR";
    const QByteArray page = pw::modernPage(brazilian);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"))
        << page.left(120).toStdString();
    // Together with the check of the start, this fixes both ends of the page. A page made without
    // content of the user's has LF line ends alone; content handed in may bring CR with it, as a
    // later test shows.
    EXPECT_TRUE(page.endsWith("</html>\n"));
    EXPECT_FALSE(page.contains('\r'));
    EXPECT_EQ(occurrences(page, R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"), 1);
    // The tab's caption and the site's title; markup in the title is text.
    EXPECT_EQ(occurrences(page, "<title>About us \xE2\x80\x93 &lt;b&gt;&amp;&quot;</title>\n"), 1);
    EXPECT_EQ(occurrences(page, R"(<h1 class="visually-hidden">&lt;b&gt;&amp;&quot;</h1>)"), 1);
    EXPECT_EQ(occurrences(page, R"(<div class="title" aria-hidden="true">&lt;b&gt;&amp;&quot;</div>)"), 1)
        << "the title as text, for a phone";
    EXPECT_EQ(occurrences(page, "<b>"), 0);

    // The order of the two sheets matters: of rules with equal weight the later one wins, so
    // site.css can override window.css. As the first index must be above 0 and the second above
    // the first, neither link can be absent.
    const qsizetype windowCss = page.indexOf(R"(<link rel="stylesheet" href="window.css">)");
    const qsizetype siteCss = page.indexOf(R"(<link rel="stylesheet" href="site.css">)");
    EXPECT_GT(windowCss, 0);
    EXPECT_GT(siteCss, windowCss);
    EXPECT_LT(siteCss, page.indexOf("</head>"));

    // The picture is named after the selected tab, here "About us", which gives aboutus.png. It
    // and the bottom piece are the only img elements, so a new one in the frame has to be allowed
    // for in the count.
    EXPECT_EQ(occurrences(page, R"(<img src="aboutus.png" width="500" height="45" alt="">)"), 1);
    EXPECT_EQ(occurrences(page, R"(<img class="bottom" src="windowbottom.png" width="500" height="26" alt="">)"), 1);
    EXPECT_EQ(occurrences(page, "<img"), 2) << "every other piece of the frame is a background";
    EXPECT_EQ(occurrences(page, "<main>"), 1);
    EXPECT_LT(page.indexOf(R"(<div class="side left">)"), page.indexOf("<main>"));
    EXPECT_GT(page.indexOf(R"(<div class="side right">)"), page.indexOf("</main>"));
}

TEST(ModernPage, TabLinksLieOverTheirTabsInHundredthsOfTheWidth)
{
    // Left is the first column over the page's width, and width counts both end columns. For
    // "About us" that is 42 / 500 = 8.4% and (69 - 42 + 1) / 500 = 5.6%.
    const QList<Link> expected{
        {"home.html", "1%", "7%", "Home", false},
        {"aboutus.html", "8.4%", "5.6%", "About us", true},
        {"caf.html", "14.6%", "5.4%", "Café", false},
    };
    EXPECT_EQ(linksOf(pw::modernPage(threeTabs())), expected);

    // Where the image map's areas overlap, a click goes to the earlier one: the selected tab's area
    // reaches over its left neighbour, and its link starts right of it. An area covered wholly keeps
    // its own columns.
    pw::PageContent overlapping = threeTabs();
    // Area 1 shares columns 7 to 37 with area 0, so its link begins at 38: 38 / 500 = 7.6%, and 32
    // / 500 = 6.4% wide. Area 3 lies wholly inside area 2, so nothing would be left after cutting;
    // it keeps 80 to 90, giving 16% and 2.2%.
    overlapping.areas = {{7, 37, 0}, {7, 69, 1}, {72, 99, 2}, {80, 90, 3}};
    overlapping.captions.append("Blog");
    EXPECT_EQ(linksOf(pw::modernPage(overlapping)), QList<Link>({
                                                        {"home.html", "1.4%", "6.2%", "Home", false},
                                                        {"aboutus.html", "7.6%", "6.4%", "About us", true},
                                                        {"caf.html", "14.4%", "5.6%", "Café", false},
                                                        {"blog.html", "16%", "2.2%", "Blog", false},
                                                    }));

    // Rounded to four decimals, and no further: 5/485 and 35/485 of the width.
    pw::PageContent page = threeTabs();
    page.width = 485;
    page.areas = {{5, 39, 0}};
    // None of these characters can stand in the file name, so the name falls back to ExtendedTab
    // and the tab's index. The caption itself stays visible, in escaped form.
    page.captions = {"<&>"};
    page.selected = 0;
    EXPECT_EQ(linksOf(pw::modernPage(page)),
              QList<Link>({{"ExtendedTab0.html", "1.0309%", "7.2165%", "&lt;&amp;&gt;", true}}));

    // A blank caption's link is named by its file name.
    page.captions = {"  "};
    // Compared as a whole string because linksOf doesn't match a link with an aria-label. The
    // label gives a screen reader something to say where the caption is only spaces.
    EXPECT_EQ(occurrences(
                  pw::modernPage(page),
                  R"(<a class="tab current" href="ExtendedTab0.html" style="--tab-left: 1.0309%; --tab-width: 7.2165%")"
                  R"( aria-label="ExtendedTab0" aria-current="page"><span class="caption">  </span></a>)"),
              1);
}

TEST(ModernPage, PagesWithoutALinkOrWithoutTheirOwn)
{
    // The selected tab has a caption but no area. The page still shows that tab's picture,
    // caf.png, while the nav links only to the two other tabs and marks neither as current.
    pw::PageContent page = threeTabs();
    page.selected = 2;
    page.areas = {{5, 39, 0}, {42, 69, 1}}; // the third tab lies beyond the window's edge
    const QByteArray beyond = pw::modernPage(page);
    EXPECT_EQ(linksOf(beyond).size(), 2);
    EXPECT_FALSE(beyond.contains("aria-current"));
    EXPECT_EQ(occurrences(beyond, R"(<img src="caf.png")"), 1);

    // With no areas at all the nav element is left out, but the content cell must still be there,
    // or the user would have no place for their own HTML.
    page.areas = {};
    const QByteArray none = pw::modernPage(page);
    EXPECT_FALSE(none.contains("<nav")) << "no empty navigation";
    EXPECT_EQ(occurrences(none, kStart), 1);
}

TEST(ModernPage, TitlesThatAreBlankOrHoldControlCharacters)
{
    // The document title joins caption and site title with an en dash only when both have text;
    // the heading prefers the site title. The string literals are split after some hex escapes
    // because the compiler would otherwise read a following letter such as B as another hex digit.
    const struct {
        const char* name;
        QString caption, title;
        QByteArray documentTitle, heading;
    } cases[] = {
        // clang-format off
        {"no site title: the tab alone", "Plants", "  ", "Plants", "Plants"},
        {"blank caption: the site alone", " ", "Garden", "Garden", "Garden"},
        {"both blank: the file name", " ", "", "ExtendedTab0", "ExtendedTab0"},
        {"control characters become U+FFFD", "Tab", QString("A\x01" "B") + QChar(0x85) + QChar(0xFFFF),
         "Tab \xE2\x80\x93 A\xEF\xBF\xBD" "B\xEF\xBF\xBD\xEF\xBF\xBD", "A\xEF\xBF\xBD" "B\xEF\xBF\xBD\xEF\xBF\xBD"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pw::PageContent page{.title = c.title,
                                   .width = 485,
                                   .height = 308,
                                   .selected = 0,
                                   .captions = {c.caption},
                                   .areas = {},
                                   .altText = false,
                                   .language = "en"};
        const QByteArray html = pw::modernPage(page);
        EXPECT_EQ(occurrences(html, "<title>" + c.documentTitle + "</title>"), 1);
        EXPECT_EQ(occurrences(html, R"(<h1 class="visually-hidden">)" + c.heading + "</h1>"), 1);
    }
}

TEST(ModernPage, ContentCellBetweenTheClassicMarkers)
{
    // Called without content, the page gets a cell of two line feeds. The comparisons of positions
    // then place the marks in order inside main, with the heading before them.
    const QByteArray fresh = pw::modernPage(threeTabs());
    EXPECT_EQ(occurrences(fresh, kStart), 1);
    EXPECT_EQ(occurrences(fresh, kEnd), 1);
    EXPECT_EQ(occurrences(fresh, kStart + "\n\n" + kEnd + "\n"), 1) << "a blank line between the markers";
    const qsizetype main = fresh.indexOf("<main>"), start = fresh.indexOf(kStart), end = fresh.indexOf(kEnd);
    EXPECT_LT(fresh.indexOf("<h1"), start);
    EXPECT_TRUE(main < start && start < end && end < fresh.indexOf("</main>"));
    EXPECT_EQ(test::contentCell(fresh), QByteArray("\n\n"));

    // A classic page's content, in any encoding and line ends, comes back byte for byte, and goes
    // back into a classic page the same.
    const QByteArray own = "<p>Caf\xE9</p>\r\n<p>Caf\xC3\xA9</p>\n\r\n";
    const QByteArray classicPage =
        test::withContentCell(pw::toWindows1252(pw::pageLines(threeTabs()).join("\r\n") + "\r\n"), own);
    // An assertion that stops the test: if the classic page doesn't hold the content to begin
    // with, the comparisons with the modern page mean nothing.
    ASSERT_EQ(test::contentCell(classicPage), own);
    const QByteArray modern = pw::modernPage(threeTabs(), own);
    EXPECT_EQ(test::contentCell(modern), own);
    EXPECT_EQ(pw::modernPage(threeTabs(), test::contentCell(modern)), modern) << "made again, the page stays the same";
    EXPECT_EQ(test::contentCell(pw::modernPage(threeTabs(), "<p>x</p>")), QByteArray("<p>x</p>"));
    // Empty content is not the same as no content: it leaves the cell empty, where a call without
    // the argument puts in the blank line.
    EXPECT_EQ(test::contentCell(pw::modernPage(threeTabs(), "")), QByteArray(""));
}

// The content cell's marks in the title are text: the page's own marks stay the only ones.
TEST(ModernPage, ContentMarksInTheTitleAreText)
{
    // The end mark comes first and the title stands before the cell. If it were not escaped, a
    // search for the marks would meet the title's copies before the real ones.
    pw::PageContent page = threeTabs();
    page.title = QString::fromLatin1(kEnd + " " + kStart);
    const QByteArray own = "<p>Mine</p>\n";
    const QByteArray html = pw::modernPage(page, own);
    const QByteArray escaped = "&lt;!-- ********* Do not change the code after this mark ********* --&gt; "
                               "&lt;!-- ********* Insert your own HTML code from here ********* --&gt;";
    EXPECT_EQ(occurrences(html, "<title>About us \xE2\x80\x93 " + escaped + "</title>\n"), 1);
    EXPECT_EQ(occurrences(html, R"(<h1 class="visually-hidden">)" + escaped + "</h1>\n"), 1);
    EXPECT_EQ(test::contentCell(html), own);
    EXPECT_EQ(pw::modernPage(page, test::contentCell(html)), html) << "made again, the page stays the same";
}

TEST(ModernPage, StyleSheetKnowsTheWindowsSize)
{
    // The height in the ratio adds the tab strip's 45 rows and the bottom piece's 26: 308 + 45 +
    // 26 = 379. The middle column is the width less two sides of 8 pixels: 485 - 16 = 469. Two
    // sizes are tried so that a number fixed in the template would show.
    const struct {
        int width, height;
        QByteArray expected[6];
    } cases[] = {
        // clang-format off
        {485, 308,
         {"  width: 485px;\n  max-width: 100%;\n", "  aspect-ratio: 485 / 379;\n",
          "  grid-template-columns: 8fr minmax(0, 469fr) 8fr;\n", "    aspect-ratio: 485 / 23;\n",
          "    padding: 2px calc(100% * 8 / 485) 0;\n", "    width: calc(100% * 4 / 485);\n"}},
        {640, 400,
         {"  width: 640px;\n  max-width: 100%;\n", "  aspect-ratio: 640 / 471;\n",
          "  grid-template-columns: 8fr minmax(0, 624fr) 8fr;\n", "    aspect-ratio: 640 / 23;\n",
          "    padding: 2px calc(100% * 8 / 640) 0;\n", "    width: calc(100% * 4 / 640);\n"}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QByteArray css = pw::windowStyleSheet(pw::ClassicPalette::standard(), c.width, c.height);
        for (const QByteArray& part : c.expected)
            EXPECT_EQ(occurrences(css, part), 1) << part.toStdString();
        // The comparison is strict, so a viewport exactly as wide as the window still gets the
        // full-size rules. A media query with another breakpoint makes the two counts differ.
        EXPECT_EQ(occurrences(css, "@media (width < " + QByteArray::number(c.width) + "px)"),
                  occurrences(css, "@media"))
            << "every size-dependent rule changes at the window's own width";
        EXPECT_FALSE(css.contains("{{")) << "every placeholder filled";
        EXPECT_TRUE(css.startsWith("/* The window of a Paneweaver " + QByteArray(pw::config::kVersion)
                                   + " page set: " + QByteArray::number(c.width) + " x " + QByteArray::number(c.height)
                                   + " pixels at full size */\n"));
    }

    // The pieces are sharp at full size and smooth below it; the links span the tabs' rows.
    const QByteArray css = pw::windowStyleSheet(pw::ClassicPalette::standard(), 485, 308);
    // Splits the sheet at its first media query: the part before it holds the full-size rules, the
    // part after it those for narrower viewports.
    const qsizetype media = css.indexOf("@media");
    EXPECT_EQ(occurrences(css.left(media), "image-rendering: pixelated;"), 1);
    EXPECT_EQ(occurrences(css.mid(media), "image-rendering: auto;"), 1);
    // The side pieces beside the content cell, and again beside the phone's tab rows.
    EXPECT_EQ(occurrences(css, "url(windowleftside.png)"), 2);
    EXPECT_EQ(occurrences(css, "url(windowrightside.png)"), 2);
    // Both end rows belong to the tabs, so the height is 42 - 27 + 1 = 16 rows, 16 / 45 =
    // 35.5556%, and the top is 27 / 45 = 60%.
    EXPECT_EQ(occurrences(css, "  top: 60%;\n  height: 35.5556%;\n"), 1); // rows 27 to 42 of 45
    EXPECT_EQ(occurrences(css, ":focus-visible {\n  outline: 1px dotted #000000;"), 1);
}

// Both forms' colours are the palette's: the classic page's body and the stylesheet name its roles,
// and the stylesheet holds no colour of its own.
TEST(ModernPage, ColoursComeFromThePalette)
{
    static const QRegularExpression hexColour(QStringLiteral("#[0-9A-Fa-f]{3,8}\\b"));
    // Reads the template from the Qt resources before its placeholders are filled, so a colour
    // written directly into it is found even if it equals one of the standard palette's.
    QFile templateFile(QStringLiteral(":/paneweaver/window.css"));
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly));
    const QString cssTemplate = QString::fromUtf8(templateFile.readAll());
    EXPECT_FALSE(hexColour.match(cssTemplate).hasMatch()) << "the template names roles, never colours";
    EXPECT_TRUE(cssTemplate.contains("background: {{face}};"));

    const pw::ClassicPalette standard = pw::ClassicPalette::standard();
    const QByteArray standardCss = pw::windowStyleSheet(standard, 485, 308);
    EXPECT_EQ(occurrences(standardCss, "  background: #C0C0C0;\n  color: #000000;\n"), 1)
        << "the page's background and text";

    // Each role gets a colour of its own. Were two alike, the stylesheet could use one in place of
    // the other and the list below would look the same.
    pw::ClassicPalette other = standard;
    other.face = QColor(0x11, 0x22, 0x33);
    other.background = QColor(0x13, 0x14, 0x15);
    other.highlight = QColor(0x44, 0x55, 0x66);
    other.shadow = QColor(0x77, 0x88, 0x99);
    other.darkShadow = QColor(0xAA, 0xBB, 0xCC);
    other.windowText = QColor(0xDD, 0xEE, 0xFF);
    other.link = QColor(0x01, 0x02, 0x03);
    other.visitedLink = QColor(0x04, 0x05, 0x06);
    other.activeLink = QColor(0x07, 0x08, 0x09);
    other.activeCaptionLeft = QColor(0x0A, 0x0B, 0x0C);
    other.activeCaptionRight = QColor(0x0D, 0x0E, 0x0F);
    other.activeCaptionText = QColor(0x10, 0x11, 0x12);
    const QString css = QString::fromUtf8(pw::windowStyleSheet(other, 485, 308));
    QStringList colours;
    for (const QRegularExpressionMatch& m : hexColour.globalMatch(css))
        colours.append(m.captured());
    // A role may be used many times, so repeats are dropped, and sorting makes the order of the
    // rules irrelevant. A role the sheet doesn't use shortens the list of twelve; a fixed colour
    // adds to it.
    colours.removeDuplicates();
    colours.sort();
    EXPECT_EQ(colours, QStringList({"#010203", "#040506", "#070809", "#0A0B0C", "#0D0E0F", "#101112", "#112233",
                                    "#131415", "#445566", "#778899", "#AABBCC", "#DDEEFF"}))
        << "every colour of the stylesheet is one of the palette's roles";

    // The classic page takes its palette from the PageContent, whereas the stylesheet gets it as
    // an argument. Five roles appear in BODY: background, windowText, link, visitedLink and
    // activeLink.
    pw::PageContent page = threeTabs();
    page.palette = other;
    EXPECT_TRUE(pw::pageLines(page).contains(
        R"(<BODY BGCOLOR="#131415" TEXT="#DDEEFF" LINK="#010203" VLINK="#040506" ALINK="#070809">)"));
    page.palette = standard;
    EXPECT_TRUE(pw::pageLines(page).contains(
        R"(<BODY BGCOLOR="#C0C0C0" TEXT="#000000" LINK="#0000FF" VLINK="#800080" ALINK="#FF0000">)"));
}

} // namespace
