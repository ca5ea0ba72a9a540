/*
 * Follows colour schemes from reading and refusing them to the pictures, pages and stylesheet made
 * with them. siteOf puts a scheme into a small three-tab site, planOf turns that into a run plan,
 * and pictureNamed decodes a picture from the plan's bytes, so most page set checks need no files
 * on disk. expectSameRoles then compares a picture with the standard scheme's, pixel by pixel,
 * through the palette fields a colour may stand for. The last test runs the generation into a
 * temporary folder twice, since removing leftovers needs files from an earlier run.
 */
#include "look/ColorScheme.h"

#include "Support.h"
#include "generate/GenerationRun.h"
#include "generate/ModernPage.h"
#include "generate/PageFiles.h"
#include "generate/PageForms.h"
#include "generate/PaintedWindow.h"
#include "generate/RunPlan.h"
#include "generate/SiteFile.h"

#include <QDir>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

// Every colour field of the palette, for matching a pixel to the roles it may show.
constexpr std::array kPaletteFields{
    &pw::ClassicPalette::face,
    &pw::ClassicPalette::highlight,
    &pw::ClassicPalette::light,
    &pw::ClassicPalette::shadow,
    &pw::ClassicPalette::darkShadow,
    &pw::ClassicPalette::window,
    &pw::ClassicPalette::windowText,
    &pw::ClassicPalette::selection,
    &pw::ClassicPalette::selectionText,
    &pw::ClassicPalette::activeCaptionLeft,
    &pw::ClassicPalette::activeCaptionRight,
    &pw::ClassicPalette::activeCaptionText,
    &pw::ClassicPalette::inactiveCaptionLeft,
    &pw::ClassicPalette::inactiveCaptionRight,
    &pw::ClassicPalette::inactiveCaptionText,
    &pw::ClassicPalette::folder,
    &pw::ClassicPalette::folderShadow,
    &pw::ClassicPalette::background,
    &pw::ClassicPalette::link,
    &pw::ClassicPalette::visitedLink,
    &pw::ClassicPalette::activeLink,
};

pw::ColorScheme scheme(const char* name) { return pw::builtInScheme(QLatin1String(name)).value(); }

// Gives the message of the refusal, or a text that matches none of the expected messages if the
// value was accepted, so that the comparison fails readably. Exceptions of other types pass
// through to the test.
QString refusalOf(const QJsonValue& value)
{
    try {
        pw::colorSchemeFrom(value);
    } catch (const pw::ColorSchemeError& e) {
        return e.message();
    }
    return QStringLiteral("no refusal");
}

// Meant for the text of an object: object() gives an empty object for any other document,
// including one that does not parse.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object(); }

TEST(ColorScheme, BuiltInSchemesAreCompleteAndReadable)
{
    const QStringList names = pw::builtInSchemeNames();
    EXPECT_GE(names.size(), 8);
    EXPECT_EQ(names.first(), "standard");
    EXPECT_TRUE(names.contains("high-contrast-black") && names.contains("high-contrast-white"));
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size()) << "no name twice";
    for (const pw::ColorScheme& s : pw::builtInSchemes()) {
        SCOPED_TRACE(s.name.toStdString());
        // checkContrast reports an unreadable pair by throwing, so a built-in scheme must get
        // through it without an exception.
        EXPECT_NO_THROW(pw::checkContrast(s));
        for (const pw::ColorRole& role : pw::colorRoles())
            EXPECT_TRUE((s.*role.color).isValid()) << role.key;
        // Reading by name must give back the whole scheme, which is what lets a site file store
        // just the name.
        EXPECT_EQ(pw::colorSchemeFrom(s.name), s) << "the name reads as the scheme";
    }
    EXPECT_EQ(pw::paletteOf(pw::ColorScheme::standard()), pw::ClassicPalette::standard())
        << "the standard scheme draws exactly the standard palette";
}

TEST(ColorScheme, ContrastRatioIsWcags)
{
    // The lighter colour goes on top whatever the order of the arguments, hence 21 both ways: (1 +
    // 0.05) / (0 + 0.05).
    EXPECT_DOUBLE_EQ(pw::contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(pw::contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(pw::contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0);
    // The relative luminances are about 0.2159 and 0.5271, which gives 0.5771 / 0.2659, or 2.1707.
    EXPECT_NEAR(pw::contrastRatio(QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0)), 2.1707, 1e-4);
}

// What is read: a built-in name, or roles over the standard scheme; what is refused names the name,
// the role, or the pair of roles and its ratio.
TEST(ColorScheme, ReadsNamesAndRolesAndRefusesWhatCannotBeUsed)
{
    // Roles that are not given keep the standard colours, and a scheme read from roles has no
    // name, so the expected one has its name cleared. The lower-case digits in the text must read
    // as well.
    pw::ColorScheme lighterFace = pw::ColorScheme::standard();
    lighterFace.name.clear();
    lighterFace.face = QColor(0xD4, 0xD0, 0xC8);
    EXPECT_EQ(pw::colorSchemeFrom(json(R"({"face": "#d4d0c8"})")), lighterFace);
    EXPECT_EQ(pw::colorSchemeFrom(QString("teal")).name, "teal");

    // Each text is the beginning of the message, not all of it. The 2.17:1 is the grey pair of the
    // ratio test, written with two decimals. In the case with three roles, white text on a black
    // face reaches 21:1, so that pair passes and the link on the dark background is what gets
    // refused.
    const struct {
        QJsonValue value;
        const char* refusal;
    } cases[] = {
        {QString("purple"), "There is no colour scheme named \"purple\"; the built-in ones are standard, "},
        {QString(), "There is no colour scheme named \"\""},
        {QJsonValue(3), "A colour scheme is the name of a built-in one, or an object of roles"},
        {json(R"({"windowText": "#000000"})"), "\"windowText\" is no colour role; the roles are face, light,"},
        {json(R"({"face": "#C0C0C"})"), "The colour of \"face\" must be written \"#RRGGBB\""},
        {json(R"({"link": "blue"})"), "The colour of \"link\" must be written"},
        {json(R"({"text": 0})"), "The colour of \"text\" must be written"},
        {json(R"({"text": "#808080"})"),
         "The colours text on face have a contrast of 2.17:1, less than the 4.5:1 that text needs to be read"},
        {json(R"({"captionLeft": "#8080FF"})"), "The colours captionText on captionLeft have a contrast of 3.25:1"},
        {json(R"({"captionText": "#C0C0C0"})"),
         "The colours captionText on captionRight have a contrast of 2.20:1, less than the 3.0:1"},
        {json(R"({"captionRight": "#40A0FF"})"), "The colours captionText on captionRight have a contrast of 2.73:1"},
        {json(R"({"background": "#303030", "text": "#FFFFFF", "face": "#000000"})"),
         "The colours link on background have a contrast of 1.53:1"},
        {json(R"({"visitedLink": "#C0C0C0"})"), "The colours visitedLink on background have a contrast of 1.00:1"},
    };
    for (const auto& c : cases) {
        const QString refusal = refusalOf(c.value);
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
}

// The pixels of the standard scheme's picture, each matched to the palette fields of its colour:
// in another scheme's picture of the same window each of those pixels shows that scheme's colour
// of one of the same fields. Returns how many pixels were matched; a mismatch fails the test.
int expectSameRoles(const QImage& standard, const QImage& other, const pw::ClassicPalette& otherPalette)
{
    // Several roles may share one colour in the standard palette, and a pixel does not tell which
    // of them drew it. The check therefore accepts the other scheme's colour for any of those
    // roles.
    const pw::ClassicPalette base = pw::ClassicPalette::standard();
    EXPECT_EQ(standard.size(), other.size());
    int matched = 0, mismatched = 0;
    for (int y = 0; y < standard.height(); ++y) {
        for (int x = 0; x < standard.width(); ++x) {
            const QColor was = standard.pixelColor(x, y), is = other.pixelColor(x, y);
            bool isRole = false, same = false;
            for (const auto field : kPaletteFields) {
                if (base.*field != was)
                    continue;
                // The loop goes on after a hit, because a later field of the same standard colour
                // may be the one that matches the other picture.
                isRole = true;
                same = same || otherPalette.*field == is;
            }
            // Colours outside the palette, such as the steps of a gradient, have no counterpart to
            // compare and are not counted.
            if (!isRole)
                continue;
            ++matched;
            // The count goes up only on a mismatch, and the first three are reported; that already
            // fails the test without a message for every pixel of a wrong picture.
            if (!same && ++mismatched <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " was " << was.name().toStdString() << ", is "
                              << is.name().toStdString();
        }
    }
    return matched;
}

// Leaves the dark colours unset; the tests that want them add them to the site they get back.
pw::Site siteOf(const pw::ColorScheme& colors, pw::PageForm form)
{
    pw::Site site;
    site.title = "Schemes";
    site.tabs = QStringList{"Home", "About us", "Contact"};
    site.form = form;
    site.language = "en";
    site.colors = colors;
    return site;
}

// Plans a run without carrying it out. The folder is just a name here, as the tests read what they
// need from the plan itself.
pw::RunPlan planOf(const pw::Site& site)
{
    pw::PaintedWindow window(site, QIcon());
    return pw::planRun(site, window, QStringLiteral("/nonexistent/site"));
}

QImage pictureNamed(const pw::RunPlan& plan, const QString& name)
{
    // The pictures of the tabs are searched first, then the files shared by the set. Both are
    // converted to one pixel format, so pictures decoded from different file types can be compared
    // alike.
    for (const pw::PlannedTab& tab : plan.tabs)
        for (const pw::PlannedFile& file : tab.pictures)
            if (file.name == name)
                return QImage::fromData(file.bytes).convertToFormat(QImage::Format_RGB32);
    for (const pw::PlannedFile& file : plan.set)
        if (file.name == name)
            return QImage::fromData(file.bytes).convertToFormat(QImage::Format_RGB32);
    // Reports the missing name and returns a null image, so the caller carries on with a picture
    // of no size.
    ADD_FAILURE() << "no picture " << name.toStdString();
    return {};
}

// Every built-in scheme in both forms: the strips and frame pieces are the scheme's colours where
// the standard scheme's are its, the tabs are linked as in the standard scheme, and the pages name
// the scheme's colours.
TEST(ColorScheme, EverySchemeDrawsTheWholeSetInItsColours)
{
    for (const pw::PageForm form : {pw::PageForm::Classic, pw::PageForm::Modern}) {
        const pw::PageFormTraits& traits = pw::pageFormTraits(form);
        const QString type = QLatin1String(traits.pictureType);
        // Planned once for each form, because the picture type in the file names differs between
        // the forms; all schemes are compared with this one plan.
        const pw::RunPlan standard = planOf(siteOf(pw::ColorScheme::standard(), form));
        for (const pw::ColorScheme& colors : pw::builtInSchemes()) {
            SCOPED_TRACE(std::string(traits.name) + " " + colors.name.toStdString());
            const pw::RunPlan plan = planOf(siteOf(colors, form));
            const pw::ClassicPalette palette = pw::paletteOf(colors);
            for (const char* stem : {"home", "aboutus", "contact", pw::files::kLeftPiece, pw::files::kRightPiece,
                                     pw::files::kBottomPiece}) {
                const QString name = QLatin1String(stem) + u'.' + type;
                const QImage picture = pictureNamed(plan, name);
                // Both pictures must have the same size. Of a strip of 485 by 45, which has 21825
                // pixels, at least 13095 must have matched a role in the check below.
                const int matched = expectSameRoles(pictureNamed(standard, name), picture, palette);
                // All but the title bar's gradient and the caption's smoothed letters.
                EXPECT_GE(matched, picture.width() * picture.height() * 3 / 5) << stem;
            }
            // The pages are indexed by tab from here on, so all three must be there.
            ASSERT_EQ(plan.tabs.size(), 3);
            for (int i = 0; i < 3; ++i) {
                // A scheme changes colours and nothing else: the link areas must lie exactly where
                // the standard scheme has them.
                EXPECT_EQ(plan.tabs.at(i).page.areas, standard.tabs.at(i).page.areas);
                EXPECT_EQ(plan.tabs.at(i).page.areas.size(), 3) << "every page links every tab";
            }
            const QByteArray page = traits.page(plan.tabs.at(0).page, std::nullopt, std::nullopt);
            if (form == pw::PageForm::Classic) {
                EXPECT_TRUE(page.contains(QStringLiteral(R"(<BODY BGCOLOR="%1" TEXT="%2" LINK="%3" VLINK="%4")")
                                              .arg(pw::htmlColor(colors.background), pw::htmlColor(colors.text),
                                                   pw::htmlColor(colors.link), pw::htmlColor(colors.visitedLink))
                                              .toLatin1()));
            } else {
                for (const pw::PlannedFile& file : plan.set) {
                    if (file.name != "window.css")
                        continue;
                    // Every role but light, which only the pictures' bevels show.
                    for (const pw::ColorRole& role : pw::colorRoles())
                        if (QLatin1String(role.key) != "light") {
                            // Finds the colour as written text anywhere in the stylesheet; the
                            // rule for the whole page is checked separately, with its background
                            // and text in place.
                            EXPECT_TRUE(file.bytes.contains(pw::htmlColor(colors.*role.color).toLatin1())) << role.key;
                        }
                    EXPECT_TRUE(file.bytes.contains(QStringLiteral("html {\n  background: %1;\n  color: %2;\n}")
                                                        .arg(pw::htmlColor(colors.background),
                                                             pw::htmlColor(colors.text))
                                                        .toLatin1()));
                }
            }
        }
    }
}

TEST(ColorScheme, TheSiteFileKeepsTheSchemes)
{
    pw::Site site = siteOf(scheme("teal"), pw::PageForm::Modern);
    // Three empty pages, one for each tab, so the site read back can equal the one written.
    site.pages = QStringList(3);
    QByteArray bytes = pw::siteFileBytes(site);
    // A built-in scheme is written as its name; without dark colours there is no member for them
    // at all.
    EXPECT_TRUE(bytes.contains("\n  \"colors\": \"teal\"")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("darkColors"));
    EXPECT_EQ(pw::readSiteFile(bytes, "paneweaver.json"), site);

    pw::ColorScheme own = scheme("brick");
    // With its link changed this is no longer the built-in scheme, so the name is cleared and the
    // file must spell out the roles. The dark scheme beside it is untouched and still goes by
    // name.
    own.name.clear();
    own.link = QColor(0x00, 0x00, 0x40);
    site.colors = own;
    site.darkColors = scheme("night");
    bytes = pw::siteFileBytes(site);
    EXPECT_TRUE(bytes.contains("\"colors\": {\"face\": \"#D0B8A8\", \"light\": \"#E4D4C8\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"link\": \"#000040\""));
    EXPECT_TRUE(bytes.contains("\n  \"darkColors\": \"night\""));
    EXPECT_EQ(pw::readSiteFile(bytes, "paneweaver.json"), site);

    site.colors = pw::ColorScheme::standard();
    site.darkColors.reset();
    // The search text leaves out the first letter so that it finds both "colors" and "darkColors",
    // whose capital C would escape a search for the full word.
    EXPECT_FALSE(pw::siteFileBytes(site).contains("olors")) << "the standard grey is written as it always was";

    const struct {
        const char* member;
        const char* message;
    } bad[] = {
        {R"("colors": "mauve")", R"(paneweaver.json: "colors": There is no colour scheme named "mauve")"},
        {R"("darkColors": {"face": "#000000"})",
         R"(paneweaver.json: "darkColors": The colours text on face have a contrast of 1.00:1)"},
        {R"("colors": {"shadows": "#000000"})", R"(paneweaver.json: "colors": "shadows" is no colour role)"},
    };
    for (const auto& c : bad) {
        // Everything but the added member is in order, so the refusal must come from that member.
        // The message has to begin with the file's name and the member's.
        const QByteArray file = QByteArray(R"({"format": 2, "title": "T", "width": 485, "height": 308, )")
                                + R"("tabs": ["Home"], )" + c.member + "}";
        try {
            pw::readSiteFile(file, "paneweaver.json");
            // Reached only if the file was read without an exception.
            ADD_FAILURE() << "read: " << c.member;
        } catch (const pw::Exception& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// A modern set with dark colours has a second set of pictures in them, which its pages and
// stylesheet show where the browser prefers a dark scheme; a classic set ignores them and says so.
TEST(ColorScheme, DarkColorsGiveModernPagesASecondSetOfPictures)
{
    pw::Site site = siteOf(scheme("teal"), pw::PageForm::Modern);
    site.darkColors = scheme("night");
    // Three plans: the site with both looks, one with its light scheme alone, and one with the
    // dark scheme as its ordinary colours. The last two supply the pictures that the first must
    // contain.
    const pw::RunPlan plan = planOf(site);
    const pw::RunPlan light = planOf(siteOf(scheme("teal"), pw::PageForm::Modern));
    const pw::RunPlan darkAlone = planOf(siteOf(scheme("night"), pw::PageForm::Modern));
    ASSERT_EQ(plan.tabs.size(), 3);
    QStringList names;
    for (const pw::PlannedTab& tab : plan.tabs)
        for (const pw::PlannedFile& file : tab.pictures)
            names.append(file.name);
    for (const pw::PlannedFile& file : plan.set)
        names.append(file.name);
    // The order is part of the check: each tab's light picture is followed by its dark one, while
    // the dark frame pieces come after the stylesheet.
    EXPECT_EQ(names, (QStringList{"home.png", "home-dark.png", "aboutus.png", "aboutus-dark.png", "contact.png",
                                  "contact-dark.png", "windowleftside.png", "windowrightside.png", "windowbottom.png",
                                  "window.css", "windowleftside-dark.png", "windowrightside-dark.png",
                                  "windowbottom-dark.png"}));
    for (const char* stem : {"home", "contact", "windowleftside", "windowrightside", "windowbottom"}) {
        const QString name = QLatin1String(stem) + ".png";
        EXPECT_EQ(pictureNamed(plan, name), pictureNamed(light, name)) << stem;
        // A dark picture must equal the ordinary picture of a site that has the dark scheme as its
        // main one; the name differs and the picture does not.
        EXPECT_EQ(pictureNamed(plan, QLatin1String(stem) + "-dark.png"), pictureNamed(darkAlone, name)) << stem;
    }
    EXPECT_TRUE(plan.warnings.isEmpty()) << plan.warnings.join('\n').toStdString();

    const QByteArray page = pw::modernPage(plan.tabs.at(1).page);
    // The browser takes the source whose media condition holds and otherwise shows the img, so the
    // light picture is the one left for browsers without a preference.
    EXPECT_TRUE(
        page.contains(R"html(<picture><source srcset="aboutus-dark.png" media="(prefers-color-scheme: dark)">)html"
                      R"(<img src="aboutus.png" width="485" height="45" alt=""></picture>)"))
        << page.toStdString();
    EXPECT_TRUE(
        page.contains(R"html(<source srcset="windowbottom-dark.png" media="(prefers-color-scheme: dark)">)html"));
    EXPECT_FALSE(pw::modernPage(light.tabs.at(1).page).contains("picture")) << "one look: no picture element";

    const QByteArray css = pw::windowStyleSheet(pw::paletteOf(scheme("teal")), 485, 308,
                                                pw::paletteOf(scheme("night")));
    const QByteArray lightCss = pw::windowStyleSheet(pw::paletteOf(scheme("teal")), 485, 308);
    // The dark rules are appended, so cutting off the length of the light stylesheet leaves
    // exactly the added part for the checks below.
    EXPECT_TRUE(css.startsWith(lightCss)) << "the light rules stay as they are";
    const QByteArray dark = css.mid(lightCss.size());
    EXPECT_TRUE(dark.contains("@media (prefers-color-scheme: dark) {\n  html {\n    background: #202024;\n    color: "
                              "#E8E8E8;"));
    EXPECT_TRUE(dark.contains(".side.left { background-image: url(windowleftside-dark.png); }"));
    EXPECT_FALSE(dark.contains("{{")) << "every name filled in";
    // A colour of the light scheme in the added part would mean that a rule had been filled from
    // the wrong palette.
    EXPECT_FALSE(dark.contains(pw::htmlColor(scheme("teal").face).toLatin1()));

    // The same site, dark colours included, so the plan has something to ignore and must say so in
    // exactly one warning.
    site.form = pw::PageForm::Classic;
    const pw::RunPlan classic = planOf(site);
    for (const pw::PlannedFile& file : classic.set)
        EXPECT_FALSE(file.name.contains("-dark")) << file.name.toStdString();
    EXPECT_EQ(classic.warnings, QStringList{"Classic pages have one look: the site's dark colours are for modern "
                                            "pages, and these pages ignore them."});
}

TEST(ColorScheme, DarkPicturesAreFilesOfTheSet)
{
    // Dark names belong to the set as PNG pictures only, with a page name before the suffix and
    // the suffix given once.
    const struct {
        const char* name;
        bool ofTheSet;
    } cases[] = {
        {"home-dark.png", true},       {"windowbottom-dark.png", true},
        {"home-dark.bmp", false},      {"home-dark.gif", false},
        {"home-dark.html", false},     {"-dark.png", false},
        {"home-dark-dark.png", false}, {"home.png", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pw::isPageSetFileName(QLatin1String(c.name)), c.ofTheSet) << c.name;
}

// The dark pictures go as other leftovers do when the site no longer has dark colours.
TEST(ColorScheme, DarkPicturesGoWhenTheSiteDropsItsDarkColors)
{
    QTemporaryDir dir;
    pw::Site site = siteOf(scheme("slate"), pw::PageForm::Modern);
    // One tab keeps the count small: its own dark picture and the three dark frame pieces make
    // four files.
    site.tabs = QStringList{"Home"};
    site.darkColors = scheme("night");
    {
        // The first run has its own scope, so its painted window is gone before the second is made
        // from the changed site.
        pw::PaintedWindow window(site, QIcon());
        pw::runGeneration(site, dir.path(), window);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("home-dark.png")));
    EXPECT_TRUE(QFile::exists(dir.filePath("windowbottom-dark.png")));

    // Continues from the site file that the first run wrote, as a later session would, and this
    // also shows that the dark scheme was stored.
    site = pw::readSiteFile(test::readFile(dir.filePath("paneweaver.json")), "paneweaver.json");
    EXPECT_EQ(site.darkColors, scheme("night"));
    site.darkColors.reset();
    pw::PaintedWindow window(site, QIcon());
    const pw::GenerationResult result = pw::runGeneration(site, dir.path(), window);
    const QStringList left = QDir(dir.path()).entryList({"*-dark.png"}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    // The four are home-dark.png and the left, right and bottom pieces; the light pictures are
    // still part of the set and are not counted as removed.
    EXPECT_EQ(result.removed.size(), 4);
    EXPECT_TRUE(result.warnings.join('\n').contains("Removed home-dark.png, windowbottom-dark.png"))
        << result.warnings.join('\n').toStdString();
}

} // namespace
