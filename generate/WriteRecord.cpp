#include "WriteRecord.h"

#include "ContentCell.h"

#include <QCryptographicHash>
#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace pw {

namespace {

enum class LineEnds { Trimmed, AsWritten };

// The page's lines outside its content cell: those before the start mark's end, then those from
// the end mark on, with the side pieces' HEIGHT numbers blanked and, trimmed, without the blanks
// that editors strip from line ends. None when the marks are broken.
std::optional<QList<QByteArray>> layoutLines(QByteArrayView page, LineEnds ends = LineEnds::Trimmed)
{
    if (!std::holds_alternative<QByteArray>(findContentCell(page)))
        return std::nullopt;
    const qsizetype start = page.indexOf(QByteArrayView(kContentStartMarker)) + qsizetype(sizeof kContentStartMarker)
                            - 1;
    const qsizetype end = page.indexOf(QByteArrayView(kContentEndMarker));
    QByteArray outside = page.first(start).toByteArray() + page.sliced(end).toByteArray();
    static const QRegularExpression height(
        QStringLiteral(R"((SRC="window(?:left|right)side\.gif" WIDTH=\d+ HEIGHT=)\d{1,6}\b)"));
    const QString blanked = QString::fromLatin1(outside).replace(height, QStringLiteral("\\1"));
    QList<QByteArray> lines = blanked.toLatin1().split('\n');
    if (ends == LineEnds::Trimmed)
        for (QByteArray& line : lines)
            line.truncate(std::distance(line.begin(), std::find_if(line.rbegin(), line.rend(), [](char c) {
                                                          return c != ' ' && c != '\t' && c != '\r';
                                                      }).base()));
    return lines;
}

} // namespace

QByteArray sha256Hex(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::optional<QByteArray> layoutSha256(QByteArrayView page)
{
    const std::optional<QList<QByteArray>> lines = layoutLines(page);
    if (!lines)
        return std::nullopt;
    return sha256Hex(lines->join('\n'));
}

bool hasLayout(QByteArrayView page, QByteArrayView recorded)
{
    if (const std::optional<QByteArray> hash = layoutSha256(page); hash && *hash == recorded)
        return true;
    // Records made before line ends were trimmed hold the hash of the lines as written.
    const std::optional<QList<QByteArray>> lines = layoutLines(page, LineEnds::AsWritten);
    return lines && sha256Hex(lines->join('\n')) == recorded;
}

int firstChangedLine(QByteArrayView page, QByteArrayView other)
{
    const std::optional<QList<QByteArray>> mine = layoutLines(page), theirs = layoutLines(other);
    if (!mine || !theirs)
        return 1;
    const qsizetype cellAt = page.first(page.indexOf(QByteArrayView(kContentStartMarker))).count('\n');
    const qsizetype cellLines = page.count('\n') - mine->size() + 1; // the lines the cell's removal joined
    const auto [at, _] = std::mismatch(mine->cbegin(), mine->cend(), theirs->cbegin(), theirs->cend());
    if (at == mine->cend() && mine->size() == theirs->size())
        return 0;
    const qsizetype index = at - mine->cbegin();
    return int(index + 1 + (index > cellAt ? cellLines : 0));
}

bool hasBlankContent(QByteArrayView page)
{
    const auto cell = findContentCell(page);
    return std::holds_alternative<QByteArray>(cell) && std::get<QByteArray>(cell).trimmed().isEmpty();
}

} // namespace pw
