#pragma once

#include <QString>
#include <QStringList>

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

} // namespace pw
