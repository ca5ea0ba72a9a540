#include "look/ClassicPaint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace pw::paint {

namespace {

// While it lives, the painter draws text in the font and colour, clipped to the rectangle within
// whatever clips it already.
class TextInRect {
public:
    TextInRect(QPainter& p, const QRect& r, const QFont& font, const QColor& color) : m_painter(p)
    {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.setFont(font);
        p.setPen(color);
    }
    ~TextInRect() { m_painter.restore(); }
    TextInRect(const TextInRect&) = delete;
    TextInRect& operator=(const TextInRect&) = delete;

private:
    QPainter& m_painter;
};

void hline(QPainter& p, int x1, int x2, int y, const QColor& c)
{
    if (x2 >= x1)
        p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
}

void vline(QPainter& p, int x, int y1, int y2, const QColor& c)
{
    if (y2 >= y1)
        p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
}

void pixel(QPainter& p, int x, int y, const QColor& c) { p.fillRect(QRect(x, y, 1, 1), c); }

struct Shades {
    QColor outerTopLeft;
    QColor outerBottomRight;
    QColor innerTopLeft;
    QColor innerBottomRight;
};

//   T T T T T T T B      T = outerTopLeft       B = outerBottomRight
//   T t t t t t b B      t = innerTopLeft       b = innerBottomRight
//   T t . . . . b B
//   T b b b b b b B
//   B B B B B B B B
void drawShades(QPainter& p, const QRect& r, const Shades& s)
{
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    hline(p, l, rt - 1, t, s.outerTopLeft);
    vline(p, l, t, b - 1, s.outerTopLeft);
    vline(p, rt, t, b, s.outerBottomRight);
    hline(p, l, rt, b, s.outerBottomRight);
    hline(p, l + 1, rt - 2, t + 1, s.innerTopLeft);
    vline(p, l + 1, t + 1, b - 2, s.innerTopLeft);
    vline(p, rt - 1, t + 1, b - 1, s.innerBottomRight);
    hline(p, l + 1, rt - 1, b - 1, s.innerBottomRight);
}

QColor mix(const QColor& a, const QColor& b, int num, int den)
{
    if (den <= 0)
        return a;
    auto ch = [&](int x, int y) { return x + (y - x) * num / den; };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

// The start of a line of text on its baseline, centred in r vertically and, if asked, also
// horizontally. Text stays on whole layout pixels, so a scaled screen shows it where the unscaled
// one does, only larger; a half pixel left over goes right and down, as at one device pixel per
// layout pixel.
QPoint textOrigin(const QFontMetrics& fm, const QRect& r, int textWidth, bool centered)
{
    const int x = centered ? r.left() + (r.width() - textWidth + 1) / 2 : r.left();
    return {x, r.top() + (r.height() - fm.height() + 1) / 2 + fm.ascent()};
}

// The letters of a text as a reader counts them: a letter with its accents is one.
QStringList lettersOf(const QString& text)
{
    QStringList letters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary())
        letters.append(text.mid(from, to - from));
    return letters;
}

// Bold from a face without a bold cut, as the classic desktop made it: every letter is drawn
// twice, the second copy this many pixels to the right, and is as much wider, so the doubled
// column stays the letter's own and the gap to the next letter stays open.
constexpr int kBoldSpread = 1;

int boldAdvance(const QFontMetrics& fm, const QString& letter) { return fm.horizontalAdvance(letter) + kBoldSpread; }

int boldWidth(const QFontMetrics& fm, const QStringList& letters)
{
    int width = 0;
    for (const QString& letter : letters)
        width += boldAdvance(fm, letter);
    return width;
}

// The letters that fit into width in bold, cut with an ellipsis where they do not all fit.
QStringList boldElided(const QFontMetrics& fm, const QStringList& letters, int width)
{
    if (boldWidth(fm, letters) <= width)
        return letters;
    constexpr char32_t kEllipsis = 0x2026;
    const QStringList ellipsis = lettersOf(fm.inFontUcs4(kEllipsis) ? QString::fromUcs4(&kEllipsis, 1)
                                                                    : QStringLiteral("..."));
    const int room = width - boldWidth(fm, ellipsis);
    QStringList shown;
    int used = 0;
    for (const QString& letter : letters) {
        used += boldAdvance(fm, letter);
        if (used > room)
            break;
        shown.append(letter);
    }
    return shown + ellipsis;
}

void drawBoldLetters(QPainter& p, const QRect& r, const QStringList& letters)
{
    const QFontMetrics fm(p.font());
    QPoint at = textOrigin(fm, r, boldWidth(fm, letters), false);
    for (const QString& letter : letters) {
        p.drawText(at, letter);
        p.drawText(at + QPoint(kBoldSpread, 0), letter);
        at.rx() += boldAdvance(fm, letter);
    }
}

} // namespace

// The window's 4-pixel frame; the inside is left alone.
//
//   F F F F F F F F F F D      F = face
//   F H H H H H H H H S D      H = highlight
//   F H F F F F F F F S D      S = shadow
//   F H F F F F F F F S D      D = dark shadow
//   F H F F . . . F F S D
//   F H F F F F F F F S D
//   F H F F F F F F F S D
//   F S S S S S S S S S D
//   D D D D D D D D D D D
void drawWindowFrame(QPainter& p, const QRect& outer, const ClassicPalette& pal)
{
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    hline(p, inner.left(), inner.right(), inner.top(), pal.face);
    hline(p, inner.left(), inner.right(), inner.bottom(), pal.face);
    vline(p, inner.left(), inner.top(), inner.bottom(), pal.face);
    vline(p, inner.right(), inner.top(), inner.bottom(), pal.face);
    const QRect second = inner.adjusted(1, 1, -1, -1);
    hline(p, second.left(), second.right(), second.top(), pal.face);
    hline(p, second.left(), second.right(), second.bottom(), pal.face);
    vline(p, second.left(), second.top(), second.bottom(), pal.face);
    vline(p, second.right(), second.top(), second.bottom(), pal.face);
    drawShades(p, outer, {pal.face, pal.darkShadow, pal.highlight, pal.shadow});
}

// Raised:                   Pressed:
//   H H H H H H D             D D D D D D H      H = highlight   L = light
//   H L L L L S D             D S S S S L H      S = shadow      D = dark shadow
//   H L . . . S D             D S . . . L H      . = face
//   H S S S S S D             D L L L L L H
//   D D D D D D D             H H H H H H H
void drawButton(QPainter& p, const QRect& r, const ClassicPalette& pal, ButtonState state)
{
    p.fillRect(r, pal.face);
    if (state.pressed)
        drawShades(p, r, {pal.darkShadow, pal.highlight, pal.shadow, pal.light});
    else
        drawShades(p, r, {pal.highlight, pal.darkShadow, pal.light, pal.shadow});
}

void drawCaptionBar(QPainter& p, const QRect& r, const ClassicPalette& pal, CaptionState state)
{
    const QColor& from = state.active ? pal.activeCaptionLeft : pal.inactiveCaptionLeft;
    const QColor& to = state.active ? pal.activeCaptionRight : pal.inactiveCaptionRight;
    const int span = r.width() - 1;
    for (int i = 0; i < r.width(); ++i)
        vline(p, r.left() + i, r.top(), r.bottom(), mix(from, to, i, span));
}

void drawCaptionText(QPainter& p, const QRect& r, const QString& text, const QFont& font, const ClassicPalette& pal,
                     CaptionState state)
{
    if (r.width() <= 0)
        return;
    const TextInRect scope(p, r, font, state.active ? pal.activeCaptionText : pal.inactiveCaptionText);
    drawBoldLetters(p, r, boldElided(QFontMetrics(font), lettersOf(text), r.width()));
}

void drawCaptionButton(QPainter& p, const QRect& r, const ClassicPalette& pal, CaptionGlyph glyph, ButtonState state)
{
    drawButton(p, r, pal, state);
    const QColor& ink = pal.darkShadow;
    // Glyphs sit on a 16 x 14 button; pressing moves them one pixel down and right.
    const int x = r.left() + (state.pressed ? 1 : 0);
    const int y = r.top() + (state.pressed ? 1 : 0);
    switch (glyph) {
    case CaptionGlyph::Minimize: p.fillRect(QRect(x + 4, y + 9, 6, 2), ink); break;
    case CaptionGlyph::Maximize:
        p.fillRect(QRect(x + 3, y + 2, 9, 2), ink);
        vline(p, x + 3, y + 2, y + 10, ink);
        vline(p, x + 11, y + 2, y + 10, ink);
        hline(p, x + 3, x + 11, y + 10, ink);
        break;
    case CaptionGlyph::Restore:
        p.fillRect(QRect(x + 5, y + 2, 6, 2), ink);
        vline(p, x + 10, y + 2, y + 7, ink);
        hline(p, x + 9, x + 10, y + 7, ink);
        vline(p, x + 5, y + 2, y + 4, ink);
        p.fillRect(QRect(x + 3, y + 5, 6, 2), ink);
        vline(p, x + 3, y + 5, y + 10, ink);
        vline(p, x + 8, y + 5, y + 10, ink);
        hline(p, x + 3, x + 8, y + 10, ink);
        break;
    case CaptionGlyph::Close:
        for (int i = 0; i < 7; ++i) {
            p.fillRect(QRect(x + 4 + i, y + 3 + i, 2, 1), ink);
            p.fillRect(QRect(x + 10 - i, y + 3 + i, 2, 1), ink);
        }
        break;
    }
}

// A tab; r covers its columns and its rows down to the scanned row (the bottom of r).
//
//   . . H H H H H H . .      H = highlight
//   . H . . . . . . D .      S = shadow
//   H . . . . . . . S D      D = dark shadow
//   H . . . . . . . S D      . = face
//   H . . . . . . . S D
// A selected tab also opens into the display area: the two rows below r are face between its
// highlight column and its shadow column.
void drawTab(QPainter& p, const QRect& r, const ClassicPalette& pal, TabState state)
{
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    p.fillRect(r, pal.face);
    hline(p, l + 2, rt - 2, t, pal.highlight);
    pixel(p, l + 1, t + 1, pal.highlight);
    vline(p, l, t + 2, b, pal.highlight);
    pixel(p, rt - 1, t + 1, pal.darkShadow);
    vline(p, rt, t + 2, b, pal.darkShadow);
    vline(p, rt - 1, t + 2, b, pal.shadow);
    if (state.selected)
        p.fillRect(QRect(l + 1, b + 1, r.width() - 3, 2), pal.face);
}

void drawTabCaption(QPainter& p, const QRect& r, const QString& text, const QFont& font, const ClassicPalette& pal)
{
    const TextInRect scope(p, r, font, pal.windowText);
    const QFontMetrics fm(font);
    p.drawText(textOrigin(fm, r, fm.horizontalAdvance(text), true), text);
}

void drawStatusText(QPainter& p, const QRect& r, const QString& text, const QFont& font, const ClassicPalette& pal)
{
    const TextInRect scope(p, r, font, pal.windowText);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Dotted: every other pixel of the rectangle's outline in window text colour.
void drawFocusRect(QPainter& p, const QRect& r, const ClassicPalette& pal)
{
    for (int x = r.left(); x <= r.right(); x += 2) {
        pixel(p, x, r.top(), pal.windowText);
        pixel(p, x, r.bottom(), pal.windowText);
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        pixel(p, r.left(), y, pal.windowText);
        pixel(p, r.right(), y, pal.windowText);
    }
}

//   H H H H H H D      H = highlight     S = shadow
//   H L L L L S D      L = light         D = dark shadow
//   H L . . . S D
//   H S S S S S D
//   D D D D D D D
void drawSoftRaisedEdge(QPainter& p, const QRect& r, const ClassicPalette& pal)
{
    p.fillRect(r, pal.face);
    drawShades(p, r, {pal.highlight, pal.darkShadow, pal.light, pal.shadow});
}

//   S S S S S H      S = shadow
//   S . . . . H      H = highlight
//   S . . . . H
//   H H H H H H
void drawLoweredBox(QPainter& p, const QRect& r, const ClassicPalette& pal)
{
    hline(p, r.left(), r.right() - 1, r.top(), pal.shadow);
    vline(p, r.left(), r.top(), r.bottom() - 1, pal.shadow);
    vline(p, r.right(), r.top(), r.bottom(), pal.highlight);
    hline(p, r.left(), r.right(), r.bottom(), pal.highlight);
}

// Three diagonal ridges in the bottom-right corner of r, each a highlight line over two
// shadow lines:
//   . . . . . . . . . . . H
//   . . . . . . . . . . H S
//   . . . . . . . . . H S S
//   . . . . . . . . . S S .
void drawSizeGrip(QPainter& p, const QRect& r, const ClassicPalette& pal)
{
    const int right = r.right(), bottom = r.bottom();
    for (int ridge = 0; ridge < 3; ++ridge) {
        const int start = 11 - ridge * 4;
        for (int line = 0; line < 3; ++line) {
            const QColor& c = line == 0 ? pal.highlight : pal.shadow;
            const int len = start - line;
            for (int i = 0; i < len; ++i)
                pixel(p, right - len + 1 + i, bottom - i, c);
        }
    }
}

// A 16 x 16 folder in the top-left of r.
//
//   . S S S S . . . . . . .      S = folder shadow
//   S Y Y Y Y S . . . . . .      Y = folder
//   S S S S S S S S S S S S      H = highlight
//   S H H H H H H H H H H S      D = dark shadow
//   S Y Y Y Y Y Y Y Y Y Y S
//   S Y Y Y Y Y Y Y Y Y Y S
//   D D D D D D D D D D D D
// Open, the same back carries a front flap of folder with a folder-shadow outline that leans
// left as it goes down.
void drawFolder(QPainter& p, const QRect& r, const ClassicPalette& pal, FolderState state)
{
    const int x = r.left(), y = r.top() + 2;
    hline(p, x + 2, x + 5, y, pal.folderShadow);
    vline(p, x + 1, y + 1, y + 1, pal.folderShadow);
    hline(p, x + 2, x + 5, y + 1, pal.folder);
    vline(p, x + 6, y + 1, y + 1, pal.folderShadow);
    if (!state.open) {
        hline(p, x + 1, x + 13, y + 2, pal.folderShadow);
        vline(p, x + 1, y + 3, y + 10, pal.folderShadow);
        vline(p, x + 13, y + 3, y + 10, pal.folderShadow);
        hline(p, x + 2, x + 12, y + 3, pal.highlight);
        p.fillRect(QRect(x + 2, y + 4, 11, 7), pal.folder);
        hline(p, x + 1, x + 13, y + 11, pal.darkShadow);
        return;
    }
    hline(p, x + 1, x + 12, y + 2, pal.folderShadow);
    vline(p, x + 1, y + 3, y + 10, pal.folderShadow);
    vline(p, x + 2, y + 3, y + 9, pal.folder);
    vline(p, x + 12, y + 3, y + 3, pal.folderShadow);
    // The flap: its top edge starts right of the back and each row below it steps left.
    hline(p, x + 3, x + 14, y + 4, pal.folderShadow);
    for (int row = 0; row < 6; ++row) {
        const int left = x + 3 - row / 3, right = x + 14 - row / 2;
        pixel(p, left, y + 5 + row, pal.folderShadow);
        hline(p, left + 1, right - 1, y + 5 + row, pal.folder);
        pixel(p, right, y + 5 + row, pal.folderShadow);
    }
    hline(p, x + 1, x + 11, y + 11, pal.darkShadow);
}

} // namespace pw::paint
