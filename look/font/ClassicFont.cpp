#include "look/font/ClassicFont.h"

#include "look/font/OutlineFont.h"
#include "look/font/PixelFace.h"
#include "config-paneweaver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSaveFile>
#include <QStandardPaths>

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

// The folder of the programs' own cache: $XDG_CACHE_HOME/paneweaver, or ~/.cache/paneweaver. Empty
// where there is none.
QString defaultCacheFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/paneweaver");
}

// The file a face rebuilt from these strike bytes is kept in: its name is a digest of the bytes and
// of everything else the face is made from.
QString keptFacePath(const QString& cacheFolder, const QByteArray& strike)
{
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(QStringLiteral("%1 %2 %3 %4\n")
                    .arg(kFaceRevision)
                    .arg(QLatin1String(config::kVersion))
                    .arg(kPixelSize)
                    .arg(QLatin1String(kFamily))
                    .toUtf8());
    key.addData(strike);
    return QDir(cacheFolder).filePath(QStringLiteral("classic-face-%1.ttf").arg(QLatin1String(key.result().toHex())));
}

// The cache only saves time: a face that cannot be kept is made again at the next start.
void keepFace(const QString& path, const QByteArray& font)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(font) == font.size())
        file.commit();
}

// The file holds bitmap strikes only. FreeType cannot scale a strike, and on a scaled screen Qt
// then puts unscaled letters at scaled positions: tiny letters far apart. So the strike is
// rebuilt as an outline face made of its pixels, which scales like any outline face. At one
// device pixel per layout pixel it draws the strike's very pixels.
QString loadedFamily()
{
    static const QString family = [] {
        const QByteArray font = classicOutlineFace(classicFontFile(), defaultCacheFolder());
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

QByteArray classicOutlineFace(const QString& strikeFile, const QString& cacheFolder)
{
    QFile file(strikeFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray strike = file.readAll();
    const QString kept = cacheFolder.isEmpty() ? QString() : keptFacePath(cacheFolder, strike);
    if (!kept.isEmpty()) {
        QFile keptFile(kept);
        if (keptFile.open(QIODevice::ReadOnly)) {
            const QByteArray font = keptFile.readAll();
            if (isWholeFontFile(font))
                return font;
        }
    }
    ++g_facesBuilt;
    const PixelFace face = readPixelFace(strike, kPixelSize);
    if (face.glyphs.isEmpty())
        return {};
    const QByteArray font = outlineFontFrom(face, QString::fromLatin1(kFamily));
    if (!kept.isEmpty())
        keepFace(kept, font);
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
