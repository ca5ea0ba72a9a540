#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace pw {

// The colours of the classic look, by role: a value that a site gives and that every widget and
// painter is handed. Paint code names these roles, never colour values.
struct ClassicPalette {
    QColor face;
    QColor highlight;
    QColor light;
    QColor shadow;
    QColor darkShadow;
    QColor window; // edit fields and lists
    QColor windowText;
    QColor selection;
    QColor selectionText;
    QColor activeCaptionLeft;
    QColor activeCaptionRight;
    QColor activeCaptionText;
    QColor inactiveCaptionLeft;
    QColor inactiveCaptionRight;
    QColor inactiveCaptionText;
    QColor folder;
    QColor folderShadow;
    // The pages' background, and the content cell's.
    QColor background;
    // The pages' links: not yet visited, visited, and while clicked.
    QColor link;
    QColor visitedLink;
    QColor activeLink;

    // The classic grey scheme.
    static ClassicPalette standard();

    bool operator==(const ClassicPalette&) const = default;
};

// The same roles in Qt's terms, for the stock widgets (edit fields, buttons, list boxes).
QPalette toQPalette(const ClassicPalette& pal);

// A colour as HTML and CSS write it: "#C0C0C0".
QString htmlColor(const QColor& color);

} // namespace pw
