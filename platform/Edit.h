#pragma once

#include <QLineEdit>

namespace pw {

// A single-line edit field that reports every character typed into it before taking it, Enter
// included as a carriage return (13). Its text never holds a line break: one that is pasted or
// set becomes a blank, so what is typed here stays one line wherever it is written.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(const QString& text, QWidget* parent = nullptr);

signals:
    void keyPress(QChar key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace pw
