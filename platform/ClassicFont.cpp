#include "ClassicFont.h"

#include <QFile>
#include <QFontDatabase>

namespace pw {

namespace {

constexpr auto kFontFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";

QString loadedFamily()
{
    static const QString family = [] {
        if (!QFile::exists(QString::fromLatin1(kFontFile)))
            return QString();
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

} // namespace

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
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    // Shaping would apply the face's ligatures (it draws "TM" as one trademark sign); text is
    // drawn letter by letter, as the classic desktop drew it.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::PreferNoShaping));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

QFont classicCaptionFont() { return classicUiFont(); }

} // namespace pw
