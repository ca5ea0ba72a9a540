/*
 * Finds the marked cells of a page by searching its raw bytes for the exact mark texts, takes
 * their insides out and puts new ones in. Reading is strict: findCell() accepts one start mark
 * followed by one end mark, and otherwise returns a problem whose wording tells which mark is
 * wrong and on which lines. Writing with withCell() instead relies on marks already known to be
 * there. inAuthorsStyle() then fits the rest of a page to its author's line ends and byte-order
 * mark without touching the cells.
 */
#include "ContentCell.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace pw {

namespace {

// Where in the page the marks stand.
using Marks = QList<qsizetype>;

// The search goes on behind each hit by the mark's own size, so the mark must not be empty.
Marks find(QByteArrayView page, QByteArrayView mark)
{
    Marks marks;
    for (qsizetype at = page.indexOf(mark); at >= 0; at = page.indexOf(mark, at + mark.size()))
        marks.append(at);
    return marks;
}

// The numbers (from 1) of the lines the marks stand on.
QStringList lineNumbers(QByteArrayView page, const Marks& marks)
{
    QStringList lines;
    for (const qsizetype at : marks)
        lines.append(QString::number(page.first(at).count('\n') + 1));
    return lines;
}

// " (start mark on line 3, end marks on lines 9 and 12)": where the marks that were found stand.
QString whereMarksStand(QByteArrayView page, const Marks& starts, const Marks& ends)
{
    QStringList parts;
    // At least one list must hold a mark, or the brackets would come out empty; findCell() returns
    // before this when both are empty.
    for (const auto& [marks, what] : {std::pair{&starts, "start"}, std::pair{&ends, "end"}}) {
        if (marks->isEmpty())
            continue;
        const QStringList numbers = lineNumbers(page, *marks);
        const QString lines = numbers.size() == 1 ? numbers.first()
                                                  : numbers.first(numbers.size() - 1).join(u", ")
                                                        + QStringLiteral(" and ") + numbers.last();
        parts.append(QStringLiteral("%1 mark%2 on line%2 %3")
                         .arg(QLatin1String(what), marks->size() == 1 ? QString() : QStringLiteral("s"), lines));
    }
    return QStringLiteral(" (%1)").arg(parts.join(QStringLiteral(", ")));
}

// A page saved in a wide encoding holds the marks in another form: name it instead of saying
// that they are missing.
QString wideEncodingOf(QByteArrayView page)
{
    // UTF-32 has to be tested first: its little-endian mark FF FE 00 00 begins with UTF-16's FF
    // FE. The explicit lengths keep the zero bytes in the patterns. A wide page without a
    // byte-order mark is not recognised here.
    if (page.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))
        || page.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return QStringLiteral("UTF-32");
    if (page.startsWith(QByteArrayView("\xFE\xFF", 2)) || page.startsWith(QByteArrayView("\xFF\xFE", 2)))
        return QStringLiteral("UTF-16");
    return {};
}

QString counted(qsizetype count, const QString& what)
{
    return QStringLiteral("%1 %2 marks").arg(count == 2 ? QStringLiteral("two") : QString::number(count), what);
}

// The cell's bytes, or nothing where the page holds neither mark.
std::variant<std::optional<QByteArray>, ContentCellProblem> findCell(QByteArrayView page, const CellMarks& cell)
{
    if (const QString encoding = wideEncodingOf(page); !encoding.isEmpty())
        return ContentCellProblem{
            QStringLiteral("is saved as %1; save it as UTF-8 or in its own 8-bit form").arg(encoding)};
    const QByteArrayView startMark(cell.start), endMark(cell.end);
    const Marks starts = find(page, startMark), ends = find(page, endMark);
    if (starts.isEmpty() && ends.isEmpty())
        return std::optional<QByteArray>();
    // An end mark directly behind the start mark is a valid, empty cell: it yields an empty byte
    // array, which is not the same as the nullopt for a page without marks.
    if (starts.size() == 1 && ends.size() == 1 && ends.first() >= starts.first() + startMark.size()) {
        const qsizetype begin = starts.first() + startMark.size();
        return page.sliced(begin, ends.first() - begin).toByteArray();
    }
    const QString where = whereMarksStand(page, starts, ends);
    // This compares addresses, not text. It works because kHeadCell points at kHeadStartMarker
    // itself; marks with the same text stored elsewhere would be reported without "head".
    const char* kind = cell.start == kHeadStartMarker ? "head " : "";
    if (starts.isEmpty())
        return ContentCellProblem{
            QStringLiteral("has no %1start mark (%2)%3").arg(QLatin1String(kind), QLatin1String(cell.start), where)};
    if (ends.isEmpty())
        return ContentCellProblem{
            QStringLiteral("has no %1end mark (%2)%3").arg(QLatin1String(kind), QLatin1String(cell.end), where)};
    if (starts.size() > 1)
        return ContentCellProblem{QStringLiteral("has %1 (%2)%3")
                                      .arg(counted(starts.size(), QLatin1String(kind) + QStringLiteral("start")),
                                           QLatin1String(cell.start), where)};
    if (ends.size() > 1)
        return ContentCellProblem{QStringLiteral("has %1 (%2)%3")
                                      .arg(counted(ends.size(), QLatin1String(kind) + QStringLiteral("end")),
                                           QLatin1String(cell.end), where)};
    // Missing and repeated marks are dealt with above, so here the page has one of each, in the
    // wrong order.
    return ContentCellProblem{
        QStringLiteral("has its %1end mark before its %1start mark%2").arg(QLatin1String(kind), where)};
}

} // namespace

std::variant<QByteArray, ContentCellProblem> findContentCell(QByteArrayView page)
{
    auto cell = findCell(page, kContentCell);
    if (auto* problem = std::get_if<ContentCellProblem>(&cell))
        return *problem;
    // Tests whether there is a cell, not whether it holds anything: an empty cell is returned as
    // empty content.
    if (const auto& content = std::get<std::optional<QByteArray>>(cell))
        return *content;
    return ContentCellProblem{QStringLiteral("has neither of the marked comments around its content")};
}

std::variant<std::optional<QByteArray>, ContentCellProblem> findHeadCell(QByteArrayView page)
{
    return findCell(page, kHeadCell);
}

std::optional<CellSpan> wholeCellSpan(QByteArrayView page, const CellMarks& marks)
{
    const QByteArrayView startMark(marks.start), endMark(marks.end);
    const qsizetype begin = page.indexOf(startMark);
    // With no start mark this stays -1, and the test below then stops before page.first(begin)
    // could be given a negative length.
    const qsizetype endMarkAt = begin < 0 ? -1 : page.indexOf(endMark, begin + startMark.size());
    if (endMarkAt < 0 || page.indexOf(startMark, begin + 1) >= 0 || page.indexOf(endMark, endMarkAt + 1) >= 0
        || page.first(begin).contains(endMark))
        return std::nullopt;
    qsizetype end = endMarkAt + endMark.size();
    // The line end goes along if the start mark begins its line, so cutting the span leaves no
    // blank line: a cell between "a\n" and "\nb" leaves "a\nb". Behind an indented start mark the
    // line end stays, as it still closes the text before the cell.
    if (begin == 0 || page.at(begin - 1) == '\n') {
        if (page.sliced(end).startsWith("\r\n"))
            end += 2;
        else if (page.sliced(end).startsWith("\n"))
            end += 1;
    }
    return CellSpan{begin, end};
}

QByteArray withContentCell(QByteArrayView page, QByteArrayView content)
{
    return withCell(page, kContentCell, content);
}

QByteArray withCell(QByteArrayView page, const CellMarks& marks, QByteArrayView content)
{
    const QByteArrayView startMark(marks.start), endMark(marks.end);
    const qsizetype begin = page.indexOf(startMark) + startMark.size();
    const qsizetype end = page.indexOf(endMark, begin);
    // A missing start mark would make begin one less than the mark's size (-1 plus the size),
    // which the first half catches. Callers must make sure of the marks themselves, since release
    // builds drop the assertion.
    Q_ASSERT(begin >= startMark.size() && end >= begin);
    QByteArray result;
    result.reserve(page.size() - (end - begin) + content.size());
    result += page.first(begin);
    result += content;
    result += page.sliced(end);
    return result;
}

QByteArray inAuthorsStyle(QByteArrayView page, QByteArrayView authors)
{
    static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    const qsizetype lineEnds = authors.count('\n'), crlf = authors.count("\r\n");
    const bool mark = authors.startsWith(byteOrderMark);
    QByteArray result = mark && !page.startsWith(byteOrderMark) ? byteOrderMark.toByteArray() : QByteArray();
    // Cut before any cell is looked up, so that all positions below count from the shortened page.
    if (!mark && page.startsWith(byteOrderMark))
        page = page.sliced(byteOrderMark.size());
    // Each CR LF is also counted as a line feed. With 10 line feeds, 10 pairs mean CR LF and none
    // means LF; 4 pairs are a mixture, and the page keeps its own line ends.
    if (lineEnds == 0 || (crlf != 0 && crlf != lineEnds)) {
        result += page;
        return result;
    }
    const bool toCrlf = crlf == lineEnds;
    // The cells' insides, in order, are kept as they are.
    QList<std::pair<qsizetype, qsizetype>> cells;
    for (const CellMarks& marks : {kHeadCell, kContentCell}) {
        const qsizetype start = page.indexOf(QByteArrayView(marks.start));
        // A cell lacking either mark is not listed, so its bytes are converted like the rest of
        // the page.
        const qsizetype end = start < 0 ? -1 : page.indexOf(QByteArrayView(marks.end), start);
        if (end >= 0)
            cells.append({start + qsizetype(qstrlen(marks.start)), end});
    }
    // The copying below moves forward through the page, whichever cell comes first in it.
    std::sort(cells.begin(), cells.end());
    qsizetype at = 0;
    const auto convert = [&](QByteArrayView part) {
        // Pairs are first reduced to plain line feeds; otherwise an existing CR LF would turn into
        // CR CR LF.
        QByteArray text = part.toByteArray().replace("\r\n", "\n");
        result += toCrlf ? text.replace("\n", "\r\n") : text;
    };
    for (const auto& [begin, end] : cells) {
        // This cell begins inside one already copied, as when the content holds the text of the
        // head marks, so its bytes are already in the result unchanged.
        if (begin < at)
            continue;
        convert(page.sliced(at, begin - at));
        result += page.sliced(begin, end - begin);
        at = end;
    }
    // Everything from the last end mark on, or the whole page where no cell was found.
    convert(page.sliced(at));
    return result;
}

// The reason continues the sentence after the path, so it must start with a verb and carry no full
// stop. Both texts go in through a single arg() call, so a "%2" within the path is not taken for a
// placeholder.
ContentCellError::ContentCellError(const QString& path, const ContentCellProblem& problem)
    : Refusal(QStringLiteral("The page %1 %2, so the content written into it cannot be kept. Mend its marked "
                             "comments, or delete this page to start it afresh.")
                  .arg(path, problem.reason))
{
}

} // namespace pw
