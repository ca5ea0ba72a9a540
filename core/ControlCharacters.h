#pragma once

#include <QString>

namespace pw {

// Whether the text holds a character that no title or tab caption may hold: U+0000 to U+001F and
// U+007F.
bool hasControlCharacter(const QString& text);
// The text with each such character shown as "?", for a message that quotes it.
QString withControlCharactersShown(QString text);
// What a message says of a text that holds one, after naming the text: "must not hold control
// characters (U+0000 to U+001F, U+007F)".
QString noControlCharacters();

} // namespace pw
