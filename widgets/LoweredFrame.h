#pragma once

#include <QWidget>

namespace pw {

// A one-pixel lowered box: the bevel around a group of controls, and the sunken panel that
// holds other controls. Mouse input passes through to what lies beneath the bevel.
class LoweredFrame : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bevel, Panel };
    explicit LoweredFrame(Kind kind, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pw
