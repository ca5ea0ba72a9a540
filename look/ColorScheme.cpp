/*
 * Turns a site's choice of colours into a checked ColorScheme, and that into the full palette.
 * colorSchemeFrom() reads a built-in name or an object of roles and has checkContrast() refuse
 * what is hard to read; colorSchemeJson() writes the scheme back in a form that can be read again.
 * paletteOf() derives the colours that have no role of their own. The table in colorRoles() ties
 * these together: reading, writing, error texts and the built-in schemes go by its keys, order or
 * member pointers.
 */
#include "look/ColorScheme.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

// QColor::fromRgb() ignores the alpha bits, so 0xC0C0C0, whose alpha is zero, still comes out
// opaque.
QColor rgb(QRgb value) { return QColor::fromRgb(value); }

// A built-in scheme from its roles, in colorRoles() order.
ColorScheme scheme(const char* name, const std::array<QRgb, kColorRoleCount>& colors)
{
    ColorScheme s{.name = QLatin1String(name)};
    // Values are matched by position alone: colors[0] goes to face, colors[6] to captionLeft. A
    // new role or another order in colorRoles() means changing the lists in describeSchemes() too,
    // since a list that is too short still compiles and is filled up with black.
    for (int i = 0; i < kColorRoleCount; ++i)
        s.*colorRoles()[i].color = rgb(colors[i]);
    return s;
}

QList<ColorScheme> describeSchemes()
{
    // face, light, highlight, shadow, darkShadow, text, captionLeft, captionRight, captionText,
    // background, link, visitedLink
    return {
        ColorScheme::standard(),
        scheme("high-contrast-black", {0x000000, 0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x800080, 0x800080,
                                       0xFFFFFF, 0x000000, 0xFFFF00, 0x00FF00}),
        scheme("high-contrast-white", {0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x808080, 0x000000, 0x000000, 0x000000, 0x000000,
                                       0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x800080}),
        scheme("teal", {0xB8D8D8, 0xD8ECEC, 0xFFFFFF, 0x508080, 0x000000, 0x000000, 0x004848, 0x1C6C6C, 0xFFFFFF,
                        0xB8D8D8, 0x00008C, 0x600060}),
        scheme("lilac", {0xD8C8E0, 0xECE4F0, 0xFFFFFF, 0x806890, 0x000000, 0x000000, 0x503060, 0x7C5C8C, 0xFFFFFF,
                         0xD8C8E0, 0x000090, 0x600040}),
        scheme("brick", {0xD0B8A8, 0xE4D4C8, 0xFFFFFF, 0x885040, 0x000000, 0x000000, 0x802010, 0x9C3C24, 0xFFFFFF,
                         0xD0B8A8, 0x000080, 0x602000}),
        scheme("slate", {0xA8B4C0, 0xC8D0D8, 0xE8F0F8, 0x586878, 0x000000, 0x000000, 0x2C3C50, 0x4C6074, 0xFFFFFF,
                         0xA8B4C0, 0x001E70, 0x501050}),
        scheme("wheat", {0xD8CCA8, 0xE8E0C8, 0xFFFFFF, 0x908058, 0x000000, 0x000000, 0x705020, 0x886838, 0xFFFFFF,
                         0xD8CCA8, 0x00008C, 0x702020}),
        scheme("night", {0x303038, 0x404048, 0x606070, 0x18181C, 0x000000, 0xE8E8E8, 0x202060, 0x304890, 0xFFFFFF,
                         0x202024, 0x8CB4FF, 0xD0A0FF}),
    };
}

// The luminance that WCAG 2 defines, from 0 for black to 1 for white. Channels are made linear
// before they are weighted. For #C0C0C0 each channel, 192/255 = 0.753, becomes 0.527, and since
// the weights add up to 1 the result is 0.527 too.
double relativeLuminance(const QColor& color)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

// Matches the key exactly, case included, so "Face" finds nothing. The pointer leads into the
// static table of colorRoles() and stays valid.
const ColorRole* roleNamed(const QString& key)
{
    for (const ColorRole& role : colorRoles())
        if (key == QLatin1String(role.key))
            return &role;
    return nullptr;
}

QString roleKeys()
{
    QStringList keys;
    for (const ColorRole& role : colorRoles())
        keys.append(QLatin1String(role.key));
    return keys.join(QStringLiteral(", "));
}

} // namespace

ColorScheme ColorScheme::standard()
{
    const ClassicPalette pal = ClassicPalette::standard();
    return {
        .name = QStringLiteral("standard"),
        .face = pal.face,
        .light = pal.light,
        .highlight = pal.highlight,
        .shadow = pal.shadow,
        .darkShadow = pal.darkShadow,
        .text = pal.windowText,
        .captionLeft = pal.activeCaptionLeft,
        .captionRight = pal.activeCaptionRight,
        .captionText = pal.activeCaptionText,
        .background = pal.background,
        .link = pal.link,
        .visitedLink = pal.visitedLink,
    };
}

const std::array<ColorRole, kColorRoleCount>& colorRoles()
{
    static const std::array<ColorRole, kColorRoleCount> roles{{
        {"face", &ColorScheme::face, "3D objects"},
        {"light", &ColorScheme::light, "3D light"},
        {"highlight", &ColorScheme::highlight, "3D highlight"},
        {"shadow", &ColorScheme::shadow, "3D shadow"},
        {"darkShadow", &ColorScheme::darkShadow, "3D dark shadow"},
        {"text", &ColorScheme::text, "Text"},
        {"captionLeft", &ColorScheme::captionLeft, "Title bar, left"},
        {"captionRight", &ColorScheme::captionRight, "Title bar, right"},
        {"captionText", &ColorScheme::captionText, "Title text"},
        {"background", &ColorScheme::background, "Page background"},
        {"link", &ColorScheme::link, "Link"},
        {"visitedLink", &ColorScheme::visitedLink, "Visited link"},
    }};
    return roles;
}

ClassicPalette paletteOf(const ColorScheme& scheme)
{
    // Starting from the standard palette fills in what nothing below sets: folder, folderShadow
    // and activeLink are the same in every scheme.
    ClassicPalette pal = ClassicPalette::standard();
    pal.face = scheme.face;
    pal.light = scheme.light;
    pal.highlight = scheme.highlight;
    pal.shadow = scheme.shadow;
    pal.darkShadow = scheme.darkShadow;
    pal.windowText = scheme.text;
    pal.activeCaptionLeft = scheme.captionLeft;
    pal.activeCaptionRight = scheme.captionRight;
    pal.activeCaptionText = scheme.captionText;
    pal.background = scheme.background;
    pal.link = scheme.link;
    pal.visitedLink = scheme.visitedLink;
    // Edit fields are white or black, whichever the text reads better on; a selection and the
    // inactive title bar are drawn as the standard scheme draws them, in the scheme's colours.
    const QColor white(Qt::white), black(Qt::black);
    // On a tie white wins. The light text of "night", #E8E8E8, reads about 1.2:1 on white and 17:1
    // on black, so its edit fields are black.
    pal.window = contrastRatio(scheme.text, white) >= contrastRatio(scheme.text, black) ? white : black;
    // The pair captionText on captionLeft is one that checkContrast() holds to
    // kMinimumTextContrast, so selected text meets that figure in a checked scheme.
    pal.selection = scheme.captionLeft;
    pal.selectionText = scheme.captionText;
    pal.inactiveCaptionLeft = scheme.shadow;
    pal.inactiveCaptionRight = scheme.face;
    pal.inactiveCaptionText = scheme.face;
    return pal;
}

const QList<ColorScheme>& builtInSchemes()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QList<ColorScheme> schemes = describeSchemes();
    return schemes;
}

// The match is exact; an empty name, as a scheme of the author's own has, finds nothing.
std::optional<ColorScheme> builtInScheme(const QString& name)
{
    for (const ColorScheme& s : builtInSchemes())
        if (s.name == name)
            return s;
    return std::nullopt;
}

QStringList builtInSchemeNames()
{
    QStringList names;
    for (const ColorScheme& s : builtInSchemes())
        names.append(s.name);
    return names;
}

QString schemeLabel(const QString& name)
{
    QString label = name;
    label.replace(u'-', u' ');
    // An empty name has no first character to index.
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// The lighter colour goes on top, so the order of the arguments does not matter, and the added
// 0.05 keeps black from causing a division by zero. Black on #C0C0C0 gives (0.527 + 0.05) / (0 +
// 0.05), about 11.5.
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void checkContrast(const ColorScheme& scheme)
{
    struct Pair {
        QColor ColorScheme::*foreground;
        QColor ColorScheme::*background;
        const char* names;
        double minimum;
    };
    // The title starts on the left caption colour; towards the right one, where the caption
    // buttons stand, the title is held to the figure for large text: the standard scheme's own
    // title bar reads 4.0:1 there.
    constexpr double kLargeTextContrast = 3.0;
    // Only text against what lies under it is tested, not light, highlight, shadow or darkShadow.
    // The order decides which pair the message names when several fail.
    const Pair pairs[] = {
        {&ColorScheme::text, &ColorScheme::face, "text on face", kMinimumTextContrast},
        {&ColorScheme::captionText, &ColorScheme::captionLeft, "captionText on captionLeft", kMinimumTextContrast},
        {&ColorScheme::captionText, &ColorScheme::captionRight, "captionText on captionRight", kLargeTextContrast},
        {&ColorScheme::text, &ColorScheme::background, "text on background", kMinimumTextContrast},
        {&ColorScheme::link, &ColorScheme::background, "link on background", kMinimumTextContrast},
        {&ColorScheme::visitedLink, &ColorScheme::background, "visitedLink on background", kMinimumTextContrast},
    };
    for (const Pair& pair : pairs) {
        const double ratio = contrastRatio(scheme.*pair.foreground, scheme.*pair.background);
        // The ratio in the message is cut, not rounded: 4.496 shows as 4.49, where rounding would
        // say that 4.50 is less than 4.5.
        if (ratio < pair.minimum)
            throw ColorSchemeError(QStringLiteral("The colours %1 have a contrast of %2:1, less than the %3:1 that "
                                                  "text needs to be read")
                                       .arg(QLatin1String(pair.names))
                                       .arg(std::floor(ratio * 100) / 100, 0, 'f', 2)
                                       .arg(pair.minimum, 0, 'f', 1));
    }
}

ColorScheme colorSchemeFrom(const QJsonValue& value)
{
    if (value.isString()) {
        const std::optional<ColorScheme> named = builtInScheme(value.toString());
        if (!named)
            throw ColorSchemeError(QStringLiteral("There is no colour scheme named \"%1\"; the built-in ones are %2")
                                       .arg(value.toString(), builtInSchemeNames().join(QStringLiteral(", "))));
        checkContrast(*named);
        return *named;
    }
    if (!value.isObject())
        throw ColorSchemeError(QStringLiteral("A colour scheme is the name of a built-in one, or an object of roles "
                                              "to \"#RRGGBB\" colours"));
    // QColor::fromString() also takes names such as "red" and short forms such as "#FFF"; the
    // pattern admits neither.
    static const QRegularExpression hexColor(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    ColorScheme scheme = ColorScheme::standard();
    // Without a name, colorSchemeJson() writes the colours out, and isStandard() is false even if
    // all of them match the standard ones.
    scheme.name.clear();
    const QJsonObject roles = value.toObject();
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        const ColorRole* role = roleNamed(it.key());
        if (!role)
            throw ColorSchemeError(
                QStringLiteral("\"%1\" is no colour role; the roles are %2").arg(it.key(), roleKeys()));
        if (!it->isString() || !hexColor.match(it->toString()).hasMatch())
            throw ColorSchemeError(
                QStringLiteral("The colour of \"%1\" must be written \"#RRGGBB\", such as \"#C0C0C0\"").arg(it.key()));
        scheme.*role->color = QColor::fromString(it->toString());
    }
    // Checked once all roles are in, because a given colour is judged together with the standard
    // ones of the roles left out: {"face": "#000000"} alone is refused, as the text stays black
    // and the ratio is 1:1.
    checkContrast(scheme);
    return scheme;
}

QString colorSchemeJson(const ColorScheme& scheme)
{
    // The name wins over the colours, so code that changes a colour of a named scheme must clear
    // the name, or the change is not written.
    if (!scheme.name.isEmpty())
        return QStringLiteral("\"%1\"").arg(scheme.name);
    // Joined by hand, which keeps the order of colorRoles(); a QJsonObject would sort the keys.
    QStringList members;
    for (const ColorRole& role : colorRoles())
        members.append(QStringLiteral("\"%1\": \"%2\"").arg(QLatin1String(role.key), htmlColor(scheme.*role.color)));
    return QStringLiteral("{") + members.join(QStringLiteral(", ")) + QStringLiteral("}");
}

} // namespace pw
