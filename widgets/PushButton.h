#pragma once

#include <QPushButton>

namespace pw {

// A push button that Enter clicks while it has the focus, as Space does: the classic desktop's
// keyboard use. It is never a default button; Enter elsewhere in the window does not reach it.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace pw
