#pragma once

#include <QLineEdit>

namespace pw {

// A single-line edit field whose text never holds a line break: one that is pasted or set becomes
// a blank, so what is typed here stays one line wherever it is written.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(const QString& text, QWidget* parent = nullptr);
};

} // namespace pw
