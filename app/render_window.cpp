// Renders the main window off-screen, one image pixel per layout pixel, as a PNG: the picture of
// the main window in the README. Usage: paneweaver-render OUT.png [TAB...]
#include "Startup.h"
#include "platform/Application.h"
#include "platform/ErrorReport.h"
#include "platform/FormSurface.h"
#include "platform/FrameGeometry.h"
#include "ui/MainWindow.h"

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pw::Application app(argv[0]);
    prepareApplication();
    MainWindow window;
    pw::dispatch([&] { window.setDestination(QDir::currentPath()); });
    window.show();
    for (int i = 2; i < argc; ++i)
        window.addTab(QString::fromLocal8Bit(argv[i]));
    if (argc > 2)
        window.selectTab(0);
    const QPoint outerCorner(-pw::FrameGeometry::kBorder, -pw::FrameGeometry::kClientTop);
    const QImage image = pw::FormSurface(window).pixels(QRect(outerCorner, window.size()));
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "paneweaver-render: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
