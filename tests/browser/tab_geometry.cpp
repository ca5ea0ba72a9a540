// Prints, as JSON, where the real window draws each tab's caption for the given tabs and window
// size, in strip pixels (the middle of the part inside the window for a tab cut off at its edge),
// whether the tab is wholly visible, and whether any of its caption is shown. The browser test clicks there,
// knowing nothing of the pages' image maps.
// Usage: paneweaver-tab-geometry [--size WxH] TAB...
#include "app/Startup.h"
#include "batch/BatchOptions.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ClassicTabControl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const auto parsed = pw::batch::parseArguments(args);
    if (!std::holds_alternative<pw::batch::BatchOptions>(parsed)) {
        std::fputs("usage: paneweaver-tab-geometry [--size WxH] TAB...\n", stderr);
        return 2;
    }
    const auto& options = std::get<pw::batch::BatchOptions>(parsed);
    const auto app = pw::startOffscreen(argv[0]);
    pw::MainWindow window;
    // Shown, as the batch program shows it, so that the layout gives the tab control the window's
    // width; a window never shown keeps its controls at their first size.
    window.show();
    window.setSite(options.given);
    const pw::ClassicTabControl& tabs = window.tabControl();
    const QPoint clientOrigin = pw::FrameGeometry::kClientOrigin;
    QJsonArray out;
    // Inside the display area's right edge: what a tab cut off at the window's edge still shows.
    const QRect shownPart(0, 0, tabs.width() - 2, tabs.height());
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect caption = tabs.captionRect(i);
        const QRect shownCaption = caption & shownPart;
        const QPoint center = (shownCaption.isEmpty() ? caption : shownCaption).center() + clientOrigin;
        out.append(QJsonObject{
            {"index", i},
            {"caption", tabs.tabs().at(i)},
            {"x", center.x()},
            {"y", center.y()},
            {"visible", tabs.selectedTabRect(i).right() < tabs.width() - 2},
            {"shown", !shownCaption.isEmpty()},
        });
    }
    std::fputs(QJsonDocument(QJsonObject{{"width", window.width()}, {"height", window.height()}, {"tabs", out}})
                   .toJson(QJsonDocument::Compact)
                   .constData(),
               stdout);
    std::fputs("\n", stdout);
    return 0;
}
