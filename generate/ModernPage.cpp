#include "ModernPage.h"

#include "CaptureLayout.h"
#include "ContentCell.h"
#include "PageFiles.h"
#include "TabFileStem.h"
#include "config-paneweaver.h"

#include <QRegularExpression>

#include <algorithm>

namespace pw {

namespace {

// Text for an element or an attribute value. Control characters and noncharacters, which no
// HTML page may hold, become U+FFFD.
QString htmlText(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u < 0xA0) || c.isNonCharacter())
            c = QChar::ReplacementCharacter;
    }
    return clean.toHtmlEscaped();
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// "Plants – Pixel Garden"; either half alone where the other is blank, never empty.
QString documentTitle(const PageContent& page, const QString& ownStem)
{
    const QString caption = page.captions.at(page.selected);
    if (isBlank(caption) && isBlank(page.title))
        return ownStem;
    if (isBlank(page.title))
        return caption;
    if (isBlank(caption))
        return page.title;
    return caption + QStringLiteral(" \u2013 ") + page.title;
}

// part / whole as a CSS percentage, to 4 decimals (a hundredth of a pixel at the largest window).
QString percentOf(int part, int whole)
{
    QString number = QString::number(100.0 * part / whole, 'f', 4);
    while (number.endsWith(u'0'))
        number.chop(1);
    if (number.endsWith(u'.'))
        number.chop(1);
    return number + u'%';
}

// The link over the columns from `left` to `right` of the area's tab, its text the caption. A blank
// caption names no link: its file name does.
QString tabLink(const PageContent& page, const MapArea& area, int left, int right)
{
    const QString caption = page.captions.at(area.tab);
    const QString stem = tabFileStem(caption, area.tab);
    QString attributes;
    if (isBlank(caption))
        attributes += QStringLiteral(R"( aria-label="%1")").arg(stem);
    if (area.tab == page.selected)
        attributes += QStringLiteral(R"( aria-current="page")");
    return QStringLiteral(R"(<a href="%1.html" style="left: %2; width: %3"%4>)"
                          R"(<span class="visually-hidden">%5</span></a>)")
        .arg(stem, percentOf(left, page.width), percentOf(right - left + 1, page.width), attributes, htmlText(caption));
}

// One link per area. Where areas overlap (the selected tab's reaches over its left neighbour's),
// the image map gives the click to the earlier area, so a link starts right of those before it;
// one they cover wholly keeps its own area.
QStringList tabLinks(const PageContent& page)
{
    QStringList links;
    int coveredTo = -1;
    for (const MapArea& area : page.areas) {
        const int left = std::max(area.left, coveredTo + 1);
        links << (left <= area.right ? tabLink(page, area, left, area.right)
                                     : tabLink(page, area, area.left, area.right));
        coveredTo = std::max(coveredTo, area.right);
    }
    return links;
}

QByteArray joinedLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += '\n';
    }
    return out;
}

} // namespace

QByteArray modernPage(const PageContent& page, const QByteArray& content)
{
    const QString ownStem = tabFileStem(page.captions.at(page.selected), page.selected);
    const QString w = QString::number(page.width);
    QStringList head{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral(R"(<html lang="%1">)").arg(htmlText(page.language)),
        QStringLiteral("<head>"),
        QStringLiteral(R"(<meta charset="utf-8">)"),
        QStringLiteral(R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"),
        QStringLiteral(R"(<meta name="generator" content="Paneweaver %1">)").arg(QLatin1String(config::kVersion)),
        QStringLiteral("<title>%1</title>").arg(htmlText(documentTitle(page, ownStem))),
        QStringLiteral(R"(<link rel="stylesheet" href="%1">)").arg(QLatin1String(files::kWindowStyleSheet)),
        QStringLiteral(R"(<link rel="stylesheet" href="%1">)").arg(QLatin1String(files::kSiteStyleSheet)),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral(R"(<div class="window">)"),
        QStringLiteral(R"(<div class="strip">)"),
        QStringLiteral(R"(<img src="%1.png" width="%2" height="%3" alt="">)")
            .arg(ownStem, w, QString::number(capture::kStripHeight)),
    };
    if (!page.areas.isEmpty()) {
        head << QStringLiteral("<nav>");
        head << tabLinks(page);
        head << QStringLiteral("</nav>");
    }
    head += QStringList{
        QStringLiteral("</div>"),
        QStringLiteral(R"(<div class="side left"></div>)"),
        QStringLiteral("<main>"),
        QStringLiteral(R"(<h1 class="visually-hidden">%1</h1>)")
            .arg(htmlText(isBlank(page.title) ? documentTitle(page, ownStem) : page.title)),
        QLatin1String(kContentStartMarker),
    };
    const QStringList tail{
        QLatin1String(kContentEndMarker),
        QStringLiteral("</main>"),
        QStringLiteral(R"(<div class="side right"></div>)"),
        QStringLiteral(R"(<img class="bottom" src="%1.png" width="%2" height="%3" alt="">)")
            .arg(QLatin1String(files::kBottomPiece), w, QString::number(capture::kBottomHeight)),
        QStringLiteral("</div>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    // The content stands between the marks byte for byte, so that the next run reads back exactly it.
    return joinedLines(head).chopped(1) + content + joinedLines(tail);
}

QByteArray windowStyleSheet(int width, int height)
{
    const int side = capture::kSideWidth;
    const int windowHeight = capture::kStripHeight + height + capture::kBottomHeight;
    const QString css = QStringLiteral(R"(/* The window of a Paneweaver %1 page set: %2 x %3 pixels at full size */

html {
  background: #C0C0C0;
  color: #000000;
}

body {
  margin: 8px 0;
  font-family: sans-serif;
}

a:link { color: #0000FF; }
a:visited { color: #800080; }
a:active { color: #FF0000; }

/* Never wider than the viewport: below its own width the whole window scales down with it. The
   side columns and, through the aspect ratio, the content cell's least height scale alike; the
   cell grows with its content. */
.window {
  display: grid;
  grid-template-columns: %4fr minmax(0, %5fr) %4fr;
  grid-template-rows: auto 1fr auto;
  width: %2px;
  max-width: 100%;
  aspect-ratio: %2 / %6;
  margin: 0 auto;
  /* Centred on a whole pixel: from half a pixel in, browsers draw a column of the strip twice. */
  margin-left: max(0px, round(down, (100% - %2px) / 2, 1px));
}

.strip {
  grid-column: 1 / -1;
  position: relative;
}

.strip img,
.window .bottom {
  display: block;
  width: 100%;
  height: auto;
}

.window .bottom {
  grid-column: 1 / -1;
}

.side {
  background-repeat: repeat-y;
  background-size: 100% auto;
}

.side.left { background-image: url(%7.png); }
.side.right { background-image: url(%8.png); }

/* Each pixel of the window a sharp block of device pixels at full size and above. */
.strip img,
.window .bottom,
.side {
  image-rendering: pixelated;
}

/* Below full size, smooth scaling keeps every row of the caption's letters. */
@media (width < %2px) {
  .strip img,
  .window .bottom,
  .side {
    image-rendering: auto;
  }
}

main {
  padding: 6px 8px;
  overflow-wrap: break-word;
}

/* The tab links: left and width in the page, in hundredths of the window's width. */
.strip nav a {
  position: absolute;
  top: %9;
  height: %10;
  color: #000000;
}

.strip nav a:focus-visible {
  outline: 1px dotted #000000;
  outline-offset: -2px;
}

.visually-hidden {
  position: absolute;
  width: 1px;
  height: 1px;
  margin: -1px;
  padding: 0;
  border: 0;
  overflow: hidden;
  clip: rect(0 0 0 0);
  clip-path: inset(50%);
  white-space: nowrap;
}
)");
    return css
        .arg(QLatin1String(config::kVersion), QString::number(width), QString::number(height), QString::number(side),
             QString::number(width - 2 * side), QString::number(windowHeight), QLatin1String(files::kLeftPiece),
             QLatin1String(files::kRightPiece), percentOf(capture::kMapTop, capture::kStripHeight))
        .arg(percentOf(capture::kScanRow - capture::kMapTop + 1, capture::kStripHeight))
        .toUtf8();
}

} // namespace pw
