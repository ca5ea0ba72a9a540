#pragma once

#include "core/Exceptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

namespace pw {

// The marked comments around a page's content cell, where the user puts their own HTML.
inline constexpr char kContentStartMarker[] = "<!-- ********* Insert your own HTML code from here ********* -->";
inline constexpr char kContentEndMarker[] = "<!-- ********* Do not change the code after this mark ********* -->";

// The marked comments around a page's head cell, inside its head after the program's own tags,
// where the user puts their own head code (a description, a stylesheet, a script).
inline constexpr char kHeadStartMarker[] = "<!-- ********* Insert your own head code from here ********* -->";
inline constexpr char kHeadEndMarker[] = "<!-- ********* Do not change the head after this mark ********* -->";

// A cell's two marks.
struct CellMarks {
    const char* start;
    const char* end;
};
inline constexpr CellMarks kContentCell{kContentStartMarker, kContentEndMarker};
inline constexpr CellMarks kHeadCell{kHeadStartMarker, kHeadEndMarker};

// Why a page's content cell cannot be found, in words that finish "The page X ...".
struct ContentCellProblem {
    QString reason;
};

// The bytes between the end of a page's start mark and the beginning of its end mark, byte for
// byte. A mark is its comment's exact text, wherever it stands on its line; the page must hold
// exactly one of each, the start first.
std::variant<QByteArray, ContentCellProblem> findContentCell(QByteArrayView page);

// The page's head cell as findContentCell() finds the content cell; nothing where the page holds
// neither of its marks (a page made before pages had one, or a classic page whose head cell is
// empty).
std::variant<std::optional<QByteArray>, ContentCellProblem> findHeadCell(QByteArrayView page);

// Where a cell stands whole, its marks included: [begin, end) in the page's bytes, the line end after
// the end mark taken along where the cell's marks stand on lines of their own. None where the page
// does not hold each of its marks once, the start first.
struct CellSpan {
    qsizetype begin;
    qsizetype end;
};
std::optional<CellSpan> wholeCellSpan(QByteArrayView page, const CellMarks& marks);

// The page with the given content in place of its own cell's; the page holds each mark once.
QByteArray withContentCell(QByteArrayView page, QByteArrayView content);
QByteArray withCell(QByteArrayView page, const CellMarks& marks, QByteArrayView content);

// The page as its author keeps their file: in the line ends that `authors` uses throughout (CR LF
// or LF; a page that mixes them has no choice to keep) and with a leading UTF-8 byte-order mark
// where `authors` has one. The cells' bytes stay as they are.
QByteArray inAuthorsStyle(QByteArrayView page, QByteArrayView authors);

// A page whose content cannot be kept, so the run that would replace it does not go on.
class ContentCellError : public Refusal {
public:
    ContentCellError(const QString& path, const ContentCellProblem& problem);
};

} // namespace pw
