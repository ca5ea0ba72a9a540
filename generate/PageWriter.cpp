#include "PageWriter.h"

#include "Settings.h"
#include "TabFileName.h"
#include "TemplateWindow.h"
#include "Windows1252.h"
#include "platform/Bitmap.h"
#include "platform/FileStore.h"

namespace pw {

namespace {

constexpr int kHeaderWidth = 49;

QString webAddressLine()
{
    const QString head = QStringLiteral("<!--      ") + QString::fromLatin1(settings::kWebAddress);
    const QString tail = QStringLiteral("-->");
    return head + QString(kHeaderWidth - head.size() - tail.size(), u' ') + tail;
}

QString altAttribute(const PageOptions& options, const QString& text)
{
    return options.altText ? QStringLiteral(" ALT=\"%1\"").arg(text.toHtmlEscaped()) : QString();
}

} // namespace

QList<MapArea> scanImageMap(const Canvas& strip, int stripWidth, int selected, int tabCount)
{
    QList<MapArea> areas;
    const int s = selected;
    int k = 0;
    TColor leftColor = clWhite;
    TColor rightColor = s == 1 ? clWhite : clGray;
    int left = 0;
    for (int x = 2; x < stripWidth; ++x) {
        const TColor p = strip.pixel(x, kScanRow);
        if (p == leftColor) {
            left = x + 1;
            leftColor = clRed;
        } else if (p == rightColor) {
            areas.append({left, x - 1, k});
            ++k;
            leftColor = k == s + 1 ? clBlack : clWhite;
            rightColor = k == s - 1 ? clWhite : clGray;
        }
        if (k >= tabCount)
            break;
    }
    return areas;
}

QStringList pageLines(const PageContent& page, const PageOptions& options)
{
    const QString ownStem = TabFileName(page.captions.at(page.selected), page.selected);
    const QString w = QString::number(page.width);
    const QString h = QString::number(page.height);
    const QString decorative = options.altText ? QStringLiteral(" ALT=\"\"") : QString();

    QStringList lines{
        QStringLiteral("<!-- This page was created by Paneweaver v1.1 -->"),
        QStringLiteral("<!--    Please, do not remove this header     -->"),
        QStringLiteral("<!--           You can get it at              -->"),
        webAddressLine(),
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD><TITLE>") + page.title + QStringLiteral("</TITLE></HEAD>"),
        QStringLiteral(R"(<BODY BGCOLOR="#C0C0C0" TEXT="#000000" LINK="#0000FF" VLINK="#800080" ALINK="#FF0000">)"),
        QStringLiteral("<CENTER>"),
        QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>"),
        QStringLiteral("<TR><TD COLSPAN=3>"),
        QStringLiteral(" "),
        QStringLiteral(R"(<MAP NAME="windowmap">)"),
    };
    for (const MapArea& a : page.areas) {
        lines.append(QStringLiteral(R"(<AREA SHAPE="RECT" COORDS="%1,27,%2,42" HREF="%3.html"%4>)")
                         .arg(a.left)
                         .arg(a.right)
                         .arg(TabFileName(page.captions.at(a.tab), a.tab),
                              altAttribute(options, page.captions.at(a.tab))));
    }
    const QString comment = QStringLiteral(
        "<!-- ********* Change the Height number to change the total Height of the window ********* -->");
    lines << QStringLiteral("</MAP>")
          << QStringLiteral(R"(<IMG SRC="%1.gif" WIDTH=%2 HEIGHT=45%3 USEMAP="#windowmap" BORDER=0></TD></TR>)")
                 .arg(ownStem, w, altAttribute(options, page.captions.at(page.selected)))
          << QStringLiteral(R"(<TR><TD><IMG SRC="windowleftside.gif" WIDTH=8 HEIGHT=%1%2></TD>)").arg(h, decorative)
          << comment
          << QStringLiteral("    <TD WIDTH=%1>").arg(page.width - 16)
          << QStringLiteral("<!-- ********* Insert your own HTML code from here ********* -->")
          << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
          << QStringLiteral("<!-- ********* Do not change the code after this mark ********* -->")
          << QStringLiteral("    </TD>")
          << QStringLiteral(R"(    <TD><IMG SRC="windowrightside.gif" WIDTH=8 HEIGHT=%1%2></TD></TR>)").arg(h, decorative)
          << comment
          << QStringLiteral("<TR>")
          << QStringLiteral(R"(<TD COLSPAN=3><IMG SRC="windowbottom.gif" WIDTH=%1 HEIGHT=26%2></TD>)").arg(w, decorative)
          << QStringLiteral("</TR>")
          << QStringLiteral(" ")
          << QStringLiteral("</TABLE>")
          << QStringLiteral(" ")
          << QStringLiteral("</CENTER>")
          << QStringLiteral("</BODY>")
          << QStringLiteral("</HTML>");
    return lines;
}

QByteArray encodePage(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += toWindows1252(line);
        out += "\r\n";
    }
    return out;
}

void writeTabPage(const TemplateWindow& window, int index, const Bitmap& strip,
                  const QStringList& tabs, const PageOptions& options)
{
    const PageContent page{
        .title = window.title(),
        .width = window.width(),
        .height = window.height(),
        .selected = index,
        .captions = tabs,
        .areas = scanImageMap(strip.canvas(), strip.width(), index, int(tabs.size())),
    };
    const QByteArray bytes = encodePage(pageLines(page, options));
    writeWholeFile(window.destination() + u'/' + TabFileName(tabs.at(index), index) + QStringLiteral(".html"), bytes);
}

} // namespace pw
