/*
 * Turns JSON text into a tree of Value objects by recursive descent, then lets callers look up
 * members or convert the tree to Qt's JSON types. parse() runs a Parser once: document() calls
 * value(), which picks a reader by the byte under m_at, and object() and array() call value()
 * again for what they hold. The readers share m_at, and each leaves it just past what it read. A
 * fault throws JsonError through fail(), so no partial tree gets out.
 */
#include "Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <charconv>

namespace pw::json {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything else, including the '\0' that stands for the end of the document.
int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 where there is none:
// no overlong form, no surrogate, nothing beyond U+10FFFF. Our own rather than QStringDecoder,
// which says that a text is not UTF-8 but not where.
qsizetype utf8SequenceLength(QByteArrayView bytes)
{
    // A read past the end gives 0, which is no continuation byte, so a sequence cut short by the
    // end counts as malformed without a length check.
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes.at(i)) : 0; };
    const quint8 lead = byte(0);
    const auto continues = [&](qsizetype i, quint8 low = 0x80, quint8 high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (lead < 0x80)
        return 1;
    // The leads C0 and C1 could only begin overlong forms of ASCII, so they fall through to 0, as
    // do stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continues(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // The second byte settles it: below A0 after E0 is overlong, and above 9F after ED is a
        // surrogate. ED A0 80 would be U+D800 and gives 0.
        const quint8 low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continues(1, low, high) && continues(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // In the same way, F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within
        // U+10FFFF.
        const quint8 low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
    }
    return 0;
}

bool isPrintable(char c) { return c > 0x20 && c < 0x7F; }

// A byte as a reason names it: printable ASCII as itself, any other byte by its number.
QString byteName(char c)
{
    if (isPrintable(c))
        return QStringLiteral("'%1'").arg(QLatin1Char(c));
    // The cast keeps a byte above 0x7F from turning negative where char is signed. A line feed
    // gives "byte 0x0A".
    return QStringLiteral("byte 0x%1").arg(QString::number(quint8(c), 16).toUpper().rightJustified(2, u'0'));
}

} // namespace

// Reads one document from its first byte to its last, failing at the first fault.
class Parser {
public:
    explicit Parser(const QByteArray& document) : m_document(document) {}

    Value document()
    {
        // Offsets still count from the document's first byte, so a value right after the mark has
        // offset 3.
        if (m_document.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        skipWhiteSpace();
        // Checked here so that a blank document gets its own reason; value() would say that it
        // ends too early.
        if (atEnd())
            fail(QStringLiteral("the document holds no value"), m_at);
        Value result = value(0);
        skipWhiteSpace();
        if (!atEnd())
            fail(QStringLiteral("%1 after the end of the value").arg(byteName(current())), m_at);
        return result;
    }

private:
    bool atEnd() const { return m_at >= m_document.size(); }
    // The '\0' at the end matches nothing the grammar wants, so callers compare without a bounds
    // check. A real NUL byte looks the same, which is why failUnexpected() asks atEnd() first.
    char current() const { return atEnd() ? '\0' : m_document.at(m_at); }

    [[noreturn]] void fail(const QString& reason, qsizetype at) const { throw JsonError(reason, at); }
    [[noreturn]] void failUnexpected() const
    {
        if (atEnd())
            fail(QStringLiteral("the document ends too early"), m_at);
        fail(QStringLiteral("unexpected %1").arg(byteName(current())), m_at);
    }

    void skipWhiteSpace()
    {
        while (!atEnd() && (current() == ' ' || current() == '\t' || current() == '\n' || current() == '\r'))
            ++m_at;
    }

    void expect(char c)
    {
        if (current() != c)
            failUnexpected();
        ++m_at;
    }

    // Call it once the value's last byte is consumed, as the size is taken from m_at. In [1, 23]
    // the second element starts at 4 and m_at is 6, so its size is 2.
    Value finished(Value v, qsizetype start) const
    {
        v.m_source = m_document;
        v.m_offset = start;
        v.m_size = m_at - start;
        return v;
    }

    // The depth counts the arrays and objects around the value. Callers skip white space first,
    // since a blank here is an unexpected byte.
    Value value(int depth)
    {
        switch (current()) {
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': {
            const qsizetype start = m_at;
            Value v;
            v.m_type = Type::String;
            v.m_string = string();
            return finished(std::move(v), start);
        }
        case 't': return literal("true", Type::Bool, true);
        case 'f': return literal("false", Type::Bool, false);
        case 'n': return literal("null", Type::Null, false);
        default:
            if (current() == '-' || isDigit(current()))
                return number();
            failUnexpected();
        }
    }

    // Runs before the opening bracket is consumed, so the offset is that of the bracket one level
    // too deep. It also bounds the recursion: 64 levels pass, the 65th throws.
    void checkDepth(int depth) const
    {
        if (depth > kMaximumDepth)
            fail(QStringLiteral("nested deeper than %1 levels").arg(kMaximumDepth), m_at);
    }

    Value object(int depth)
    {
        checkDepth(depth);
        const qsizetype start = m_at++;
        Value v;
        v.m_type = Type::Object;
        QSet<QString> keys;
        skipWhiteSpace();
        // The empty object is handled apart because the loop insists on a key. That is also how a
        // comma before the closing brace gets refused.
        if (current() == '}') {
            ++m_at;
            return finished(std::move(v), start);
        }
        for (;;) {
            skipWhiteSpace();
            if (current() != '"')
                failUnexpected();
            const qsizetype keyStart = m_at;
            QString key = string();
            if (keys.contains(key))
                fail(QStringLiteral("the key \"%1\" comes twice").arg(key), keyStart);
            // The set takes its copy before the key is moved into the member below.
            keys.insert(key);
            skipWhiteSpace();
            expect(':');
            skipWhiteSpace();
            v.m_members.append({std::move(key), value(depth)});
            skipWhiteSpace();
            if (current() == '}')
                break;
            expect(',');
        }
        ++m_at;
        return finished(std::move(v), start);
    }

    Value array(int depth)
    {
        checkDepth(depth);
        const qsizetype start = m_at++;
        Value v;
        v.m_type = Type::Array;
        skipWhiteSpace();
        // As with objects, only this branch accepts a bracket in place of a value, so [1,] fails
        // at the closing bracket.
        if (current() == ']') {
            ++m_at;
            return finished(std::move(v), start);
        }
        for (;;) {
            skipWhiteSpace();
            v.m_elements.append(value(depth));
            skipWhiteSpace();
            if (current() == ']')
                break;
            expect(',');
        }
        ++m_at;
        return finished(std::move(v), start);
    }

    // value() has seen only the first letter, so the whole word is compared here. What follows is
    // left to the caller: truex reads as true, and the x is then refused.
    Value literal(const char* word, Type type, bool truth)
    {
        const qsizetype start = m_at;
        if (!QByteArrayView(m_document).sliced(m_at).startsWith(word))
            failUnexpected();
        m_at += qsizetype(qstrlen(word));
        Value v;
        v.m_type = type;
        v.m_bool = truth;
        return finished(std::move(v), start);
    }

    void skipDigits()
    {
        while (isDigit(current()))
            ++m_at;
    }

    // Digits where the grammar wants at least one, after the `what` just read.
    void requireDigits(const char* what)
    {
        if (!isDigit(current()))
            fail(QStringLiteral("a digit must follow %1").arg(QLatin1String(what)), m_at);
        skipDigits();
    }

    // Walks the number by the JSON grammar first and converts it afterwards, because from_chars
    // alone would also take forms such as 01 or 1. that JSON forbids.
    Value number()
    {
        const qsizetype start = m_at;
        if (current() == '-')
            ++m_at;
        // A zero must be the whole integer part: 0, -0 and 0.5 pass, 01 does not.
        if (current() == '0') {
            ++m_at;
            if (isDigit(current()))
                fail(QStringLiteral("a number must not start with a 0 followed by digits"), start);
        } else {
            // Without a minus sign value() has already seen a digit, so this can fail only after
            // the sign.
            requireDigits("the minus sign");
        }
        if (current() == '.') {
            ++m_at;
            requireDigits("the decimal point");
        }
        if (current() == 'e' || current() == 'E') {
            ++m_at;
            if (current() == '+' || current() == '-')
                ++m_at;
            requireDigits("the exponent's e");
        }
        Value v;
        v.m_type = Type::Number;
        const char* const first = m_document.constData() + start;
        // from_chars, not strtod: the decimal point must not depend on the locale.
        const auto [end, error] = std::from_chars(first, m_document.constData() + m_at, v.m_number);
        // 1e400 ends here rather than becoming infinity.
        if (error == std::errc::result_out_of_range)
            fail(QStringLiteral("the number is too large or too small for a double"), start);
        Q_ASSERT(error == std::errc() && end == m_document.constData() + m_at);
        return finished(std::move(v), start);
    }

    // The text of the string that starts at the quote under m_at; m_at ends past its closing quote.
    QString string()
    {
        QString text;
        // Marks the start of the bytes not yet copied into the text. Plain stretches are copied
        // whole, and only after utf8SequenceLength() has passed them, so fromUtf8() has nothing to
        // replace.
        qsizetype run = ++m_at;
        const auto flush = [&] { text += QString::fromUtf8(m_document.constData() + run, m_at - run); };
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("a string has no closing quote"), m_at);
            const char c = current();
            if (c == '"')
                break;
            if (c == '\\') {
                // Must come before escape(), which moves m_at: flushing later would copy the
                // escape's raw bytes too. For ab\ncd this adds ab, then the line feed, and cd
                // follows at the closing quote.
                flush();
                text += escape();
                run = m_at;
            } else if (quint8(c) < 0x20) {
                fail(QStringLiteral("a control character (%1) in a string; it must be written as an escape")
                         .arg(byteName(c)),
                     m_at);
            } else {
                const qsizetype length = utf8SequenceLength(QByteArrayView(m_document).sliced(m_at));
                if (length == 0)
                    fail(QStringLiteral("%1 in a string is not UTF-8").arg(byteName(c)), m_at);
                // Stepping over the whole sequence keeps the loop on lead bytes.
                m_at += length;
            }
        }
        flush();
        ++m_at;
        return text;
    }

    // The character of the escape whose backslash is under m_at; m_at ends past it. A \u escape
    // gives its UTF-16 unit as it stands, so that two escapes of a surrogate pair give the pair and
    // a lone one stays alone.
    QChar escape()
    {
        const qsizetype start = m_at++;
        if (atEnd())
            fail(QStringLiteral("a string has no closing quote"), m_at);
        const char c = m_document.at(m_at++);
        switch (c) {
        case '"': return u'"';
        case '\\': return u'\\';
        case '/': return u'/';
        case 'b': return u'\b';
        case 'f': return u'\f';
        case 'n': return u'\n';
        case 'r': return u'\r';
        case 't': return u'\t';
        case 'u': return unicodeEscape(start);
        default:
            if (isPrintable(c))
                fail(QStringLiteral("\\%1 is not a JSON escape").arg(QLatin1Char(c)), start);
            fail(QStringLiteral("a backslash before %1 is not a JSON escape").arg(byteName(c)), start);
        }
    }

    // The four hexadecimal digits of the \u escape that starts at `start`.
    QChar unicodeEscape(qsizetype start)
    {
        char16_t unit = 0;
        // Each digit shifts the earlier ones up by four bits: 20AC goes through 2, 20 and 20A to
        // 20AC. A document that ends early fails on the '\0' from current().
        for (int i = 0; i < 4; ++i, ++m_at) {
            const int digit = hexDigit(current());
            if (digit < 0)
                fail(QStringLiteral("\\u must be followed by four hexadecimal digits"), start);
            unit = char16_t(unit * 16 + digit);
        }
        return QChar(unit);
    }

    const QByteArray m_document;
    // Never passes the document's size, which keeps the sliced() calls valid.
    qsizetype m_at = 0;
};

// Searches in document order. A value that is not an object has no members and gives null, while a
// key written with null gives a pointer to a Value of Type::Null. The pointer is good only while
// this Value lives unchanged.
const Value* Value::member(QStringView key) const
{
    for (const Member& m : m_members) {
        if (m.key == key)
            return &m.value;
    }
    return nullptr;
}

// QJsonObject orders its members by key, so the document's order is lost here, along with the raw
// text and offsets.
QJsonValue Value::toQJsonValue() const
{
    switch (m_type) {
    case Type::Null: return QJsonValue::Null;
    case Type::Bool: return m_bool;
    case Type::Number: return m_number;
    case Type::String: return m_string;
    case Type::Array: {
        QJsonArray array;
        for (const Value& v : m_elements)
            array.append(v.toQJsonValue());
        return array;
    }
    case Type::Object: {
        QJsonObject object;
        for (const Member& m : m_members)
            object.insert(m.key, m.value.toQJsonValue());
        return object;
    }
    }
    // The switch has no default, so a new Type needs its own case or control runs into undefined
    // behaviour here.
    Q_UNREACHABLE();
}

Value parse(const QByteArray& document) { return Parser(document).document(); }

} // namespace pw::json
