#include "ModernPage.h"

#include "CaptureLayout.h"
#include "ContentCell.h"
#include "PageFiles.h"
#include "TabFileStem.h"
#include "config-paneweaver.h"

#include <QFile>

#include <algorithm>
#include <utility>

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
    const bool current = area.tab == page.selected;
    QString attributes;
    if (isBlank(caption))
        attributes += QStringLiteral(R"( aria-label="%1")").arg(stem);
    if (current)
        attributes += QStringLiteral(R"( aria-current="page")");
    return QStringLiteral(R"(<a class="%1" href="%2" style="--tab-left: %3; --tab-width: %4"%5>)"
                          R"(<span class="caption">%6</span></a>)")
        .arg(current ? QStringLiteral("tab current") : QStringLiteral("tab"), pageFileName(stem),
             percentOf(left, page.width), percentOf(right - left + 1, page.width), attributes, htmlText(caption));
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

QByteArray compiledIn(const char* name)
{
    QFile file(QStringLiteral(":/paneweaver/%1").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s is not compiled in", name);
    return file.readAll();
}

// window.css with a {{name}} for each of the window's numbers and each colour role it is drawn in,
// compiled in from generate/window.css; its part for a dark scheme from generate/window-dark.css.
const QString& windowStyleSheetTemplate()
{
    static const QString css = QString::fromUtf8(compiledIn(files::kWindowStyleSheet));
    return css;
}

const QString& darkStyleSheetTemplate()
{
    static const QString css = QString::fromUtf8(compiledIn(files::kDarkStyleSheetPart));
    return css;
}

// A picture of the window, and where the page has them its dark twin for a browser that prefers a
// dark scheme.
QString windowPicture(const PageContent& page, const QString& stem, const QString& img)
{
    if (!page.darkPictures)
        return img.arg(stem);
    return QStringLiteral(
               R"html(<picture><source srcset="%1%2.png" media="(prefers-color-scheme: dark)">%3</picture>)html")
        .arg(stem, QLatin1String(files::kDarkSuffix), img.arg(stem));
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

QByteArray modernPage(const PageContent& page, const QByteArray& content, const QByteArray& head)
{
    const QString ownStem = tabFileStem(page.captions.at(page.selected), page.selected);
    const QString w = QString::number(page.width);
    QStringList lines{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral(R"(<html lang="%1">)").arg(htmlText(page.language)),
        QStringLiteral("<head>"),
        QStringLiteral(R"(<meta charset="utf-8">)"),
        QStringLiteral(R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"),
        QStringLiteral(R"(<meta name="generator" content="Paneweaver %1">)").arg(QLatin1String(config::kVersion)),
        QStringLiteral("<title>%1</title>").arg(htmlText(documentTitle(page, ownStem))),
        QStringLiteral(R"(<link rel="stylesheet" href="%1">)").arg(QLatin1String(files::kWindowStyleSheet)),
        QStringLiteral(R"(<link rel="stylesheet" href="%1">)").arg(QLatin1String(files::kSiteStyleSheet)),
    };
    if (!page.description.isEmpty())
        lines << QStringLiteral(R"(<meta name="description" content="%1">)").arg(htmlText(page.description));
    if (!page.icon.isEmpty())
        lines << QStringLiteral(R"(<link rel="icon" href="%1" type="%2">)")
                     .arg(htmlText(iconAddress(page.icon)), htmlText(page.iconType));
    lines += QStringList{
        QLatin1String(kHeadStartMarker),
        QLatin1String(kHeadEndMarker),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral(R"(<div class="window">)"),
        QStringLiteral(R"(<div class="strip">)"),
        windowPicture(page, ownStem,
                      QStringLiteral(R"(<img src="%1.png" width="%2" height="%3" alt="">)")
                          .arg(QStringLiteral("%1"), w, QString::number(capture::kStripHeight))),
    };
    // The heading reads the title already: this one is shown, not read twice.
    if (!isBlank(page.title))
        lines << QStringLiteral(R"(<div class="title" aria-hidden="true">%1</div>)").arg(htmlText(page.title));
    if (!page.areas.isEmpty()) {
        lines << QStringLiteral("<nav>");
        lines << tabLinks(page);
        lines << QStringLiteral("</nav>");
    }
    lines += QStringList{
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
        windowPicture(page, QLatin1String(files::kBottomPiece),
                      QStringLiteral(R"(<img class="bottom" src="%1.png" width="%2" height="%3" alt="">)")
                          .arg(QStringLiteral("%1"), w, QString::number(capture::kBottomHeight))),
        QStringLiteral("</div>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    // The content stands between the marks byte for byte, so that the next run reads back exactly it.
    return withCell(joinedLines(lines).chopped(1), kHeadCell, head) + content + joinedLines(tail);
}

namespace {

QString filledIn(QString css, const ClassicPalette& palette, int width, int height)
{
    const int side = capture::kSideWidth;
    const std::pair<const char*, QString> values[] = {
        {"version", QLatin1String(config::kVersion)},
        {"width", QString::number(width)},
        {"height", QString::number(height)},
        {"sideWidth", QString::number(side)},
        {"frameWidth", QString::number(FrameGeometry::kBorder)},
        {"titleBarHeight", QString::number(FrameGeometry::kClientTop)},
        {"contentColumn", QString::number(width - 2 * side)},
        {"windowHeight", QString::number(capture::kStripHeight + height + capture::kBottomHeight)},
        {"leftPiece", QLatin1String(files::kLeftPiece)},
        {"rightPiece", QLatin1String(files::kRightPiece)},
        {"dark", QLatin1String(files::kDarkSuffix)},
        {"linkTop", percentOf(capture::kMapTop, capture::kStripHeight)},
        {"linkHeight", percentOf(capture::kScanRow - capture::kMapTop + 1, capture::kStripHeight)},
        {"face", htmlColor(palette.face)},
        {"highlight", htmlColor(palette.highlight)},
        {"shadow", htmlColor(palette.shadow)},
        {"darkShadow", htmlColor(palette.darkShadow)},
        {"text", htmlColor(palette.windowText)},
        {"background", htmlColor(palette.background)},
        {"link", htmlColor(palette.link)},
        {"visitedLink", htmlColor(palette.visitedLink)},
        {"activeLink", htmlColor(palette.activeLink)},
        {"captionLeft", htmlColor(palette.activeCaptionLeft)},
        {"captionRight", htmlColor(palette.activeCaptionRight)},
        {"captionText", htmlColor(palette.activeCaptionText)},
    };
    for (const auto& [name, value] : values)
        css.replace(QStringLiteral("{{%1}}").arg(QLatin1String(name)), value);
    return css;
}

} // namespace

QByteArray windowStyleSheet(const ClassicPalette& palette, int width, int height,
                            const std::optional<ClassicPalette>& dark)
{
    QString css = filledIn(windowStyleSheetTemplate(), palette, width, height);
    if (dark)
        css += filledIn(darkStyleSheetTemplate(), *dark, width, height);
    return css.toUtf8();
}

QByteArray siteStyleSheet() { return compiledIn(files::kSiteStyleSheet); }

} // namespace pw
