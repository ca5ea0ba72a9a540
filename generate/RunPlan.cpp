#include "RunPlan.h"

#include "CaptureLayout.h"
#include "ImageMap.h"
#include "LanguageTag.h"
#include "PageFiles.h"
#include "PageForms.h"
#include "RunThreads.h"
#include "TabFileStem.h"
#include "TemplateWindow.h"
#include "Wording.h"
#include "WriteRecord.h"
#include "core/Exceptions.h"
#include "io/FileStore.h"
#include "io/GifFormat.h"
#include "look/ClassicPalette.h"
#include "look/DrawingSurface.h"
#include "look/FrameGeometry.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QScopeGuard>
#include <QThreadPool>

#include <array>
#include <deque>
#include <future>
#include <memory>
#include <utility>

namespace pw {

namespace {

// The right-edge piece does not depend on the screen: every row reads face, face, shadow, dark
// shadow (the display area's right edge), then the same again (the window's right frame).
constexpr std::array<QColor ClassicPalette::*, capture::kSideWidth> kRightEdgeColumns{
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
    &ClassicPalette::face, &ClassicPalette::face, &ClassicPalette::shadow, &ClassicPalette::darkShadow,
};

class Planner {
public:
    Planner(const Site& site, TemplateWindow& window, const QString& folder)
        : m_window(window)
        , m_form(pageFormTraits(site.form))
        , m_folder(folder)
    {
        m_plan.site = site;
        if (m_plan.site.language.isEmpty())
            m_plan.site.language = localeLanguage();
        m_plan.site.record = {};
        m_plan.givenPages = site.pages;
        m_plan.site.pages.clear(); // the stems this run writes
    }

    void planTabs()
    {
        const QStringList& tabs = m_plan.site.tabs;
        const int width = m_plan.site.size.width(), height = m_plan.site.size.height();
        int firstUnlinked = 0; // past the last tab that some page links to
        for (int i = 0; i < tabs.size(); ++i) {
            m_window.selectTab(i);
            m_plan.tabs.append(PlannedTab{.stem = tabFileStem(tabs.at(i), i)});
            PlannedTab& tab = m_plan.tabs.last();
            addPictures(capture(0, width, capture::kStripHeight), tab.stem, i);
            tab.page = PageContent{
                .title = m_plan.site.title,
                .width = width,
                .height = height,
                .leftHeight = height,
                .rightHeight = height,
                .selected = i,
                .captions = tabs,
                .areas = imageMapAreas(m_window.tabRow()),
                .altText = m_plan.site.alt,
                .language = m_plan.site.language,
                .description = m_plan.site.description,
                .icon = m_plan.site.icon,
                .palette = m_plan.site.palette(),
                .darkPictures = hasDarkPictures(),
            };
            for (const MapArea& area : std::as_const(tab.page.areas))
                firstUnlinked = std::max(firstUnlinked, area.tab + 1);
            m_plan.site.pages.append(tab.stem);
        }
        m_window.selectTab(-1);
        warnOfSharedNames();
        if (firstUnlinked < tabs.size())
            m_plan.warnings.append(QStringLiteral("The tab %1 and any after it do not fit in the window's width: no "
                                                  "page links to them, and their pages show no selected tab.")
                                       .arg(quoted(tabs.at(firstUnlinked))));
    }

    void planFramePieces()
    {
        const int width = m_plan.site.size.width(), height = m_plan.site.size.height();
        addFramePieces(m_plan.site.palette(), QString());
        if (m_form.styleSheet) {
            std::optional<ClassicPalette> dark;
            if (hasDarkPictures())
                dark = paletteOf(*m_plan.site.darkColors);
            m_plan.set.append({QLatin1String(m_form.styleSheetName),
                               m_form.styleSheet(m_plan.site.palette(), width, height, dark)});
        }
    }

    // The window in the site's dark colours: each tab's strip and the frame pieces again, their
    // stems ending in the dark suffix. The window shows the site's own colours again after.
    void planDarkPictures()
    {
        if (m_plan.site.darkColors && !m_form.darkPictures)
            m_plan.warnings.append(QStringLiteral("Classic pages have one look: the site's dark colours are for "
                                                  "modern pages, and these pages ignore them."));
        if (!hasDarkPictures())
            return;
        const QString suffix = QLatin1String(files::kDarkSuffix);
        const ClassicPalette dark = paletteOf(*m_plan.site.darkColors);
        m_window.setColors(dark);
        const auto restore = qScopeGuard([this] { m_window.setColors(m_plan.site.palette()); });
        const int width = m_plan.site.size.width();
        for (int i = 0; i < m_plan.tabs.size(); ++i) {
            m_window.selectTab(i);
            addPictures(capture(0, width, capture::kStripHeight), m_plan.tabs.at(i).stem + suffix, i);
        }
        m_window.selectTab(-1);
        addFramePieces(dark, suffix);
    }

    // The plan, once every picture's files are encoded.
    RunPlan take()
    {
        qsizetype warningsAdded = 0;
        for (Encoding& encoding : m_encodings) {
            EncodedPicture encoded = encoding.result.get();
            QList<PlannedFile>& files = encoding.tab < 0 ? m_plan.set : m_plan.tabs[encoding.tab].pictures;
            for (qsizetype k = 0; k < encoded.files.size(); ++k) {
                PlannedFile& file = files[encoding.firstFile + k];
                file.bytes = std::move(encoded.files[k].bytes);
                file.sha256 = std::move(encoded.files[k].sha256);
            }
            if (encoded.quantized)
                m_plan.warnings.insert(encoding.warningAt + warningsAdded++,
                                       QStringLiteral("%1 has more than 256 colours; its GIF approximates them "
                                                      "(median cut).")
                                           .arg(files.at(encoding.firstFile + 1).name));
        }
        m_encodings.clear();
        return std::move(m_plan);
    }

private:
    bool hasDarkPictures() const { return m_plan.site.darkColors && m_form.darkPictures; }

    // The left, right and bottom pieces of the frame, of the window with no tab selected in the
    // palette, their stems ending in `suffix`.
    void addFramePieces(const ClassicPalette& palette, const QString& suffix)
    {
        const int width = m_plan.site.size.width(), height = m_plan.site.size.height();
        addPictures(capture(capture::kStripHeight, capture::kSideWidth, capture::kSideHeight),
                    QLatin1String(files::kLeftPiece) + suffix);

        QImage right(capture::kSideWidth, capture::kSideHeight, QImage::Format_RGB32);
        QPainter painter(&right);
        for (int x = 0; x < capture::kSideWidth; ++x)
            painter.fillRect(x, 0, 1, capture::kSideHeight, palette.*kRightEdgeColumns[x]);
        painter.end();
        addPictures(right, QLatin1String(files::kRightPiece) + suffix);

        addPictures(capture(height - capture::kBottomHeight, width, capture::kBottomHeight),
                    QLatin1String(files::kBottomPiece) + suffix);
    }

    // Window rows [top, top + rows) and columns [0, columns).
    QImage capture(int top, int columns, int rows) const
    {
        const QPoint windowOrigin = -FrameGeometry::kClientOrigin;
        return m_window.screen().pixels(QRect(windowOrigin + QPoint(0, top), QSize(columns, rows)));
    }

    // The image in the form's picture type, and a GIF beside it where the site asks for one, as
    // files of the tab (of the set, for no tab) whose bytes take() fills in. They are encoded on
    // other threads while the window paints the next picture; a few pictures wait at most.
    void addPictures(const QImage& image, const QString& stem, int tab = -1)
    {
        QList<PlannedFile>& files = tab < 0 ? m_plan.set : m_plan.tabs[tab].pictures;
        QStringList names{m_form.pictureFileName(stem)};
        if (m_form.gifBeside && m_plan.site.gif)
            names.append(stem + QStringLiteral(".gif"));
        Encoding& encoding = m_encodings.emplace_back(Encoding{tab, files.size(), m_plan.warnings.size(), {}});
        for (const QString& name : std::as_const(names))
            files.append({name, {}});
        // The work lets go of its picture once encoded, or a run would hold every picture it captured.
        encoding.result =
            onRunThread([picture = QImage(image), names, folder = m_folder, encode = m_form.encodePicture]() mutable {
                return encodePicture(std::exchange(picture, QImage()), names, folder, encode);
            });
        const qsizetype waiting = qsizetype(m_encodings.size()) - m_encoded;
        if (waiting > 2 * std::max(1, runThreads().maxThreadCount()))
            m_encodings[std::size_t(m_encoded++)].result.wait();
    }

    struct EncodedPicture {
        QList<PlannedFile> files;
        bool quantized = false; // the GIF's colours approximate the picture's
    };

    // The picture's files, bytes and hashes, in the order of their names; a failure names the file.
    static EncodedPicture encodePicture(const QImage& image, const QStringList& names, const QString& folder,
                                        QByteArray (*encode)(const QImage&))
    {
        EncodedPicture encoded;
        const auto add = [&](QByteArray bytes) {
            const QByteArray hash = sha256Hex(bytes);
            encoded.files.append({names.at(encoded.files.size()), std::move(bytes), hash});
        };
        try {
            add(encode(image));
            if (names.size() > 1) {
                GifEncoding gif = encodeGif(image);
                encoded.quantized = gif.quantized;
                add(std::move(gif.bytes));
            }
        } catch (const EncodeError& e) {
            throw e.forFile(Folder::filePath(folder, names.at(encoded.files.size())));
        }
        return encoded;
    }

    struct Encoding {
        int tab;             // -1: the set
        qsizetype firstFile; // in the tab's pictures or the set
        qsizetype warningAt; // where the plan's warnings say that the GIF approximates
        std::future<EncodedPicture> result;
    };

    void warnOfSharedNames()
    {
        const QStringList& tabs = m_plan.site.tabs;
        QMap<QString, QStringList> captionsByStem;
        QStringList stemsInOrder;
        for (int i = 0; i < tabs.size(); ++i) {
            const QString& stem = m_plan.tabs.at(i).stem;
            QStringList& captions = captionsByStem[stem];
            if (captions.size() == 1)
                stemsInOrder.append(stem);
            captions.append(quoted(tabs.at(i)));
        }
        for (const QString& stem : std::as_const(stemsInOrder))
            m_plan.warnings.append(
                QStringLiteral("The tabs %1 share the file name %2: only the last one's files are kept.")
                    .arg(listed(captionsByStem.value(stem)), stem));
    }

    TemplateWindow& m_window;
    const PageFormTraits& m_form;
    const QString m_folder;
    RunPlan m_plan;
    std::deque<Encoding> m_encodings; // in the order of the files
    qsizetype m_encoded = 0;          // the encodings before this one are done
};

} // namespace

void checkCanStart(const Site& site)
{
    const PageFormTraits& form = pageFormTraits(site.form);
    const QStringList& tabs = site.tabs;
    if (tabs.isEmpty())
        throw Refusal(QStringLiteral("You must place at least 1 tab"));
    const QString styleSheet = QLatin1String(form.styleSheetName);
    const QString styleSheetStem = styleSheet.first(std::max<qsizetype>(0, styleSheet.indexOf(u'.')));
    for (int i = 0; i < tabs.size(); ++i) {
        const QString stem = tabFileStem(tabs.at(i), i);
        if (stem == QLatin1String(files::kLeftPiece) || stem == QLatin1String(files::kRightPiece)
            || stem == QLatin1String(files::kBottomPiece))
            throw Refusal(QStringLiteral("The tab %1 would be written as %2, which the window's frame "
                                         "needs. Rename the tab.")
                              .arg(quoted(tabs.at(i)), form.pictureFileName(stem)));
        if (!styleSheetStem.isEmpty() && stem == styleSheetStem)
            throw Refusal(QStringLiteral("The tab %1 would be written as %2 beside %3, the pages' "
                                         "stylesheet. Rename the tab.")
                              .arg(quoted(tabs.at(i)), pageFileName(stem), styleSheet));
    }
}

RunPlan planRun(const Site& site, TemplateWindow& window, const QString& folder)
{
    checkCanStart(site);
    Planner planner(site, window, folder);
    planner.planTabs();
    planner.planFramePieces();
    planner.planDarkPictures();
    return planner.take();
}

} // namespace pw
