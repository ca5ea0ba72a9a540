#include "Startup.h"

#include "Identity.h"
#include "generate/SiteFile.h"
#include "io/FileName.h"
#include "ui/MainWindow.h"
#include "widgets/Application.h"
#include "widgets/ErrorReport.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr char kNoDisplay[] = "paneweaver: no display found (no X11 or Wayland display could be opened)\n";

bool displayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// While the platform starts, Qt's own messages are held back: when it cannot open a display it
// ends the process through a fatal message. One clear line stands in for that message, whose advice
// to reinstall misleads; what Qt said before it (as which display refused) follows, indented.
struct StartupMessages {
    static inline std::vector<std::pair<QtMsgType, QString>> held;
    static inline QtMessageHandler previous = nullptr;

    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtFatalMsg) {
            std::fputs(kNoDisplay, stderr);
            for (const auto& said : held) {
                for (const QString& line : said.second.split(u'\n', Qt::SkipEmptyParts))
                    std::fprintf(stderr, "  %s\n", line.toLocal8Bit().constData());
            }
            std::_Exit(1);
        }
        held.emplace_back(type, message);
    }

    static void release()
    {
        qInstallMessageHandler(previous);
        for (const auto& [type, message] : held)
            qt_message_output(type, QMessageLogContext(), message);
        held.clear();
    }
};

} // namespace

namespace pw {

void prepareApplication() { nameApplication(); }

std::unique_ptr<pw::Application> startOffscreen(const char* programPath)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<pw::Application>(programPath);
    prepareApplication();
    return app;
}

int runPaneweaver(const char* programPath, const QStringList& arguments)
{
    if (!displayNamed()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    StartupMessages::previous = qInstallMessageHandler(&StartupMessages::handler);
    pw::Application app(programPath);
    StartupMessages::release();

    prepareApplication();

    pw::MainWindow window;
    // The working folder, or home where it has gone or may not be entered (each failure is
    // reported): never no destination at all.
    const std::function<QString()> startFolders[] = {
        &pw::currentFolder,
        &pw::homeFolder,
        &QDir::rootPath,
    };
    for (const auto& folder : startFolders) {
        pw::dispatch([&] { window.setDestination(folder()); });
        if (!window.destination().isEmpty())
            break;
    }
    openSiteAtStart(window, arguments);
    window.show();
    return QApplication::exec();
}

void openSiteAtStart(pw::MainWindow& window, const QStringList& arguments)
{
    if (!arguments.isEmpty()) {
        pw::dispatch([&] { window.openSite(arguments.first()); });
        return;
    }
    const QString folder = window.destination();
    if (pw::hasSiteFile(folder))
        pw::dispatch([&] { window.openSite(folder); });
}

} // namespace pw
