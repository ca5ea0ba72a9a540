#include "look/font/ClassicFont.h"

#include "ScaledImages.h"
#include "Support.h"
#include "look/font/OutlineFont.h"
#include "look/font/PixelFace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

// Gives the FIFO a writer, again and again, once the timeout has passed: a read that waits for one
// then ends, so that a load that would hang fails its test instead.
class FifoWatchdog {
public:
    FifoWatchdog(const QString& fifo, std::chrono::milliseconds timeout)
        : m_thread([this, path = QFile::encodeName(fifo), timeout] {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            while (!m_stop) {
                struct stat st {};
                if (std::chrono::steady_clock::now() >= deadline && ::lstat(path.constData(), &st) == 0
                    && S_ISFIFO(st.st_mode)) {
                    m_fired = true;
                    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
    {
    }
    ~FifoWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// The small face with one more letter: a strike of other bytes.
pw::PixelFace otherFace()
{
    pw::PixelFace face = smallFace();
    face.glyphs.append({.code = U'\u2500', .advance = 7, .pixels = {QRect(0, -4, 7, 1)}});
    return face;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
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
    QStringList kept(const QString& folder) const
    {
        return QDir(folder).entryList({QStringLiteral("classic-face-*")}, QDir::Files, QDir::Name);
    }
    QStringList kept() const { return kept(cache); }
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
    EXPECT_EQ(modeOf(keptPath()), S_IFREG | 0600) << "kept privately";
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

    test::writeFile(strike, pw::outlineFontFrom(otherFace(), QStringLiteral("Kept Test Face")));
    const auto [changed, builtForChange] = face(strike, cache);
    EXPECT_TRUE(builtForChange);
    EXPECT_TRUE(pw::isWholeFontFile(changed));
    EXPECT_NE(changed, first);
    EXPECT_EQ(kept().size(), 2);
    EXPECT_EQ(face(copy, cache), std::make_pair(first, false)) << "the first strike's face is still kept";
}

// A kept face that was cut short, changed or grown is made again, and kept whole.
TEST_F(KeptOutlineFace, AFaceThatIsNotWholeIsMadeAgain)
{
    const QByteArray good = face(strike, cache).first;
    const QByteArray keptBytes = test::readFile(keptPath());
    const struct {
        const char* damage;
        std::function<void(const QString& path)> apply;
    } cases[] = {
        // clang-format off
        {"empty", [](const QString& p) { test::writeFile(p, {}); }},
        {"cut short by a word", [&](const QString& p) { test::writeFile(p, keptBytes.chopped(4)); }},
        {"cut in the middle", [&](const QString& p) { test::writeFile(p, keptBytes.left(keptBytes.size() / 2)); }},
        {"a byte changed", [&](const QString& p) {
            QByteArray b = keptBytes;
            b[b.size() / 2] = char(b[b.size() / 2] ^ 0x10);
            test::writeFile(p, b); }},
        {"a word more", [&](const QString& p) { test::writeFile(p, keptBytes + QByteArray(4, '\0')); }},
        {"larger than any face", [&](const QString& p) {
            test::writeFile(p, keptBytes);
            ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), off_t(64) << 20), 0); }},
        {"not a font", [](const QString& p) { test::writeFile(p, "not a font file, but four-byte words"); }},
        // clang-format on
    };
    for (const auto& c : cases) {
        c.apply(keptPath());
        const auto [font, built] = face(strike, cache);
        EXPECT_TRUE(built) << c.damage;
        EXPECT_EQ(font, good) << c.damage;
        EXPECT_EQ(test::readFile(keptPath()), keptBytes) << c.damage;
    }
}

// Whatever is found at the kept face's name other than the file this program kept for this strike
// is not read: the face is made again and kept in its place, privately, and nothing the name
// pointed at is changed.
TEST_F(KeptOutlineFace, AnythingElseAtItsNameIsNotUsedNorWrittenThrough)
{
    const QByteArray good = face(strike, cache).first;
    const QString path = keptPath();
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString otherStrike = dir.filePath(QStringLiteral("other.ttf"));
    const QByteArray otherFont = pw::outlineFontFrom(otherFace(), QStringLiteral("Kept Test Face"));
    test::writeFile(otherStrike, otherFont);
    ASSERT_NE(face(otherStrike, elsewhere).first, good);
    const QString othersKept = QDir(elsewhere).filePath(kept(elsewhere).value(0));
    const auto link = [](const QString& target) {
        return [target](const QString& p) { ASSERT_EQ(QFile::link(target, p), true); };
    };
    const struct {
        const char* found;
        std::function<void(const QString& path)> plant;
    } cases[] = {
        // clang-format off
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"a link to /dev/zero", link(QStringLiteral("/dev/zero"))},
        {"a link to the face kept for another strike", link(othersKept)},
        {"the face kept for another strike", [&](const QString& p) { test::writeFile(p, test::readFile(othersKept)); }},
        {"a whole font of another face", [&](const QString& p) { test::writeFile(p, otherFont); }},
        // clang-format on
    };
    const auto elsewhereBefore = test::filesOf(elsewhere);
    for (const auto& c : cases) {
        QFile::remove(path);
        c.plant(path);
        std::pair<QByteArray, bool> loaded;
        {
            const FifoWatchdog watchdog(path, std::chrono::seconds(5));
            loaded = face(strike, cache);
            EXPECT_FALSE(watchdog.fired()) << c.found << ": the load waited for a writer";
        }
        EXPECT_EQ(loaded, std::make_pair(good, true)) << c.found;
        EXPECT_EQ(modeOf(path), S_IFREG | 0600) << c.found;
        EXPECT_EQ(face(strike, cache), std::make_pair(good, false)) << c.found << ": kept in its place";
        EXPECT_EQ(test::filesOf(elsewhere), elsewhereBefore) << c.found;
    }
}

// A cache folder that is a link is neither read nor written, nor made at the link's target.
TEST_F(KeptOutlineFace, ACacheFolderThatIsALinkIsNotUsed)
{
    const QByteArray good = face(strike, QString()).first;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_EQ(face(strike, elsewhere).first, good);
    const auto elsewhereBefore = test::filesOf(elsewhere);
    const QString nowhere = dir.filePath(QStringLiteral("nowhere"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).path()));
    for (const QString& target : {elsewhere, nowhere}) {
        QFile::remove(cache);
        ASSERT_TRUE(QFile::link(target, cache));
        for (int start = 0; start < 2; ++start)
            EXPECT_EQ(face(strike, cache), std::make_pair(good, true)) << target.toStdString() << " start " << start;
        EXPECT_EQ(face(strike, cache + QStringLiteral("/")), std::make_pair(good, true)) << target.toStdString();
    }
    EXPECT_EQ(test::filesOf(elsewhere), elsewhereBefore);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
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

// Sets the environment variable, or unsets it for a null value, until destroyed.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        value ? qputenv(name, value) : qunsetenv(name);
    }
    ~EnvironmentVariable() { m_wasSet ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// The cache folder follows XDG_CACHE_HOME, then HOME; with neither there is none, and nothing is
// kept (a run as root would otherwise make /.cache).
TEST_F(KeptOutlineFace, ItsFolderFollowsTheEnvironmentAndIsNoneWithoutIt)
{
    const struct {
        const char* xdgCacheHome;
        const char* home;
        QString folder;
    } cases[] = {
        {"/x/cache", "/h", "/x/cache/paneweaver"},
        {nullptr, "/h", "/h/.cache/paneweaver"},
        {"", "/h", "/h/.cache/paneweaver"},
        {"relative/cache", "/h", "/h/.cache/paneweaver"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "relative", ""},
    };
    for (const auto& c : cases) {
        const EnvironmentVariable xdg("XDG_CACHE_HOME", c.xdgCacheHome);
        const EnvironmentVariable home("HOME", c.home);
        const QString folder = pw::classicCacheFolder();
        EXPECT_EQ(folder, c.folder) << (c.xdgCacheHome ? c.xdgCacheHome : "(unset)") << ", "
                                    << (c.home ? c.home : "(unset)");
        if (c.folder.isEmpty()) {
            for (int start = 0; start < 2; ++start)
                EXPECT_TRUE(face(strike, folder).second) << "made again at start " << start;
        }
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
