/*
 * Reports typed characters by signal before the field handles them, and uses a validator to turn
 * line breaks into blanks.
 */
#include "Edit.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

namespace pw {

namespace {

class SingleLine : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // The pair \r\n is tried first, so it becomes one blank instead of two.
        static const QRegularExpression lineBreak(QStringLiteral(R"(\r\n|[\r\n\x{2028}\x{2029}])"));
        input.replace(lineBreak, QStringLiteral(" "));
        return Acceptable;
    }
};

} // namespace

Edit::Edit(const QString& text, QWidget* parent) : QLineEdit(parent)
{
    // Set before the text, so that the initial text is cleaned too.
    setValidator(new SingleLine(this));
    setText(text);
}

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
