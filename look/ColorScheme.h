#pragma once

#include "core/Exceptions.h"
#include "look/ClassicPalette.h"

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pw {

// The colours a site's author chooses: a dozen roles, from which the whole palette follows. A
// built-in scheme has its name; a scheme of the author's own has none.
struct ColorScheme {
    QString name;
    QColor face;
    QColor light;
    QColor highlight;
    QColor shadow;
    QColor darkShadow;
    QColor text;
    QColor captionLeft;
    QColor captionRight;
    QColor captionText;
    QColor background; // the content cell's and the page's
    QColor link;
    QColor visitedLink;

    // The classic grey, ClassicPalette::standard()'s roles.
    static ColorScheme standard();
    bool isStandard() const { return *this == standard(); }

    bool operator==(const ColorScheme&) const = default;
};

// A role as the site file and the window name it.
struct ColorRole {
    const char* key; // "captionLeft"
    QColor ColorScheme::*color;
    const char* label; // "Title bar, left"
};
inline constexpr int kColorRoleCount = 12;
const std::array<ColorRole, kColorRoleCount>& colorRoles();

// The palette that every painter and page is drawn in: the scheme's roles, and the colours that
// follow from them (edit fields, selections, the inactive title bar).
ClassicPalette paletteOf(const ColorScheme& scheme);

// The built-in schemes, the standard one first; each passes checkContrast().
const QList<ColorScheme>& builtInSchemes();
std::optional<ColorScheme> builtInScheme(const QString& name);
QStringList builtInSchemeNames();
// How the window names a built-in scheme: its name in words ("High contrast black" for
// "high-contrast-black"); the name stays what the site file and the batch program take.
QString schemeLabel(const QString& name);

// A scheme that cannot be used: an unknown name, a role that is not one, a colour that is not
// #RRGGBB, or colours too alike to read. The message names the name or the roles.
class ColorSchemeError : public Refusal {
public:
    using Refusal::Refusal;
};

// The contrast ratio of two colours as WCAG 2 computes it, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// The least contrast a pair of roles of a scheme must have.
inline constexpr double kMinimumTextContrast = 4.5;
// Throws the ColorSchemeError naming the first pair of roles that reads too faintly, and its ratio.
void checkContrast(const ColorScheme& scheme);

// A scheme as the site file and the batch program's files give it: the name of a built-in scheme,
// or an object of roles to "#RRGGBB" (a role left out keeps the standard scheme's colour). Checked
// for contrast; throws ColorSchemeError.
ColorScheme colorSchemeFrom(const QJsonValue& value);
// The site file's form of it: the name of a built-in scheme, else the object of all roles.
QString colorSchemeJson(const ColorScheme& scheme);

} // namespace pw
