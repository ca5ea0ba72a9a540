#pragma once

#include "widgets/PaletteUser.h"
#include "widgets/WindowDrag.h"

#include <QWidget>

namespace pw {

// A status bar without panels: a face-coloured strip with a line of text and the size grip at its
// right end. While it holds a message it is the window's last Tab stop: the focus (and Space or
// Enter then) shows its tooltip, the whole message, to those who cannot hover over it. A new
// message is announced to assistive technology.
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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showTip();

    WindowDrag m_drag;
    QString m_text;
    bool m_tipOnKeyRelease = false;
    ClassicPalette m_colors = ClassicPalette::standard();
};

} // namespace pw
