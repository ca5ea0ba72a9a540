#include "ContentCell.h"

#include <QStringList>

#include <utility>

namespace pw {

namespace {

struct Marks {
    qsizetype count = 0;
    qsizetype first = -1;
    QStringList lines; // the numbers (from 1) of the lines they stand on
};

Marks find(QByteArrayView page, QByteArrayView mark)
{
    Marks marks;
    for (qsizetype at = page.indexOf(mark); at >= 0; at = page.indexOf(mark, at + mark.size())) {
        if (marks.count++ == 0)
            marks.first = at;
        marks.lines.append(QString::number(page.first(at).count('\n') + 1));
    }
    return marks;
}

// " (start mark on line 3, end marks on lines 9 and 12)": where the marks that were found stand.
QString whereMarksStand(const Marks& starts, const Marks& ends)
{
    QStringList parts;
    for (const auto& [marks, what] : {std::pair{&starts, "start"}, std::pair{&ends, "end"}}) {
        if (marks->count == 0)
            continue;
        const QString lines = marks->lines.size() == 1 ? marks->lines.first()
                                                       : marks->lines.first(marks->lines.size() - 1).join(u", ")
                                                             + QStringLiteral(" and ") + marks->lines.last();
        parts.append(QStringLiteral("%1 mark%2 on line%2 %3")
                         .arg(QLatin1String(what), marks->count == 1 ? QString() : QStringLiteral("s"), lines));
    }
    return QStringLiteral(" (%1)").arg(parts.join(QStringLiteral(", ")));
}

// A page saved in a wide encoding holds the marks in another form: name it instead of saying
// that they are missing.
QString wideEncodingOf(QByteArrayView page)
{
    if (page.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))
        || page.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return QStringLiteral("UTF-32");
    if (page.startsWith(QByteArrayView("\xFE\xFF", 2)) || page.startsWith(QByteArrayView("\xFF\xFE", 2)))
        return QStringLiteral("UTF-16");
    return {};
}

QString counted(qsizetype count, const char* what)
{
    return QStringLiteral("%1 %2 marks")
        .arg(count == 2 ? QStringLiteral("two") : QString::number(count), QLatin1String(what));
}

} // namespace

std::variant<QByteArray, ContentCellProblem> findContentCell(QByteArrayView page)
{
    if (const QString encoding = wideEncodingOf(page); !encoding.isEmpty())
        return ContentCellProblem{
            QStringLiteral("is saved as %1; save it as UTF-8 or in its own 8-bit form").arg(encoding)};
    const QByteArrayView startMark(kContentStartMarker), endMark(kContentEndMarker);
    const Marks starts = find(page, startMark), ends = find(page, endMark);
    if (starts.count == 0 && ends.count == 0)
        return ContentCellProblem{QStringLiteral("has neither of the marked comments around its content")};
    const QString where = whereMarksStand(starts, ends);
    if (starts.count == 0)
        return ContentCellProblem{
            QStringLiteral("has no start mark (%1)%2").arg(QLatin1String(kContentStartMarker), where)};
    if (ends.count == 0)
        return ContentCellProblem{
            QStringLiteral("has no end mark (%1)%2").arg(QLatin1String(kContentEndMarker), where)};
    if (starts.count > 1)
        return ContentCellProblem{QStringLiteral("has %1 (%2)%3")
                                      .arg(counted(starts.count, "start"), QLatin1String(kContentStartMarker), where)};
    if (ends.count > 1)
        return ContentCellProblem{
            QStringLiteral("has %1 (%2)%3").arg(counted(ends.count, "end"), QLatin1String(kContentEndMarker), where)};
    const qsizetype begin = starts.first + startMark.size();
    if (ends.first < begin)
        return ContentCellProblem{QStringLiteral("has its end mark before its start mark%1").arg(where)};
    return page.sliced(begin, ends.first - begin).toByteArray();
}

QByteArray withContentCell(QByteArrayView page, QByteArrayView content)
{
    const QByteArrayView startMark(kContentStartMarker), endMark(kContentEndMarker);
    const qsizetype begin = page.indexOf(startMark) + startMark.size();
    const qsizetype end = page.indexOf(endMark, begin);
    Q_ASSERT(begin >= startMark.size() && end >= begin);
    QByteArray result;
    result.reserve(page.size() - (end - begin) + content.size());
    result += page.first(begin);
    result += content;
    result += page.sliced(end);
    return result;
}

ContentCellError::ContentCellError(const QString& path, const ContentCellProblem& problem)
    : Refusal(QStringLiteral("The page %1 %2, so the content written into it cannot be kept. Mend its marked "
                             "comments, or delete this page to start it afresh.")
                  .arg(path, problem.reason))
{
}

} // namespace pw
