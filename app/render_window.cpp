// Renders the main window off-screen, one image pixel per layout pixel, as a PNG: the pictures of
// the main window in the README. With --colors, one window per named colour scheme, side by side.
// Usage: paneweaver-render [--colors NAME,...] OUT.png [TAB...]
#include "Startup.h"
#include "look/ColorScheme.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/ErrorReport.h"
#include "widgets/WindowSurface.h"

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {
constexpr char kUsage[] = "usage: paneweaver-render [--colors NAME,...] OUT.png [TAB...]\n";
constexpr int kGap = 8; // between the windows of several schemes

// Each call builds and drops its own window. Without a scheme, setColorScheme() is not called and
// the window keeps the colours it starts with.
QImage renderWindow(const std::optional<pw::ColorScheme>& scheme, const QStringList& tabs)
{
    pw::MainWindow window;
    pw::dispatch([&] { window.setDestination(QDir::currentPath()); });
    if (scheme)
        window.setColorScheme(*scheme);
    window.show();
    for (const QString& tab : tabs)
        window.addTab(tab);
    // The picture shows the first tab selected, whichever one the calls to addTab() left selected.
    if (!tabs.isEmpty())
        window.selectTab(0);
    // The rectangle starts at minus the client origin, so the picture takes in the frame around
    // the client area as well.
    return pw::WindowSurface(window).pixels(QRect(-pw::FrameGeometry::kClientOrigin, window.size()));
}

QImage sideBySide(const QList<QImage>& images)
{
    int width = 0, height = 0;
    for (const QImage& image : images) {
        // The width is still 0 only at the first image, so the gap goes between images and not
        // before them: two images 400 wide give 400, then 400 + 400 + 8 = 808.
        width += image.width() + (width ? kGap : 0);
        height = std::max(height, image.height());
    }
    QImage all(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill whitens the gaps and the space below shorter
    // images.
    all.fill(Qt::white);
    QPainter p(&all);
    int x = 0;
    for (const QImage& image : images) {
        p.drawImage(x, 0, image);
        x += image.width() + kGap;
    }
    return all;
}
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
    int first = 1;
    // One empty entry stands for a single window in its starting colours; --colors replaces it
    // with one entry per name.
    QList<std::optional<pw::ColorScheme>> schemes{std::nullopt};
    if (std::strcmp(argv[1], "--colors") == 0 && argc >= 4) {
        schemes.clear();
        for (const QString& name : QString::fromLocal8Bit(argv[2]).split(u',')) {
            const std::optional<pw::ColorScheme> scheme = pw::builtInScheme(name);
            if (!scheme) {
                std::fprintf(stderr, "paneweaver-render: no colour scheme named %s\n", qPrintable(name));
                return 2;
            }
            schemes.append(scheme);
        }
        // The index of OUT.png, with the tab names after it: for "--colors A,B out.png X" that is
        // argv[3], and X is argv[4].
        first = 3;
    }
    const auto app = pw::startOffscreen(argv[0]);
    QStringList tabs;
    for (int i = first + 1; i < argc; ++i)
        tabs.append(QString::fromLocal8Bit(argv[i]));
    QList<QImage> windows;
    for (const std::optional<pw::ColorScheme>& scheme : schemes)
        windows.append(renderWindow(scheme, tabs));
    const QImage image = windows.size() == 1 ? windows.first() : sideBySide(windows);
    if (!image.save(QString::fromLocal8Bit(argv[first]), "PNG")) {
        std::fprintf(stderr, "paneweaver-render: cannot write %s\n", argv[first]);
        return 1;
    }
    return 0;
}
