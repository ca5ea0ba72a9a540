/*
 * Checks how a tab's caption and index become the stem of its page's file name: ASCII letters and
 * digits stay, letters in lower case, all else is dropped, and a caption with nothing left gives
 * ExtendedTab and the index. A table pins chosen captions, and a sweep over the characters up to
 * U+02FF checks the shape of the result alone.
 */
#include "generate/TabFileStem.h"

#include "Support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* caption; // UTF-8
    int index;
    const char* stem;
};

const Case kCases[] = {
    // clang-format off
    {"Home", 0, "home"},
    {"Tab 2", 1, "tab2"},
    {"MyPage", 0, "mypage"},
    {"FAQ & Help", 3, "faqhelp"},
    {"2001", 0, "2001"},
    {"A-B_C.d", 2, "abcd"},
    {"\xC3\x9C" "ber uns", 0, "beruns"},
    {"Caf\xC3\xA9", 4, "caf"},
    {"", 3, "ExtendedTab3"},
    {"!!!", 0, "ExtendedTab0"},
    {"   ", 5, "ExtendedTab5"},
    {"\xC3\x84\xC3\x96\xC3\x9C", 12, "ExtendedTab12"},
    {"ExtendedTab1", 0, "extendedtab1"},
    {"Tab 1", 0, "tab1"},
    {"tab1", 7, "tab1"},
    {"TAB-1", 2, "tab1"},
    {"@[`{", 9, "ExtendedTab9"}, // the neighbours of the letter and digit ranges
    {"/:", 1, "ExtendedTab1"},
    {"\xE2\x82\xAC" "uro", 0, "uro"},
    {"", 2147483647, "ExtendedTab2147483647"},
    // clang-format on
};

TEST(TabFileStem, FollowsTheNamingRule)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(pw::tabFileStem(QString::fromUtf8(c.caption), c.index), QString::fromLatin1(c.stem))
            << "caption \"" << c.caption << "\", index " << c.index;
    }
}

TEST(TabFileStem, GivesOnlyLowerCaseLettersAndDigitsOrTheFallback)
{
    const QRegularExpression plain(QStringLiteral("^[a-z0-9]+$"));
    for (int code = 0; code <= 0x2FF; ++code) {
        // Code 0 is replaced by 1, so that no NUL enters the caption. The x and Y keep the stem
        // from being empty whatever stands between them: code 45 gives "x-Y" and so "xy".
        const QString caption = QStringLiteral("x%1Y").arg(QChar(code == 0 ? 1 : code));
        const QString alone = QString(QChar(code == 0 ? 1 : code));
        const QString stem = pw::tabFileStem(caption, 4);
        EXPECT_TRUE(plain.match(stem).hasMatch()) << code << " " << stem.toStdString();
        const QString single = pw::tabFileStem(alone, 4);
        EXPECT_TRUE(plain.match(single).hasMatch() || single == QStringLiteral("ExtendedTab4"))
            << code << " " << single.toStdString();
    }
}

} // namespace
