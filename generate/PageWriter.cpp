/*
 * Builds the classic page as a list of text lines, encodes them, and then puts the owner's head
 * and content into their cells as raw bytes. The other direction is here too: from an existing
 * page's bytes it reads the content, the head and the side pieces' heights that a new page can
 * take over. The two directions depend on each other, since the reader of the heights searches for
 * the very attribute order and spelling that the line builder writes.
 */
#include "PageWriter.h"

#include "CaptureLayout.h"
#include "ContentCell.h"
#include "PageFiles.h"
#include "ProjectAddresses.h"
#include "TabFileStem.h"
#include "Windows1252.h"
#include "config-paneweaver.h"
#include "core/Exceptions.h"

#include <QRegularExpression>
#include <QUrl>

namespace pw {

namespace {

// The length of the fixed header comments, "<!--" and "-->" included, so that the closing marks
// line up.
constexpr int kHeaderWidth = 49;

// Pads the address with blanks up to the header's width: the opening takes 10 characters and the
// closing 3, which leaves 36 for the address. A longer one gets no padding and makes the line
// longer.
QString webAddressLine()
{
    const QString head = QStringLiteral("<!--      ") + QString::fromLatin1(addresses::kWebAddress);
    const QString tail = QStringLiteral("-->");
    return head + QString(kHeaderWidth - head.size() - tail.size(), u' ') + tail;
}

// The title as text between the TITLE tags: markup in it, a content cell's mark among it, is shown
// and not read. Quotes need no escape there and stay as typed.
QString titleText(const QString& title)
{
    // The ampersand goes first: after the others it would escape their results again and turn "<"
    // into "&amp;lt;". The copy is needed because replace() works in place.
    return QString(title)
        .replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
}

// Brings its own leading space, so the templates put its place directly after the attribute before
// it and gain no stray blank where ALT texts are off.
QString altAttribute(const PageContent& page, const QString& text)
{
    return page.altText ? QStringLiteral(" ALT=\"%1\"").arg(text.toHtmlEscaped()) : QString();
}

// The site's description and icon, each where it is set, on the head's line after the title.
QString classicHeadTags(const PageContent& page)
{
    QString tags;
    if (!page.description.isEmpty())
        tags += QStringLiteral(R"(<META NAME="description" CONTENT="%1">)").arg(page.description.toHtmlEscaped());
    if (!page.icon.isEmpty())
        tags += QStringLiteral(R"(<LINK REL="icon" TYPE="%1" HREF="%2">)")
                    .arg(page.iconType.toHtmlEscaped(), iconAddress(page.icon).toHtmlEscaped());
    return tags;
}

} // namespace

// A blank in "img/my icon.png" gives "img/my%20icon.png"; other characters are encoded from their
// UTF-8 bytes. The result is plain ASCII, so reading it as Latin-1 loses nothing.
QString iconAddress(const QString& path) { return QString::fromLatin1(QUrl::toPercentEncoding(path, "/")); }

QStringList pageLines(const PageContent& page)
{
    // page.selected, like the tab of each area below, must be a valid index into the captions, as
    // at() does not allow for one out of range.
    const QString ownStem = tabFileStem(page.captions.at(page.selected), page.selected);
    const QString w = QString::number(page.width);
    // Zero or less means that no height was set: with height 480 and leftHeight 0 the left piece
    // gets 480.
    const int leftHeight = page.leftHeight > 0 ? page.leftHeight : page.height;
    const int rightHeight = page.rightHeight > 0 ? page.rightHeight : page.height;
    const QString sideWidth = QString::number(capture::kSideWidth);
    const QString decorative = page.altText ? QStringLiteral(" ALT=\"\"") : QString();

    QStringList lines{
        QStringLiteral("<!-- This page was created by Paneweaver v%1 -->").arg(QLatin1String(config::kVersion)),
        QStringLiteral("<!--    Please, do not remove this header     -->"),
        QStringLiteral("<!--           You can get it at              -->"),
        webAddressLine(),
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD><TITLE>") + titleText(page.title) + QStringLiteral("</TITLE>") + classicHeadTags(page)
            + QStringLiteral("</HEAD>"),
        QStringLiteral(R"(<BODY BGCOLOR="%1" TEXT="%2" LINK="%3" VLINK="%4" ALINK="%5">)")
            .arg(htmlColor(page.palette.background), htmlColor(page.palette.windowText), htmlColor(page.palette.link),
                 htmlColor(page.palette.visitedLink), htmlColor(page.palette.activeLink)),
        QStringLiteral("<CENTER>"),
        QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>"),
        QStringLiteral("<TR><TD COLSPAN=3>"),
        QStringLiteral(" "),
        QStringLiteral(R"(<MAP NAME="windowmap">)"),
    };
    for (const MapArea& a : page.areas) {
        // File name and ALT text go in with one arg() call, which fills both places in a single
        // pass. In separate calls a caption holding "%1" would be taken for a place to fill.
        lines.append(QStringLiteral(R"(<AREA SHAPE="RECT" COORDS="%1,%2,%3,%4" HREF="%5"%6>)")
                         .arg(a.left)
                         .arg(capture::kMapTop)
                         .arg(a.right)
                         .arg(capture::kScanRow)
                         .arg(pageFileName(tabFileStem(page.captions.at(a.tab), a.tab)),
                              altAttribute(page, page.captions.at(a.tab))));
    }
    const QString comment = QStringLiteral(
        "<!-- ********* Change the Height number to change the total Height of the window ********* -->");
    // The two content marks stand on lines of their own with three blank lines between them, which
    // is the cell's content until other content replaces it. The middle column gets what the two
    // side pieces leave of the window's width.
    lines += QStringList{
        QStringLiteral("</MAP>"),
        QStringLiteral(R"(<IMG SRC="%1.gif" WIDTH=%2 HEIGHT=%3%4 USEMAP="#windowmap" BORDER=0></TD></TR>)")
            .arg(ownStem, w, QString::number(capture::kStripHeight),
                 altAttribute(page, page.captions.at(page.selected))),
        QStringLiteral(R"(<TR><TD><IMG SRC="%1.gif" WIDTH=%2 HEIGHT=%3%4></TD>)")
            .arg(QLatin1String(files::kLeftPiece), sideWidth, QString::number(leftHeight), decorative),
        comment,
        QStringLiteral("    <TD WIDTH=%1>").arg(page.width - 2 * capture::kSideWidth),
        QLatin1String(kContentStartMarker),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QLatin1String(kContentEndMarker),
        QStringLiteral("    </TD>"),
        QStringLiteral(R"(    <TD><IMG SRC="%1.gif" WIDTH=%2 HEIGHT=%3%4></TD></TR>)")
            .arg(QLatin1String(files::kRightPiece), sideWidth, QString::number(rightHeight), decorative),
        comment,
        QStringLiteral("<TR>"),
        QStringLiteral(R"(<TD COLSPAN=3><IMG SRC="%1.gif" WIDTH=%2 HEIGHT=%3%4></TD>)")
            .arg(QLatin1String(files::kBottomPiece), w, QString::number(capture::kBottomHeight), decorative),
        QStringLiteral("</TR>"),
        QStringLiteral(" "),
        QStringLiteral("</TABLE>"),
        QStringLiteral(" "),
        QStringLiteral("</CENTER>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    return lines;
}

namespace {

// The lines as the page file holds them: Windows-1252, each line ended by CR LF.
QByteArray encodePage(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += toWindows1252(line);
        out += "\r\n";
    }
    return out;
}

} // namespace

// Only the template's lines pass through the encoder. Content and head are bytes already and go in
// unconverted, so what was read from an old page is not encoded a second time.
QByteArray classicPage(const PageContent& page, const std::optional<QByteArray>& content,
                       const std::optional<QByteArray>& head)
{
    QByteArray fresh = encodePage(pageLines(page));
    if (head && !head->trimmed().isEmpty()) {
        // The title and the head's tags are escaped, so the first end of a head is the head's own.
        const qsizetype at = fresh.indexOf("</HEAD>");
        // The template has no head cell, so an empty one is made first, its two marks side by
        // side, for withCell() to fill.
        fresh.insert(at, QByteArray(kHeadStartMarker) + kHeadEndMarker);
        fresh = withCell(fresh, kHeadCell, *head);
    }
    return content ? withContentCell(fresh, *content) : fresh;
}

std::optional<QByteArray> contentToKeep(const QByteArray& page, const QString& path)
{
    // An empty page has no cell to find, yet that is no error here: the result is nothing, with
    // which classicPage() leaves the template's cell as it is.
    if (page.isEmpty())
        return std::nullopt;
    const auto cell = findContentCell(page);
    if (const auto* problem = std::get_if<ContentCellProblem>(&cell))
        throw ContentCellError(path, *problem);
    return std::get<QByteArray>(cell);
}

std::optional<QByteArray> headToKeep(const QByteArray& page, const QString& path)
{
    const auto cell = findHeadCell(page);
    if (const auto* problem = std::get_if<ContentCellProblem>(&cell))
        throw ContentCellError(path, *problem);
    // The cell's value is itself optional, so a page without a head cell gives nothing, while a
    // problem with the cell has thrown above.
    return std::get<std::optional<QByteArray>>(cell);
}

SideHeights sideHeightsOf(const QByteArray& page)
{
    // Must match how pageLines() writes the side pieces, from SRC to HEIGHT. At most six digits
    // are taken, so toInt() cannot overflow; with seven the word boundary fails and the piece
    // counts as having no height.
    const auto sideForm = [](const char* piece) {
        return QRegularExpression(
            QStringLiteral(R"(SRC="%1\.gif" WIDTH=\d+ HEIGHT=(\d{1,6})\b)").arg(QLatin1String(piece)));
    };
    // One pair per thread: a run makes its pages side by side.
    static thread_local const QRegularExpression left = sideForm(files::kLeftPiece);
    static thread_local const QRegularExpression right = sideForm(files::kRightPiece);
    const auto number = [](const QRegularExpression& form, QByteArrayView part) -> std::optional<int> {
        // Latin-1 gives every byte a character, so this works whatever the page's encoding, and
        // the pattern itself looks for ASCII only.
        const QRegularExpressionMatch m = form.match(QString::fromLatin1(part));
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const qsizetype start = page.indexOf(kContentStartMarker);
    const qsizetype end = page.indexOf(kContentEndMarker);
    // A missing end mark gives -1, which is less than the start as well, so this one test covers
    // either mark missing and the two in the wrong order.
    if (start < 0 || end < start)
        return {};
    // The left piece is sought only before the content and the right one only after it, so an
    // image in the owner's content that uses the same file name cannot supply a height.
    return {number(left, QByteArrayView(page).first(start)), number(right, QByteArrayView(page).sliced(end))};
}

} // namespace pw
