#include "ScaledImages.h"
#include "Support.h"
#include "look/font/ClassicFont.h"
#include "look/font/OutlineFont.h"
#include "look/font/PixelFace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

constexpr QPoint kOrigin(6, 16);

// text drawn in black on white at the given scale, read back as device pixels.
QImage drawn(const QFont& font, const QString& text, int scale)
{
    QImage image(QSize(64, 24) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(kOrigin, text);
    p.end();
    image.setDevicePixelRatio(1);
    return image;
}

QFont fontOf(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString registered(const QByteArray& fontData)
{
    const QStringList families =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(fontData));
    return families.isEmpty() ? QString() : families.first();
}

// A small face that shows the writer's faults: pixels left of the origin and below the
// baseline, a letter without pixels, letters far apart in the character map.
pw::PixelFace smallFace()
{
    pw::PixelFace face{.pixelSize = 9, .ascent = 7, .descent = 2, .glyphs = {}};
    face.glyphs = {
        {.code = U' ', .advance = 3, .pixels = {}},
        {.code = U'L', .advance = 5, .pixels = {QRect(0, -7, 1, 7), QRect(1, -1, 3, 1)}},
        {.code = U'j', .advance = 3, .pixels = {QRect(1, -7, 1, 1), QRect(1, -5, 1, 6), QRect(-1, 1, 2, 1)}},
        {.code = U'\u2026', .advance = 7, .pixels = {QRect(0, -1, 1, 1), QRect(3, -1, 1, 1), QRect(6, -1, 1, 1)}},
    };
    return face;
}

// The image the face's pixels give for text drawn at kOrigin.
QImage expectedPixels(const pw::PixelFace& face, const QString& text)
{
    QImage image(64, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    int x = kOrigin.x();
    for (const char32_t code : text.toUcs4()) {
        const auto g = std::find_if(face.glyphs.begin(), face.glyphs.end(),
                                    [&](const pw::PixelGlyph& g) { return g.code == code; });
        for (const QRect& r : g->pixels)
            for (int py = r.top(); py <= r.bottom(); ++py)
                for (int px = r.left(); px <= r.right(); ++px)
                    image.setPixel(x + px, kOrigin.y() + py, qRgb(0, 0, 0));
        x += g->advance;
    }
    return image;
}

TEST(OutlineFont, DrawsThePixelsOfTheFaceAtItsSizeAndWholeMultiples)
{
    const pw::PixelFace face = smallFace();
    const QString family = registered(pw::outlineFontFrom(face, QStringLiteral("Outline Test Face")));
    ASSERT_EQ(family, "Outline Test Face");
    const QFont font = fontOf(family, face.pixelSize);
    const QFontMetrics fm(font);
    EXPECT_EQ(fm.ascent(), 7);
    EXPECT_EQ(fm.descent(), 2);
    for (const pw::PixelGlyph& g : face.glyphs)
        EXPECT_EQ(fm.horizontalAdvance(QString::fromUcs4(&g.code, 1)), g.advance) << int(g.code);

    const QString text = QStringLiteral("jL Lj\u2026L");
    const QImage expected = expectedPixels(face, text);
    EXPECT_TRUE(drawn(font, text, 1) == expected);
    for (int scale : {2, 3})
        EXPECT_TRUE(drawn(font, text, scale) == test::pixelsScaled(expected, scale)) << "scale " << scale;
}

// Every letter of the UI face, drawn at scale 1, is the file's bitmap strike pixel for pixel,
// with its advance; at scales 2 and 3 it is that strike with every pixel a square.
TEST(ClassicFont, IsTheBitmapStrikeAtEveryWholeScale)
{
    if (!QFile::exists(pw::classicFontFile()))
        GTEST_SKIP() << "no " << pw::classicFontFile().toStdString();
    const int id = QFontDatabase::addApplicationFont(pw::classicFontFile());
    ASSERT_GE(id, 0);
    QFont strike = pw::classicUiFont();
    strike.setFamily(QFontDatabase::applicationFontFamilies(id).first());
    const QFont ui = pw::classicUiFont();
    const QFontMetrics strikeMetrics(strike), uiMetrics(ui);
    EXPECT_EQ(uiMetrics.ascent(), strikeMetrics.ascent());
    EXPECT_EQ(uiMetrics.descent(), strikeMetrics.descent());
    EXPECT_EQ(uiMetrics.height(), 13);

    const pw::PixelFace face = pw::readPixelFace(pw::classicFontFile(), ui.pixelSize());
    ASSERT_GT(face.glyphs.size(), 200);
    int mismatches = 0;
    for (const pw::PixelGlyph& g : face.glyphs) {
        const QString letter = QString::fromUcs4(&g.code, 1);
        EXPECT_EQ(uiMetrics.horizontalAdvance(letter), strikeMetrics.horizontalAdvance(letter)) << int(g.code);
        const QImage reference = drawn(strike, letter, 1);
        for (int scale : {1, 2, 3}) {
            if (drawn(ui, letter, scale) != test::pixelsScaled(reference, scale) && ++mismatches <= 10)
                ADD_FAILURE() << "U+" << std::hex << int(g.code) << " at scale " << std::dec << scale;
        }
    }
    EXPECT_EQ(mismatches, 0);
    QFontDatabase::removeApplicationFont(id);
}

// Text is drawn letter by letter: the face's ligatures (it has one that turns "TM" into a
// trademark sign) would change the captions of tabs and labels.
TEST(ClassicFont, DrawsEveryLetterOnItsOwn)
{
    const QFontMetrics fm(pw::classicUiFont());
    for (const QString text : {"HTML", "TM", "fi", "ffl", "Tab 1"}) {
        int sum = 0;
        for (const QChar c : text)
            sum += fm.horizontalAdvance(c);
        EXPECT_EQ(fm.horizontalAdvance(text), sum) << text.toStdString();
    }
}

// The outline face kept between starts, made here from a small face written as a font file: the
// tests need no installed strike.
class KeptOutlineFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::writeFile(strike, pw::outlineFontFrom(smallFace(), QStringLiteral("Kept Test Face")));
    }

    // The faces kept in the cache folder, by file name.
    QStringList kept() const
    {
        return QDir(cache).entryList({QStringLiteral("classic-face-*.ttf")}, QDir::Files, QDir::Name);
    }
    QString keptPath() const { return QDir(cache).filePath(kept().value(0)); }
    // The face, and whether it was made rather than read.
    std::pair<QByteArray, bool> face(const QString& strikeFile, const QString& cacheFolder) const
    {
        const int before = pw::classicOutlineFacesBuilt();
        const QByteArray font = pw::classicOutlineFace(strikeFile, cacheFolder);
        return {font, pw::classicOutlineFacesBuilt() != before};
    }

    QTemporaryDir dir;
    const QString strike = dir.filePath(QStringLiteral("strike.ttf"));
    const QString cache = dir.filePath(QStringLiteral("cache/paneweaver"));
};

TEST_F(KeptOutlineFace, TheFirstStartMakesAndKeepsItALaterStartReadsIt)
{
    const auto [made, builtFirst] = face(strike, cache);
    EXPECT_TRUE(builtFirst);
    ASSERT_TRUE(pw::isWholeFontFile(made));
    ASSERT_EQ(kept().size(), 1);
    EXPECT_EQ(test::readFile(keptPath()), made);
    EXPECT_EQ(face(strike, QString()).first, made) << "the kept face is the one made without a cache";

    const auto [read, builtAgain] = face(strike, cache);
    EXPECT_FALSE(builtAgain);
    EXPECT_EQ(read, made);
    EXPECT_EQ(kept().size(), 1);
}

// The key is the strike's bytes: the same bytes elsewhere find the kept face, other bytes get
// their own.
TEST_F(KeptOutlineFace, IsKeptForTheStrikesBytes)
{
    const QByteArray first = face(strike, cache).first;
    const QString copy = dir.filePath(QStringLiteral("elsewhere/copy.ttf"));
    QDir().mkpath(QFileInfo(copy).path());
    ASSERT_TRUE(QFile::copy(strike, copy));
    const auto [sameBytes, builtForCopy] = face(copy, cache);
    EXPECT_FALSE(builtForCopy);
    EXPECT_EQ(sameBytes, first);

    pw::PixelFace other = smallFace();
    other.glyphs.append({.code = U'\u2500', .advance = 7, .pixels = {QRect(0, -4, 7, 1)}});
    test::writeFile(strike, pw::outlineFontFrom(other, QStringLiteral("Kept Test Face")));
    const auto [changed, builtForChange] = face(strike, cache);
    EXPECT_TRUE(builtForChange);
    EXPECT_TRUE(pw::isWholeFontFile(changed));
    EXPECT_NE(changed, first);
    EXPECT_EQ(kept().size(), 2);
    EXPECT_EQ(face(copy, cache), std::make_pair(first, false)) << "the first strike's face is still kept";
}

// A kept face that was cut short or changed is made again, and kept whole.
TEST_F(KeptOutlineFace, AFaceThatIsNotWholeIsMadeAgain)
{
    const QByteArray good = face(strike, cache).first;
    const struct {
        const char* damage;
        std::function<QByteArray(QByteArray)> apply;
    } cases[] = {
        // clang-format off
        {"empty", [](QByteArray) { return QByteArray(); }},
        {"cut short by a word", [](QByteArray b) { return b.left(b.size() - 4); }},
        {"cut in the middle", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"a byte changed", [](QByteArray b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x10); return b; }},
        {"not a font", [](QByteArray) { return QByteArray("not a font file, but four-byte words"); }},
        // clang-format on
    };
    for (const auto& c : cases) {
        test::writeFile(keptPath(), c.apply(good));
        const auto [font, built] = face(strike, cache);
        EXPECT_TRUE(built) << c.damage;
        EXPECT_EQ(font, good) << c.damage;
        EXPECT_EQ(test::readFile(keptPath()), good) << c.damage;
    }
}

// Without a cache folder that can be written the face is made at every start, and still drawn.
TEST_F(KeptOutlineFace, WithoutAUsableCacheFolderItIsMadeEveryTime)
{
    const QByteArray good = face(strike, QString()).first;
    const QString aFile = dir.filePath(QStringLiteral("a-file"));
    test::writeFile(aFile, "x");
    for (const QString& folder : {QString(), aFile + QStringLiteral("/paneweaver")}) {
        for (int start = 0; start < 2; ++start)
            EXPECT_EQ(face(strike, folder), std::make_pair(good, true)) << folder.toStdString() << " start " << start;
    }
    EXPECT_EQ(test::readFile(aFile), "x");
}

// A strike that cannot be read gives no face and leaves nothing in the cache.
TEST_F(KeptOutlineFace, AStrikeThatCannotBeReadGivesNoFaceAndKeepsNothing)
{
    const QString junk = dir.filePath(QStringLiteral("junk.ttf"));
    test::writeFile(junk, QByteArray("not a font at all"));
    for (const QString& file : {dir.filePath(QStringLiteral("missing.ttf")), junk, dir.path()}) {
        EXPECT_TRUE(pw::classicOutlineFace(file, cache).isEmpty()) << file.toStdString();
        EXPECT_TRUE(kept().isEmpty()) << file.toStdString();
    }
}

TEST(PixelFace, AFileThatCannotBeReadGivesNoLetters)
{
    EXPECT_TRUE(pw::readPixelFace(QStringLiteral("/nonexistent/face.ttf"), 11).glyphs.isEmpty());
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.ttf"));
    test::writeFile(junk, QByteArray("not a font at all"));
    EXPECT_TRUE(pw::readPixelFace(junk, 11).glyphs.isEmpty());
}

} // namespace
