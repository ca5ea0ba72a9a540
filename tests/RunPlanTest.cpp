#include "generate/RunPlan.h"

#include "Support.h"
#include "generate/PageFiles.h"
#include "generate/PaintedWindow.h"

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

pw::RunPlan planOf(const pw::Site& site)
{
    pw::PaintedWindow window(site, QIcon());
    return pw::planRun(site, window, kNowhere);
}

TEST(RunPlan, NamesEveryFileOfTheSetInWritingOrder)
{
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
        ASSERT_EQ(plan.tabs.size(), 2);
        EXPECT_EQ(plan.tabs.at(1).page.selected, 1);
        EXPECT_EQ(plan.tabs.at(1).page.areas.size(), 2) << "both tabs are linked";
        const QImage strip = QImage::fromData(plan.tabs.at(0).pictures.at(0).bytes);
        EXPECT_EQ(strip.size(), QSize(c.site.size.width(), 45));
    }
}

TEST(RunPlan, SaysWhatTheSetItselfCannotDo)
{
    pw::Site shared = siteOf({"a b", "a_b", "Home"});
    shared.gif = false;
    EXPECT_EQ(planOf(shared).warnings,
              QStringList{R"(The tabs "a b" and "a_b" share the file name ab: only the last one's files are kept.)"});

    QStringList many;
    for (int i = 0; i < 40; ++i)
        many.append(QString("Tab number %1").arg(i));
    const QStringList crowded = planOf(siteOf(many)).warnings;
    ASSERT_EQ(crowded.size(), 1);
    EXPECT_TRUE(crowded.first().endsWith("do not fit in the window's width: no page links to them, and their pages "
                                         "show no selected tab."))
        << crowded.first().toStdString();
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
        const auto failure = test::failureOf([&] { planOf(c.site); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, pw::Exception::Kind::Refused);
        EXPECT_TRUE(failure->text.startsWith(c.refusal)) << failure->text.toStdString();
    }
}

} // namespace
