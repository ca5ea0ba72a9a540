/*
 * Reports and questions both go through show(), which records the box, then looks for a way to
 * answer without showing it: first an answer set beforehand, then the offscreen platform, where
 * the text goes to stderr. Only after these does create() build a real box, which runs modally.
 * The record and the waiting answer are shared by the whole program and last between calls.
 */
#include "widgets/MessageBox.h"

#include "io/FileName.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace pw {

namespace {
// Serves one box and is then used up; later boxes run as usual.
std::optional<QMessageBox::StandardButton> g_nextAnswer;
std::optional<MessageBox::Shown> g_lastShown;
} // namespace

namespace {
QMessageBox::StandardButton defaultOf(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton given)
{
    if (given != QMessageBox::NoButton)
        return given;
    // A set of buttons that holds Yes counts as a question, here as in create() and show().
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}
} // namespace

std::unique_ptr<QMessageBox> MessageBox::create(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons);
    // Without this Qt might take a text with tags in it, such as a file name, for rich text.
    box->setTextFormat(Qt::PlainText);
    const bool question = buttons.testFlag(QMessageBox::Yes);
    box->setDefaultButton(defaultOf(buttons, defaultButton));
    // Relies on a question having a No button and other boxes an OK button, as the escape button
    // must be one the box holds.
    box->setEscapeButton(question ? QMessageBox::No : QMessageBox::Ok);
    return box;
}

QMessageBox::StandardButton MessageBox::show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    // Recorded before any return, so lastShown() also knows the boxes that never appeared.
    g_lastShown = Shown{caption, displayFileName(text), icon, defaultOf(buttons, defaultButton)};
    if (g_nextAnswer) {
        const auto answer = *g_nextAnswer;
        g_nextAnswer.reset();
        return answer;
    }
    // On a screen nobody sees (programs without a display) a modal box would wait for ever.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The text is written as file name bytes, not in the display form that the record and the
        // real box use.
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), encodeFileName(text).constData());
        // With nobody to ask, a question is answered No, even where Yes is its default.
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::No : QMessageBox::Ok;
    }
    auto box = create(caption, displayFileName(text), icon, buttons, defaultButton);
    // The box needs its final size before its centre can be laid on the centre of the screen.
    box->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        box->move(screen->availableGeometry().center() - box->rect().center());
    return QMessageBox::StandardButton(box->exec());
}

namespace {
QString withDetail(const QString& text, const QString& detail)
{
    // An empty detail adds no line break, so the box shows no blank last line.
    return detail.isEmpty() ? text : text + u'\n' + detail;
}
} // namespace

void MessageBox::showFailure(const FailureReport& failure)
{
    show(failure.caption, withDetail(failure.text, failure.detail), QMessageBox::Critical);
}

bool MessageBox::askYesNo(const QString& text, Default defaultAnswer)
{
    // Only Yes gives true; Esc and a preset answer of any other button give false.
    return show(QCoreApplication::applicationName(), text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                defaultAnswer == Default::No ? QMessageBox::No : QMessageBox::Yes)
           == QMessageBox::Yes;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) { g_nextAnswer = answer; }

std::optional<MessageBox::Shown> MessageBox::lastShown() { return g_lastShown; }

void MessageBox::clearLastShown() { g_lastShown.reset(); }

} // namespace pw
