#include "core/ControlCharacters.h"

#include <gtest/gtest.h>

namespace {

// The rule's edges: C0 and DEL are control characters; the blank, C1, surrogates and characters
// beyond the BMP are not.
TEST(ControlCharacters, AreC0AndDeleteAndNothingElse)
{
    const struct {
        QString text;
        bool control;
        QString shown;
    } cases[] = {
        {QString(), false, QString()},
        {QStringLiteral("Home"), false, QStringLiteral("Home")},
        {QString(QChar(0)) + u'a', true, QStringLiteral("?a")},
        {QStringLiteral("a\tb\nc"), true, QStringLiteral("a?b?c")},
        {QString(QChar(0x1F)), true, QStringLiteral("?")},
        {QStringLiteral(" ~"), false, QStringLiteral(" ~")},
        {QString(QChar(0x7F)), true, QStringLiteral("?")},
        {QString(QChar(0x80)) + QChar(0x9F), false, QString(QChar(0x80)) + QChar(0x9F)},
        {QStringLiteral("Caf\u00e9 \U0001F600"), false, QStringLiteral("Caf\u00e9 \U0001F600")},
        {QString(QChar(0xD800)), false, QString(QChar(0xD800))}, // a lone surrogate, as from bytes not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(pw::hasControlCharacter(c.text), c.control);
        EXPECT_EQ(pw::withControlCharactersShown(c.text), c.shown);
        EXPECT_FALSE(pw::hasControlCharacter(pw::withControlCharactersShown(c.text)));
    }
}

// Every message about the rule says the same range.
TEST(ControlCharacters, TheMessageNamesTheRange)
{
    EXPECT_EQ(pw::noControlCharacters(), QStringLiteral("must not hold control characters (U+0000 to U+001F, U+007F)"));
}

} // namespace
