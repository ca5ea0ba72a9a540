#include "GenerationRun.h"

#include "CaptureLayout.h"
#include "ImageMapScan.h"
#include "PageWriter.h"
#include "TabFileStem.h"
#include "TemplateWindow.h"
#include "platform/Bitmap.h"
#include "platform/ClassicPalette.h"
#include "platform/Exceptions.h"

#include <array>

namespace pw {

namespace {

// The right-edge piece does not depend on the screen: every row reads face, face, shadow, dark
// shadow (the display area's right edge), then the same again (the window's right frame).
constexpr std::array<QColor ClassicPalette::*, capture::kSideWidth> kRightEdgeColumns{
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
};

class Run {
public:
    Run(TemplateWindow& window, const PageOptions& options)
        : m_window(window)
        , m_options(options)
        , m_tabs(window.tabs())
        , m_destination(window.destination())
        , m_title(window.title())
        , m_width(window.width())
        , m_height(window.height())
    {
    }

    const QStringList& tabs() const { return m_tabs; }
    const QStringList& written() const { return m_written; }

    void writeTabFiles()
    {
        for (int i = 0; i < m_tabs.size(); ++i) {
            m_window.selectTab(i);
            capture(0, m_width, capture::kStripHeight);
            const QString stem = tabFileStem(m_tabs.at(i), i);
            saveBitmap(stem);
            const PageContent page{
                .title = m_title,
                .width = m_width,
                .height = m_height,
                .selected = i,
                .captions = m_tabs,
                .areas = scanImageMap(m_bitmap.image(), i, int(m_tabs.size())),
            };
            const QString path = pathOf(stem + QStringLiteral(".html"));
            writeTabPage(path, page, m_options);
            m_written.append(path);
        }
        m_window.selectTab(-1);
    }

    void writeFramePieces()
    {
        capture(capture::kStripHeight, capture::kSideWidth, capture::kSideHeight);
        saveBitmap(QStringLiteral("windowleftside"));

        Canvas& canvas = m_bitmap.canvas();
        for (int x = 0; x < capture::kSideWidth; ++x) {
            canvas.setPenColor(classicPalette().*kRightEdgeColumns[x]);
            canvas.moveTo(x, 0);
            canvas.lineTo(x, capture::kSideHeight);
        }
        saveBitmap(QStringLiteral("windowrightside"));

        capture(m_height - capture::kBottomHeight, m_width, capture::kBottomHeight);
        saveBitmap(QStringLiteral("windowbottom"));
    }

private:
    // Copies window rows [top, top + rows) and columns [0, columns) into the bitmap, made that size.
    void capture(int top, int columns, int rows)
    {
        m_bitmap.setWidth(columns);
        m_bitmap.setHeight(rows);
        const QPoint windowOrigin(-FrameGeometry::kBorder, -FrameGeometry::kClientTop);
        m_bitmap.canvas().copyRect(QRect(0, 0, columns, rows), m_window.screen(),
                                   QRect(windowOrigin + QPoint(0, top), QSize(columns, rows)));
    }

    void saveBitmap(const QString& stem)
    {
        const QString path = pathOf(stem + QStringLiteral(".bmp"));
        m_bitmap.saveToFile(path);
        m_written.append(path);
    }

    QString pathOf(const QString& name) const { return m_destination + u'/' + name; }

    TemplateWindow& m_window;
    const PageOptions& m_options;
    const QStringList m_tabs;
    const QString m_destination;
    const QString m_title;
    const int m_width;
    const int m_height;
    Bitmap m_bitmap;
    QStringList m_written;
};

} // namespace

GenerationResult runGeneration(TemplateWindow& window, const PageOptions& options)
{
    using Kind = GenerationFailure::Kind;
    Run run(window, options);
    if (run.tabs().isEmpty())
        return {.written = {}, .failure = GenerationFailure{Kind::Refused, QStringLiteral("You must place at least 1 tab"), {}}};
    try {
        run.writeTabFiles();
        run.writeFramePieces();
    } catch (const Exception& e) {
        return {.written = run.written(), .failure = GenerationFailure{Kind::Stopped, e.message(), {}}};
    }
    return {.written = run.written(), .failure = std::nullopt};
}

} // namespace pw
