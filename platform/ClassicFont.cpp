#include "ClassicFont.h"

#include "OutlineFont.h"
#include "PixelFace.h"

#include <QFontDatabase>

namespace pw {

namespace {

constexpr auto kFontFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
constexpr int kPixelSize = 11;
// The family the rebuilt face is registered under, apart from any installed face.
constexpr auto kFamily = "Paneweaver Sans Serif";

// The file holds bitmap strikes only. FreeType cannot scale a strike, and on a scaled screen Qt
// then puts unscaled letters at scaled positions: tiny letters far apart. So the strike is
// rebuilt as an outline face made of its pixels, which scales like any outline face.
QString loadedFamily()
{
    static const QString family = [] {
        const PixelFace face = readPixelFace(classicFontFile(), kPixelSize);
        if (face.glyphs.isEmpty())
            return QString();
        const int id = QFontDatabase::addApplicationFontFromData(
            outlineFontFrom(face, QString::fromLatin1(kFamily)));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

} // namespace

QString classicFontFile() { return QString::fromLatin1(kFontFile); }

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
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::PreferNoShaping));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

QFont classicCaptionFont() { return classicUiFont(); }

} // namespace pw
