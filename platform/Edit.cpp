#include "Edit.h"

#include <QKeyEvent>

namespace pw {

void Edit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit keyPress(QChar(13));
    else
        for (const QChar c : event->text())
            emit keyPress(c);
    QLineEdit::keyPressEvent(event);
}

} // namespace pw
