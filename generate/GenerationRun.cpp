#include "GenerationRun.h"

#include "CaptureLayout.h"
#include "ImageMapScan.h"
#include "ModernPage.h"
#include "PageFiles.h"
#include "PageWriter.h"
#include "SiteFile.h"
#include "TabFileStem.h"
#include "TemplateWindow.h"
#include "io/BmpFormat.h"
#include "look/DrawingSurface.h"
#include "look/ClassicPalette.h"
#include "core/Exceptions.h"
#include "io/FileStore.h"
#include "io/GifFormat.h"
#include "io/PngFormat.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QMap>
#include <QSet>

#include <array>

namespace pw {

namespace {

// The right-edge piece does not depend on the screen: every row reads face, face, shadow, dark
// shadow (the display area's right edge), then the same again (the window's right frame).
constexpr std::array<QColor ClassicPalette::*, capture::kSideWidth> kRightEdgeColumns{
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
};

const QString kLeftPiece = QLatin1String(files::kLeftPiece);
const QString kRightPiece = QLatin1String(files::kRightPiece);
const QString kBottomPiece = QLatin1String(files::kBottomPiece);
const QString kStyleSheet = QLatin1String(files::kWindowStyleSheet);
// A tab whose page would be named like the stylesheet: "window".
const QString kStyleSheetStem = kStyleSheet.first(kStyleSheet.indexOf(u'.'));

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
        , m_language(options.language.isEmpty() ? localeLanguage() : options.language)
    {
    }

    const QStringList& tabs() const { return m_tabs; }
    bool modern() const { return m_options.form == PageForm::Modern; }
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
        if (modern()) {
            for (int i = 0; i < m_tabs.size(); ++i)
                if (tabFileStem(m_tabs.at(i), i) == kStyleSheetStem)
                    return QStringLiteral("The tab %1 would be written as %2.html beside %3, the pages' "
                                          "stylesheet. Rename the tab.")
                        .arg(quoted(m_tabs.at(i)), kStyleSheetStem, kStyleSheet);
        }
        return {};
    }

    void writeTabFiles(FileTransaction& files)
    {
        for (int i = 0; i < m_tabs.size(); ++i) {
            m_window.selectTab(i);
            capture(0, m_width, capture::kStripHeight);
            const QString stem = tabFileStem(m_tabs.at(i), i);
            saveImage(files, stem);
            PageContent page{
                .title = m_title,
                .width = m_width,
                .height = m_height,
                .leftHeight = m_height,
                .rightHeight = m_height,
                .selected = i,
                .captions = m_tabs,
                .areas = scanImageMap(m_image, i, int(m_tabs.size())),
            };
            for (const MapArea& area : page.areas)
                m_firstUnlinked = std::max(m_firstUnlinked, area.tab + 1);
            const QString pageName = stem + QStringLiteral(".html");
            std::optional<QByteArray> content;
            if (m_options.keepContent) {
                auto [existing, path] = existingPage(files, i, pageName);
                if (existing) {
                    content = contentToKeep(*existing, path);
                    if (!modern())
                        keepEditedHeights(*existing, page);
                }
            }
            if (modern())
                files.write(pageName, modernPage(page, m_language, content.value_or(kModernDefaultContent)));
            else
                writeTabPage(files, pageName, page, m_options, content);
        }
        m_window.selectTab(-1);
        warnOfSharedNames();
        warnOfTabsThatDoNotFit();
        warnOfPagesWithoutTab(files.folder());
    }

    // What the folder's site file says the site was when it was last made, if it says anything.
    void readPreviousSite(FileTransaction& files)
    {
        const std::optional<QByteArray> bytes = files.read(QLatin1String(kSiteFileName));
        if (!bytes)
            return;
        try {
            m_previous = readSiteFile(*bytes, files.folder().filePath(QLatin1String(kSiteFileName)));
        } catch (const SiteFileError& e) {
            throw Refusal(failureText(e)
                          + QStringLiteral(" Fix the site file, or delete it: the run writes a new one."));
        }
    }

    // Last, so that a site file stands only beside the page set it describes.
    void writeSiteFile(FileTransaction& files) const
    {
        const SiteDefinition site{
            .title = m_title,
            .width = m_width,
            .height = m_height,
            .tabs = m_tabs,
            .pages = QLatin1String(m_options.form == PageForm::Modern ? kModernPages : kClassicPages),
            .lang = m_language,
            .gif = m_options.gif,
            .alt = m_options.altText,
        };
        files.write(QLatin1String(kSiteFileName), siteFileBytes(site));
    }

    void writeFramePieces(FileTransaction& files)
    {
        capture(capture::kStripHeight, capture::kSideWidth, capture::kSideHeight);
        saveImage(files, kLeftPiece);

        m_image = QImage(capture::kSideWidth, capture::kSideHeight, QImage::Format_RGB32);
        QPainter painter(&m_image);
        for (int x = 0; x < capture::kSideWidth; ++x)
            painter.fillRect(x, 0, 1, capture::kSideHeight, classicPalette().*kRightEdgeColumns[x]);
        painter.end();
        saveImage(files, kRightPiece);

        capture(m_height - capture::kBottomHeight, m_width, capture::kBottomHeight);
        saveImage(files, kBottomPiece);
        if (modern())
            files.write(kStyleSheet, windowStyleSheet(m_width, m_height));
    }

private:
    // Copies window rows [top, top + rows) and columns [0, columns) into the run's image.
    void capture(int top, int columns, int rows)
    {
        const QPoint windowOrigin = -FrameGeometry::kClientOrigin;
        m_image = m_window.screen().pixels(QRect(windowOrigin + QPoint(0, top), QSize(columns, rows)));
    }

    // The image in the file's format; a failure names the file.
    template <class Encoder>
    auto encoded(const FileTransaction& files, const QString& name, Encoder encode) const
    {
        try {
            return encode(m_image);
        } catch (const EncodeError& e) {
            throw e.forFile(files.folder().filePath(name));
        }
    }

    void saveImage(FileTransaction& files, const QString& stem)
    {
        if (modern()) {
            const QString name = stem + QStringLiteral(".png");
            files.write(name, encoded(files, name, encodePng));
            return;
        }
        files.write(stem + QStringLiteral(".bmp"), encodeBmp(m_image, m_image.width(), m_image.height()));
        if (m_options.gif)
            saveGif(files, stem);
    }

    void saveGif(FileTransaction& files, const QString& stem)
    {
        const QString name = stem + QStringLiteral(".gif");
        const GifEncoding gif = encoded(files, name, encodeGif);
        if (gif.quantized)
            m_warnings.append(
                QStringLiteral("%1 has more than 256 colours; its GIF approximates them (median cut).").arg(name));
        files.write(name, gif.bytes);
    }

    // The page whose content the tab's new page keeps, and its path: the tab's own page, or, for a
    // tab renamed in place whose own page does not exist yet, the page of the tab it replaced.
    std::pair<std::optional<QByteArray>, QString> existingPage(FileTransaction& files, int tab, const QString& name)
    {
        if (std::optional<QByteArray> own = files.read(name))
            return {own, files.folder().filePath(name)};
        if (!m_previous || tab >= m_previous->tabs.size())
            return {};
        const QString& before = m_previous->tabs.at(tab);
        if (m_previous->tabs.contains(m_tabs.at(tab)) || m_tabs.contains(before))
            return {};
        const QString renamed = tabFileStem(before, tab) + QStringLiteral(".html");
        return {files.read(renamed), files.folder().filePath(renamed)};
    }

    // A side piece's HEIGHT number that differs from the height the site was made with was set by
    // the page's owner, and stays; one that does not follows the window.
    void keepEditedHeights(const QByteArray& existing, PageContent& page) const
    {
        if (!m_previous)
            return;
        const SideHeights heights = sideHeightsOf(existing);
        if (heights.left && *heights.left != m_previous->height)
            page.leftHeight = *heights.left;
        if (heights.right && *heights.right != m_previous->height)
            page.rightHeight = *heights.right;
    }

    // Pages are never deleted: a tab that left the site leaves its page, and the user is told.
    void warnOfPagesWithoutTab(const Folder& folder)
    {
        if (!m_previous)
            return;
        QSet<QString> stems;
        for (int i = 0; i < m_tabs.size(); ++i)
            stems.insert(tabFileStem(m_tabs.at(i), i));
        for (int i = 0; i < m_previous->tabs.size(); ++i) {
            const QString stem = tabFileStem(m_previous->tabs.at(i), i);
            const QString page = stem + QStringLiteral(".html");
            if (stems.contains(stem) || !folder.hasFile(page))
                continue;
            stems.insert(stem);
            m_warnings.append(QStringLiteral("%1 belongs to no tab any more; its content is still there.").arg(page));
        }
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
    QImage m_image; // the image being written: a strip, then each frame piece
    QStringList m_warnings;
    int m_firstUnlinked = 0; // past the last tab that some page links to
    std::optional<SiteDefinition> m_previous;
    const QString m_language;
};

GenerationResult failedWith(GenerationFailure::Kind kind, const Exception& failure)
{
    return {.written = {},
            .warnings = {},
            .failure = GenerationFailure{kind, failure.message(), failure.detail(), failureText(failure)}};
}

} // namespace

GenerationResult runGeneration(TemplateWindow& window, const PageOptions& options)
{
    using Kind = GenerationFailure::Kind;
    Run run(window, options);
    if (const QString refusal = run.refusal(); !refusal.isEmpty())
        return failedWith(Kind::Refused, Refusal(refusal));
    try {
        const Folder folder = run.openDestination();
        FileTransaction files(folder);
        run.readPreviousSite(files);
        run.writeTabFiles(files);
        run.writeFramePieces(files);
        run.writeSiteFile(files);
        files.commit();
        QStringList written;
        for (const QString& name : files.names())
            written.append(folder.filePath(name));
        return {.written = written, .warnings = run.warnings(), .failure = std::nullopt};
    } catch (const Refusal& e) {
        return failedWith(Kind::Refused, e);
    } catch (const Exception& e) {
        return failedWith(Kind::Failed, e);
    } catch (const std::bad_alloc&) {
        return failedWith(Kind::Failed, Exception(QStringLiteral("Out of memory")));
    }
}

} // namespace pw
