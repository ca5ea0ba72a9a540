/*
 * Checks how the marked cells of a generated page survive when the page is written again. For the
 * content cell, pageWrittenOver puts an old page in a temporary folder, writes the new one through
 * a file transaction and hands back either the result or the refusal. The head cell tests call the
 * page writers directly and read the cell back with headToKeep. Others compare layout hashes,
 * which show whether a page was changed outside the parts left to its owner. The last test covers
 * the line ends and byte-order mark taken over from the old page.
 */
#include "generate/ContentCell.h"

#include "Support.h"
#include "core/Exceptions.h"
#include "generate/ModernPage.h"
#include "generate/PageWriter.h"
#include "generate/WriteRecord.h"
#include "io/FileStore.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using test::kEnd;
using test::kStart;

// Shared by all the tests here; the expected strings below repeat its title, its width of 485 and
// its height of 308.
const pw::PageContent kPage{.title = "New title",
                            .width = 485,
                            .height = 308,
                            .selected = 0,
                            .captions = {"Home"},
                            .areas = {},
                            .altText = false,
                            .language = {}};

// Writes the page over `existing` as a run does (content kept) and returns the new page, or the
// refusal's message with the old file left as it was.
struct Outcome {
    // Set when the page was written; otherwise it is empty and refusal holds the message.
    std::optional<QByteArray> page;
    QString refusal;
};
// With keepContent false the old page is not read at all, so its marks, broken or absent, cannot
// cause a refusal.
Outcome pageWrittenOver(const QByteArray& existing, bool keepContent = true)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("home.html");
    test::writeFile(path, existing);
    // The folder and the transaction live inside the try block, so both are destroyed before the
    // handler looks at what is left on disk.
    try {
        const pw::Folder folder(dir.path());
        pw::FileTransaction files(folder);
        // This hides the parameter of the same name up to the end of the try block; the handler
        // below compares with the parameter, the bytes first put in the file.
        const std::optional<QByteArray> existing = keepContent ? files.read("home.html") : std::nullopt;
        // contentToKeep runs while the arguments are evaluated, so a refusal is thrown before
        // write is called.
        files.write("home.html", pw::classicPage(kPage, existing ? pw::contentToKeep(*existing, path) : std::nullopt));
        files.commit();
    } catch (const pw::ContentCellError& e) {
        EXPECT_EQ(test::readFile(path), existing) << "a refused page is left as it was";
        // Hidden files are listed too, so a leftover working file with a hidden name would fail
        // the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"home.html"});
        return {std::nullopt, e.message()};
    }
    return {test::readFile(path), {}};
}

// What a classic page holds between its marks when no content is handed over.
const QByteArray kTemplateCell = "\r\n \r\n \r\n \r\n";

TEST(ContentCell, ExistingPagesAreKeptByteForByteOrRefused)
{
    const QByteArray mine = "\r\n<p>Mine</p>\r\n";
    // The UTF-16 and UTF-32 samples give their length because they contain zero bytes, at which a
    // plain literal would be cut off. The little-endian UTF-32 mark FF FE 00 00 begins with the
    // UTF-16 mark FF FE, so the longer one has to be recognised first.
    const struct {
        const char* name;
        QByteArray existing;
        // An empty cell and an empty file differ: marks with nothing between them keep the cell
        // empty, while a file of no bytes gets kTemplateCell.
        QByteArray cell;     // kept: what the new page holds between its marks
        const char* refusal; // refused: what the message says is wrong
    } cases[] = {
        // clang-format off
        {"marks with CR LF", "OLDHEAD\r\n" + kStart + mine + kEnd + "\r\nOLDTAIL\r\n", mine, nullptr},
        {"marks with LF", "OLDHEAD\n" + kStart + "\n<p>Mine</p>\n<p>Two</p>\n" + kEnd + "\nOLDTAIL\n",
         "\n<p>Mine</p>\n<p>Two</p>\n", nullptr},
        {"marks with CR only (an old Mac editor)", "A\r" + kStart + "\r<p>Mine</p>\r" + kEnd + "\rB\r",
         "\r<p>Mine</p>\r", nullptr},
        {"marks indented by an editor", "  " + kStart + "\r\n  <p>Mine</p>\r\n  " + kEnd + "\r\n",
         "\r\n  <p>Mine</p>\r\n  ", nullptr},
        {"a no-break space and a form feed after the marks", kStart + "\xA0\r\nx\r\n" + kEnd + "\f\r\n",
         "\xA0\r\nx\r\n", nullptr},
        {"content running into the end mark", kStart + "\r\n<p>Mine</p>" + kEnd + "\r\n", "\r\n<p>Mine</p>", nullptr},
        {"both marks on one line", "<td>" + kStart + "<b>x</b>" + kEnd + "</td>\r\n", "<b>x</b>", nullptr},
        {"Windows-1252 and UTF-8 bytes kept as they are", kStart + "\r\nCaf\xE9 / Caf\xC3\xA9\r\n" + kEnd + "\r\n",
         "\r\nCaf\xE9 / Caf\xC3\xA9\r\n", nullptr},
        {"text that only looks like a mark is content", kStart + "\r\n" + kEnd.left(20) + "<!-- Insert -->\r\n" + kEnd,
         "\r\n" + kEnd.left(20) + "<!-- Insert -->\r\n", nullptr},
        {"an empty content cell stays empty", "a\r\n" + kStart + kEnd + "\r\n", "", nullptr},
        {"an empty file starts afresh", "", kTemplateCell, nullptr},

        {"a hand-written page without marks", "<html><body><p>Mine</p></body></html>\n", {},
         "has neither of the marked comments"},
        {"the start mark deleted", "<p>Mine</p>\r\n" + kEnd + "\r\n", {}, "has no start mark"},
        {"the end mark deleted", kStart + mine, {}, "has no end mark"},
        {"a mark's case changed", kStart.toLower() + mine + kEnd, {}, "has no start mark"},
        {"the pair reversed", kEnd + mine + kStart + "\r\n", {}, "has its end mark before its start mark"},
        {"the start mark pasted twice", kStart + "\r\na\r\n" + kStart + "\r\nb\r\n" + kEnd + "\r\n", {},
         "has two start marks"},
        {"the end mark pasted twice", kStart + "\r\na\r\n" + kEnd + "\r\nb\r\n" + kEnd + "\r\n", {},
         "has two end marks"},
        {"a nested pair", kStart + kStart + "x" + kEnd + kEnd, {}, "has two start marks"},
        {"a mark quoted in a script comment", kStart + "\r\n<script>// " + kEnd + "\r\n</script>\r\n" + kEnd, {},
         "(start mark on line 1, end marks on lines 2 and 4)"},
        {"a mark quoted in an HTML comment", kStart + "\r\n<!-- was: " + kStart + " -->\r\n" + kEnd, {},
         "has two start marks"},
        {"saved as UTF-16 with its byte-order mark", QByteArray("\xFF\xFE<\0!\0-\0-\0", 10), {},
         "is saved as UTF-16"},
        {"saved as big-endian UTF-16", QByteArray("\xFE\xFF\0<\0!", 6), {}, "is saved as UTF-16"},
        {"saved as UTF-32", QByteArray("\xFF\xFE\0\0<\0\0\0", 8), {}, "is saved as UTF-32"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = pageWrittenOver(c.existing);
        // A null refusal marks a case that must be kept. The ASSERT checks leave the whole test,
        // so a wrong outcome also skips the cases after it.
        if (c.refusal) {
            ASSERT_FALSE(outcome.page);
            EXPECT_TRUE(outcome.refusal.contains(c.refusal)) << outcome.refusal.toStdString();
            EXPECT_TRUE(outcome.refusal.contains("home.html")) << "names the page";
            EXPECT_TRUE(outcome.refusal.contains("Mend its marked comments, or delete this page to start it afresh."))
                << "says how to go on, for this page alone";
            EXPECT_FALSE(outcome.refusal.contains("--fresh")) << "which empties every page";
            continue;
        }
        ASSERT_TRUE(outcome.page) << outcome.refusal.toStdString();
        const QByteArray& page = *outcome.page;
        EXPECT_EQ(test::contentCell(page), c.cell);
        // Everything around the cell is the new template, whatever the old page held there.
        EXPECT_TRUE(page.contains("<HEAD><TITLE>New title</TITLE></HEAD>\r\n"));
        EXPECT_FALSE(page.contains("OLDHEAD") || page.contains("OLDTAIL"));
        // Content that begins like an end mark does not add to these counts, since only the
        // complete mark matches.
        EXPECT_EQ(page.count(kStart), 1);
        EXPECT_EQ(page.count(kEnd), 1);
        EXPECT_TRUE(page.endsWith("</HTML>\r\n"));
    }
}

// The second run keeps the cell the first one wrote and builds the rest anew, so any drift in the
// cell's line ends or in the template would show as a difference.
TEST(ContentCell, AnUnchangedPageIsWrittenAgainByteForByte)
{
    const Outcome first = pageWrittenOver("");
    ASSERT_TRUE(first.page);
    EXPECT_EQ(test::contentCell(*first.page), kTemplateCell);
    const Outcome second = pageWrittenOver(*first.page);
    ASSERT_TRUE(second.page);
    EXPECT_EQ(*second.page, *first.page);
}

TEST(ContentCell, WithoutKeepingAnyPageIsReplacedByTheTemplate)
{
    // The first page has content that would otherwise be kept, the second has no marks and would
    // otherwise be refused.
    for (const QByteArray& existing : {kStart + "\r\n<p>Mine</p>\r\n" + kEnd + "\r\n", QByteArray("<p>no marks</p>")}) {
        const Outcome outcome = pageWrittenOver(existing, false);
        ASSERT_TRUE(outcome.page);
        EXPECT_EQ(test::contentCell(*outcome.page), kTemplateCell);
    }
}

const QByteArray kHeadStart = pw::kHeadStartMarker;
const QByteArray kHeadEnd = pw::kHeadEndMarker;

// A classic page grows a head cell only for a head that holds something: the template's page stays
// byte for byte otherwise.
TEST(HeadCell, AClassicPageHasOneOnlyWhileItHoldsSomething)
{
    const QByteArray plain = pw::classicPage(kPage);
    // No head at all, an empty one and one of nothing but white space all count as empty, so no
    // marks are written.
    for (const std::optional<QByteArray>& empty :
         {std::optional<QByteArray>(), std::optional<QByteArray>(""), std::optional<QByteArray>("\r\n"),
          std::optional<QByteArray>(" \n\t")})
        EXPECT_EQ(pw::classicPage(kPage, std::nullopt, empty), plain);

    const QByteArray head = "\r\n<meta name=\"description\" content=\"Plants\">\r\n";
    const QByteArray page = pw::classicPage(kPage, std::nullopt, head);
    EXPECT_TRUE(page.contains("<HEAD><TITLE>New title</TITLE>" + kHeadStart + head + kHeadEnd + "</HEAD>\r\n"));
    // The cell comes back with its own line ends, exactly the bytes that were passed in.
    EXPECT_EQ(pw::headToKeep(page, "home.html"), head);
    EXPECT_EQ(pw::layoutSha256(page), pw::layoutSha256(plain)) << "the head cell is no part of the layout";
}

// Unlike a classic page, a modern one has the marks even when nothing is between them but a line
// end. They follow the style sheet link, directly before the closing head tag.
TEST(HeadCell, AModernPageHasOneAtTheEndOfItsHead)
{
    const QByteArray page = pw::modernPage(kPage);
    EXPECT_TRUE(page.contains("<link rel=\"stylesheet\" href=\"site.css\">\n" + kHeadStart + "\n" + kHeadEnd
                              + "\n</head>\n"));
    const QByteArray head = "\n<script src=\"count.js\"></script>\n";
    // The default content is passed only to reach the head argument after it.
    EXPECT_EQ(pw::headToKeep(pw::modernPage(kPage, pw::kModernDefaultContent, head), "home.html"), head);
}

// What the layout hash leaves out (so that it is no edit) and what it does not.
TEST(HeadCell, TheLayoutLeavesOutTheCellsLineEndsAndByteOrderMark)
{
    const QByteArray modern = pw::modernPage(kPage);
    // Includes the line end after the end mark, so removing it leaves no blank line. That the
    // layout still matches shows that the hash drops the marks and this line end along with the
    // cell.
    const QByteArray emptyCell = kHeadStart + "\n" + kHeadEnd + "\n";
    // Takes the page by value because replace works in place; the cases below copy modern for the
    // same reason.
    const auto crlf = [](QByteArray page) { return page.replace("\n", "\r\n"); };
    const struct {
        const char* name;
        QByteArray page;
        bool sameLayout;
    } cases[] = {
        {"a page made before head cells", QByteArray(modern).replace(emptyCell, ""), true},
        {"a head cell that holds a tag", pw::withCell(modern, pw::kHeadCell, "\n<meta name=\"x\">\n"), true},
        {"CR LF line ends", crlf(modern), true},
        {"a byte-order mark", "\xEF\xBB\xBF" + modern, true},
        {"both", "\xEF\xBB\xBF" + crlf(modern), true},
        {"a tag in the head outside the cell", QByteArray(modern).replace("</head>", "<meta name=\"x\">\n</head>"),
         false},
        {"the head cell's marks on one line with a tag after them",
         QByteArray(modern).replace(emptyCell, kHeadStart + kHeadEnd + "<meta name=\"x\">\n"), false},
    };
    // The hash is optional and has a value here because the page's marks are in order.
    const QByteArray recorded = *pw::layoutSha256(modern);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pw::hasLayout(c.page, recorded), c.sameLayout);
    }
}

// The side pieces' HEIGHT numbers are the owner's to set: a number of up to six digits that ends
// its word is left out of the layout, anything else stays in it.
TEST(HeadCell, TheLayoutLeavesOutTheSidePiecesHeights)
{
    const QByteArray classic = pw::classicPage(kPage);
    // The 308 comes from kPage's height.
    const QByteArray left = "windowleftside.gif\" WIDTH=8 HEIGHT=308";
    // Without this check, a changed template would make the replacements do nothing, and the cases
    // expecting the same layout would pass on an untouched page.
    ASSERT_TRUE(classic.contains(left));
    // The argument replaces the whole of left, file name and width included, so the same helper
    // also serves the case that changes the width.
    const auto withLeft = [&](const char* height) { return QByteArray(classic).replace(left, height); };
    // HEIGHT=123456 is left out of the hash, but 1234567 has a digit too many and 308px does not
    // end with its digits, so both stay in and change the layout. A HEIGHT= with no digits still
    // matches. The strip's height is not a side piece's, so going from 45 to 46 counts as an edit.
    const struct {
        const char* name;
        QByteArray page;
        bool sameLayout;
    } cases[] = {
        {"both sides' heights",
         QByteArray(classic).replace("side.gif\" WIDTH=8 HEIGHT=308", "side.gif\" WIDTH=8 HEIGHT=9"), true},
        {"six digits", withLeft("windowleftside.gif\" WIDTH=8 HEIGHT=123456"), true},
        {"seven digits", withLeft("windowleftside.gif\" WIDTH=8 HEIGHT=1234567"), false},
        {"a number that runs into a word", withLeft("windowleftside.gif\" WIDTH=8 HEIGHT=308px"), false},
        {"no number", withLeft("windowleftside.gif\" WIDTH=8 HEIGHT="), true},
        {"the width", withLeft("windowleftside.gif\" WIDTH=9 HEIGHT=308"), false},
        {"the strip's height", QByteArray(classic).replace("WIDTH=485 HEIGHT=45", "WIDTH=485 HEIGHT=46"), false},
    };
    const QByteArray recorded = *pw::layoutSha256(classic);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pw::hasLayout(c.page, recorded), c.sameLayout);
    }
}

TEST(HeadCell, BrokenMarksAreRefusedAsTheContentCellsAre)
{
    // A modern page serves as the base because it has both head marks without being given a head.
    const QByteArray modern = pw::modernPage(kPage);
    // The reversed case goes by way of "@": turning the start mark straight into an end mark would
    // leave two alike, and the next replacement would change both.
    const struct {
        const char* name;
        QByteArray page;
        const char* refusal;
    } cases[] = {
        {"no end mark", QByteArray(modern).replace(kHeadEnd, ""), "has no head end mark"},
        {"two start marks", QByteArray(modern).replace(kHeadStart, kHeadStart + kHeadStart),
         "has two head start marks"},
        {"reversed", QByteArray(modern).replace(kHeadStart, "@").replace(kHeadEnd, kHeadStart).replace("@", kHeadEnd),
         "has its head end mark before its head start mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            pw::headToKeep(c.page, "home.html");
            // Reached only when headToKeep returns instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const pw::ContentCellError& e) {
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
        }
        // The hash does not throw for the same broken page but comes back empty, so callers must
        // check it before use.
        EXPECT_FALSE(pw::layoutSha256(c.page));
    }
}

// The author's line ends and byte-order mark, kept outside the cells; the cells as they are.
TEST(HeadCell, APageIsWrittenInItsAuthorsLineEndsAndMark)
{
    // The two cells mix line ends on purpose: the head has two CR LF, the content one bare LF and
    // one CR LF.
    const QByteArray head = "\r\n<meta name=\"x\">\r\n", content = "\n<p>Mixed\r\n";
    const QByteArray written = pw::withContentCell(pw::withCell(pw::modernPage(kPage), pw::kHeadCell, head), content);
    // The literal is split after the byte-order mark because a hex escape takes in every hex digit
    // that follows, and the letter a would become part of it.
    const QByteArray lf = pw::inAuthorsStyle(written, "\xEF\xBB\xBF"
                                                      "a\nb\n");
    EXPECT_TRUE(lf.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\n"));
    // The old page has no byte-order mark here, so the new one must start directly with its
    // doctype.
    const QByteArray crlf = pw::inAuthorsStyle(written, "a\r\nb\r\n");
    EXPECT_TRUE(crlf.startsWith("<!DOCTYPE html>\r\n<html"));
    // Counts the line ends outside the cells. On the left, the cells' own CR LF, two and one, are
    // taken off; on the right, the 4 is their line feeds, two in each. The sides agree only if
    // every outer line feed became CR LF and the cells stayed as they were.
    EXPECT_EQ(crlf.count("\r\n") - (head.count("\r\n") + content.count("\r\n")), written.count('\n') - 4);
    for (const QByteArray& page : {lf, crlf}) {
        EXPECT_EQ(pw::headToKeep(page, "home.html"), head);
        EXPECT_EQ(pw::contentToKeep(page, "home.html"), content);
    }
    // An old page with both kinds of line end gives no single style to follow, so the new page
    // comes back unchanged.
    EXPECT_EQ(pw::inAuthorsStyle(written, "mixed\r\nends\n"), written) << "no choice to keep";
}

} // namespace
