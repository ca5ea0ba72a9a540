/*
 * Checks the site file in both directions: siteFileBytes turns a pw::Site into JSON text,
 * readSiteFile turns such text back into a site, and loadSiteFile does the same from a path. The
 * helper site() builds the expected values, and failureOf turns a thrown pw::Exception into a pair
 * of texts that can be compared. Tables of cases cover escapes, files from other writers and bad
 * files with their full messages. The last tests use a temporary folder and system calls to make
 * files that are missing, oversized or not regular.
 */
#include "generate/SiteFile.h"

#include "Support.h"
#include "core/ControlCharacters.h"
#include "generate/PageForms.h"
#include "generate/TabFileStem.h"
#include "io/FileName.h"
#include "look/FrameGeometry.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {
// Declared in the namespace of pw::Site because GoogleTest finds it by argument-dependent lookup.
// A failed comparison then prints both sites as their file text instead of raw memory.
inline void PrintTo(const Site& s, std::ostream* os) { *os << siteFileBytes(s).toStdString(); }
} // namespace pw

namespace {

// The defaults match what the reader fills in for absent keys: classic pages, no language, GIFs
// on, alt off. A case that names only size and tabs can therefore be compared with a sparse file.
pw::Site site(const QString& title, QSize size, const QStringList& tabs, const char* pages = "classic",
              const QString& lang = {}, bool gif = true, bool alt = false)
{
    pw::Site site;
    site.setTitle(title);
    site.size = size;
    site.tabs = tabs;
    // One empty string per tab, so the list is as long as the tabs and can be indexed by tab
    // number.
    site.pages = QStringList(tabs.size()); // new tabs, as the reader gives them
    site.form = pw::pageFormNamed(QString::fromLatin1(pages)).value();
    site.language = lang;
    site.gif = gif;
    site.alt = alt;
    return site;
}

// The message and the detail of the failure, or "no failure".
template <class Read>
std::pair<QString, QString> failureOf(Read&& read)
{
    // Only pw::Exception is caught; another type escapes and fails the test. A call that returns
    // normally yields "no failure", which matches none of the expected messages, so callers need
    // no separate check that something was thrown.
    try {
        read();
    } catch (const pw::Exception& e) {
        return {e.message(), e.detail()};
    }
    return {QStringLiteral("no failure"), {}};
}

using test::reason;

TEST(SiteFile, WritesTheSiteAsAPersonReadsIt)
{
    pw::Site mySite = site(QStringLiteral("My site"), {485, 308},
                           {QStringLiteral("Home"), QStringLiteral("About us"), QStringLiteral("Contact")}, "classic",
                           QStringLiteral("en"));
    // An empty page is left out of the file altogether: the "Contact" entry below has a caption
    // and no "page" key. The reader turns that absence back into an empty string, which the round
    // trip further down confirms.
    mySite.pages = QStringList{"home", "aboutus", ""}; // "Contact" is new: no page yet
    mySite.record.present = true;
    // 64 lower-case hexadecimal digits, the form in which the reader accepts a SHA-256; other
    // forms count as a damaged record.
    const QByteArray a(64, 'a'), b(64, 'b');
    // Given with home.html first, yet expected with aboutus.bmp first: the record is written in
    // name order, whatever order it was filled in. The empty second hash of aboutus.bmp leaves out
    // its "layoutSha256" key.
    mySite.record.files = {{"home.html", {a, b}}, {"aboutus.bmp", {b, {}}}};
    EXPECT_EQ(pw::siteFileBytes(mySite), QByteArray("{\n"
                                                    "  \"format\": 2,\n"
                                                    "  \"title\": \"My site\",\n"
                                                    "  \"width\": 485,\n"
                                                    "  \"height\": 308,\n"
                                                    "  \"tabs\": [\n"
                                                    "    {\"caption\": \"Home\", \"page\": \"home\"},\n"
                                                    "    {\"caption\": \"About us\", \"page\": \"aboutus\"},\n"
                                                    "    {\"caption\": \"Contact\"}\n"
                                                    "  ],\n"
                                                    "  \"pages\": \"classic\",\n"
                                                    "  \"lang\": \"en\",\n"
                                                    "  \"gif\": true,\n"
                                                    "  \"alt\": false,\n"
                                                    "  \"written\": {\n"
                                                    "    \"aboutus.bmp\": {\"sha256\": \""
                                                    + b
                                                    + "\"},\n"
                                                      "    \"home.html\": {\"sha256\": \""
                                                    + a + "\", \"layoutSha256\": \"" + b
                                                    + "\"}\n"
                                                      "  }\n"
                                                      "}\n"));
    // The text is fixed above byte by byte, and this ties the reader to that same text, record and
    // page names included.
    EXPECT_EQ(pw::readSiteFile(pw::siteFileBytes(mySite), "paneweaver.json"), mySite);

    // No record is set here, so the "written" key must be missing, not empty; "alt" then becomes
    // the last key and has no comma after it. An empty title and language are still written out.
    const pw::Site other = site(QString(), {1024, 100}, {QStringLiteral("Only")}, "modern", {}, false, true);
    EXPECT_EQ(pw::siteFileBytes(other), QByteArray("{\n"
                                                   "  \"format\": 2,\n"
                                                   "  \"title\": \"\",\n"
                                                   "  \"width\": 1024,\n"
                                                   "  \"height\": 100,\n"
                                                   "  \"tabs\": [\n"
                                                   "    {\"caption\": \"Only\"}\n"
                                                   "  ],\n"
                                                   "  \"pages\": \"modern\",\n"
                                                   "  \"lang\": \"\",\n"
                                                   "  \"gif\": false,\n"
                                                   "  \"alt\": true\n"
                                                   "}\n"));
}

// Format 1 named each tab by its caption: its page is the one the caption names. Format 2 may name
// a tab by its caption alone (a new tab), or give the page its content lives in.
TEST(SiteFile, ReadsTheTabsOfBothFormats)
{
    // The caption "!" leaves no character for a file name, so its page takes the tab's index
    // instead, counted from 0: third tab, ExtendedTab2.
    const pw::Site one =
        pw::readSiteFile(R"({"format": 1, "width": 485, "height": 308, "tabs": ["Home", "About us", "!"]})",
                         "paneweaver.json");
    EXPECT_EQ(one.tabs, QStringList({"Home", "About us", "!"}));
    EXPECT_EQ(one.pages, QStringList({"home", "aboutus", "ExtendedTab2"}));
    EXPECT_FALSE(one.record.present) << "an earlier version recorded no files";

    // Mixes the three forms of a format 2 tab: a bare string, an object with a page and an object
    // without one. The first and last must come out alike, with an empty page. The record's entry
    // has "sha" in place of "sha256", which makes the record damaged while the tabs are still
    // read.
    const pw::Site two = pw::readSiteFile(
        R"({"format": 2, "width": 485, "height": 308, "tabs": ["New", {"caption": "Friends", "page": "links"}, {"caption": "Also new"}], "written": {"links.html": {"sha": 1}}})",
        "paneweaver.json");
    EXPECT_EQ(two.tabs, QStringList({"New", "Friends", "Also new"}));
    EXPECT_EQ(two.pages, QStringList({"", "links", ""}));
    // Present and damaged are separate facts: the key was there, but its content could not be
    // used.
    EXPECT_TRUE(two.record.present && two.record.damaged) << "a damaged record fails nothing else";
    EXPECT_TRUE(two.record.files.isEmpty());
}

// The record is read as siteFileBytes writes it; anything else is a damaged record, which removes
// nothing.
TEST(SiteFile, ReadsTheRecordOfWrittenFilesOnlyInItsOwnForm)
{
    // Two different values of 64 digits, so that a swap of the file hash and the layout hash would
    // show.
    const QString a(64, u'a'), b = QStringLiteral("0123456789abcdef").repeated(4);
    // In the written texts, a quote followed by A or B is shorthand for the start of a whole hash;
    // the loop below puts the 64 digits in. "A\n" thus becomes 64 digits and a line feed, which a
    // pattern ending in $ could let through.
    const struct {
        const char* name;
        QString written;
        bool damaged;
    } cases[] = {
        {"hashes, one with a layout",
         "{\"home.html\": {\"sha256\": \"A\", \"layoutSha256\": \"B\"}, \"home.bmp\": {\"sha256\": \"B\"}}", false},
        {"no files", "{}", false},
        {"not an object", "[]", true},
        {"null", "null", true},
        {"an entry that is no object", "{\"home.html\": \"A\"}", true},
        {"a hash in capitals", "{\"home.html\": {\"sha256\": \"" + a.toUpper() + "\"}}", true},
        {"a hash one digit short", "{\"home.html\": {\"sha256\": \"" + a.left(63) + "\"}}", true},
        {"a hash and a line break", "{\"home.html\": {\"sha256\": \"A\\n\"}}", true},
        {"a hash that is a number", "{\"home.html\": {\"sha256\": 1}}", true},
        {"a layout hash that is null", "{\"home.html\": {\"sha256\": \"A\", \"layoutSha256\": null}}", true},
        {"a name in a folder", "{\"sub/home.html\": {\"sha256\": \"A\"}}", true},
        {"a hidden name", "{\".home.html\": {\"sha256\": \"A\"}}", true},
        {"an empty name", "{\"\": {\"sha256\": \"A\"}}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString written = c.written;
        // The opening quote is part of what is searched for, so a letter elsewhere in the text is
        // left alone. For example, {"sha256": "B"} becomes {"sha256": "0123..."} with the closing
        // quote still in place.
        written.replace(QStringLiteral("\"A"), QStringLiteral("\"") + a)
            .replace(QStringLiteral("\"B"), QStringLiteral("\"") + b);
        const pw::Site site = pw::readSiteFile(
            QStringLiteral(R"({"format": 2, "width": 485, "height": 308, "tabs": ["Home"], "written": %1})")
                .arg(written)
                .toUtf8(),
            "paneweaver.json");
        // Holds for the damaged cases too: reading must succeed and report the damage, not throw.
        EXPECT_TRUE(site.record.present);
        EXPECT_EQ(site.record.damaged, c.damaged);
        if (c.damaged) {
            EXPECT_TRUE(site.record.files.isEmpty());
        }
    }
    // Both hashes go in with one arg() call, which fills %1 and the repeated %2 together. The two
    // files have different shapes: one has a layout hash, the other has none.
    const pw::Site site = pw::readSiteFile(
        QStringLiteral(
            R"({"format": 2, "width": 485, "height": 308, "tabs": ["Home"], "written": {"home.html": {"sha256": "%1", "layoutSha256": "%2"}, "home.bmp": {"sha256": "%2"}}})")
            .arg(a, b)
            .toUtf8(),
        "paneweaver.json");
    // The keys come back in name order, although the text above has home.html first.
    EXPECT_EQ(site.record.files.keys(), QStringList({"home.bmp", "home.html"}));
    EXPECT_EQ(site.record.files.value("home.html").sha256, a.toLatin1());
    EXPECT_EQ(site.record.files.value("home.html").layoutSha256, b.toLatin1());
    // A layout hash that is absent reads as an empty byte array and does not damage the record.
    EXPECT_EQ(site.record.files.value("home.bmp").layoutSha256, QByteArray());
}

TEST(SiteFile, AnAddedTabIsOneAddedLine)
{
    const QStringList tabs{QStringLiteral("Home"), QStringLiteral("Contact")};
    // Splitting at line feeds makes this a line-by-line comparison, as a diff tool would show it.
    const QList<QByteArray> before = pw::siteFileBytes(site({}, {485, 308}, tabs)).split('\n');
    // The new tab goes in the middle on purpose. The last entry has no comma after it, so a tab
    // added at the end would also change the line before it.
    QList<QByteArray> after =
        pw::siteFileBytes(site({}, {485, 308}, {tabs[0], QStringLiteral("News"), tabs[1]})).split('\n');
    ASSERT_EQ(after.size(), before.size() + 1);
    const qsizetype contact = before.indexOf("    {\"caption\": \"Contact\"}");
    ASSERT_GE(contact, 0);
    // takeAt removes the line as it returns it, so the comparison that follows is between the
    // remaining lines and the whole earlier file.
    EXPECT_EQ(after.takeAt(contact), QByteArray("    {\"caption\": \"News\"},"));
    EXPECT_EQ(after, before);
}

// Builds a string from raw UTF-16 code units, so a test can hold lone surrogates. The length is
// passed along, which keeps a code unit of 0 from ending the string early.
QString units(std::initializer_list<char16_t> codes)
{
    return QStringView(codes.begin(), qsizetype(codes.size())).toString();
}

// What a tab name or title becomes between the quotes, and that the reader gives the same text back.
struct EscapeCase {
    const char* what;
    QString text;
    // The expected bytes between the quotes, as they stand in the file. The table mostly writes
    // them as raw literals, so \n there is a backslash and an n.
    QByteArray json;
};

const EscapeCase kEscapes[] = {
    // clang-format off
    {"quotes", QStringLiteral("Say \"hi\""), R"(Say \"hi\")"},
    {"backslash and slash", QStringLiteral("C:\\Sites/new"), R"(C:\\Sites/new)"},
    {"a tab character", QStringLiteral("a\tb"), R"(a\tb)"},
    {"line ends", QStringLiteral("one\ntwo\r\n"), R"(one\ntwo\r\n)"},
    {"backspace and form feed", QStringLiteral("\b\f"), R"(\b\f)"},
    {"other control characters", units({0, 1, 0x1f, 0x7f}),
     QByteArray(R"(\u0000\u0001\u001f)") + '\x7f'},
    {"non-ASCII stays UTF-8", QStringLiteral("Caf\u00e9 \u65e5\u672c \u2028"),
     "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xe2\x80\xa8"},
    {"a character outside the BMP", QString::fromUtf8("\xf0\x9f\x92\xa9"), "\xf0\x9f\x92\xa9"},
    // A name decoded from bytes that are not UTF-8 holds lone surrogates: they have no UTF-8 form.
    {"lone surrogates of a name that is not UTF-8", pw::decodeFileName("caf\xe9"), R"(caf\udce9)"},
    {"a high surrogate without its partner", units({0xd83d, u'x', 0xd83d}),
     R"(\ud83dx\ud83d)"},
    {"a low surrogate before a high one", units({0xdca9, 0xd83d}), R"(\udca9\ud83d)"},
    // clang-format on
};

TEST(SiteFile, EscapesWhatJsonRequiresAndNothingElse)
{
    for (const EscapeCase& c : kEscapes) {
        SCOPED_TRACE(c.what);
        // The same text serves as title and as caption, so both places are checked for the same
        // escaping. The second tab makes the first entry end in a comma, which the search below
        // includes.
        const pw::Site written = site(c.text, {485, 308}, {c.text, QStringLiteral("Plain")});
        const QByteArray bytes = pw::siteFileBytes(written);
        EXPECT_TRUE(bytes.contains("  \"title\": \"" + c.json + "\",\n")) << bytes.toStdString();
        EXPECT_TRUE(bytes.contains("    {\"caption\": \"" + c.json + "\"},\n")) << bytes.toStdString();
        // Decoding replaces malformed bytes with U+FFFD, so encoding again gives the same bytes
        // only if they were well-formed. This is why lone surrogates have to be written as
        // escapes.
        EXPECT_TRUE(QString::fromUtf8(bytes).toUtf8() == bytes) << "the file is not well-formed UTF-8";
        // No title or caption may hold a control character: such a file is refused, naming the field.
        if (pw::hasControlCharacter(c.text))
            EXPECT_EQ(failureOf([&] { pw::readSiteFile(bytes, QStringLiteral("paneweaver.json")); }).first,
                      "paneweaver.json: \"title\" must not hold control characters (U+0000 to U+001F, U+007F).");
        else
            EXPECT_EQ(pw::readSiteFile(bytes, QStringLiteral("paneweaver.json")), written);
    }
}

TEST(SiteFile, ReadsBackWhatItWrote)
{
    // Two hundred tabs, "Tab 0" to "Tab 199", for the case with the largest window.
    const QStringList many = [] {
        QStringList tabs;
        for (int i = 0; i < 200; ++i)
            tabs.append(QStringLiteral("Tab %1").arg(i));
        return tabs;
    }();
    // Chosen for values a reader might change or merge: the smallest and largest sizes, language
    // tags with several parts, two tabs of the same caption, and captions or titles made of
    // blanks, which must not be trimmed or taken as empty.
    const pw::Site sites[] = {
        [] {
            // Apart from the tabs, the fields keep the values pw::Site gives them. This ties the
            // type's own defaults to the file format: a site nobody has edited must survive being
            // saved and loaded.
            pw::Site defaults;
            defaults.tabs = QStringList{QStringLiteral("Home")};
            return defaults;
        }(),
        site(QStringLiteral("My site"), {485, 308}, {QStringLiteral("Home"), QStringLiteral("About us")}),
        site({}, pw::FrameGeometry::kMinimumSize, {QStringLiteral("A")}, "modern", QStringLiteral("pt-BR"), false,
             true),
        site(QStringLiteral("Big"), pw::FrameGeometry::kMaximumSize, many, "classic", QStringLiteral("zh-Hant-TW")),
        site(QStringLiteral("Twice"), {640, 480}, {QStringLiteral("Same"), QStringLiteral("Same")}, "classic",
             QStringLiteral("de"), false, false),
        site(QStringLiteral("   "), {800, 600}, {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("0")}),
        [] {
            pw::Site head = site(QStringLiteral("Head"), {485, 308}, {QStringLiteral("Home")}, "modern");
            // Quotes need JSON escapes, while the ampersand, the accent and the angle brackets do
            // not; the text must come back unchanged. The icon adds a subfolder and a blank, both
            // allowed in a relative path.
            head.description = QStringLiteral("Plants & \"weeds\" \u00e9 <b>");
            head.icon = QStringLiteral("images/my icon.svg");
            return head;
        }(),
    };
    for (const pw::Site& s : sites)
        EXPECT_EQ(pw::readSiteFile(pw::siteFileBytes(s), QStringLiteral("paneweaver.json")), s);
}

// Files this program did not write: the issue's own example with its tabs on one line, older and
// sparser files, files from a later version with keys this one does not know.
TEST(SiteFile, ReadsFilesItDidNotWrite)
{
    // The expected sites leave the pages empty; the loop below fills them in. Absent keys must
    // read as the defaults of site(), and numbers count by value, so 4.85e2 is the whole number
    // 485.
    const struct {
        const char* what;
        QByteArray bytes;
        pw::Site site;
    } cases[] = {
        {"tabs on one line", R"({
  "format": 1,
  "title": "My site",
  "width": 485,
  "height": 308,
  "tabs": ["Home", "About us", "Contact"],
  "pages": "classic",
  "lang": "en",
  "gif": true,
  "alt": false
}
)",
         site(QStringLiteral("My site"), {485, 308},
              {QStringLiteral("Home"), QStringLiteral("About us"), QStringLiteral("Contact")}, "classic",
              QStringLiteral("en"))},
        {"only what is required", R"({"format": 1, "width": 300, "height": 200, "tabs": ["A"]})",
         site({}, {300, 200}, {QStringLiteral("A")})},
        {"format 0", R"({"format": 0, "width": 300, "height": 200, "tabs": ["A"]})",
         site({}, {300, 200}, {QStringLiteral("A")})},
        {"unknown keys, another order, CR LF",
         "{\r\n\"tabs\": [\"A\", \"B\"],\r\n\"theme\": {\"dark\": [1, 2]},\r\n\"alt\": true,\r\n\"height\": 8192,"
         "\r\n\"width\": 160,\r\n\"format\": 1,\r\n\"comment\": null\r\n}",
         [] {
             pw::Site s = site({}, {160, 8192}, {QStringLiteral("A"), QStringLiteral("B")}, "classic", {}, true, true);
             // Unknown keys are kept in file order, each with its value as JSON text: the object
             // for "theme" stays {"dark": [1, 2]}, and a null is kept as "null" and not dropped.
             s.otherFields = {{QStringLiteral("theme"), "{\"dark\": [1, 2]}"}, {QStringLiteral("comment"), "null"}};
             return s;
         }()},
        {"a byte order mark", "\xef\xbb\xbf{\"format\": 1, \"width\": 300, \"height\": 200, \"tabs\": [\"A\"]}",
         site({}, {300, 200}, {QStringLiteral("A")})},
        {"whole numbers in other notations", R"({"format": 1.0, "width": 4.85e2, "height": 308.0, "tabs": ["A"]})",
         site({}, {485, 308}, {QStringLiteral("A")})},
        {"escapes another writer chose",
         R"({"format": 1, "title": "\u00c9t\u00e9 \ud83d\udca9 \/", "width": 300, "height": 200, "tabs": ["A"]})",
         site(QString::fromUtf8("\xc3\x89t\xc3\xa9 \xf0\x9f\x92\xa9 /"), {300, 200}, {QStringLiteral("A")})},
        {"a language tag of another form", R"({"format": 1, "width": 300, "height": 200, "tabs": ["A"],
          "lang": "sl-rozaj-biske-1994"})",
         site({}, {300, 200}, {QStringLiteral("A")}, "classic", QStringLiteral("sl-rozaj-biske-1994"))},
    };
    for (const auto& c : cases) {
        // A copy, because the table is const and the pages are still to be filled in.
        pw::Site expected = c.site; // format 1: each tab's page is the one its caption names
        // The index is passed with the caption because a caption without usable characters is
        // named by its number. "About us" at index 1 gives "aboutus". The pages list already has
        // one entry per tab, so it can be assigned by index.
        for (qsizetype i = 0; i < expected.tabs.size(); ++i)
            expected.pages[i] = pw::tabFileStem(expected.tabs.at(i), int(i));
        EXPECT_EQ(pw::readSiteFile(c.bytes, QStringLiteral("paneweaver.json")), expected) << c.what;
    }
}

// Every kind of bad site file, with the message the user sees. A file with two faults reports the
// first in the file's own order of keys, the format before all.
struct BadCase {
    // Raw bytes and not a QString, because some cases hold bytes that are not UTF-8.
    QByteArray bytes;
    // The whole message in UTF-8, compared for equality, so a change of wording in the reader has
    // to be made here as well.
    const char* message;
};

// Wraps one field in an otherwise valid file, so the field is the only possible fault: "title": 7
// ends up after "tabs" in the object. Do not pass a key that is already there, such as "width":
// the reader would refuse the file for a key that comes twice.
QByteArray withField(const char* field)
{
    return R"({"format": 1, "width": 485, "height": 308, "tabs": ["Home"], )" + QByteArray(field) + "}";
}

// Positions count from 1. In the second line of the ",," case, 485 fills columns 12 to 14, so the
// second comma is column 16. In the nesting case the first bracket is column 24; the outer object
// is level 1, so the 64th bracket opens level 65, at column 24 + 63 = 87. Format 2147483648 is one
// above the largest int and so no usable number, while 2147483647 is read and reported as newer.
// The format is judged first, so the wrong "width" beside format 3 goes unmentioned.
const BadCase kBadFiles[] = {
    // clang-format off
    {"", "paneweaver.json: the file is empty."},
    {" \n\t\n", "paneweaver.json: the file is empty."},
    {"{\"format\": 1,\n  \"width\": 485,,\n}",
     "paneweaver.json: not valid JSON at line 2, column 16 (unexpected ',')."},
    {"{\"format\": 1}\n}", "paneweaver.json: not valid JSON at line 2, column 1 ('}' after the end of the value)."},
    // The column counts characters: the "\u00e9" before the fault is two bytes.
    {"{\"title\": \"\u00e9\" \"x\"}", "paneweaver.json: not valid JSON at line 1, column 15 (unexpected '\"')."},
    // JSON to the letter: what another reader would take as something else is refused.
    {"{\"title\": \"caf\xe9\"}",
     "paneweaver.json: not valid JSON at line 1, column 15 (byte 0xE9 in a string is not UTF-8)."},
    {"{\"format\": 1,\n  \"tabs\": [\"Home\", \"\xed\xb3\xa9\"]}",
     "paneweaver.json: not valid JSON at line 2, column 21 (byte 0xED in a string is not UTF-8)."},
    {R"({"format": 1, "title": "a\qb"})", "paneweaver.json: not valid JSON at line 1, column 26 (\\q is not a JSON escape)."},
    {"{\"format\": 1, \"title\": \"one\ntwo\"}",
     "paneweaver.json: not valid JSON at line 1, column 28 (a control character (byte 0x0A) in a string; it must be "
     "written as an escape)."},
    {"{\"format\": 1,\n \"width\": 485,\n \"height\": 308,\n \"width\": 640}",
     "paneweaver.json: not valid JSON at line 4, column 2 (the key \"width\" comes twice)."},
    {R"({"format": 1, "width": 1e400, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: not valid JSON at line 1, column 24 (the number is too large or too small for a double)."},
    {R"({"format": 1, "width": 0485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: not valid JSON at line 1, column 24 (a number must not start with a 0 followed by digits)."},
    {"{\"format\": 1, \"theme\": " + QByteArray(100, '[') + QByteArray(100, ']') + "}",
     "paneweaver.json: not valid JSON at line 1, column 87 (nested deeper than 64 levels)."},
    {"[\"Home\"]", "paneweaver.json: the file must hold a JSON object, { ... }."},
    {R"({"width": 485, "height": 308, "tabs": ["Home"]})", "paneweaver.json: \"format\" is missing."},
    {R"({"format": "1", "width": 485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"format\" must be a whole number such as 2."},
    {R"({"format": 1.5, "width": 485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"format\" must be a whole number such as 2."},
    {R"({"format": -1, "width": 485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"format\" must be a whole number such as 2."},
    {R"({"format": 1e300, "width": 485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"format\" must be a whole number such as 2."},
    {R"({"format": 2147483648, "width": 485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"format\" must be a whole number such as 2."},
    {R"({"format": 3, "width": 485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json was written by a newer Paneweaver (format 3); this one reads format 2."},
    {R"({"format": 3, "width": "wide", "theme": "dark"})",
     "paneweaver.json was written by a newer Paneweaver (format 3); this one reads format 2."},
    {R"({"format": 2147483647, "width": 485, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json was written by a newer Paneweaver (format 2147483647); this one reads format 2."},
    {R"({"format": 1, "height": 308, "tabs": ["Home"]})", "paneweaver.json: \"width\" is missing."},
    {R"({"format": 1, "width": "485", "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"width\" must be a whole number from 160 to 8192."},
    {R"({"format": 1, "width": 485.5, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"width\" must be a whole number from 160 to 8192."},
    {R"({"format": 1, "width": 159, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"width\" must be a whole number from 160 to 8192."},
    {R"({"format": 1, "width": 8193, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"width\" must be a whole number from 160 to 8192."},
    {R"({"format": 1, "width": 1e20, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"width\" must be a whole number from 160 to 8192."},
    {R"({"format": 1, "width": null, "height": 308, "tabs": ["Home"]})",
     "paneweaver.json: \"width\" must be a whole number from 160 to 8192."},
    {R"({"format": 1, "width": 485, "tabs": ["Home"]})", "paneweaver.json: \"height\" is missing."},
    {R"({"format": 1, "width": 485, "height": 99, "tabs": ["Home"]})",
     "paneweaver.json: \"height\" must be a whole number from 100 to 8192."},
    {R"({"format": 1, "width": 485, "height": [308], "tabs": ["Home"]})",
     "paneweaver.json: \"height\" must be a whole number from 100 to 8192."},
    {R"({"format": 1, "width": 485, "height": 308})", "paneweaver.json: \"tabs\" is missing."},
    {R"({"format": 1, "width": 485, "height": 308, "tabs": "Home"})",
     "paneweaver.json: \"tabs\" must be a list of tab names such as [\"Home\", \"About us\"]."},
    {R"({"format": 1, "width": 485, "height": 308, "tabs": []})",
     "paneweaver.json: \"tabs\" must name at least one tab."},
    {R"({"format": 1, "width": 485, "height": 308, "tabs": ["Home", 2]})",
     "paneweaver.json: \"tabs\" entry 2 must be a tab name or {\"caption\": ..., \"page\": ...}."},
    {R"({"format": 1, "width": 485, "height": 308, "tabs": ["Home", "About", null]})",
     "paneweaver.json: \"tabs\" entry 3 must be a tab name or {\"caption\": ..., \"page\": ...}."},
    {R"({"format": 1, "width": 485, "height": 308, "tabs": ["", "Home"]})",
     "paneweaver.json: \"tabs\" entry 1 is empty."},
    {withField(R"("title": 7)"), "paneweaver.json: \"title\" must be a string."},
    {withField(R"("title": null)"), "paneweaver.json: \"title\" must be a string."},
    {withField(R"("pages": "fancy")"), "paneweaver.json: \"pages\" must be \"classic\" or \"modern\"."},
    {withField(R"("pages": "Classic")"), "paneweaver.json: \"pages\" must be \"classic\" or \"modern\"."},
    {withField(R"("pages": true)"), "paneweaver.json: \"pages\" must be a string."},
    {withField(R"("lang": "e")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "en_US")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "en-")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "en--US")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "english language")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "1en")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "abcdefghi")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "en-Latn-verylongsub")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": "en\n")"),
     "paneweaver.json: \"lang\" must be a language tag such as \"en\" or \"pt-BR\", or empty."},
    {withField(R"("lang": ["en"])"), "paneweaver.json: \"lang\" must be a string."},
    {R"({"format": 2, "width": 485, "height": 308, "tabs": [{"caption": "A", "page": "../etc/passwd"}]})",
     "paneweaver.json: \"tabs\" entry 1 must have a \"page\" of ASCII letters and digits, such as \"aboutus\"."},
    {R"({"format": 2, "width": 485, "height": 308, "tabs": [{"caption": "A", "page": ""}]})",
     "paneweaver.json: \"tabs\" entry 1 must have a \"page\" of ASCII letters and digits, such as \"aboutus\"."},
    {R"({"format": 2, "width": 485, "height": 308, "tabs": [{"page": "a"}]})",
     "paneweaver.json: \"tabs\" entry 1 must be a tab name or {\"caption\": ..., \"page\": ...}."},
    {withField(R"("description": 7)"), "paneweaver.json: \"description\" must be a string."},
    {withField(R"("description": "a\u0007b")"),
     "paneweaver.json: \"description\" must not hold control characters (U+0000 to U+001F, U+007F)."},
    {withField(R"("icon": "../icon.png")"),
     "paneweaver.json: \"icon\" must name a file in the site's folder, relative to it (such as favicon.png), not "
     "'../icon.png'."},
    {withField(R"("icon": "/srv/icon.png")"),
     "paneweaver.json: \"icon\" must name a file in the site's folder, relative to it (such as favicon.png), not "
     "'/srv/icon.png'."},
    {withField(R"("icon": "a//b.png")"),
     "paneweaver.json: \"icon\" must name a file in the site's folder, relative to it (such as favicon.png), not "
     "'a//b.png'."},
    {withField(R"("icon": ["a.png"])"), "paneweaver.json: \"icon\" must be a string."},
    {withField(R"("gif": "true")"), "paneweaver.json: \"gif\" must be true or false."},
    {withField(R"("gif": 1)"), "paneweaver.json: \"gif\" must be true or false."},
    {withField(R"("alt": "no")"), "paneweaver.json: \"alt\" must be true or false."},
    {withField(R"("alt": null)"), "paneweaver.json: \"alt\" must be true or false."},
    {R"({"format": 1, "width": 10, "height": 308, "tabs": []})",
     "paneweaver.json: \"width\" must be a whole number from 160 to 8192."},
    {QByteArray(pw::kSiteFileMaximumBytes + 1, ' '),
     "paneweaver.json: the file is larger than 16 MiB, too large for a site file."},
    // clang-format on
};

TEST(SiteFile, RefusesBadFilesNamingTheFileAndTheField)
{
    // The last case is one byte over the limit and consists of blanks: its message must be about
    // the size, not about an empty file.
    for (const BadCase& c : kBadFiles) {
        const auto [message,
                    detail] = failureOf([&] { pw::readSiteFile(c.bytes, QString::fromLatin1(pw::kSiteFileName)); });
        // At most 200 bytes of the input are printed on failure, which matters for the case of
        // more than 16 MiB.
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.bytes.left(200).toStdString();
        // The detail carries what the system said about a failed read, as the tests on disc show.
        // Faults in the content leave it empty.
        EXPECT_EQ(detail, QString());
    }
}

// Reading from the disc: the file as the caller names it, and what the system says about it.
class SiteFileOnDisc : public ::testing::Test {
protected:
    // Names a path inside the temporary folder without creating anything there.
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // GoogleTest makes a new fixture for each test, so each one starts with an empty folder, which
    // is deleted when the fixture goes.
    QTemporaryDir m_dir;
};

TEST_F(SiteFileOnDisc, ReadsTheFileItNames)
{
    const pw::Site written = site(QStringLiteral("Here"), {640, 480}, {QStringLiteral("Home")});
    // A folder whose name is not UTF-8, as the destination tree gives it.
    const QString folder = path(pw::decodeFileName("caf\xe9"));
    // encodeFileName has to give back the byte 0xE9 that decodeFileName took in. The folder is
    // made with the system call, which takes those bytes as they are.
    ASSERT_EQ(::mkdir(pw::encodeFileName(folder).constData(), 0700), 0);
    const QString file = folder + u'/' + QLatin1String(pw::kSiteFileName);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    struct Remove {
        // Holds the encoded paths itself and runs on each way out of the test, including a failed
        // ASSERT, which returns early.
        QByteArray file, folder;
        // The file goes first because rmdir removes only an empty folder. Locals are destroyed
        // before the fixture, so this is done by the time QTemporaryDir clears up.
        ~Remove()
        {
            ::unlink(file.constData());
            ::rmdir(folder.constData());
        }
    } remove{pw::encodeFileName(file), pw::encodeFileName(folder)};
    // O_EXCL makes the call fail if the file already exists, so the test can only read what it
    // wrote itself.
    const int fd = ::open(pw::encodeFileName(file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = pw::siteFileBytes(written);
    // A short write fails here, and not later as a puzzling difference in the content.
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);

    // Compares whole sites, so the path with the odd byte must lead to the file and the content
    // must come back complete.
    EXPECT_EQ(pw::loadSiteFile(file), written);
}

TEST_F(SiteFileOnDisc, RefusesWhatItCannotRead)
{
    const QString missing = path(QStringLiteral("missing.json"));
    // The message names the path as the caller gave it; the system's reason goes into the detail.
    EXPECT_EQ(failureOf([&] { pw::loadSiteFile(missing); }),
              std::pair(missing + QStringLiteral(": cannot be read."),
                        QStringLiteral("reading %1: %2").arg(missing, reason(ENOENT))));

    // A folder is reported as a failed read with EISDIR, and not with the "not a regular file"
    // message that the pipe below gets.
    EXPECT_EQ(failureOf([&] { pw::loadSiteFile(m_dir.path()); }),
              std::pair(m_dir.path() + QStringLiteral(": cannot be read."),
                        QStringLiteral("reading %1: %2").arg(m_dir.path(), reason(EISDIR))));

    // A pipe under the name: refused at once, where reading it would wait for a writer for ever.
    const QString pipe = path(QStringLiteral("pipe.json"));
    // Nothing ever opens the other end, so a loader that opened the pipe in blocking mode would
    // hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(failureOf([&] { pw::loadSiteFile(pipe); }),
              std::pair(pipe + QStringLiteral(": not a regular file."), QString()));

    // Refused by its size, before a byte of it is read.
    const QString large = path(QStringLiteral("large.json"));
    test::writeFile(large, {});
    // Extends the empty file to one byte over the limit without writing any data; the added part
    // would read as zeros. If the loader went on to the content, the message would be about JSON
    // and not about size.
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), pw::kSiteFileMaximumBytes + 1), 0);
    EXPECT_EQ(failureOf([&] { pw::loadSiteFile(large); }),
              std::pair(large + QStringLiteral(": the file is larger than 16 MiB, too large for a site file."),
                        QString()));

    const QString bad = path(QStringLiteral("bad.json"));
    // The fault is in the content, so the message is the one readSiteFile gives, with the full
    // path in place of the bare file name and no detail.
    test::writeFile(bad, R"({"format": 1, "width": 485, "height": 308, "tabs": []})");
    EXPECT_EQ(failureOf([&] { pw::loadSiteFile(bad); }),
              std::pair(bad + QStringLiteral(": \"tabs\" must name at least one tab."), QString()));
}

} // namespace
