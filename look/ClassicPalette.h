#pragma once

#include <QColor>
#include <QPalette>

namespace pw {

// The classic grey scheme. Paint code names these roles, never colour values.
struct ClassicPalette {
    QColor face;
    QColor highlight;
    QColor light;
    QColor shadow;
    QColor darkShadow;
    QColor window;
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
};

const ClassicPalette& classicPalette();

// The same roles in Qt's terms, for the stock widgets (edit fields, buttons, list boxes).
QPalette toQPalette(const ClassicPalette& pal);

} // namespace pw
