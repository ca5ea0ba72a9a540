#pragma once

#include <QLineEdit>

namespace pw {

// A single-line edit field whose text never holds a line break: one that is pasted or set becomes
// a blank, so what is typed here stays one line wherever it is written.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(const QString& text, QWidget* parent = nullptr);

    // Each line break in the text becomes one blank; a validator set in place of the edit's own
    // calls this first.
    static void replaceLineBreaks(QString& text);
    // Takes no control character from now on, as no title, tab caption or head field may hold one.
    void refuseControlCharacters();
};

} // namespace pw
