// Renders the main window off-screen, one image pixel per layout pixel, as a PNG: the picture of
// the main window in the README. Usage: paneweaver-render OUT.png [TAB...]
#include "Startup.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ErrorReport.h"
#include "widgets/WindowSurface.h"

#include <QDir>

#include <cstdio>
#include <cstring>

namespace {
constexpr char kUsage[] = "usage: paneweaver-render OUT.png [TAB...]\n";
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto app = pw::startOffscreen(argv[0]);
    pw::MainWindow window;
    pw::dispatch([&] { window.setDestination(QDir::currentPath()); });
    window.show();
    for (int i = 2; i < argc; ++i)
        window.addTab(QString::fromLocal8Bit(argv[i]));
    if (argc > 2)
        window.selectTab(0);
    const QImage image = pw::WindowSurface(window).pixels(QRect(-pw::FrameGeometry::kClientOrigin, window.size()));
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "paneweaver-render: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
