#include "SiteFile.h"

#include "look/FrameGeometry.h"
#include "io/FileName.h"
#include "io/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

// The text of a JSON string in quotes. JSON requires quotes, backslashes and control characters
// to be escaped; every other character stays as its UTF-8, so that the file reads as typed. A
// surrogate without its partner (a name decoded from bytes that are not UTF-8 holds one, see
// decodeFileName) has no UTF-8 form: it is written as a \u escape, which keeps the file UTF-8
// and brings the very same text back when it is read.
QString jsonString(const QString& text)
{
    QString out(1, u'"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pairStart = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pairStart) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.isSurrogate())
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString jsonBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// A reader of one site file's fields; every failure names the file.
class FieldReader {
public:
    FieldReader(const QJsonObject& object, const QString& fileName) : m_object(object), m_fileName(fileName) {}

    [[noreturn]] void fail(const QString& what) const
    {
        throw SiteFileError(QStringLiteral("%1: %2").arg(m_fileName, what));
    }
    [[noreturn]] void failField(const char* key, const QString& what) const
    {
        fail(QStringLiteral("\"%1\" %2").arg(QLatin1String(key), what));
    }

    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }
    QJsonValue value(const char* key) const { return m_object.value(QLatin1String(key)); }

    QJsonValue required(const char* key) const
    {
        if (!has(key))
            failField(key, QStringLiteral("is missing"));
        return value(key);
    }

    // The whole number at `key`, from `minimum` to `maximum`; nothing else passes.
    int wholeNumber(const char* key, int minimum, int maximum) const
    {
        const QJsonValue v = required(key);
        const double d = v.toDouble();
        if (!v.isDouble() || d != std::floor(d) || d < minimum || d > maximum)
            failField(key, QStringLiteral("must be a whole number from %1 to %2").arg(minimum).arg(maximum));
        return int(d);
    }

    QString string(const char* key, const QString& fallback) const
    {
        if (!has(key))
            return fallback;
        const QJsonValue v = value(key);
        if (!v.isString())
            failField(key, QStringLiteral("must be a string"));
        return v.toString();
    }

    bool boolean(const char* key, bool fallback) const
    {
        if (!has(key))
            return fallback;
        const QJsonValue v = value(key);
        if (!v.isBool())
            failField(key, QStringLiteral("must be true or false"));
        return v.toBool();
    }

private:
    QJsonObject m_object;
    QString m_fileName;
};

// Line and column (both from 1, the column in characters) of a byte offset into UTF-8 text.
QString lineAndColumn(const QByteArray& bytes, qsizetype offset)
{
    offset = qBound(qsizetype(0), offset, bytes.size());
    int line = 1, column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// The form of a language tag: subtags of letters and digits joined by "-", the first one of 2 or 3
// or of 5 to 8 letters. It does not look the subtags up in any registry.
bool isLanguageTag(const QString& text)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:[A-Za-z]{2,3}|[A-Za-z]{5,8})(?:-[A-Za-z0-9]{1,8})*")));
    return form.match(text).hasMatch();
}

QString tooLarge(const QString& fileName)
{
    return QStringLiteral("%1: the file is larger than %2 MiB, too large for a site file")
        .arg(fileName, QString::number(kSiteFileMaximumBytes / (1024 * 1024)));
}

json::Value parsed(const QByteArray& bytes, const QString& fileName)
{
    try {
        return json::parse(bytes);
    } catch (const json::JsonError& e) {
        throw SiteFileError(QStringLiteral("%1: not valid JSON at %2 (%3)")
                                .arg(fileName, lineAndColumn(bytes, e.offset()), e.message()));
    }
}

[[noreturn]] void refuseToRead(const QString& path, int error)
{
    throw SiteFileError(QStringLiteral("%1: cannot be read").arg(path), path, error);
}

} // namespace

// Written by hand: QJsonDocument's indented form indents by four spaces and puts the keys in its
// own order, and a tab list on one line would make every added tab a change of the whole line.
QByteArray siteFileBytes(const SiteDefinition& site)
{
    QString text = QStringLiteral("{\n");
    text += QStringLiteral("  \"format\": %1,\n").arg(kSiteFileFormat);
    text += QStringLiteral("  \"title\": %1,\n").arg(jsonString(site.title));
    text += QStringLiteral("  \"width\": %1,\n").arg(site.width);
    text += QStringLiteral("  \"height\": %1,\n").arg(site.height);
    // One tab per line: a tab added or removed is one line of a diff (two when it is the last one,
    // whose comma moves).
    if (site.tabs.isEmpty()) {
        text += QStringLiteral("  \"tabs\": [],\n");
    } else {
        text += QStringLiteral("  \"tabs\": [\n");
        for (qsizetype i = 0; i < site.tabs.size(); ++i) {
            text += QStringLiteral("    ") + jsonString(site.tabs.at(i));
            text += i + 1 < site.tabs.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        text += QStringLiteral("  ],\n");
    }
    text += QStringLiteral("  \"pages\": %1,\n").arg(jsonString(site.pages));
    text += QStringLiteral("  \"lang\": %1,\n").arg(jsonString(site.lang));
    text += QStringLiteral("  \"gif\": %1,\n").arg(jsonBool(site.gif));
    text += QStringLiteral("  \"alt\": %1\n").arg(jsonBool(site.alt));
    text += QStringLiteral("}\n");
    return text.toUtf8();
}

SiteDefinition readSiteFile(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.size() > kSiteFileMaximumBytes)
        throw SiteFileError(tooLarge(fileName));
    if (bytes.trimmed().isEmpty())
        throw SiteFileError(QStringLiteral("%1: the file is empty").arg(fileName));

    const json::Value document = parsed(bytes, fileName);
    if (document.type() != json::Type::Object)
        throw SiteFileError(QStringLiteral("%1: the file must hold a JSON object, { ... }").arg(fileName));

    const FieldReader fields(document.toQJsonValue().toObject(), fileName);
    // The format comes first: a newer one may mean anything by the other keys.
    const QJsonValue format = fields.required("format");
    const double formatNumber = format.toDouble();
    if (!format.isDouble() || formatNumber != std::floor(formatNumber) || formatNumber < 0
        || formatNumber > std::numeric_limits<int>::max())
        fields.failField("format", QStringLiteral("must be a whole number such as %1").arg(kSiteFileFormat));
    if (formatNumber > kSiteFileFormat)
        throw SiteFileError(QStringLiteral("%1 was written by a newer Paneweaver (format %2); this one reads format %3")
                                .arg(fileName, QString::number(int(formatNumber)), QString::number(kSiteFileFormat)));

    const QSize minimum = FrameGeometry::kMinimumSize, maximum = FrameGeometry::kMaximumSize;
    SiteDefinition site;
    site.title = fields.string("title", site.title);
    site.width = fields.wholeNumber("width", minimum.width(), maximum.width());
    site.height = fields.wholeNumber("height", minimum.height(), maximum.height());

    const QJsonValue tabs = fields.required("tabs");
    if (!tabs.isArray())
        fields.failField("tabs", QStringLiteral("must be a list of tab names such as [\"Home\", \"About us\"]"));
    const QJsonArray tabArray = tabs.toArray();
    if (tabArray.isEmpty())
        fields.failField("tabs", QStringLiteral("must name at least one tab"));
    for (qsizetype i = 0; i < tabArray.size(); ++i) {
        const QJsonValue tab = tabArray.at(i);
        if (!tab.isString())
            fields.failField("tabs", QStringLiteral("entry %1 must be a string").arg(i + 1));
        if (tab.toString().isEmpty())
            fields.failField("tabs", QStringLiteral("entry %1 is empty").arg(i + 1));
        site.tabs.append(tab.toString());
    }

    site.pages = fields.string("pages", site.pages);
    if (site.pages != QLatin1String(kClassicPages) && site.pages != QLatin1String(kModernPages))
        fields.failField("pages", QStringLiteral("must be \"%1\" or \"%2\"")
                                      .arg(QLatin1String(kClassicPages), QLatin1String(kModernPages)));
    site.lang = fields.string("lang", site.lang);
    if (!site.lang.isEmpty() && !isLanguageTag(site.lang))
        fields.failField("lang", QStringLiteral("must be a language tag such as \"en\" or \"pt-BR\", or empty"));
    site.gif = fields.boolean("gif", site.gif);
    site.alt = fields.boolean("alt", site.alt);
    return site;
}

SiteDefinition loadSiteFile(const QString& path)
{
    // Not blocking: a pipe under the file's name must not hang the program; it is refused below.
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        refuseToRead(path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        refuseToRead(path, errno);
    if (S_ISDIR(st.st_mode))
        refuseToRead(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw SiteFileError(QStringLiteral("%1: not a regular file").arg(path));
    if (st.st_size > kSiteFileMaximumBytes)
        throw SiteFileError(tooLarge(path));

    // Room for a byte more than fstat counted, so that the end is found without growing the buffer; a
    // file that grows while it is read is read up to a byte past the bound, and refused.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > kSiteFileMaximumBytes)
                break;
            bytes.resize(qMin(bytes.size() * 2, kSiteFileMaximumBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, std::size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuseToRead(path, errno);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return readSiteFile(bytes, path);
}

QString siteFileIn(const QString& folder)
{
    return (folder.endsWith(u'/') ? folder : folder + u'/') + QLatin1String(kSiteFileName);
}

bool hasSiteFile(const QString& folder)
{
    struct stat st {};
    return ::lstat(encodeFileName(siteFileIn(folder)).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace pw
