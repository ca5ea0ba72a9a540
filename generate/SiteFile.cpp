#include "SiteFile.h"

#include "LanguageTag.h"
#include "PageForms.h"
#include "TabFileStem.h"
#include "core/ControlCharacters.h"
#include "io/FileName.h"
#include "io/Json.h"
#include "look/FrameGeometry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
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

// The "written" member, one file per line in the order of their names (QMap's), so that a run that
// changes one file changes one line.
QString writtenRecord(const WriteRecord& record)
{
    QString text = QStringLiteral(",\n  \"written\": {");
    bool first = true;
    for (auto it = record.files.cbegin(); it != record.files.cend(); ++it) {
        text += first ? QStringLiteral("\n    ") : QStringLiteral(",\n    ");
        first = false;
        text += QStringLiteral("%1: {\"sha256\": \"%2\"").arg(jsonString(it.key()), QLatin1String(it->sha256));
        if (!it->layoutSha256.isEmpty())
            text += QStringLiteral(", \"layoutSha256\": \"%1\"").arg(QLatin1String(it->layoutSha256));
        text += u'}';
    }
    text += first ? QStringLiteral("}") : QStringLiteral("\n  }");
    return text;
}

bool isSha256Hex(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

// The record of written files, or a damaged one when it does not have the form siteFileBytes writes.
WriteRecord readRecord(const QJsonValue& value)
{
    WriteRecord record{.present = true};
    if (!value.isObject()) {
        record.damaged = true;
        return record;
    }
    const QJsonObject files = value.toObject();
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString sha = entry.value(QLatin1String("sha256")).toString();
        const QJsonValue layout = entry.value(QLatin1String("layoutSha256"));
        const bool plainName = !it.key().isEmpty() && !it.key().contains(u'/') && !it.key().startsWith(u'.')
                               && !hasControlCharacter(it.key());
        if (!plainName || !isSha256Hex(sha) || (!layout.isUndefined() && !isSha256Hex(layout.toString()))) {
            record.damaged = true;
            record.files.clear();
            return record;
        }
        record.files.insert(it.key(), {sha.toLatin1(), layout.toString().toLatin1()});
    }
    return record;
}

const QString kNoControlCharacters = QStringLiteral("must not hold control characters (U+0000 to U+001F, U+007F)");

// The keys this version reads and writes; any other is kept as it stands.
const QStringList kKnownKeys{QStringLiteral("format"), QStringLiteral("title"),  QStringLiteral("titleBar"),
                             QStringLiteral("width"),  QStringLiteral("height"), QStringLiteral("tabs"),
                             QStringLiteral("pages"),  QStringLiteral("lang"),   QStringLiteral("gif"),
                             QStringLiteral("alt"),    QStringLiteral("written")};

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

    // A title or caption: a string without control characters.
    QString text(const char* key, const QString& fallback) const
    {
        const QString value = string(key, fallback);
        if (hasControlCharacter(value))
            failField(key, kNoControlCharacters);
        return value;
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

// One entry of "tabs": a caption (format 1: its page is the one the caption names; format 2: a new
// tab), or {"caption": ..., "page": ...} where the page is the stem last written for the tab.
std::pair<QString, QString> readTab(const FieldReader& fields, const QJsonValue& tab, qsizetype i, int format)
{
    const auto fail = [&](const QString& what) {
        fields.failField("tabs", QStringLiteral("entry %1 %2").arg(i + 1).arg(what));
    };
    QString caption, page;
    if (tab.isString()) {
        caption = tab.toString();
    } else if (tab.isObject() && tab.toObject().value(QLatin1String("caption")).isString()) {
        const QJsonObject object = tab.toObject();
        caption = object.value(QLatin1String("caption")).toString();
        const QJsonValue stem = object.value(QLatin1String("page"));
        if (!stem.isUndefined() && !(stem.isString() && isTabFileStem(stem.toString())))
            fail(QStringLiteral("must have a \"page\" of ASCII letters and digits, such as \"aboutus\""));
        page = stem.toString();
    } else {
        fail(QStringLiteral("must be a tab name or {\"caption\": ..., \"page\": ...}"));
    }
    if (caption.isEmpty())
        fail(QStringLiteral("is empty"));
    if (hasControlCharacter(caption))
        fail(kNoControlCharacters);
    if (format < 2)
        page = tabFileStem(caption, int(i));
    return {caption, page};
}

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

QString symbolicLink(const QString& path)
{
    return QStringLiteral("%1 is a symbolic link; Paneweaver reads no site file through a link. Copy the file it "
                          "points to in its place")
        .arg(path);
}

[[noreturn]] void refuseToRead(const QString& path, int error)
{
    throw SiteFileError(QStringLiteral("%1: cannot be read").arg(path), path, error);
}

} // namespace

// Written by hand: QJsonDocument's indented form indents by four spaces and puts the keys in its
// own order, and a tab list on one line would make every added tab a change of the whole line.
QByteArray siteFileBytes(const Site& site)
{
    QString text = QStringLiteral("{\n");
    text += QStringLiteral("  \"format\": %1,\n").arg(kSiteFileFormat);
    text += QStringLiteral("  \"title\": %1,\n").arg(jsonString(site.title));
    if (site.titleBar)
        text += QStringLiteral("  \"titleBar\": %1,\n").arg(jsonString(*site.titleBar));
    text += QStringLiteral("  \"width\": %1,\n").arg(site.size.width());
    text += QStringLiteral("  \"height\": %1,\n").arg(site.size.height());
    // One tab per line: a tab added or removed is one line of a diff (two when it is the last one,
    // whose comma moves).
    if (site.tabs.isEmpty()) {
        text += QStringLiteral("  \"tabs\": [],\n");
    } else {
        text += QStringLiteral("  \"tabs\": [\n");
        for (qsizetype i = 0; i < site.tabs.size(); ++i) {
            text += QStringLiteral("    {\"caption\": %1").arg(jsonString(site.tabs.at(i)));
            if (!site.pageOf(i).isEmpty())
                text += QStringLiteral(", \"page\": %1").arg(jsonString(site.pageOf(i)));
            text += i + 1 < site.tabs.size() ? QStringLiteral("},\n") : QStringLiteral("}\n");
        }
        text += QStringLiteral("  ],\n");
    }
    text += QStringLiteral("  \"pages\": %1,\n").arg(jsonString(QLatin1String(pageFormTraits(site.form).name)));
    text += QStringLiteral("  \"lang\": %1,\n").arg(jsonString(site.language));
    text += QStringLiteral("  \"gif\": %1,\n").arg(jsonBool(site.gif));
    text += QStringLiteral("  \"alt\": %1").arg(jsonBool(site.alt));
    if (site.record.present && !site.record.damaged)
        text += writtenRecord(site.record);
    for (const auto& [key, value] : site.otherFields)
        text += QStringLiteral(",\n  %1: %2").arg(jsonString(key), QString::fromUtf8(value));
    text += QStringLiteral("\n}\n");
    return text.toUtf8();
}

Site readSiteFile(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.size() > kSiteFileMaximumBytes)
        throw SiteFileError(tooLarge(fileName));
    if (bytes.trimmed().isEmpty())
        throw SiteFileError(QStringLiteral("%1: the file is empty").arg(fileName));

    const json::Value document = parsed(bytes, fileName);
    if (document.type() != json::Type::Object)
        throw SiteFileError(QStringLiteral("%1: the file must hold a JSON object, { ... }").arg(fileName));

    // The known keys only: QJsonObject takes each key in time that grows with the keys it holds.
    QJsonObject known;
    for (const json::Member& member : document.members())
        if (kKnownKeys.contains(member.key))
            known.insert(member.key, member.value.toQJsonValue());
    const FieldReader fields(known, fileName);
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
    Site site;
    site.title = fields.text("title", QString());
    site.titleBar.reset();
    if (fields.has("titleBar"))
        site.titleBar = fields.text("titleBar", {});
    site.size = QSize(fields.wholeNumber("width", minimum.width(), maximum.width()),
                      fields.wholeNumber("height", minimum.height(), maximum.height()));

    const QJsonValue tabs = fields.required("tabs");
    if (!tabs.isArray())
        fields.failField("tabs", QStringLiteral("must be a list of tab names such as [\"Home\", \"About us\"]"));
    const QJsonArray tabArray = tabs.toArray();
    if (tabArray.isEmpty())
        fields.failField("tabs", QStringLiteral("must name at least one tab"));
    for (qsizetype i = 0; i < tabArray.size(); ++i) {
        const auto [caption, page] = readTab(fields, tabArray.at(i), i, int(formatNumber));
        site.tabs.append(caption);
        site.pages.append(page);
    }

    const std::optional<PageForm> form =
        pageFormNamed(fields.string("pages", QLatin1String(pageFormTraits(site.form).name)));
    if (!form)
        fields.failField("pages", QStringLiteral("must be %1").arg(pageFormNames("\"")));
    site.form = *form;
    site.language = fields.string("lang", site.language);
    if (!site.language.isEmpty() && !isLanguageTag(site.language))
        fields.failField("lang", QStringLiteral("must be a language tag such as \"en\" or \"pt-BR\", or empty"));
    site.gif = fields.boolean("gif", site.gif);
    site.alt = fields.boolean("alt", site.alt);
    if (fields.has("written"))
        site.record = readRecord(fields.value("written"));
    for (const json::Member& member : document.members())
        if (!kKnownKeys.contains(member.key))
            site.otherFields.append({member.key, member.value.rawText()});
    return site;
}

Site loadSiteFile(const QString& path)
{
    // Not blocking: a pipe under the file's name must not hang the program; it is refused below.
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP)
        throw SiteFileError(symbolicLink(path));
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

SiteLocation locateSite(const QString& fileOrFolder)
{
    struct stat st {};
    const bool isFolder = ::stat(encodeFileName(fileOrFolder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    SiteLocation site;
    if (isFolder) {
        site.folder = fileOrFolder;
        site.file = siteFileIn(fileOrFolder);
    } else {
        const qsizetype slash = fileOrFolder.lastIndexOf(u'/');
        if (fileOrFolder.mid(slash + 1) != QLatin1String(kSiteFileName))
            throw SiteFileError(QStringLiteral("%1 is neither a folder nor a site file (%2)")
                                    .arg(fileOrFolder, QLatin1String(kSiteFileName)));
        site.folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : fileOrFolder.left(slash);
        site.file = fileOrFolder;
    }
    if (!site.folder.startsWith(u'/')) {
        const QString working = currentFolder();
        site.folder = site.folder == u'.' ? working : (working == u'/' ? working : working + u'/') + site.folder;
    }
    if (::lstat(encodeFileName(site.file).constData(), &st) != 0) {
        if (errno != ENOENT || !isFolder)
            refuseToRead(site.file, errno);
        site.exists = false;
        return site;
    }
    if (S_ISLNK(st.st_mode))
        throw SiteFileError(symbolicLink(site.file));
    site.exists = true;
    return site;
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
