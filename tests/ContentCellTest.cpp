#include "Support.h"
#include "generate/ContentCell.h"
#include "generate/PageWriter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QByteArray kStart = pw::kContentStartMarker;
const QByteArray kEnd = pw::kContentEndMarker;

// The page a run writes where the file below already stands, as in the window (content kept).
QByteArray pageWrittenOver(const QByteArray& existing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("home.html");
    test::writeFile(path, existing);
    const pw::PageContent page{.title = "New title", .width = 485, .height = 308, .selected = 0, .captions = {"Home"},
                               .areas = {}};
    pw::writeTabPage(path, page, {.keepContent = true});
    return test::readFile(path);
}

// What the template holds between its two markers.
QByteArray cellOf(const QByteArray& page)
{
    const qsizetype from = page.indexOf(kStart + "\r\n") + kStart.size() + 2;
    return page.mid(from, page.lastIndexOf(kEnd) - from);
}

TEST(ContentCell, ExistingPagesAgainstWhatTheNewPageHolds)
{
    const QByteArray templateCell = " \r\n \r\n \r\n";
    const struct {
        const char* name;
        QByteArray existing;
        QByteArray cell; // what the new page holds between its markers
    } cases[] = {
        {"markers with CR LF", "OLDHEAD\r\n" + kStart + "\r\n<p>Mine</p>\r\n" + kEnd + "\r\nOLDTAIL\r\n", "<p>Mine</p>\r\n"},
        {"markers with LF", "OLDHEAD\n" + kStart + "\n<p>Mine</p>\n<p>Two</p>\n" + kEnd + "\nOLDTAIL\n",
         "<p>Mine</p>\n<p>Two</p>\n"},
        {"markers with trailing blanks", kStart + "  \t\r\nx\r\n" + kEnd + " \n", "x\r\n"},
        {"Windows-1252 and UTF-8 bytes kept as they are", kStart + "\r\nCaf\xE9 / Caf\xC3\xA9\r\n" + kEnd + "\r\n",
         "Caf\xE9 / Caf\xC3\xA9\r\n"},
        {"lines that only look like markers are content",
         kStart + "\r\n " + kStart + "\r\n" + kEnd.left(20) + "\r\n" + kEnd + "x\r\n" + kEnd + "\r\n",
         " " + kStart + "\r\n" + kEnd.left(20) + "\r\n" + kEnd + "x\r\n"},
        {"an empty content cell stays empty", "a\r\n" + kStart + "\r\n" + kEnd + "\r\n", ""},
        {"end marker as the last line, without a line break", kStart + "\r\nx\r\n" + kEnd, "x\r\n"},
        {"start marker missing", "<p>Mine</p>\r\n" + kEnd + "\r\n", templateCell},
        {"end marker missing", kStart + "\r\n<p>Mine</p>\r\n", templateCell},
        {"end before start", kEnd + "\r\n<p>Mine</p>\r\n" + kStart + "\r\n", templateCell},
        {"two start markers", kStart + "\r\na\r\n" + kStart + "\r\nb\r\n" + kEnd + "\r\n", templateCell},
        {"two end markers", kStart + "\r\na\r\n" + kEnd + "\r\nb\r\n" + kEnd + "\r\n", templateCell},
        {"an empty file", "", templateCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray page = pageWrittenOver(c.existing);
        EXPECT_EQ(cellOf(page), c.cell);
        // Everything around the cell is the new template, whatever the old page held there.
        EXPECT_TRUE(page.contains("<HEAD><TITLE>New title</TITLE></HEAD>\r\n"));
        EXPECT_FALSE(page.contains("OLDHEAD") || page.contains("OLDTAIL"));
        EXPECT_EQ(page.count(kStart), c.name == std::string("lines that only look like markers are content") ? 2 : 1);
        EXPECT_TRUE(page.endsWith("</HTML>\r\n"));
    }
}

TEST(ContentCell, WithoutKeepingTheTemplatesCellIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("home.html");
    test::writeFile(path, kStart + "\r\n<p>Mine</p>\r\n" + kEnd + "\r\n");
    const pw::PageContent page{.title = "T", .width = 485, .height = 308, .selected = 0, .captions = {"Home"},
                               .areas = {}};
    pw::writeTabPage(path, page, {.keepContent = false});
    EXPECT_EQ(cellOf(test::readFile(path)), " \r\n \r\n \r\n");
}

} // namespace
