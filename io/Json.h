#pragma once

#include "core/Exceptions.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

namespace pw::json {

// Arrays and objects may nest this deep; a document nested deeper is refused, not read.
inline constexpr int kMaximumDepth = 64;

enum class Type { Null, Bool, Number, String, Array, Object };

struct Member;

// One value of a document, with the bytes it was written as.
class Value {
public:
    Type type() const { return m_type; }
    bool toBool() const { return m_bool; }
    double toDouble() const { return m_number; }
    const QString& toString() const { return m_string; }
    // An array's values, in the document's order.
    const QList<Value>& elements() const { return m_elements; }
    // An object's members, in the document's order; no two share a key.
    const QList<Member>& members() const { return m_members; }
    // The object's member with the key, or null.
    const Value* member(QStringView key) const;

    // The value as the document wrote it, byte for byte, without the white space around it.
    QByteArray rawText() const { return m_source.sliced(m_offset, m_size); }
    // Where the value starts in the document, in bytes.
    qsizetype offset() const { return m_offset; }

    QJsonValue toQJsonValue() const;

private:
    friend class Parser;

    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0;
    QString m_string;
    QList<Value> m_elements;
    QList<Member> m_members;
    QByteArray m_source; // the whole document, shared
    qsizetype m_offset = 0;
    qsizetype m_size = 0;
};

struct Member {
    QString key;
    Value value;
};

// A document that is not JSON. The message is the reason alone, in words that finish "not valid
// JSON at ... (REASON)"; offset() is the byte where the fault lies, for the caller to turn into a
// line and column.
class JsonError : public Exception {
public:
    JsonError(const QString& reason, qsizetype offset) : Exception(reason), m_offset(offset) {}
    qsizetype offset() const { return m_offset; }

private:
    qsizetype m_offset;
};

// The one value the document holds, read strictly: UTF-8 throughout, only the escapes and the
// numbers of the JSON grammar, no control character in a string, no key twice in one object, no
// number a double cannot hold, white space only where the grammar has it and nothing after the
// value. A byte order mark at the start is skipped. A \u escape of a surrogate without its
// partner is kept as that lone surrogate. Throws JsonError.
Value parse(const QByteArray& document);

} // namespace pw::json
