#include "GenerationRun.h"

#include "CaptureLayout.h"
#include "ImageMapScan.h"
#include "LanguageTag.h"
#include "PageFiles.h"
#include "PageForms.h"
#include "PageWriter.h"
#include "SiteFile.h"
#include "TabFileStem.h"
#include "TemplateWindow.h"
#include "core/Exceptions.h"
#include "io/FileStore.h"
#include "io/GifFormat.h"
#include "look/ClassicPalette.h"
#include "look/DrawingSurface.h"

#include <QImage>
#include <QMap>
#include <QPainter>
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
    Run(const Site& site, const QString& folder, TemplateWindow& window, const RunOptions& options)
        : m_window(window)
        , m_options(options)
        , m_site(site)
        , m_pageForm(pageFormTraits(site.form))
        , m_tabs(site.tabs)
        , m_destination(folder)
        , m_width(site.size.width())
        , m_height(site.size.height())
    {
        if (m_site.language.isEmpty())
            m_site.language = localeLanguage();
    }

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

    // Throws the Refusal that says why the run must not start, if it must not.
    void checkCanStart() const
    {
        if (m_tabs.isEmpty())
            throw Refusal(QStringLiteral("You must place at least 1 tab"));
        const QString styleSheet = QLatin1String(m_pageForm.styleSheetName);
        const QString styleSheetStem = styleSheet.first(std::max<qsizetype>(0, styleSheet.indexOf(u'.')));
        for (int i = 0; i < m_tabs.size(); ++i) {
            const QString stem = tabFileStem(m_tabs.at(i), i);
            if (stem == kLeftPiece || stem == kRightPiece || stem == kBottomPiece)
                throw Refusal(QStringLiteral("The tab %1 would be written as %2.%3, which the window's frame "
                                             "needs. Rename the tab.")
                                  .arg(quoted(m_tabs.at(i)), stem, QLatin1String(m_pageForm.pictureType)));
            if (!styleSheetStem.isEmpty() && stem == styleSheetStem)
                throw Refusal(QStringLiteral("The tab %1 would be written as %2.html beside %3, the pages' "
                                             "stylesheet. Rename the tab.")
                                  .arg(quoted(m_tabs.at(i)), stem, styleSheet));
        }
    }

    void writeTabFiles(FileTransaction& files)
    {
        for (int i = 0; i < m_tabs.size(); ++i) {
            m_window.selectTab(i);
            capture(0, m_width, capture::kStripHeight);
            const QString stem = tabFileStem(m_tabs.at(i), i);
            saveImage(files, stem);
            PageContent page{
                .title = m_site.title,
                .width = m_width,
                .height = m_height,
                .leftHeight = m_height,
                .rightHeight = m_height,
                .selected = i,
                .captions = m_tabs,
                .areas = scanImageMap(m_image, i, int(m_tabs.size())),
                .altText = m_site.alt,
                .language = m_site.language,
            };
            for (const MapArea& area : page.areas)
                m_firstUnlinked = std::max(m_firstUnlinked, area.tab + 1);
            const QString pageName = stem + QStringLiteral(".html");
            std::optional<QByteArray> content;
            if (m_options.keepContent) {
                auto [existing, path] = existingPage(files, i, pageName);
                if (existing) {
                    content = contentToKeep(*existing, path);
                    keepEditedHeights(*existing, page);
                }
            }
            files.write(pageName, m_pageForm.page(page, content));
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
            throw Refusal(describeFailure(e).text
                          + QStringLiteral(" Fix the site file, or delete it: the run writes a new one."));
        }
    }

    // Last, so that a site file stands only beside the page set it describes.
    void writeSiteFile(FileTransaction& files) const
    {
        files.write(QLatin1String(kSiteFileName), siteFileBytes(m_site));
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
        if (m_pageForm.styleSheet)
            files.write(QLatin1String(m_pageForm.styleSheetName), m_pageForm.styleSheet(m_width, m_height));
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
        const QString name = stem + u'.' + QLatin1String(m_pageForm.pictureType);
        files.write(name, encoded(files, name, m_pageForm.encodePicture));
        if (m_pageForm.gifBeside && m_site.gif)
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
        if (heights.left && *heights.left != m_previous->size.height())
            page.leftHeight = *heights.left;
        if (heights.right && *heights.right != m_previous->size.height())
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
    const RunOptions& m_options;
    Site m_site; // as the site file records it: the language is never left to the locale
    const PageFormTraits& m_pageForm;
    const QStringList m_tabs;
    const QString m_destination;
    const int m_width;
    const int m_height;
    QImage m_image; // the image being written: a strip, then each frame piece
    QStringList m_warnings;
    int m_firstUnlinked = 0; // past the last tab that some page links to
    std::optional<Site> m_previous;
};

} // namespace

GenerationResult runGeneration(const Site& site, const QString& folder, TemplateWindow& window,
                               const RunOptions& options)
{
    Run run(site, folder, window, options);
    run.checkCanStart();
    const Folder destination = run.openDestination();
    FileTransaction files(destination);
    run.readPreviousSite(files);
    run.writeTabFiles(files);
    run.writeFramePieces(files);
    run.writeSiteFile(files);
    files.commit();
    QStringList written;
    for (const QString& name : files.names())
        written.append(destination.filePath(name));
    return {.written = written, .warnings = run.warnings()};
}

} // namespace pw
