#include "GenerationRun.h"

#include "CaptureLayout.h"
#include "ImageMapScan.h"
#include "PageWriter.h"
#include "TabFileStem.h"
#include "TemplateWindow.h"
#include "platform/Bitmap.h"
#include "platform/BmpFormat.h"
#include "platform/ClassicPalette.h"
#include "platform/Exceptions.h"
#include "platform/FileStore.h"
#include "platform/GifFormat.h"

#include <QFileInfo>
#include <QMap>

#include <array>

namespace pw {

namespace {

// The right-edge piece does not depend on the screen: every row reads face, face, shadow, dark
// shadow (the display area's right edge), then the same again (the window's right frame).
constexpr std::array<QColor ClassicPalette::*, capture::kSideWidth> kRightEdgeColumns{
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
};

const QString kLeftPiece = QStringLiteral("windowleftside");
const QString kRightPiece = QStringLiteral("windowrightside");
const QString kBottomPiece = QStringLiteral("windowbottom");

QString quoted(const QString& text) { return u'"' + text + u'"'; }

// "A", "A and B", "A, B and C".
QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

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
    // A folder that cannot be opened is reported as the first file that cannot be created in it.
    Folder openDestination() const
    {
        try {
            return Folder(m_destination);
        } catch (const FolderError& e) {
            throw FileCreateError(m_destination + u'/' + tabFileStem(m_tabs.first(), 0) + QStringLiteral(".bmp"),
                                  e.systemError());
        }
    }
    const QStringList& warnings() const { return m_warnings; }

    // Why the run must not start, if it must not.
    QString refusal() const
    {
        if (m_tabs.isEmpty())
            return QStringLiteral("You must place at least 1 tab");
        for (int i = 0; i < m_tabs.size(); ++i) {
            const QString stem = tabFileStem(m_tabs.at(i), i);
            if (stem == kLeftPiece || stem == kRightPiece || stem == kBottomPiece)
                return QStringLiteral("The tab %1 would be written as %2.bmp, which the window's frame needs. "
                                      "Rename the tab.")
                    .arg(quoted(m_tabs.at(i)), stem);
        }
        return {};
    }

    void writeTabFiles(FileTransaction& files)
    {
        for (int i = 0; i < m_tabs.size(); ++i) {
            m_window.selectTab(i);
            capture(0, m_width, capture::kStripHeight);
            const QString stem = tabFileStem(m_tabs.at(i), i);
            saveBitmap(files, stem);
            const PageContent page{
                .title = m_title,
                .width = m_width,
                .height = m_height,
                .selected = i,
                .captions = m_tabs,
                .areas = scanImageMap(m_bitmap.image(), i, int(m_tabs.size())),
            };
            for (const MapArea& area : page.areas)
                m_firstUnlinked = std::max(m_firstUnlinked, area.tab + 1);
            writeTabPage(files, stem + QStringLiteral(".html"), page, m_options);
        }
        m_window.selectTab(-1);
        warnOfSharedNames();
        warnOfTabsThatDoNotFit();
    }

    void writeFramePieces(FileTransaction& files)
    {
        capture(capture::kStripHeight, capture::kSideWidth, capture::kSideHeight);
        saveBitmap(files, kLeftPiece);

        Canvas& canvas = m_bitmap.canvas();
        for (int x = 0; x < capture::kSideWidth; ++x) {
            canvas.setPenColor(classicPalette().*kRightEdgeColumns[x]);
            canvas.moveTo(x, 0);
            canvas.lineTo(x, capture::kSideHeight);
        }
        saveBitmap(files, kRightPiece);

        capture(m_height - capture::kBottomHeight, m_width, capture::kBottomHeight);
        saveBitmap(files, kBottomPiece);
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

    void saveBitmap(FileTransaction& files, const QString& stem)
    {
        files.write(stem + QStringLiteral(".bmp"), encodeBmp(m_bitmap.image(), m_bitmap.width(), m_bitmap.height()));
        if (m_options.gif)
            saveGif(files, stem);
    }

    void saveGif(FileTransaction& files, const QString& stem)
    {
        const QString name = stem + QStringLiteral(".gif");
        const GifEncoding gif = encodeGif(m_bitmap.image());
        if (gif.quantised)
            m_warnings.append(
                QStringLiteral("%1 has more than 256 colours; its GIF approximates them (median cut).").arg(name));
        files.write(name, gif.bytes);
    }

    void warnOfSharedNames()
    {
        QMap<QString, QStringList> captionsByStem;
        QStringList stemsInOrder;
        for (int i = 0; i < m_tabs.size(); ++i) {
            const QString stem = tabFileStem(m_tabs.at(i), i);
            QStringList& captions = captionsByStem[stem];
            if (captions.size() == 1)
                stemsInOrder.append(stem);
            captions.append(quoted(m_tabs.at(i)));
        }
        for (const QString& stem : stemsInOrder)
            m_warnings.append(QStringLiteral("The tabs %1 share the file name %2: only the last one's files are kept.")
                                  .arg(listed(captionsByStem.value(stem)), stem));
    }

    void warnOfTabsThatDoNotFit()
    {
        if (m_firstUnlinked < m_tabs.size())
            m_warnings.append(QStringLiteral("The tab %1 and any after it do not fit in the window's width: no page "
                                             "links to them, and their pages show no selected tab.")
                                  .arg(quoted(m_tabs.at(m_firstUnlinked))));
    }

    TemplateWindow& m_window;
    const PageOptions& m_options;
    const QStringList m_tabs;
    const QString m_destination;
    const QString m_title;
    const int m_width;
    const int m_height;
    Bitmap m_bitmap;
    QStringList m_warnings;
    int m_firstUnlinked = 0; // past the last tab that some page links to
};

} // namespace

GenerationResult runGeneration(TemplateWindow& window, const PageOptions& options)
{
    using Kind = GenerationFailure::Kind;
    Run run(window, options);
    if (const QString refusal = run.refusal(); !refusal.isEmpty())
        return {.written = {}, .warnings = {}, .failure = GenerationFailure{Kind::Refused, refusal, {}}};
    try {
        const Folder folder = run.openDestination();
        FileTransaction files(folder);
        run.writeTabFiles(files);
        run.writeFramePieces(files);
        files.commit();
        QStringList written;
        for (const QString& name : files.names())
            written.append(folder.filePath(name));
        return {.written = written, .warnings = run.warnings(), .failure = std::nullopt};
    } catch (const Refusal& e) {
        return {.written = {}, .warnings = {}, .failure = GenerationFailure{Kind::Refused, e.message(), e.detail()}};
    } catch (const Exception& e) {
        return {.written = {}, .warnings = {}, .failure = GenerationFailure{Kind::Failed, e.message(), e.detail()}};
    } catch (const std::bad_alloc&) {
        return {.written = {},
                .warnings = {},
                .failure = GenerationFailure{Kind::Failed, QStringLiteral("Out of memory"), {}}};
    }
}

} // namespace pw
