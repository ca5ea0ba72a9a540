#include "ContentCell.h"

#include <QByteArrayView>

namespace pw {

namespace {

QByteArrayView withoutTrailingBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.chop(1);
    return line;
}

} // namespace

std::optional<QByteArray> contentCellOf(const QByteArray& page)
{
    qsizetype contentBegin = -1; // just past the start marker's line
    qsizetype contentEnd = -1;   // where the end marker's line begins
    int starts = 0, ends = 0;
    for (qsizetype at = 0; at < page.size();) {
        const qsizetype newline = page.indexOf('\n', at);
        const qsizetype lineEnd = newline < 0 ? page.size() : newline;
        const qsizetype next = newline < 0 ? page.size() : newline + 1;
        const QByteArrayView line = withoutTrailingBlanks(QByteArrayView(page).sliced(at, lineEnd - at));
        if (line == QByteArrayView(kContentStartMarker)) {
            ++starts;
            contentBegin = next;
        } else if (line == QByteArrayView(kContentEndMarker)) {
            ++ends;
            contentEnd = at;
        }
        at = next;
    }
    if (starts != 1 || ends != 1 || contentEnd < contentBegin)
        return std::nullopt;
    return page.mid(contentBegin, contentEnd - contentBegin);
}

} // namespace pw
