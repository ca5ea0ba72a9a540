// Prints, as JSON, where the real window draws each tab's caption for the given tabs and window
// size, in strip pixels, and whether the tab is wholly visible. The browser test clicks there,
// knowing nothing of the pages' image maps.
// Usage: paneweaver-tab-geometry [--size WxH] TAB...
#include "app/Startup.h"
#include "batch/BatchOptions.h"
#include "platform/Application.h"
#include "platform/ClassicTabControl.h"
#include "platform/FrameGeometry.h"
#include "ui/MainWindow.h"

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pw::Application app(argv[0]);
    prepareApplication();
    MainWindow window;
    window.resize(options.size);
    for (const QString& name : options.tabs)
        window.addTab(name);
    const pw::ClassicTabControl& tabs = window.tabControl();
    const QPoint clientOrigin(pw::FrameGeometry::kBorder, pw::FrameGeometry::kClientTop);
    QJsonArray out;
    for (int i = 0; i < tabs.count(); ++i) {
        const QPoint centre = tabs.captionRect(i).center() + clientOrigin;
        out.append(QJsonObject{
            {"index", i},
            {"caption", tabs.tabs().at(i)},
            {"x", centre.x()},
            {"y", centre.y()},
            {"visible", tabs.selectedTabRect(i).right() < tabs.width() - 2},
        });
    }
    std::fputs(QJsonDocument(QJsonObject{{"width", window.width()}, {"height", window.height()}, {"tabs", out}})
                   .toJson(QJsonDocument::Compact)
                   .constData(),
               stdout);
    std::fputs("\n", stdout);
    return 0;
}
