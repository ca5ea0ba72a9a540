#pragma once

#include "widgets/PaletteUser.h"

#include <QWidget>

namespace pw {

// A one-pixel lowered box: the bevel around a group of controls, and the sunken panel that
// holds other controls. Mouse input passes through to what lies beneath the bevel.
class LoweredFrame : public QWidget, public PaletteUser {
    Q_OBJECT
public:
    enum class Kind { Bevel, Panel };
    explicit LoweredFrame(Kind kind, QWidget* parent = nullptr);

    void setColors(const ClassicPalette& colors) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClassicPalette m_colors = ClassicPalette::standard();
};

} // namespace pw
