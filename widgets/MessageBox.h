#pragma once

#include "core/Exceptions.h"

#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>

namespace pw {

// The modal message boxes of the program. Tests set the next answer, and a box is then only
// recorded, never shown, so that no test blocks. Without a screen to show them on, boxes are
// written to stderr.
class MessageBox {
public:
    struct Shown {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton; // the one Enter presses
    };

    // The report of a failure as describeFailure() makes it: its caption ("Error" for a refusal, the
    // application's name for a failure), the stop icon, the one button "OK", and the detail (the
    // file and the system's reason) on a line of its own under the text.
    static void showFailure(const FailureReport& failure);

    // A question with the buttons Yes and No, captioned with the application's name: true for Yes.
    // Enter answers the default button, Esc answers No.
    enum class Default { Yes, No };
    static bool askYesNo(const QString& text, Default defaultAnswer = Default::Yes);

    // The box, its default button Yes in a question and OK otherwise unless one is given.
    static std::unique_ptr<QMessageBox> create(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    static void setNextAnswer(QMessageBox::StandardButton answer);
    static std::optional<Shown> lastShown();
    static void clearLastShown();

private:
    static QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};

} // namespace pw
