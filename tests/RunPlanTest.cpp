/*
 * Checks pw::planRun on its result alone: the file names and their order, the warnings, the
 * encoded bytes with their hashes, and the refusals. A test builds a site with siteOf, and planOf
 * paints it in a pw::PaintedWindow and hands both to planRun; namesOf then flattens the plan into
 * one list to compare. ManyColouredWindow stands in for the painted window where the pictures must
 * overflow a GIF's palette.
 */
#include "generate/RunPlan.h"

#include "Support.h"
#include "generate/PageFiles.h"
#include "generate/PaintedWindow.h"
#include "generate/TemplateWindow.h"
#include "generate/WriteRecord.h"
#include "look/DrawingSurface.h"

#include <QIcon>

#include <gtest/gtest.h>

// The plan half of a run: what it writes, from the site and the painted window alone. No folder
// is read or written: the plans name a folder that does not exist.
namespace {

const QString kNowhere = QStringLiteral("/nonexistent/site");

pw::Site siteOf(const QStringList& tabs, pw::PageForm form = pw::PageForm::Classic)
{
    pw::Site site;
    site.title = "Plan";
    site.tabs = tabs;
    site.form = form;
    site.language = "en";
    return site;
}

// Lists a tab's pictures before its page, then the files shared by the set. A page has no
// PlannedFile among the pictures, so its name is put together here from the stem.
QStringList namesOf(const pw::RunPlan& plan)
{
    QStringList names;
    for (const pw::PlannedTab& tab : plan.tabs) {
        for (const pw::PlannedFile& picture : tab.pictures)
            names.append(picture.name);
        names.append(tab.stem + ".html");
    }
    for (const pw::PlannedFile& file : plan.set)
        names.append(file.name);
    return names;
}

// The window lives only for this call, so the returned plan must hold all that the tests look at.
// An exception from planRun passes through to the caller, which the refusal test relies on.
pw::RunPlan planOf(const pw::Site& site)
{
    pw::PaintedWindow window(site, QIcon());
    return pw::planRun(site, window, kNowhere);
}

TEST(RunPlan, NamesEveryFileOfTheSetInWritingOrder)
{
    // Classic gives 2 tabs x 3 files plus 3 frame pictures in 2 formats, 12 names; modern gives 2
    // x 2 plus 3 pictures and the stylesheet, 8 names.
    const struct {
        const char* name;
        pw::Site site;
        QStringList files;
    } cases[] = {
        {"classic with GIFs",
         siteOf({"Home", "About"}),
         {"home.bmp", "home.gif", "home.html", "about.bmp", "about.gif", "about.html", "windowleftside.bmp",
          "windowleftside.gif", "windowrightside.bmp", "windowrightside.gif", "windowbottom.bmp", "windowbottom.gif"}},
        {"modern",
         siteOf({"Home", "About"}, pw::PageForm::Modern),
         {"home.png", "home.html", "about.png", "about.html", "windowleftside.png", "windowrightside.png",
          "windowbottom.png", "window.css"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pw::RunPlan plan = planOf(c.site);
        EXPECT_EQ(namesOf(plan), c.files);
        EXPECT_EQ(plan.site.pages, (QStringList{"home", "about"}));
        // An assertion that stops the test, because the lines below index into the tabs.
        ASSERT_EQ(plan.tabs.size(), 2);
        EXPECT_EQ(plan.tabs.at(1).page.selected, 1);
        EXPECT_EQ(plan.tabs.at(1).page.areas.size(), 2) << "both tabs are linked";
        const QImage strip = QImage::fromData(plan.tabs.at(0).pictures.at(0).bytes);
        EXPECT_EQ(strip.size(), QSize(c.site.size.width(), 45));
    }
}

TEST(RunPlan, SaysWhatTheSetItselfCannotDo)
{
    // Both captions come to the stem "ab", which is a warning and not a refusal. The whole list is
    // compared, so GIFs are turned off to keep colour warnings out of it.
    pw::Site shared = siteOf({"a b", "a_b", "Home"});
    shared.gif = false;
    EXPECT_EQ(planOf(shared).warnings,
              QStringList{R"(The tabs "a b" and "a_b" share the file name ab: only the last one's files are kept.)"});

    QStringList many;
    for (int i = 0; i < 40; ++i)
        many.append(QString("Tab number %1").arg(i));
    // Only the end of the text is compared, so the test does not depend on which of the 40 tabs
    // were left out.
    const QStringList crowded = planOf(siteOf(many)).warnings;
    ASSERT_EQ(crowded.size(), 1);
    EXPECT_TRUE(crowded.first().endsWith("do not fit in the window's width: no page links to them, and their pages "
                                         "show no selected tab."))
        << crowded.first().toStdString();
}

// The painted window, but every picture taken of it holds more colours than a GIF can.
class ManyColouredWindow : public pw::TemplateWindow, public pw::DrawingSurface {
public:
    explicit ManyColouredWindow(const pw::Site& site) : m_window(site, QIcon()) {}
    void selectTab(int index) override { m_window.selectTab(index); }
    void setColors(const pw::ClassicPalette& palette) override { m_window.setColors(palette); }
    // Returning itself as the surface sends the picture taking to pixels() below, while the tab
    // row still comes from the real window.
    const pw::DrawingSurface& screen() const override { return *this; }
    pw::TabRowLayout tabRow() const override { return m_window.tabRow(); }
    QImage pixels(const QRect& rect) const override
    {
        // Red follows x and green follows y, so a picture of w x h holds min(w, 256) x min(h, 256)
        // colours: 300 x 45 gives 256 x 45 = 11520, far above 256.
        QImage image(rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 7));
        return image;
    }

private:
    pw::PaintedWindow m_window;
};

// The pictures are encoded beside the painting, yet the plan says what it says in the order it
// took them, and each file's hash is that of its bytes.
TEST(RunPlan, EncodedPicturesKeepTheirPlacesAndWarnings)
{
    const pw::Site site = siteOf({"a b", "a_b", "Home"});
    ManyColouredWindow window(site);
    const pw::RunPlan plan = pw::planRun(site, window, kNowhere);
    const QString approximates = "%1 has more than 256 colours; its GIF approximates them (median cut).";
    // "ab.gif" comes twice because two tabs share that stem. The shared name is reported after the
    // tabs' pictures and before the frame's; the side pictures draw no warning.
    EXPECT_EQ(plan.warnings,
              (QStringList{
                  approximates.arg("ab.gif"),
                  approximates.arg("ab.gif"),
                  approximates.arg("home.gif"),
                  R"(The tabs "a b" and "a_b" share the file name ab: only the last one's files are kept.)",
                  approximates.arg("windowbottom.gif"),
              }));
    // A classic set holds pictures alone, so each file gathered here must decode as an image.
    QList<pw::PlannedFile> files = plan.set;
    for (const pw::PlannedTab& tab : plan.tabs)
        files += tab.pictures;
    for (const pw::PlannedFile& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        EXPECT_EQ(file.sha256, pw::sha256Hex(file.bytes));
        const QImage image = QImage::fromData(file.bytes);
        ASSERT_FALSE(image.isNull());
        // A BMP keeps exact colours where the GIF approximates them. Pixel (255, 2) must be red
        // 255, green 2, blue 7, and exists only in pictures at least 256 wide.
        if (file.name.endsWith(".bmp") && image.width() > 255) {
            EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32).pixel(255, 2), qRgb(255, 2, 7));
        }
    }
}

TEST(RunPlan, RefusesASiteThatCannotBeMadeBeforeAnyPicture)
{
    const struct {
        pw::Site site;
        const char* refusal;
    } cases[] = {
        {siteOf({}), "You must place at least 1 tab"},
        {siteOf({"Home", "Window bottom"}),
         R"(The tab "Window bottom" would be written as windowbottom.bmp, which the window's frame needs.)"},
        {siteOf({"Window"}, pw::PageForm::Modern),
         R"(The tab "Window" would be written as window.html beside window.css, the pages' stylesheet.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        // planOf runs inside the lambda so that its exception is caught and returned; the result
        // must be checked before it is dereferenced.
        const auto failure = test::failureOf([&] { planOf(c.site); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, pw::Exception::Kind::Refused);
        EXPECT_TRUE(failure->text.startsWith(c.refusal)) << failure->text.toStdString();
    }
}

} // namespace
