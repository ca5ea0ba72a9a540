#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

// How the run's messages name things.
namespace pw {

inline QString quoted(const QString& text) { return u'"' + text + u'"'; }

// "A", "A and B", "A, B and C".
inline QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// The text as one word of a shell's command line: as it is where the shell reads it so, else in
// single quotes.
inline QString shellWord(const QString& text)
{
    const bool plain = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || QStringLiteral("_-.,/=+:@%").contains(c);
    });
    if (plain)
        return text;
    return u'\'' + QString(text).replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

} // namespace pw
