/*
 * Finds or masks ASCII control characters in text; both functions share one predicate, so what the
 * test reports is just what the masking replaces.
 */
#include "core/ControlCharacters.h"

#include <algorithm>

namespace pw {

namespace {
bool isControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }
} // namespace

bool hasControlCharacter(const QString& text) { return std::any_of(text.cbegin(), text.cend(), isControlCharacter); }

QString withControlCharactersShown(QString text)
{
    // Replaces one for one, so the length stays: "a\tb" becomes "a?b".
    std::replace_if(text.begin(), text.end(), isControlCharacter, QChar(u'?'));
    return text;
}

QString noControlCharacters() { return QStringLiteral("must not hold control characters (U+0000 to U+001F, U+007F)"); }

} // namespace pw
