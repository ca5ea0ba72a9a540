/*
 * Clicks on the first press of Return or keypad Enter; auto-repeats go to QPushButton, so holding
 * the key clicks only once.
 */
#include "widgets/PushButton.h"

#include <QKeyEvent>

namespace pw {

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace pw
