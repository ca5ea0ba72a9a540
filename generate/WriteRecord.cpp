#include "WriteRecord.h"

#include "ContentCell.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <openssl/sha.h>

namespace pw {

namespace {

enum class LineEnds { Trimmed, AsWritten };

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A page's lines outside its cells, each with the offset in the page where it begins.
struct Layout {
    QList<QByteArray> lines;
    QList<qsizetype> starts;
};

// Takes out each side piece's HEIGHT number, as the pattern
// SRC="window(left|right)side.gif" WIDTH=<digits> HEIGHT=<1 to 6 digits ending a word> finds it.
void blankSideHeights(QByteArray& line)
{
    static constexpr QByteArrayView sources[] = {"SRC=\"windowleftside.gif\" WIDTH=",
                                                 "SRC=\"windowrightside.gif\" WIDTH="};
    static constexpr QByteArrayView height(" HEIGHT=");
    const auto digitsFrom = [&line](qsizetype at) {
        qsizetype end = at;
        while (end < line.size() && line.at(end) >= '0' && line.at(end) <= '9')
            ++end;
        return end - at;
    };
    // A word goes on at a letter, a digit or an underscore, as Latin-1 text reads.
    const auto endsWord = [&line](qsizetype at) {
        return at == line.size() || !(QChar::fromLatin1(line.at(at)).isLetterOrNumber() || line.at(at) == '_');
    };
    for (qsizetype at = line.indexOf("SRC=\"window"); at >= 0; at = line.indexOf("SRC=\"window", at + 1)) {
        const QByteArrayView rest = QByteArrayView(line).sliced(at);
        const auto source = std::find_if(std::begin(sources), std::end(sources),
                                         [&rest](QByteArrayView s) { return rest.startsWith(s); });
        if (source == std::end(sources))
            continue;
        const qsizetype width = at + source->size(), widthDigits = digitsFrom(width);
        if (widthDigits == 0 || !QByteArrayView(line).sliced(width + widthDigits).startsWith(height))
            continue;
        const qsizetype number = width + widthDigits + height.size(), digits = digitsFrom(number);
        if (digits >= 1 && digits <= 6 && endsWord(number + digits))
            line.remove(number, digits);
    }
}

// The page's lines outside its cells: the content cell's bytes left out (its marks stay), the head
// cell left out whole (a page made before pages had one, or a classic page without one, lays out
// alike), and a UTF-8 byte-order mark. The side pieces' HEIGHT numbers are blanked and, trimmed,
// the blanks that editors strip from line ends go, and with them a CR before the LF. None when
// the marks are broken.
std::optional<Layout> layoutOf(QByteArrayView page, LineEnds ends = LineEnds::Trimmed)
{
    if (!std::holds_alternative<QByteArray>(findContentCell(page))
        || std::holds_alternative<ContentCellProblem>(findHeadCell(page)))
        return std::nullopt;
    QList<std::pair<qsizetype, qsizetype>> left; // [begin, end) ranges left out, in order
    if (page.startsWith(kUtf8Mark))
        left.append({0, qsizetype(sizeof kUtf8Mark) - 1});
    if (const std::optional<CellSpan> head = wholeCellSpan(page, kHeadCell))
        left.append({head->begin, head->end});
    const qsizetype contentStart = page.indexOf(QByteArrayView(kContentStartMarker))
                                   + qsizetype(sizeof kContentStartMarker) - 1;
    left.append({contentStart, page.indexOf(QByteArrayView(kContentEndMarker))});
    std::sort(left.begin(), left.end());

    QByteArray outside;
    QList<std::pair<qsizetype, qsizetype>> kept; // (offset in outside, offset in page) of each kept range
    qsizetype at = 0;
    for (const auto& [begin, end] : left) {
        kept.append({outside.size(), at});
        outside += page.sliced(at, begin - at);
        at = end;
    }
    kept.append({outside.size(), at});
    outside += page.sliced(at);

    Layout layout;
    qsizetype lineStart = 0;
    for (QByteArray line : outside.split('\n')) {
        const auto range = std::upper_bound(kept.cbegin(), kept.cend(), std::pair{lineStart, qsizetype(-1)},
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto& [inOutside, inPage] = *std::prev(range);
        layout.starts.append(inPage + lineStart - inOutside);
        lineStart += line.size() + 1;
        blankSideHeights(line);
        if (ends == LineEnds::Trimmed)
            line.truncate(std::distance(line.begin(), std::find_if(line.rbegin(), line.rend(), [](char c) {
                                                          return c != ' ' && c != '\t' && c != '\r';
                                                      }).base()));
        layout.lines.append(line);
    }
    return layout;
}

// Where the page's head ends: its </head>, or its <body> where it has none; the page's end where it has neither.
qsizetype headEnd(QByteArrayView page)
{
    const QByteArray lower = page.toByteArray().toLower();
    for (const char* tag : {"</head>", "<body"})
        if (const qsizetype at = lower.indexOf(tag); at >= 0)
            return at;
    return page.size();
}

} // namespace

// OpenSSL's rather than Qt's: Qt hashes in portable C, at a tenth of the speed of the processor's
// SHA instructions, and a run hashes every file it writes.
QByteArray sha256Hex(QByteArrayView bytes)
{
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), size_t(bytes.size()),
           reinterpret_cast<unsigned char*>(digest.data()));
    return digest.toHex();
}

std::optional<QByteArray> layoutSha256(QByteArrayView page)
{
    const std::optional<Layout> layout = layoutOf(page);
    if (!layout)
        return std::nullopt;
    return sha256Hex(layout->lines.join('\n'));
}

bool hasLayout(QByteArrayView page, QByteArrayView recorded)
{
    if (const std::optional<QByteArray> hash = layoutSha256(page); hash && *hash == recorded)
        return true;
    // Records made before line ends were trimmed hold the hash of the lines as written.
    const std::optional<Layout> layout = layoutOf(page, LineEnds::AsWritten);
    return layout && sha256Hex(layout->lines.join('\n')) == recorded;
}

PageChange firstChange(QByteArrayView page, QByteArrayView other)
{
    const std::optional<Layout> mine = layoutOf(page), theirs = layoutOf(other);
    if (!mine || !theirs)
        return {.line = 1, .inHead = false};
    const auto [at, _] = std::mismatch(mine->lines.cbegin(), mine->lines.cend(), theirs->lines.cbegin(),
                                       theirs->lines.cend());
    if (at == mine->lines.cend() && mine->lines.size() == theirs->lines.size())
        return {};
    const qsizetype index = std::min(at - mine->lines.cbegin(), mine->lines.size() - 1);
    const qsizetype offset = mine->starts.at(index);
    return {.line = int(page.first(offset).count('\n') + 1), .inHead = offset < headEnd(page)};
}

bool hasBlankContent(QByteArrayView page)
{
    const auto cell = findContentCell(page);
    return std::holds_alternative<QByteArray>(cell) && std::get<QByteArray>(cell).trimmed().isEmpty();
}

} // namespace pw
