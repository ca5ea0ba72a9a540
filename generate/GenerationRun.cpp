#include "GenerationRun.h"

#include "CaptureLayout.h"
#include "ImageMap.h"
#include "LanguageTag.h"
#include "PageFiles.h"
#include "PageForms.h"
#include "PageWriter.h"
#include "SiteFile.h"
#include "TabFileStem.h"
#include "TemplateWindow.h"
#include "WriteRecord.h"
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
        , m_givenPages(site.pages)
        , m_destination(folder)
        , m_width(site.size.width())
        , m_height(site.size.height())
    {
        if (m_site.language.isEmpty())
            m_site.language = localeLanguage();
        m_site.record = {};
        m_site.pages.clear(); // the stems this run writes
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
        for (int i = 0; i < m_tabs.size(); ++i)
            m_stems.insert(tabFileStem(m_tabs.at(i), i));
        for (int i = 0; i < m_tabs.size(); ++i) {
            m_window.selectTab(i);
            capture(0, m_width, capture::kStripHeight);
            const QString stem = tabFileStem(m_tabs.at(i), i);
            saveImage(files, stem);
            writePage(files, i, stem);
            m_site.pages.append(stem);
        }
        m_window.selectTab(-1);
        warnOfSharedNames();
        warnOfTabsThatDoNotFit();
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
                          + QStringLiteral(" Fix the site file, or delete it: the run then writes a new one, but the "
                                           "heights and tab pages it recorded are lost, and no file it recorded is "
                                           "checked or removed."));
        }
    }

    // Last, so that a site file stands only beside the page set it describes.
    void writeSiteFile(FileTransaction& files)
    {
        m_site.record.present = true;
        files.write(QLatin1String(kSiteFileName), siteFileBytes(m_site));
    }

    // Throws PageEditedError for the pages changed outside their cells, unless told to replace them.
    void checkEdits() const
    {
        if (!m_edits.isEmpty() && !m_options.replaceEdits)
            throw PageEditedError(m_edits);
    }

    // The files the last run wrote and this one does not: removed where nobody changed them since,
    // named where they stay. Without a record, pages without a tab are named as before.
    void settleLeftovers(FileTransaction& files)
    {
        if (!hasRecord()) {
            warnOfMissingRecord();
            warnOfPagesWithoutTab(files.folder());
            return;
        }
        const WriteRecord& before = m_previous->record;
        for (auto it = before.files.cbegin(); it != before.files.cend(); ++it) {
            if (m_site.record.files.contains(it.key()) || m_removed.contains(it.key())
                || it.key() == QLatin1String(kSiteFileName))
                continue;
            const std::optional<QByteArray> bytes = files.read(it.key());
            if (!bytes)
                continue;
            settleLeftover(files, it.key(), *it, *bytes);
        }
        // A renamed tab's old page was named as it moved: each file is named once.
        QStringList removed = m_removed;
        removed.removeIf([this](const QString& name) { return m_renamedFrom.contains(name); });
        if (!removed.isEmpty())
            m_warnings.append(QStringLiteral("Removed %1: the site no longer uses %2.")
                                  .arg(listed(removed),
                                       removed.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    }

    QStringList removedPaths(const Folder& folder) const
    {
        QStringList paths;
        for (const QString& name : m_removed)
            paths.append(folder.filePath(name));
        return paths;
    }
    const Site& site() const { return m_site; }

    void writeFramePieces(FileTransaction& files)
    {
        capture(capture::kStripHeight, capture::kSideWidth, capture::kSideHeight);
        saveImage(files, kLeftPiece);

        m_image = QImage(capture::kSideWidth, capture::kSideHeight, QImage::Format_RGB32);
        QPainter painter(&m_image);
        for (int x = 0; x < capture::kSideWidth; ++x)
            painter.fillRect(x, 0, 1, capture::kSideHeight, m_site.palette.*kRightEdgeColumns[x]);
        painter.end();
        saveImage(files, kRightPiece);

        capture(m_height - capture::kBottomHeight, m_width, capture::kBottomHeight);
        saveImage(files, kBottomPiece);
        if (m_pageForm.styleSheet)
            put(files, QLatin1String(m_pageForm.styleSheetName),
                m_pageForm.styleSheet(m_site.palette, m_width, m_height));
    }

private:
    bool hasRecord() const { return m_previous && m_previous->record.present && !m_previous->record.damaged; }

    // Writes the file and records what it holds.
    void put(FileTransaction& files, const QString& name, const QByteArray& bytes)
    {
        files.write(name, bytes);
        WrittenFile written{.sha256 = sha256Hex(bytes)};
        if (name.endsWith(QLatin1String(".html")))
            written.layoutSha256 = layoutSha256(bytes).value_or(QByteArray());
        m_site.record.files.insert(name, written);
    }

    void writePage(FileTransaction& files, int tab, const QString& stem)
    {
        PageContent page{
            .title = m_site.title,
            .width = m_width,
            .height = m_height,
            .leftHeight = m_height,
            .rightHeight = m_height,
            .selected = tab,
            .captions = m_tabs,
            .areas = imageMapAreas(m_window.tabRow()),
            .altText = m_site.alt,
            .language = m_site.language,
            .palette = m_site.palette,
        };
        for (const MapArea& area : page.areas)
            m_firstUnlinked = std::max(m_firstUnlinked, area.tab + 1);
        const QString name = stem + QStringLiteral(".html");
        const std::optional<QByteArray> existing = files.read(name);
        const std::optional<QByteArray> renamedFrom = pageRenamedFrom(files, tab, stem, existing);
        const std::optional<QByteArray>& source = renamedFrom ? renamedFrom : existing;
        std::optional<QByteArray> content;
        if (m_options.keepContent && source) {
            content = contentToKeep(*source, files.folder().filePath(renamedFrom ? pageOf(tab) : name));
            keepEditedHeights(*source, page);
        }
        const QByteArray bytes = m_pageForm.page(page, content);
        if (existing)
            noteEdits(files, name, *existing, bytes);
        put(files, name, bytes);
    }

    QString pageOf(int tab) const { return m_givenPages.value(tab) + QStringLiteral(".html"); }

    // For a tab renamed since the last run (its recorded page is not the page its caption names), the
    // page its content lives in, which this run removes. Throws when the tab's new page holds content
    // of its own.
    std::optional<QByteArray> pageRenamedFrom(FileTransaction& files, int tab, const QString& stem,
                                              const std::optional<QByteArray>& own)
    {
        const QString before = m_givenPages.value(tab);
        if (before.isEmpty() || before == stem || m_stems.contains(before))
            return std::nullopt;
        const QString oldName = before + QStringLiteral(".html");
        const std::optional<QByteArray> old = files.read(oldName);
        if (!old)
            return std::nullopt;
        const QString newName = stem + QStringLiteral(".html");
        if (own && !hasBlankContent(*own) && !hasBlankContent(*old))
            throw Refusal(QStringLiteral("The tab %1 was renamed, so its content moves from %2 to %3, but %3 holds "
                                         "content of its own. Move what %3 holds into %2, or delete one of the "
                                         "two pages.")
                              .arg(quoted(m_tabs.at(tab)), files.folder().filePath(oldName),
                                   files.folder().filePath(newName)));
        noteEdits(files, oldName, *old, std::nullopt);
        files.remove(oldName);
        m_removed.append(oldName);
        m_renamedFrom.insert(oldName);
        m_warnings.append(QStringLiteral("%1 is now %2.").arg(oldName, newName));
        if (own && !hasBlankContent(*own))
            return std::nullopt;
        return old;
    }

    // Notes a page that was changed outside its content cell since the last run wrote it.
    // `replacement` is what takes its place (none when it is removed).
    void noteEdits(const FileTransaction& files, const QString& name, const QByteArray& existing,
                   const std::optional<QByteArray>& replacement)
    {
        if (!hasRecord())
            return;
        const auto recorded = m_previous->record.files.constFind(name);
        if (recorded == m_previous->record.files.cend() || recorded->layoutSha256.isEmpty())
            return;
        if (layoutSha256(existing) == recorded->layoutSha256)
            return;
        const int line = replacement ? firstChangedLine(existing, *replacement) : 1;
        m_edits.append({files.folder().filePath(name), std::max(line, 1)});
    }

    void settleLeftover(FileTransaction& files, const QString& name, const WrittenFile& recorded,
                        const QByteArray& bytes)
    {
        const bool page = !recorded.layoutSha256.isEmpty();
        const bool unchanged = page ? layoutSha256(bytes) == recorded.layoutSha256
                                    : sha256Hex(bytes) == recorded.sha256;
        if (unchanged && (!page || hasBlankContent(bytes))) {
            files.remove(name);
            m_removed.append(name);
            return;
        }
        // Kept in the record, so that every run names it until its owner deals with it.
        m_site.record.files.insert(name, recorded);
        if (page && unchanged)
            m_warnings.append(QStringLiteral("%1 belongs to no tab; its content is still there.").arg(name));
        else
            m_warnings.append(
                QStringLiteral("%1 was changed since Paneweaver wrote it, and the site no longer uses it; it is "
                               "left as it is.")
                    .arg(name));
    }

    void warnOfMissingRecord()
    {
        if (!m_previous)
            return;
        m_warnings.append(
            m_previous->record.damaged
                ? QStringLiteral("The record of written files in %1 is damaged: this run checked no page for edits "
                                 "outside its content cell and removed no file; the next run can.")
                      .arg(QLatin1String(kSiteFileName))
                : QStringLiteral("%1 held no record of written files (an earlier version made it): this run checked "
                                 "no page for edits outside its content cell and removed no file; the next run can.")
                      .arg(QLatin1String(kSiteFileName)));
    }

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
        put(files, name, encoded(files, name, m_pageForm.encodePicture));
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
        put(files, name, gif.bytes);
    }

    // A side piece's HEIGHT number that differs from the height the site was made with was set by
    // the page's owner, and stays; one that does not follows the window.
    void keepEditedHeights(const QByteArray& existing, PageContent& page)
    {
        const SideHeights heights = sideHeightsOf(existing);
        if (!m_previous) {
            warnOfLostHeights(heights, page);
            return;
        }
        if (heights.left && *heights.left != m_previous->size.height())
            page.leftHeight = *heights.left;
        if (heights.right && *heights.right != m_previous->size.height())
            page.rightHeight = *heights.right;
    }

    // Without a site file, the height the page was made with is not known: equal side heights
    // other than the window's were most likely set by hand, and are named as they go.
    void warnOfLostHeights(const SideHeights& heights, const PageContent& page)
    {
        if (!heights.left || !heights.right || *heights.left != *heights.right || *heights.left == m_height)
            return;
        m_warnings.append(QStringLiteral("%1: its side pieces' heights, %2 and %3, become %4, the window's height; "
                                         "no site file recorded the height the page was made with.")
                              .arg(tabFileStem(page.captions.at(page.selected), page.selected)
                                   + QStringLiteral(".html"))
                              .arg(*heights.left)
                              .arg(*heights.right)
                              .arg(m_height));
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
            m_warnings.append(QStringLiteral("%1 belongs to no tab; its content is still there.").arg(page));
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
    const QStringList m_givenPages; // the page each tab's content lives in, as the site says
    const QString m_destination;
    const int m_width;
    const int m_height;
    QImage m_image; // the image being written: a strip, then each frame piece
    QStringList m_warnings;
    int m_firstUnlinked = 0; // past the last tab that some page links to
    std::optional<Site> m_previous;
    QSet<QString> m_stems;       // the stems of this run's tabs
    QStringList m_removed;       // names removed, in order
    QSet<QString> m_renamedFrom; // the old pages of renamed tabs, among them
    QList<PageEditedError::Edit> m_edits;
};

} // namespace

PageEditedError::PageEditedError(const QList<Edit>& edits)
    : Refusal(QStringLiteral("%1 was changed outside its content cell since Paneweaver wrote it (line %2)%3. Move "
                             "the change between the marked comments (or into site.css), or let the run replace it.")
                  .arg(edits.first().path)
                  .arg(edits.first().line)
                  .arg(edits.size() > 1 ? QStringLiteral(", and %1 more pages were too").arg(edits.size() - 1)
                                        : QString()))
    , m_edits(edits)
{
}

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
    run.settleLeftovers(files);
    run.checkEdits();
    run.writeSiteFile(files);
    files.commit();
    QStringList written;
    for (const QString& name : files.names())
        written.append(destination.filePath(name));
    return {.written = written,
            .warnings = run.warnings(),
            .removed = run.removedPaths(destination),
            .site = run.site()};
}

} // namespace pw
