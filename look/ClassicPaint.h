#pragma once

#include "look/ClassicPalette.h"

#include <QRect>
#include <QString>

class QPainter;
class QFont;

// Stateless painting of the classic look. Every function takes the painter, the rectangle to
// paint, the palette and a small state; the widgets keep state and events and call these.
// Bevels are filled whole pixels, not qDrawWinButton()'s pen lines, which go thin on a scaled screen.
namespace pw::paint {

struct ButtonState {
    bool pressed = false;
};

struct CaptionState {
    bool active = true;
};

struct TabState {
    bool selected = false;
};

enum class CaptionGlyph { Minimize, Maximize, Restore, Close };

struct FolderState {
    bool open = false;
};

void drawWindowFrame(QPainter& p, const QRect& outer, const ClassicPalette& pal);
void drawButton(QPainter& p, const QRect& r, const ClassicPalette& pal, ButtonState state);
void drawCaptionBar(QPainter& p, const QRect& r, const ClassicPalette& pal, CaptionState state);
void drawCaptionText(QPainter& p, const QRect& r, const QString& text, const QFont& font, const ClassicPalette& pal,
                     CaptionState state);
void drawCaptionButton(QPainter& p, const QRect& r, const ClassicPalette& pal, CaptionGlyph glyph, ButtonState state);
void drawTab(QPainter& p, const QRect& r, const ClassicPalette& pal, TabState state);
void drawTabCaption(QPainter& p, const QRect& r, const QString& text, const QFont& font, const ClassicPalette& pal);
void drawStatusText(QPainter& p, const QRect& r, const QString& text, const QFont& font, const ClassicPalette& pal);
void drawFocusRect(QPainter& p, const QRect& r, const ClassicPalette& pal);
void drawSoftRaisedEdge(QPainter& p, const QRect& r, const ClassicPalette& pal);
void drawLoweredBox(QPainter& p, const QRect& r, const ClassicPalette& pal);
void drawSizeGrip(QPainter& p, const QRect& r, const ClassicPalette& pal);
void drawFolder(QPainter& p, const QRect& r, const ClassicPalette& pal, FolderState state);

} // namespace pw::paint
