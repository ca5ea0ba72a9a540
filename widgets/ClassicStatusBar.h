#pragma once

#include "widgets/PaletteUser.h"
#include "widgets/WindowDrag.h"

#include <QWidget>

namespace pw {

// A status bar without panels: a face-coloured strip with a line of text and the size grip at its
// right end.
class ClassicStatusBar : public QWidget, public PaletteUser {
    Q_OBJECT
public:
    explicit ClassicStatusBar(QWidget* parent = nullptr);

    void setColors(const ClassicPalette& colors) override;

    QString text() const { return m_text; }
    void setText(const QString& text);

    QRect gripRect() const;
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WindowDrag m_drag;
    QString m_text;
    ClassicPalette m_colors = ClassicPalette::standard();
};

} // namespace pw
