/*
 * Keeps the text on one line through validators that rewrite their input, so a line break is
 * replaced and not refused.
 */
#include "widgets/LineEdit.h"

#include "core/ControlCharacters.h"

#include <QRegularExpression>
#include <QValidator>

namespace pw {

namespace {

class SingleLine : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        LineEdit::replaceLineBreaks(input);
        return Acceptable;
    }
};

class NoControlCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        LineEdit::replaceLineBreaks(input);
        // Line breaks are already blanks by now, so a pasted one passes, while a tab makes the
        // input invalid.
        return hasControlCharacter(input) ? Invalid : Acceptable;
    }
};

} // namespace

// This takes the place of SingleLine, so the new validator has to replace line breaks itself.
void LineEdit::refuseControlCharacters() { setValidator(new NoControlCharacters(this)); }

void LineEdit::replaceLineBreaks(QString& text)
{
    // The pair comes first in the pattern so that "a\r\nb" becomes "a b" with one blank, not two.
    static const QRegularExpression lineBreak(QStringLiteral(R"(\r\n|[\r\n\x{2028}\x{2029}])"));
    text.replace(lineBreak, QStringLiteral(" "));
}

LineEdit::LineEdit(const QString& text, QWidget* parent) : QLineEdit(parent)
{
    // Set before the text, so that the initial text passes through it too.
    setValidator(new SingleLine(this));
    setText(text);
}

} // namespace pw
