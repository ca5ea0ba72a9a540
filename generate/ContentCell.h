#pragma once

#include "core/Exceptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <variant>

namespace pw {

// The marked comments around a page's content cell, where the user puts their own HTML.
inline constexpr char kContentStartMarker[] = "<!-- ********* Insert your own HTML code from here ********* -->";
inline constexpr char kContentEndMarker[] = "<!-- ********* Do not change the code after this mark ********* -->";

// Why a page's content cell cannot be found, in words that finish "The page X ...".
struct ContentCellProblem {
    QString reason;
};

// The bytes between the end of a page's start mark and the beginning of its end mark, byte for
// byte. A mark is its comment's exact text, wherever it stands on its line; the page must hold
// exactly one of each, the start first.
std::variant<QByteArray, ContentCellProblem> findContentCell(QByteArrayView page);

// The page with the given content in place of its own cell's; the page holds each mark once.
QByteArray withContentCell(QByteArrayView page, QByteArrayView content);

// A page whose content cannot be kept, so the run that would replace it does not go on.
class ContentCellError : public Refusal {
public:
    ContentCellError(const QString& path, const ContentCellProblem& problem);
};

} // namespace pw
