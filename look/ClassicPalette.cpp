/*
 * Holds the colour values of the classic grey look and carries a palette over into Qt's terms.
 * Stock widgets know nothing of ClassicPalette, so toQPalette() spreads its roles over Qt's own,
 * while htmlColor() writes a single colour as text. Nothing here keeps state: each result depends
 * on the arguments alone.
 */
#include "look/ClassicPalette.h"

namespace pw {

ClassicPalette ClassicPalette::standard()
{
    // Designated initializers must follow the order in which ClassicPalette declares its fields;
    // one left out would be an invalid QColor, not a compile error.
    return {
        .face = QColor(0xC0, 0xC0, 0xC0),
        .highlight = QColor(0xFF, 0xFF, 0xFF),
        .light = QColor(0xC0, 0xC0, 0xC0),
        .shadow = QColor(0x80, 0x80, 0x80),
        .darkShadow = QColor(0x00, 0x00, 0x00),
        .window = QColor(0xFF, 0xFF, 0xFF),
        .windowText = QColor(0x00, 0x00, 0x00),
        .selection = QColor(0x00, 0x00, 0x80),
        .selectionText = QColor(0xFF, 0xFF, 0xFF),
        .activeCaptionLeft = QColor(0x00, 0x00, 0x80),
        .activeCaptionRight = QColor(0x10, 0x84, 0xD0),
        .activeCaptionText = QColor(0xFF, 0xFF, 0xFF),
        .inactiveCaptionLeft = QColor(0x80, 0x80, 0x80),
        .inactiveCaptionRight = QColor(0xC0, 0xC0, 0xC0),
        .inactiveCaptionText = QColor(0xC0, 0xC0, 0xC0),
        .folder = QColor(0xFF, 0xFF, 0x00),
        .folderShadow = QColor(0x80, 0x80, 0x00),
        .background = QColor(0xC0, 0xC0, 0xC0),
        .link = QColor(0x00, 0x00, 0xFF),
        .visitedLink = QColor(0x80, 0x00, 0x80),
        .activeLink = QColor(0xFF, 0x00, 0x00),
    };
}

QPalette toQPalette(const ClassicPalette& pal)
{
    QPalette q;
    // Active and Inactive end up alike, so a stock widget keeps its colours when its window loses
    // the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        q.setColor(group, QPalette::Window, pal.face);
        q.setColor(group, QPalette::Button, pal.face);
        q.setColor(group, QPalette::Light, pal.highlight);
        q.setColor(group, QPalette::Midlight, pal.light);
        q.setColor(group, QPalette::Mid, pal.shadow);
        q.setColor(group, QPalette::Dark, pal.shadow);
        q.setColor(group, QPalette::Shadow, pal.darkShadow);
        q.setColor(group, QPalette::Base, pal.window);
        q.setColor(group, QPalette::AlternateBase, pal.face);
        q.setColor(group, QPalette::Text, pal.windowText);
        q.setColor(group, QPalette::WindowText, pal.windowText);
        q.setColor(group, QPalette::ButtonText, pal.windowText);
        q.setColor(group, QPalette::Highlight, pal.selection);
        q.setColor(group, QPalette::HighlightedText, pal.selectionText);
    }
    // Disabled text goes grey. This must come after the loop, which would otherwise put windowText
    // back.
    q.setColor(QPalette::Disabled, QPalette::Text, pal.shadow);
    q.setColor(QPalette::Disabled, QPalette::WindowText, pal.shadow);
    q.setColor(QPalette::Disabled, QPalette::ButtonText, pal.shadow);
    return q;
}

// QColor::name() writes lower-case digits; HexRgb leaves out any alpha.
QString htmlColor(const QColor& color) { return color.name(QColor::HexRgb).toUpper(); }

} // namespace pw
