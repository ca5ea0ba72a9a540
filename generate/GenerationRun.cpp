#include "GenerationRun.h"

#include "ContentCell.h"
#include "PageFiles.h"
#include "PageForms.h"
#include "PageWriter.h"
#include "RunPlan.h"
#include "RunThreads.h"
#include "SiteFile.h"
#include "SiteIcon.h"
#include "TabFileStem.h"
#include "Wording.h"
#include "WriteRecord.h"
#include "core/Exceptions.h"
#include "io/FileStore.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <future>
#include <memory>
#include <vector>

namespace pw {

namespace {

// The folder as a run finds it: its transaction begun (the lock taken, a killed run's moves
// finished), and the files the commit reads first read ahead.
struct OpenedFolder {
    std::unique_ptr<Folder> folder;
    std::unique_ptr<FileTransaction> files;
    QHash<QString, std::optional<QByteArray>> readAhead; // by name
};

// The commit of a planned run: what the folder holds decides where each tab's content comes from,
// which pages were edited and which files of the last run go; then every file is staged and the
// transaction moves them all into place.
class Commit {
public:
    Commit(const RunPlan& plan, const RunOptions& options)
        : m_plan(plan)
        , m_options(options)
        , m_site(plan.site)
        , m_pageForm(pageFormTraits(plan.site.form))
        , m_tabs(plan.site.tabs)
        , m_givenPages(plan.givenPages)
        , m_warnings(plan.warnings)
    {
    }

    const QStringList& warnings() const { return m_warnings; }

    // Decides, for the whole run and before anything is staged, which page each tab's content
    // comes from. A renamed tab (its recorded page is not the one its caption names) takes its old
    // page's content along, also where tabs swap or cycle their names; the old page goes when no
    // tab writes it. A page name is written once when it receives content from elsewhere.
    void followRenames(FileTransaction& files)
    {
        QStringList stems;
        for (int i = 0; i < m_tabs.size(); ++i)
            stems.append(tabFileStem(m_tabs.at(i), i));
        QList<bool> renamed;
        QSet<QString> left; // the pages that renamed tabs leave
        for (int i = 0; i < m_tabs.size(); ++i) {
            const QString before = m_givenPages.value(i);
            // The site file names a page that is not there: a mistyped name, or a page deleted.
            if (m_options.keepContent && !before.isEmpty() && !pageBefore(files, before))
                m_warnings.append(
                    QStringLiteral("%1: its page %2 is not in the folder; %3.")
                        .arg(m_tabs.at(i), pageFileName(before),
                             before != stems.at(i) && pageBefore(files, stems.at(i))
                                 ? QStringLiteral("its content is taken from %1").arg(pageFileName(stems.at(i)))
                                 : QStringLiteral("it starts empty")));
            renamed.append(!before.isEmpty() && before != stems.at(i) && pageBefore(files, before));
            if (renamed.last())
                left.insert(before);
        }
        const auto named = [&](int tab) {
            return renamed.at(tab) ? QStringLiteral("%1 (%2 until now)")
                                         .arg(quoted(m_tabs.at(tab)), pageFileName(m_givenPages.at(tab)))
                                   : quoted(m_tabs.at(tab));
        };
        for (int i = 0; i < m_tabs.size(); ++i) {
            if (!renamed.at(i))
                continue;
            for (int j = 0; j < m_tabs.size(); ++j)
                if (j != i && stems.at(j) == stems.at(i))
                    throw Refusal(QStringLiteral("The tabs %1 and %2 would both be written as %3, and one page "
                                                 "cannot hold the content of both. Give one of them another name.")
                                      .arg(named(std::min(i, j)), named(std::max(i, j)), pageFileName(stems.at(i))));
        }
        m_contentFrom.clear();
        for (int i = 0; i < m_tabs.size(); ++i) {
            const QString& stem = stems.at(i);
            if (!renamed.at(i)) {
                m_contentFrom.append(stem);
                continue;
            }
            const QString before = m_givenPages.at(i);
            // The new page's own content stays there unless its own tab takes it elsewhere.
            const std::optional<QByteArray>& own = left.contains(stem) ? std::nullopt : pageBefore(files, stem);
            const bool ownContent = own && !hasBlankContent(*own);
            if (ownContent && !hasBlankContent(*pageBefore(files, before)))
                throw Refusal(QStringLiteral("The tab %1 was renamed, so its content moves from %2 to %3, but %3 "
                                             "holds content of its own. Move what %3 holds into %2, or delete one of "
                                             "the two pages.")
                                  .arg(quoted(m_tabs.at(i)), files.folder().filePath(pageFileName(before)),
                                       files.folder().filePath(pageFileName(stem))));
            m_contentFrom.append(ownContent ? stem : before);
            m_warnings.append(QStringLiteral("%1 is now %2.").arg(pageFileName(before), pageFileName(stem)));
            if (!stems.contains(before) && !m_pagesLeft.contains(before))
                m_pagesLeft.append(before);
        }
    }

    // The pages are made on the run's own threads from what the folder held, read here first,
    // while their tabs' pictures are staged.
    void writeTabFiles(FileTransaction& files)
    {
        std::vector<std::future<MadePage>> pages;
        // The pages are made with this commit's state: none may still be made once it is gone.
        const auto waitForPages = qScopeGuard([&pages] {
            for (const std::future<MadePage>& page : pages)
                if (page.valid())
                    page.wait();
        });
        for (int i = 0; i < m_plan.tabs.size(); ++i) {
            std::optional<QByteArray> source, existing;
            try {
                source = pageBefore(files, m_contentFrom.at(i));
                existing = pageBefore(files, m_plan.tabs.at(i).stem);
            } catch (...) {
                // Said after the tab's pictures, where a run that reads as it writes would say it.
                std::promise<MadePage> failed;
                failed.set_exception(std::current_exception());
                pages.push_back(failed.get_future());
                continue;
            }
            pages.push_back(onRunThread([this, i, source, existing, folder = files.folder().path()] {
                return makePage(i, source, existing, folder);
            }));
        }
        for (int i = 0; i < m_plan.tabs.size(); ++i) {
            for (const PlannedFile& picture : m_plan.tabs.at(i).pictures)
                put(files, picture);
            MadePage page = pages[std::size_t(i)].get();
            m_warnings += page.warnings;
            if (page.edit)
                m_edits.append(*page.edit);
            put(files, pageFileName(m_plan.tabs.at(i).stem), page.bytes,
                {.sha256 = page.sha256, .layoutSha256 = page.layoutSha256});
        }
        // Renamed tabs' old pages go; the transaction removes them after every new page is in place.
        for (const QString& stem : std::as_const(m_pagesLeft)) {
            const QString name = pageFileName(stem);
            noteEdits(files, name, *pageBefore(files, stem), std::nullopt);
            files.remove(name);
            m_removed.append(name);
            m_renamedFrom.insert(name);
        }
    }

    void writeSetFiles(FileTransaction& files)
    {
        for (const PlannedFile& file : m_plan.set)
            put(files, file);
        writeSiteStyleSheet(files);
    }

    // The pages link the site's own stylesheet: where the folder has none, the run starts one, and
    // leaves it out of the record, so that no run replaces or removes it.
    void writeSiteStyleSheet(FileTransaction& files)
    {
        if (!m_pageForm.siteStyleSheet)
            return;
        const QString name = QLatin1String(files::kSiteStyleSheet);
        try {
            if (files.read(name))
                return;
        } catch (const NotAFileError&) {
            m_warnings.append(QStringLiteral("%1 is not a file, so the pages find no stylesheet of the site there.")
                                  .arg(files.folder().filePath(name)));
            return;
        }
        files.write(name, m_pageForm.siteStyleSheet());
    }

    // The site's icon is the user's file: read to know its kind, never written. Throws IconError
    // when the pages cannot link it.
    void checkSiteIcon(const FileTransaction& files)
    {
        if (m_site.icon.isEmpty())
            return;
        QStringList written{QLatin1String(kSiteFileName)};
        for (const PlannedTab& tab : m_plan.tabs) {
            written.append(pageFileName(tab.stem));
            for (const PlannedFile& picture : tab.pictures)
                written.append(picture.name);
        }
        for (const PlannedFile& file : m_plan.set)
            written.append(file.name);
        if (written.contains(m_site.icon))
            throw IconError(QStringLiteral("The site's icon %1 is a file that the run writes. Keep the icon under a "
                                           "name of its own.")
                                .arg(files.folder().filePath(m_site.icon)));
        m_iconType = QLatin1String(checkIcon(files.folder().descriptor(), files.folder().path(), m_site.icon).mimeType);
    }

    void noteRecovery(const QStringList& notes) { m_warnings = notes + m_warnings; }

    void takeReadAhead(QHash<QString, std::optional<QByteArray>>&& files) { m_readAhead = std::move(files); }

    // What the folder's site file says the site was when it was last made, if it says anything.
    void readPreviousSite(FileTransaction& files)
    {
        const std::optional<QByteArray> bytes = read(files, QLatin1String(kSiteFileName));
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
    void checkEdits()
    {
        if (m_edits.isEmpty())
            return;
        if (!m_options.replaceEdits)
            throw PageEditedError(m_edits);
        m_warnings.append(QStringLiteral("Replaced the changes outside the cells of %1; the cells' content is kept.")
                              .arg(listed(replacedPaths())));
    }

    QStringList replacedPaths() const
    {
        QStringList paths;
        for (const PageEditedError::Edit& edit : m_edits)
            paths.append(edit.path);
        return paths;
    }

    // The files the last run wrote and this one does not: removed where nobody changed them since,
    // named where they stay. Without a record, nothing is removed (see warnOfPagesWithoutTab).
    void settleLeftovers(FileTransaction& files)
    {
        if (!hasRecord()) {
            warnOfMissingRecord();
            warnOfPagesWithoutTab(files.folder());
            return;
        }
        const WriteRecord& before = m_previous->record;
        for (auto it = before.files.cbegin(); it != before.files.cend(); ++it) {
            // The icon is the user's file, even under a name the run once wrote.
            if (m_site.record.files.contains(it.key()) || m_removed.contains(it.key())
                || it.key() == QLatin1String(kSiteFileName) || it.key() == m_site.icon)
                continue;
            if (!isPageSetFileName(it.key())) {
                m_warnings.append(QStringLiteral("The record of written files names %1, which is no file Paneweaver "
                                                 "writes: it is left as it is, and the record forgets it.")
                                      .arg(quoted(it.key())));
                continue;
            }
            std::optional<QByteArray> bytes;
            try {
                bytes = files.read(it.key());
            } catch (const NotAFileError&) {
                m_warnings.append(QStringLiteral("%1 is no longer a file Paneweaver wrote: it is left as it is, and "
                                                 "the record forgets it.")
                                      .arg(files.folder().filePath(it.key())));
                continue;
            }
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

private:
    bool hasRecord() const { return m_previous && m_previous->record.present && !m_previous->record.damaged; }

    // Writes the file and records what it holds.
    void put(FileTransaction& files, const QString& name, const QByteArray& bytes, const WrittenFile& written)
    {
        files.write(name, bytes);
        m_site.record.files.insert(name, written);
    }
    void put(FileTransaction& files, const PlannedFile& file)
    {
        put(files, file.name, file.bytes, {.sha256 = file.sha256.isEmpty() ? sha256Hex(file.bytes) : file.sha256});
    }

    // A tab's page as the run writes it, and what the run says of it.
    struct MadePage {
        QByteArray bytes;
        QByteArray sha256;
        QByteArray layoutSha256;
        QStringList warnings;
        std::optional<PageEditedError::Edit> edit;
    };

    // The tab's page, its content taken from `source`, the page it replaces `existing`. Reads
    // nothing and changes nothing of the run, so that pages are made side by side.
    MadePage makePage(int tab, const std::optional<QByteArray>& source, const std::optional<QByteArray>& existing,
                      const QString& folder) const
    {
        const PlannedTab& planned = m_plan.tabs.at(tab);
        MadePage made;
        PageContent page = planned.page;
        page.iconType = m_iconType;
        const QString name = pageFileName(planned.stem);
        std::optional<QByteArray> content, head;
        if (m_options.keepContent && source) {
            const QString path = Folder::filePath(folder, pageFileName(m_contentFrom.at(tab)));
            content = contentToKeep(*source, path);
            head = headToKeep(*source, path);
            keepEditedHeights(*source, page, made.warnings);
        }
        made.bytes = m_pageForm.page(page, content, head);
        // The author's line ends and byte-order mark stay, unless the page changes its form.
        if (content && (!m_previous || m_previous->form == m_site.form))
            made.bytes = inAuthorsStyle(made.bytes, *source);
        if (existing)
            made.edit = editOf(Folder::filePath(folder, name), name, *existing, made.bytes);
        made.sha256 = sha256Hex(made.bytes);
        made.layoutSha256 = layoutSha256(made.bytes).value_or(QByteArray());
        return made;
    }

    // What the page of the stem holds before the run, read once; an empty file is no page.
    const std::optional<QByteArray>& pageBefore(FileTransaction& files, const QString& stem)
    {
        auto it = m_pages.find(stem);
        if (it == m_pages.end()) {
            std::optional<QByteArray> bytes = read(files, pageFileName(stem));
            if (bytes && bytes->isEmpty())
                bytes.reset();
            it = m_pages.insert(stem, std::move(bytes));
        }
        return *it;
    }

    // What the file holds before the run: read ahead, or read now.
    std::optional<QByteArray> read(FileTransaction& files, const QString& name)
    {
        const auto ahead = m_readAhead.find(name);
        if (ahead == m_readAhead.end())
            return files.read(name);
        std::optional<QByteArray> bytes = std::move(*ahead);
        m_readAhead.erase(ahead);
        return bytes;
    }

    // Notes a page that was changed outside its content cell since the last run wrote it.
    // `replacement` is what takes its place (none when it is removed).
    void noteEdits(const FileTransaction& files, const QString& name, const QByteArray& existing,
                   const std::optional<QByteArray>& replacement)
    {
        if (const auto edit = editOf(files.folder().filePath(name), name, existing, replacement))
            m_edits.append(*edit);
    }
    std::optional<PageEditedError::Edit> editOf(const QString& path, const QString& name, const QByteArray& existing,
                                                const std::optional<QByteArray>& replacement) const
    {
        if (!hasRecord() || existing.isEmpty())
            return std::nullopt;
        const auto recorded = m_previous->record.files.constFind(name);
        if (recorded == m_previous->record.files.cend() || recorded->layoutSha256.isEmpty())
            return std::nullopt;
        if (hasLayout(existing, recorded->layoutSha256))
            return std::nullopt;
        const PageChange change = replacement ? firstChange(existing, *replacement) : PageChange{};
        return PageEditedError::Edit{path, std::max(change.line, 1), change.inHead};
    }

    void settleLeftover(FileTransaction& files, const QString& name, const WrittenFile& recorded,
                        const QByteArray& bytes)
    {
        const bool page = !recorded.layoutSha256.isEmpty();
        const bool unchanged = page ? hasLayout(bytes, recorded.layoutSha256) : sha256Hex(bytes) == recorded.sha256;
        if (unchanged && (!page || hasBlankContent(bytes))) {
            files.remove(name);
            m_removed.append(name);
            return;
        }
        // Kept in the record, so that every run names it until its owner deals with it.
        m_site.record.files.insert(name, recorded);
        if (page && unchanged)
            m_warnings.append(leftBehind(files, name));
        else
            m_warnings.append(
                QStringLiteral("%1 was changed since Paneweaver wrote it, and the site no longer uses it; it is "
                               "left as it is.")
                    .arg(name));
    }

    // A page with content that no tab writes any more. Where a new tab starts empty, it may be the
    // page's tab renamed: the rename that moves the content is suggested.
    QString leftBehind(FileTransaction& files, const QString& name)
    {
        const QString text = QStringLiteral("%1 belongs to no tab; its content is still there.").arg(name);
        QString caption;
        for (int i = 0; i < m_previous->tabs.size() && caption.isEmpty(); ++i) {
            const QString stem = m_previous->pageOf(i);
            if (pageFileName(stem.isEmpty() ? tabFileStem(m_previous->tabs.at(i), i) : stem) == name)
                caption = m_previous->tabs.at(i);
        }
        QString newTab;
        for (int i = 0; i < m_tabs.size() && newTab.isEmpty() && !caption.isEmpty(); ++i) {
            const std::optional<QByteArray>& own = pageBefore(files, tabFileStem(m_tabs.at(i), i));
            if (m_options.keepContent && m_givenPages.value(i).isEmpty() && !m_previous->tabs.contains(m_tabs.at(i))
                && !m_suggested.contains(m_tabs.at(i)) && (!own || hasBlankContent(*own)))
                newTab = m_tabs.at(i);
        }
        if (newTab.isEmpty())
            return text;
        m_suggested.insert(newTab);
        return text
               + QStringLiteral(" If the new tab %1, whose page starts empty, is %2 renamed: make the site again with "
                                "the tabs as they were, then rename %2 to %1 (--rename %3, or F2 in the window), and "
                                "the content moves.")
                     .arg(quoted(newTab), quoted(caption), shellWord(caption + u'=' + newTab));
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

    // A side piece's HEIGHT number that differs from the height the site was made with was set by
    // the page's owner, and stays; one that does not follows the window.
    void keepEditedHeights(const QByteArray& existing, PageContent& page, QStringList& warnings) const
    {
        const SideHeights heights = sideHeightsOf(existing);
        if (m_pageForm.form != PageForm::Classic) {
            warnOfHeightsWithoutPlace(heights, page, warnings);
            return;
        }
        if (!m_previous) {
            warnOfLostHeights(heights, page, warnings);
            return;
        }
        if (heights.left && *heights.left != m_previous->size.height())
            page.leftHeight = *heights.left;
        if (heights.right && *heights.right != m_previous->size.height())
            page.rightHeight = *heights.right;
    }

    // Without a site file, the height the page was made with is not known: equal side heights
    // other than the window's were most likely set by hand, and are named as they go.
    void warnOfLostHeights(const SideHeights& heights, const PageContent& page, QStringList& warnings) const
    {
        if (!heights.left || !heights.right || *heights.left != *heights.right || *heights.left == m_site.size.height())
            return;
        warnings.append(QStringLiteral("%1: its side pieces' heights, %2 and %3, become %4, the window's height; "
                                       "no site file recorded the height the page was made with.")
                            .arg(pageFileName(tabFileStem(page.captions.at(page.selected), page.selected)))
                            .arg(*heights.left)
                            .arg(*heights.right)
                            .arg(m_site.size.height()));
    }

    // A page of another form has no side pieces: heights set by hand in a classic page are named as
    // they go.
    void warnOfHeightsWithoutPlace(const SideHeights& heights, const PageContent& page, QStringList& warnings) const
    {
        const int made = m_previous ? m_previous->size.height() : m_site.size.height();
        const auto handSet = [made](const std::optional<int>& height) { return height && *height != made; };
        if (!handSet(heights.left) && !handSet(heights.right))
            return;
        warnings.append(QStringLiteral("%1: its side pieces' heights, %2 and %3, were set by hand; %4 pages have "
                                       "no side pieces, so they are not kept.")
                            .arg(pageFileName(tabFileStem(page.captions.at(page.selected), page.selected)))
                            .arg(heights.left.value_or(made))
                            .arg(heights.right.value_or(made))
                            .arg(QLatin1String(m_pageForm.name)));
    }

    // Pages are never deleted: a tab that left the site leaves its page, and the user is told.
    // Without a record of written files (a site file of an earlier version, or a damaged record)
    // the run cannot know which files it may remove: each page of the last site's tabs that no
    // tab of this run writes stays as it is, and is named.
    void warnOfPagesWithoutTab(const Folder& folder)
    {
        if (!m_previous)
            return;
        QSet<QString> stems;
        for (int i = 0; i < m_tabs.size(); ++i)
            stems.insert(tabFileStem(m_tabs.at(i), i));
        for (int i = 0; i < m_previous->tabs.size(); ++i) {
            const QString stem = tabFileStem(m_previous->tabs.at(i), i);
            const QString page = pageFileName(stem);
            if (stems.contains(stem) || !folder.hasFile(page))
                continue;
            stems.insert(stem);
            m_warnings.append(QStringLiteral("%1 belongs to no tab; its content is still there.").arg(page));
        }
    }

    const RunPlan& m_plan;
    const RunOptions& m_options;
    Site m_site; // as the site file records it: the language is never left to the locale
    const PageFormTraits& m_pageForm;
    const QStringList m_tabs;
    const QStringList m_givenPages; // the page each tab's content lives in, as the site says
    QStringList m_warnings;
    std::optional<Site> m_previous;
    QHash<QString, std::optional<QByteArray>> m_readAhead; // files read before the commit, by name
    QHash<QString, std::optional<QByteArray>> m_pages;     // the pages read, by stem
    QStringList m_contentFrom;                             // for each tab, the stem of the page its content is in
    QStringList m_pagesLeft;                               // renamed tabs' old pages that no tab writes
    QStringList m_removed;                                 // names removed, in order
    QSet<QString> m_renamedFrom;                           // the old pages of renamed tabs, among them
    QList<PageEditedError::Edit> m_edits;
    QSet<QString> m_suggested; // new tabs a rename was suggested for, by caption
    QString m_iconType;        // the media type of the site's icon, where it has one
};

// Opens the folder and begins its transaction, and reads the site file and the pages of the stems.
// A folder that cannot be opened is reported as `firstFile`, the first file that cannot be made in
// it. What cannot be read ahead is read again where the commit needs it, and fails there.
OpenedFolder openFolder(const QString& path, const QString& firstFile, const QStringList& pages = {})
{
    OpenedFolder opened;
    try {
        opened.folder = std::make_unique<Folder>(path);
    } catch (const FileError& e) {
        throw FileError(FileError::Create, Folder::filePath(path, firstFile), e.systemError());
    }
    opened.files = std::make_unique<FileTransaction>(*opened.folder);
    const auto readAhead = [&](const QString& name) {
        if (opened.readAhead.contains(name))
            return;
        try {
            opened.readAhead.insert(name, opened.files->read(name));
        } catch (const Exception&) {
        }
    };
    readAhead(QLatin1String(kSiteFileName));
    for (const QString& stem : pages)
        if (!stem.isEmpty())
            readAhead(pageFileName(stem));
    return opened;
}

GenerationResult commitRun(const RunPlan& plan, OpenedFolder&& folder, const RunOptions& options)
{
    const Folder& destination = *folder.folder;
    FileTransaction& files = *folder.files;
    Commit commit(plan, options);
    commit.noteRecovery(files.recoveryNotes());
    commit.takeReadAhead(std::move(folder.readAhead));
    commit.readPreviousSite(files);
    commit.checkSiteIcon(files);
    commit.followRenames(files);
    commit.writeTabFiles(files);
    commit.writeSetFiles(files);
    commit.settleLeftovers(files);
    commit.checkEdits();
    commit.writeSiteFile(files);
    files.commit();
    QStringList written;
    for (const QString& name : files.names())
        written.append(destination.filePath(name));
    return {.written = written,
            .warnings = commit.warnings(),
            .removed = commit.removedPaths(destination),
            .replaced = commit.replacedPaths(),
            .site = commit.site()};
}

} // namespace

PageEditedError::PageEditedError(const QList<Edit>& edits)
    : Refusal(QStringLiteral("%1 was changed outside its cells since Paneweaver wrote it (line %2)%3. %4, or let "
                             "the run replace it.")
                  .arg(edits.first().path)
                  .arg(edits.first().line)
                  .arg(edits.size() > 1 ? QStringLiteral(", and %1 more pages were too").arg(edits.size() - 1)
                                        : QString())
                  .arg(edits.first().inHead
                           ? QStringLiteral("Move it into the head cell, between %1 and %2 before </head>")
                                 .arg(QLatin1String(kHeadStartMarker), QLatin1String(kHeadEndMarker))
                           : QStringLiteral("Move it into the content cell, between %1 and %2 (or into %3)")
                                 .arg(QLatin1String(kContentStartMarker), QLatin1String(kContentEndMarker),
                                      QLatin1String(files::kSiteStyleSheet))))
    , m_edits(edits)
{
}

GenerationResult commitRun(const RunPlan& plan, const QString& folder, const RunOptions& options)
{
    return commitRun(plan, openFolder(folder, plan.tabs.first().pictures.first().name), options);
}

GenerationResult runGeneration(const Site& site, const QString& folder, TemplateWindow& window,
                               const RunOptions& options)
{
    // Before the folder is opened: a refused run leaves it as it is.
    checkCanStart(site);
    // The folder is opened, and the pages that the tabs' names and the site give them are read, on a
    // run thread while the window paints.
    QStringList pages;
    for (int i = 0; i < site.tabs.size(); ++i)
        pages.append(tabFileStem(site.tabs.at(i), i));
    const QString firstFile = pageFormTraits(site.form).pictureFileName(pages.constFirst());
    pages += site.pages;
    std::future<OpenedFolder> opened = onRunThread([&] { return openFolder(folder, firstFile, pages); });
    const auto waitForFolder = qScopeGuard([&opened] {
        if (opened.valid())
            opened.wait();
    });
    const RunPlan plan = planRun(site, window, folder);
    return commitRun(plan, opened.get(), options);
}

} // namespace pw
