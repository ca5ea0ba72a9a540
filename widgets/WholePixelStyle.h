#pragma once

#include <QProxyStyle>

namespace pw {

// The stock widgets' style (edit fields, buttons, lists, the drop-down, scroll bars, menus), drawn
// the same on a scaled screen as at one device pixel per layout pixel: there every element is
// drawn at one pixel per layout pixel and scaled up pixel by pixel. The base style alone would
// draw its bevels as hairlines one device pixel thin and place text between whole layout pixels.
class WholePixelStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit WholePixelStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment, const QPixmap& pixmap) const override;
};

} // namespace pw
