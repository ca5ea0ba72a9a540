#include "SiteFile.h"

#include "SiteFields.h"
#include "core/ControlCharacters.h"
#include "io/FileName.h"
#include "io/Json.h"

#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

// The "written" member, one file per line in the order of their names (QMap's), so that a run that
// changes one file changes one line.
// Appended as bytes, piece by piece, into room made first: a site of thousands of files spent most
// of its site file's writing in arg() and in growing, copying and converting the text.
void appendWrittenRecord(QByteArray& bytes, const WriteRecord& record)
{
    static constexpr QByteArrayView kStart("  \"written\": {"), kLine("\n    "), kSha(": {\"sha256\": \""),
        kLayoutSha("\", \"layoutSha256\": \""), kEnd("\"}"), kClose("\n  }");
    qsizetype room = kStart.size() + kClose.size();
    // A line: its comma, and a name of at most 3 bytes of UTF-8 a character between quotes.
    for (auto it = record.files.cbegin(); it != record.files.cend(); ++it)
        room += 1 + kLine.size() + 3 * it.key().size() + 2 + kSha.size() + it->sha256.size() + kLayoutSha.size()
                + it->layoutSha256.size() + kEnd.size();
    bytes.reserve(bytes.size() + room);
    bytes += kStart;
    for (auto it = record.files.cbegin(); it != record.files.cend(); ++it) {
        if (it != record.files.cbegin())
            bytes += ',';
        bytes += kLine;
        bytes += siteFileString(it.key()).toUtf8();
        bytes += kSha;
        bytes += it->sha256;
        if (!it->layoutSha256.isEmpty()) {
            bytes += kLayoutSha;
            bytes += it->layoutSha256;
        }
        bytes += kEnd;
    }
    bytes += record.files.isEmpty() ? QByteArrayView("}") : kClose;
}

bool isSha256Hex(const QString& text)
{
    return text.size() == 64 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// The record of written files, or a damaged one when it does not have the form siteFileBytes writes.
// Read from the parsed document itself: a QJsonObject takes each key in time that grows with the
// keys it holds, and a large site records thousands of files.
WriteRecord readRecord(const json::Value& value)
{
    WriteRecord record{.present = true};
    if (value.type() != json::Type::Object) {
        record.damaged = true;
        return record;
    }
    const auto text = [](const json::Value* v) {
        return v && v->type() == json::Type::String ? v->toString() : QString();
    };
    for (const json::Member& file : value.members()) {
        const json::Value* layout = file.value.member(u"layoutSha256");
        const QString sha = text(file.value.member(u"sha256")), layoutSha = text(layout);
        const bool plainName = !file.key.isEmpty() && !file.key.contains(u'/') && !file.key.startsWith(u'.')
                               && !hasControlCharacter(file.key);
        if (!plainName || !isSha256Hex(sha) || (layout && !isSha256Hex(layoutSha))) {
            record.damaged = true;
            record.files.clear();
            return record;
        }
        record.files.insert(file.key, {sha.toLatin1(), layoutSha.toLatin1()});
    }
    return record;
}

// The members of the site file that no field of the site holds.
const QString kFormatKey = QStringLiteral("format");
const QString kWrittenKey = QStringLiteral("written");

// The keys this version reads and writes; any other is kept as it stands.
QStringList knownKeys()
{
    QStringList keys{kFormatKey, kWrittenKey};
    for (const SiteField& field : siteFields())
        keys += field.keys;
    return keys;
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
    QStringList members{QStringLiteral("  \"%1\": %2").arg(kFormatKey).arg(kSiteFileFormat)};
    for (const SiteField& field : siteFields())
        field.write(site, members);
    QByteArray bytes = "{\n" + members.join(QStringLiteral(",\n")).toUtf8();
    if (site.record.present && !site.record.damaged) {
        bytes += ",\n";
        appendWrittenRecord(bytes, site.record);
    }
    for (const auto& [key, value] : site.otherFields)
        bytes += ",\n" + QStringLiteral("  %1: %2").arg(siteFileString(key), QString::fromUtf8(value)).toUtf8();
    bytes += "\n}\n";
    return bytes;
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
    static const QStringList kKnownKeys = knownKeys();
    QJsonObject known;
    for (const json::Member& member : document.members())
        if (member.key != kWrittenKey && kKnownKeys.contains(member.key))
            known.insert(member.key, member.value.toQJsonValue());
    // The format comes first: a newer one may mean anything by the other keys.
    const SiteFileReader unformatted(known, fileName, 0);
    const QJsonValue format = unformatted.required(kFormatKey);
    const double formatNumber = format.toDouble();
    if (!format.isDouble() || formatNumber != std::floor(formatNumber) || formatNumber < 0
        || formatNumber > std::numeric_limits<int>::max())
        unformatted.failField(kFormatKey, QStringLiteral("must be a whole number such as %1").arg(kSiteFileFormat));
    if (formatNumber > kSiteFileFormat)
        throw SiteFileError(QStringLiteral("%1 was written by a newer Paneweaver (format %2); this one reads format %3")
                                .arg(fileName, QString::number(int(formatNumber)), QString::number(kSiteFileFormat)));

    const SiteFileReader fields(known, fileName, int(formatNumber));
    Site site;
    for (const SiteField& field : siteFields())
        field.read(fields, site);
    if (const json::Value* written = document.member(kWrittenKey))
        site.record = readRecord(*written);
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
