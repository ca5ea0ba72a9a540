#include "look/font/ClassicFont.h"

#include "config-paneweaver.h"
#include "look/font/FaceCache.h"
#include "look/font/OutlineFont.h"
#include "look/font/PixelFace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include <atomic>

namespace pw {

namespace {

constexpr auto kFontFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
constexpr int kPixelSize = 11;
// The family the rebuilt face is registered under, apart from any installed face.
constexpr auto kFamily = "Paneweaver Sans Serif";
// Part of the key of a kept face, with the program's version: raise it when readPixelFace or
// outlineFontFrom make other bytes from the same strike, so that no start reads a face made the
// old way.
constexpr int kFaceRevision = 1;

std::atomic<int> g_facesBuilt{0};

// The key a face rebuilt from these strike bytes is kept under: a digest of the bytes and of
// everything else the face is made from.
QByteArray keptFaceKey(const QByteArray& strike)
{
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(QStringLiteral("%1 %2 %3 %4\n")
                    .arg(kFaceRevision)
                    .arg(QLatin1String(config::kVersion))
                    .arg(kPixelSize)
                    .arg(QLatin1String(kFamily))
                    .toUtf8());
    key.addData(strike);
    return key.result();
}

// An absolute path from the environment variable; empty where it is unset, empty or relative.
QString absolutePathFrom(const char* variable)
{
    const QString path = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(path) ? path : QString();
}

// The file holds bitmap strikes only. FreeType cannot scale a strike, and on a scaled screen Qt
// then puts unscaled letters at scaled positions: tiny letters far apart. So the strike is
// rebuilt as an outline face made of its pixels, which scales like any outline face. At one
// device pixel per layout pixel it draws the strike's very pixels.
QString loadedFamily()
{
    static const QString family = [] {
        const QByteArray font = classicOutlineFace(classicFontFile(), classicCacheFolder());
        if (font.isEmpty())
            return QString();
        const int id = QFontDatabase::addApplicationFontFromData(font);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

} // namespace

QString classicFontFile() { return QString::fromLatin1(kFontFile); }

QString classicCacheFolder()
{
    if (const QString cacheHome = absolutePathFrom("XDG_CACHE_HOME"); !cacheHome.isEmpty())
        return cacheHome + QStringLiteral("/paneweaver");
    if (const QString home = absolutePathFrom("HOME"); !home.isEmpty())
        return home + QStringLiteral("/.cache/paneweaver");
    return {};
}

QByteArray classicOutlineFace(const QString& strikeFile, const QString& cacheFolder)
{
    QFile file(strikeFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray strike = file.readAll();
    const QByteArray key = keptFaceKey(strike);
    if (!cacheFolder.isEmpty()) {
        const QByteArray kept = readKeptFace(cacheFolder, key);
        if (!kept.isEmpty())
            return kept;
    }
    ++g_facesBuilt;
    const PixelFace face = readPixelFace(strike, kPixelSize);
    if (face.glyphs.isEmpty())
        return {};
    const QByteArray font = outlineFontFrom(face, QString::fromLatin1(kFamily));
    if (!cacheFolder.isEmpty())
        keepFace(cacheFolder, key, font);
    return font;
}

int classicOutlineFacesBuilt() { return g_facesBuilt; }

QFont classicUiFont()
{
    QFont font;
    const QString family = loadedFamily();
    if (family.isEmpty()) {
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(family);
    }
    font.setPixelSize(kPixelSize);
    font.setWeight(QFont::Normal);
    // Shaping would apply a face's ligatures (the file's face has one that draws "TM" as a
    // trademark sign); text is drawn letter by letter, as the classic desktop drew it.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias
                                               | QFont::PreferNoShaping));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

QFont classicCaptionFont() { return classicUiFont(); }

} // namespace pw
