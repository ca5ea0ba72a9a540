/*
 * Holds a JSON parser to a strict reading: which documents it takes and with what value, which it
 * refuses and with what message and offset, and which source text the parsed values keep. The
 * first two tests send tables of documents through pw::json::parse(); one compares the result
 * after toQJsonValue(), the other catches the JsonError. The third parses a single document and
 * walks from its root through members and elements. The tests share no state, so a row can be
 * added to either table on its own.
 */
#include "io/Json.h"

#include "Support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

// GoogleTest finds this through the argument's type when it prints a failed comparison, so it has
// to stand in the global namespace beside QJsonValue, not in the unnamed one below. QJsonDocument
// holds an array or an object at its top, hence the array around the value: true prints as [true].
inline void PrintTo(const QJsonValue& v, std::ostream* os)
{
    *os << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

// The brackets alone make the levels and the value inside adds none: nested(2) gives [[0]], two
// levels deep.
QByteArray nested(int depth, const QByteArray& inside = "0")
{
    return QByteArray(depth, '[') + inside + QByteArray(depth, ']');
}

// Takes UTF-16 code units as they are, so a surrogate without its partner and a zero both reach
// the string. toString() copies them, as the initializer list does not outlive the call's
// expression.
QString units(std::initializer_list<char16_t> codes)
{
    return QStringView(codes.begin(), qsizetype(codes.size())).toString();
}

TEST(Json, ReadsEveryFormOfTheGrammar)
{
    const struct {
        const char* what;
        QByteArray document;
        QJsonValue value;
    } cases[] = {
        // clang-format off
        {"literals on their own", "true", true},
        {"null", " null ", QJsonValue::Null},
        {"an empty object", "{}", QJsonObject{}},
        {"an empty array with white space", "[ \t\r\n]", QJsonArray{}},
        {"the four white space characters between tokens",
         " \t\r\n{ \t\r\n\"a\" \t\r\n: \t\r\n[ 1 \t\r\n, false ] \t\r\n} \t\r\n",
         QJsonObject{{"a", QJsonArray{1, false}}}},
        {"numbers", "[0, -0, 12, -3.25, 1e2, 1E+2, 25e-1, 0.5E-0]", QJsonArray{0, -0.0, 12, -3.25, 100, 100, 2.5, 0.5}},
        {"the largest double", "1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"the smallest double", "-4.9406564584124654e-324", -std::numeric_limits<double>::denorm_min()},
        {"zero with a large exponent", "0e999999", 0},
        {"every short escape", R"("\" \\ \/ \b \f \n \r \t")", "\" \\ / \b \f \n \r \t"},
        {"\\u escapes in either case", R"("\u0041\u00e9\u00C9\u20ac")", QString::fromUtf8("A\xC3\xA9\xC3\x89\xE2\x82\xAC")},
        {"a surrogate pair of escapes", R"("\ud83d\udca9")", QString::fromUtf8("\xF0\x9F\x92\xA9")},
        {"lone surrogates, as the site file writes names that are not UTF-8", R"("caf\udce9 \ud83dx \udca9\ud83d")",
         units({u'c', u'a', u'f', 0xdce9, u' ', 0xd83d, u'x', u' ', 0xdca9, 0xd83d})},
        {"\\u0000", R"("a\u0000b")", units({u'a', 0, u'b'})},
        {"UTF-8 of every length, and DEL as it stands", "\"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\xA9\xF4\x8F\xBF\xBF\x7F\"",
         QString::fromUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\xA9\xF4\x8F\xBF\xBF\x7F")},
        {"a byte order mark before the value", "\xEF\xBB\xBF{\"a\": 1}", QJsonObject{{"a", 1}}},
        {"keys that differ only in case, and one key in two objects", R"({"a": {"a": 1}, "A": [{"a": 2}]})",
         QJsonObject{{"a", QJsonObject{{"a", 1}}}, {"A", QJsonArray{QJsonObject{{"a", 2}}}}}},
        {"nested as deep as allowed", nested(pw::json::kMaximumDepth), [] {
             // Wraps the 0 once for each allowed level, which gives the value of the text that
             // nested(kMaximumDepth) writes. The refusals below begin one level further.
             QJsonValue v = 0;
             for (int i = 0; i < pw::json::kMaximumDepth; ++i)
                 v = QJsonArray{v};
             return v;
         }()},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An exception that left the loop would end the test at that row. Caught here, it is
        // recorded and the remaining rows still run.
        try {
            EXPECT_EQ(pw::json::parse(c.document).toQJsonValue(), c.value);
        } catch (const pw::json::JsonError& e) {
            ADD_FAILURE() << e.message().toStdString() << " at " << e.offset();
        }
    }
}

TEST(Json, RefusesWhatIsNotJsonSayingWhereAndWhy)
{
    const struct {
        // A literal converts only up to its first zero byte, so the rows that hold one give the
        // length as well: 3 for two braces and a zero.
        QByteArray document;
        qsizetype offset;
        const char* reason;
    } cases[] = {
        // clang-format off
        {"", 0, "the document holds no value"},
        {" \r\n", 3, "the document holds no value"},
        {"\xEF\xBB\xBF", 3, "the document holds no value"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", 3, "unexpected byte 0xEF"},
        // Strings
        {"\"caf\xE9\"", 4, "byte 0xE9 in a string is not UTF-8"},
        {"\"caf\xC3\"", 4, "byte 0xC3 in a string is not UTF-8"},
        {"\"\xC0\xAF\"", 1, "byte 0xC0 in a string is not UTF-8"},
        {"\"\xE0\x80\xAF\"", 1, "byte 0xE0 in a string is not UTF-8"},
        {"\"\xF0\x80\x80\xAF\"", 1, "byte 0xF0 in a string is not UTF-8"},
        {"\"\xED\xB3\xA9\"", 1, "byte 0xED in a string is not UTF-8"},
        {"\"\xF4\x90\x80\x80\"", 1, "byte 0xF4 in a string is not UTF-8"},
        {"\"\xF5\x80\x80\x80\"", 1, "byte 0xF5 in a string is not UTF-8"},
        {"\"ab\x80\"", 3, "byte 0x80 in a string is not UTF-8"},
        {"\"\xE2\x82\"", 1, "byte 0xE2 in a string is not UTF-8"},
        {R"(["a\qb"])", 3, "\\q is not a JSON escape"},
        {R"("\x41")", 1, "\\x is not a JSON escape"},
        {R"("\U0041")", 1, "\\U is not a JSON escape"},
        {"\"\\\xC3\xA9\"", 1, "a backslash before byte 0xC3 is not a JSON escape"},
        {R"("\u12")", 1, "\\u must be followed by four hexadecimal digits"},
        {R"("\u12g4")", 1, "\\u must be followed by four hexadecimal digits"},
        {R"("\u)", 1, "\\u must be followed by four hexadecimal digits"},
        {"\"a\tb\"", 2, "a control character (byte 0x09) in a string; it must be written as an escape"},
        {"\"a\nb\"", 2, "a control character (byte 0x0A) in a string; it must be written as an escape"},
        {QByteArray("\"a\0b\"", 5), 2, "a control character (byte 0x00) in a string; it must be written as an escape"},
        {"\"\x1F\"", 1, "a control character (byte 0x1F) in a string; it must be written as an escape"},
        {"\"abc", 4, "a string has no closing quote"},
        {"\"abc\\", 5, "a string has no closing quote"},
        {"'a'", 0, "unexpected '''"},
        // Objects
        {R"({"a": 1, "b": 2, "a": 3})", 17, "the key \"a\" comes twice"},
        {R"({"a": 1, "\u0061": 3})", 9, "the key \"a\" comes twice"},
        {R"({"x": {"a": 1, "a": 1}})", 15, "the key \"a\" comes twice"},
        {R"({"a": 1,})", 8, "unexpected '}'"},
        {R"({"a" 1})", 5, "unexpected '1'"},
        {R"({a: 1})", 1, "unexpected 'a'"},
        {R"({"a": 1 "b": 2})", 8, "unexpected '\"'"},
        {R"({"a": 1)", 7, "the document ends too early"},
        {R"({"a": })", 6, "unexpected '}'"},
        // Arrays
        {"[1, 2,]", 6, "unexpected ']'"},
        {"[1 2]", 3, "unexpected '2'"},
        {"[,1]", 1, "unexpected ','"},
        {"[1", 2, "the document ends too early"},
        // Numbers
        {"01", 0, "a number must not start with a 0 followed by digits"},
        {"-012", 0, "a number must not start with a 0 followed by digits"},
        {"+1", 0, "unexpected '+'"},
        {".5", 0, "unexpected '.'"},
        {"1.", 2, "a digit must follow the decimal point"},
        {"1.e5", 2, "a digit must follow the decimal point"},
        {"-", 1, "a digit must follow the minus sign"},
        {"-a", 1, "a digit must follow the minus sign"},
        {"1e", 2, "a digit must follow the exponent's e"},
        {"1e+", 3, "a digit must follow the exponent's e"},
        {"0x10", 1, "'x' after the end of the value"},
        {"NaN", 0, "unexpected 'N'"},
        {"-Infinity", 1, "a digit must follow the minus sign"},
        {"[1e400]", 1, "the number is too large or too small for a double"},
        {"-1e400", 0, "the number is too large or too small for a double"},
        {"1.7976931348623159e308", 0, "the number is too large or too small for a double"},
        {"1e-400", 0, "the number is too large or too small for a double"},
        // Literals, white space, trailing content
        {"tru", 0, "unexpected 't'"},
        {"True", 0, "unexpected 'T'"},
        {"nul", 0, "unexpected 'n'"},
        {"truefalse", 4, "'f' after the end of the value"},
        {"{}\n}", 3, "'}' after the end of the value"},
        {"{} x", 3, "'x' after the end of the value"},
        {"1 2", 2, "'2' after the end of the value"},
        {"\f1", 0, "unexpected byte 0x0C"},
        {"1\v", 1, "byte 0x0B after the end of the value"},
        {"\xC2\xA0" "1", 0, "unexpected byte 0xC2"},
        {QByteArray("{}\0", 3), 2, "byte 0x00 after the end of the value"},
        // Nesting
        {nested(pw::json::kMaximumDepth + 1), pw::json::kMaximumDepth, "nested deeper than 64 levels"},
        {QByteArray(1'000'000, '['), pw::json::kMaximumDepth, "nested deeper than 64 levels"},
        {"{\"a\":" + nested(pw::json::kMaximumDepth) + "}", 5 + pw::json::kMaximumDepth - 1,
         "nested deeper than 64 levels"},
        // clang-format on
    };
    // In the nesting rows the offset is that of the first bracket beyond the limit. With 64
    // levels, 65 brackets fail at offset 64, and a million fail there too. In the last row the
    // object takes one level itself, so the 64th bracket is too deep: 5 bytes and 63 brackets come
    // before it, offset 68.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.left(40).toStdString());
        try {
            pw::json::parse(c.document);
            ADD_FAILURE() << "read without a failure";
        } catch (const pw::json::JsonError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.reason));
            EXPECT_EQ(e.offset(), c.offset);
        }
    }
}

TEST(Json, MembersInTheirOrderWithTheTextOfEachValue)
{
    // Uneven white space, escapes, 1.50 and -0e+01 would be lost if rawText() were rebuilt from
    // the values, so the comparisons below show that it gives the source's own bytes.
    const QByteArray document =
        "\xEF\xBB\xBF{ \"b\" : 1.50 ,\r\n\"a\":[1, {\"x\":\"\\u0041\"}\t] ,\"c\":\"caf\\u00e9\","
        "\"d\": {}, \"e\" :null,\"f\": -0e+01 }\n";
    const pw::json::Value root = pw::json::parse(document);
    ASSERT_EQ(root.type(), pw::json::Type::Object);
    // Three bytes of byte order mark in front and one line feed at the end make up the 4; what
    // remains runs from the opening brace to the closing one.
    EXPECT_EQ(root.rawText(), document.sliced(3, document.size() - 4));
    EXPECT_EQ(root.offset(), 3);

    const struct {
        const char* key;
        pw::json::Type type;
        QByteArray text;
    } expected[] = {
        {"b", pw::json::Type::Number, "1.50"},
        {"a", pw::json::Type::Array, "[1, {\"x\":\"\\u0041\"}\t]"},
        {"c", pw::json::Type::String, "\"caf\\u00e9\""},
        {"d", pw::json::Type::Object, "{}"},
        {"e", pw::json::Type::Null, "null"},
        {"f", pw::json::Type::Number, "-0e+01"},
    };
    const QList<pw::json::Member>& members = root.members();
    // Stops the test on a different count, as the loop indexes expected by the position in
    // members.
    ASSERT_EQ(members.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(members[i].key, QLatin1String(expected[i].key));
        EXPECT_EQ(members[i].value.type(), expected[i].type);
        EXPECT_EQ(members[i].value.rawText(), expected[i].text);
        // Ties offset() to the source: the first value, 1.50, starts at byte 11, the mark
        // included, and the bytes from there must match its text.
        EXPECT_EQ(document.sliced(members[i].value.offset()).left(expected[i].text.size()), expected[i].text);
        // Compares addresses: member() must lead to the very Value held in members(), not to an
        // equal copy.
        EXPECT_EQ(root.member(members[i].key), &members[i].value);
    }
    EXPECT_EQ(root.member(u"x"), nullptr) << "only the object's own members";

    const pw::json::Value& inner = root.member(u"a")->elements().at(1);
    EXPECT_EQ(inner.rawText(), "{\"x\":\"\\u0041\"}");
    // The same value in both forms: toString() has the escape decoded to A, while rawText() keeps
    // its six characters and the quotes.
    EXPECT_EQ(inner.member(u"x")->toString(), QStringLiteral("A"));
    EXPECT_EQ(inner.member(u"x")->rawText(), "\"\\u0041\"");
    EXPECT_EQ(root.member(u"b")->toDouble(), 1.5);
    EXPECT_EQ(root.member(u"c")->toString(), QStringLiteral("caf\u00e9"));
}

} // namespace
