#pragma once

#include <QLineEdit>

namespace pw {

// A single-line edit field that reports every character typed into it before taking it, Enter
// included as a carriage return (13).
class Edit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void keyPress(QChar key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace pw
