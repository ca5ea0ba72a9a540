#include "PageWriter.h"

#include "CaptureLayout.h"
#include "ContentCell.h"
#include "Settings.h"
#include "TabFileStem.h"
#include "Windows1252.h"
#include "config-paneweaver.h"
#include "platform/Exceptions.h"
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

QStringList pageLines(const PageContent& page, const PageOptions& options)
{
    const QString ownStem = tabFileStem(page.captions.at(page.selected), page.selected);
    const QString w = QString::number(page.width);
    const QString h = QString::number(page.height);
    const QString sideWidth = QString::number(capture::kSideWidth);
    const QString decorative = options.altText ? QStringLiteral(" ALT=\"\"") : QString();

    QStringList lines{
        QStringLiteral("<!-- This page was created by Paneweaver v%1 -->").arg(QLatin1String(config::kVersion)),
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
        lines.append(QStringLiteral(R"(<AREA SHAPE="RECT" COORDS="%1,%2,%3,%4" HREF="%5.html"%6>)")
                         .arg(a.left)
                         .arg(capture::kMapTop)
                         .arg(a.right)
                         .arg(capture::kScanRow)
                         .arg(tabFileStem(page.captions.at(a.tab), a.tab),
                              altAttribute(options, page.captions.at(a.tab))));
    }
    const QString comment = QStringLiteral(
        "<!-- ********* Change the Height number to change the total Height of the window ********* -->");
    lines << QStringLiteral("</MAP>")
          << QStringLiteral(R"(<IMG SRC="%1.gif" WIDTH=%2 HEIGHT=%3%4 USEMAP="#windowmap" BORDER=0></TD></TR>)")
                 .arg(ownStem, w, QString::number(capture::kStripHeight),
                      altAttribute(options, page.captions.at(page.selected)))
          << QStringLiteral(R"(<TR><TD><IMG SRC="windowleftside.gif" WIDTH=%1 HEIGHT=%2%3></TD>)")
                 .arg(sideWidth, h, decorative)
          << comment
          << QStringLiteral("    <TD WIDTH=%1>").arg(page.width - 2 * capture::kSideWidth)
          << QLatin1String(kContentStartMarker)
          << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
          << QLatin1String(kContentEndMarker)
          << QStringLiteral("    </TD>")
          << QStringLiteral(R"(    <TD><IMG SRC="windowrightside.gif" WIDTH=%1 HEIGHT=%2%3></TD></TR>)")
                 .arg(sideWidth, h, decorative)
          << comment
          << QStringLiteral("<TR>")
          << QStringLiteral(R"(<TD COLSPAN=3><IMG SRC="windowbottom.gif" WIDTH=%1 HEIGHT=%2%3></TD>)")
                 .arg(w, QString::number(capture::kBottomHeight), decorative)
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

void writeTabPage(FileTransaction& files, const QString& name, const PageContent& page, const PageOptions& options)
{
    const QByteArray fresh = encodePage(pageLines(page, options));
    const std::optional<QByteArray> existing = options.keepContent ? files.read(name) : std::nullopt;
    // An empty file has no content to keep.
    if (!existing || existing->isEmpty()) {
        files.write(name, fresh);
        return;
    }
    const auto cell = findContentCell(*existing);
    if (const auto* problem = std::get_if<ContentCellProblem>(&cell))
        throw ContentCellError(files.folder().filePath(name), *problem);
    files.write(name, withContentCell(fresh, std::get<QByteArray>(cell)));
}

} // namespace pw
