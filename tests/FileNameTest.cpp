/*
 * Checks that file name bytes turned into text and back come out unchanged, and which folder
 * counts as home. Each table row holds bytes and the text expected for them, and one test runs
 * both directions on every row. A byte that is not part of valid UTF-8 must become the lone low
 * surrogate 0xDC00 plus the byte, so 0xE9 gives 0xDCE9.
 */
#include "io/FileName.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

struct NameCase {
    const char* what;
    QByteArray bytes;
    QString text;
};

class FileNameRoundTrip : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameRoundTrip, DecodesAndEncodesBackByteForByte)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(pw::decodeFileName(c.bytes), c.text) << c.what;
    EXPECT_EQ(pw::encodeFileName(pw::decodeFileName(c.bytes)), c.bytes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameRoundTrip,
    ::testing::Values(NameCase{"ASCII", "site", QStringLiteral("site")},
                      NameCase{"UTF-8", "caf\xc3\xa9", QStringLiteral("caf\u00e9")},
                      NameCase{"a Latin-1 byte", "caf\xe9", QStringLiteral("caf") + QChar(0xDCE9)},
                      NameCase{"a real replacement character", "caf\xef\xbf\xbd", QStringLiteral("caf\uFFFD")},
                      NameCase{"a character outside the BMP, whose low surrogate looks like an escape",
                               "\xf0\x9f\x92\xa9", QString::fromUtf8("\xf0\x9f\x92\xa9")},
                      NameCase{"a cut sequence", "a\xe2\x82", QStringLiteral("a") + QChar(0xDCE2) + QChar(0xDC82)},
                      NameCase{"an encoded surrogate", "\xed\xa0\x80",
                               QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)},
                      NameCase{"an overlong slash", "\xc0\xaf", QString(QChar(0xDCC0)) + QChar(0xDCAF)}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(FileName, NamesThatDifferOnlyInUndecodableBytesStayApart)
{
    // The lone byte 0xE9 becomes 0xDCE9, while the valid bytes EF BF BD stay U+FFFD; were both
    // decoded to U+FFFD, two files would share one name.
    EXPECT_NE(pw::decodeFileName("caf\xe9"), pw::decodeFileName("caf\xef\xbf\xbd"));
    EXPECT_NE(pw::decodeFileName("caf\xe9"), pw::decodeFileName("caf\xe8"));
}

TEST(FileName, TheHomeFolderIsHomeOrTheUsersOwnNeverTheRootUnsaid)
{
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", "/srv/caf\xe9");
    EXPECT_EQ(pw::homeFolder(), pw::decodeFileName("/srv/caf\xe9"));
    qunsetenv("HOME");
    // A user without an entry, or with an empty folder in it, leaves nothing to compare with, so
    // the check is then passed over.
    const passwd* user = ::getpwuid(::geteuid());
    if (user && user->pw_dir && *user->pw_dir) {
        EXPECT_EQ(pw::homeFolder(), pw::decodeFileName(user->pw_dir)) << "from the user list, not the root folder";
    }
    qputenv("HOME", saved);
}

} // namespace
