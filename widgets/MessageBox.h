#pragma once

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
    };

    // The dialog of the kind "error" with the one button "OK": captioned "Error". A detail (the file
    // and the system's reason) stands on a line of its own under the text.
    static void showError(const QString& text, const QString& detail = {});
    // The default report of a failure: captioned with the application's name, the failure's text
    // (failureText()), and the detail under it.
    static void showFailure(const QString& text, const QString& detail = {});

    // A question with the buttons Yes and No, captioned with the application's name: true for Yes.
    // Esc answers No.
    static bool askYesNo(const QString& text);

    static std::unique_ptr<QMessageBox> create(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    static void setNextAnswer(QMessageBox::StandardButton answer);
    static std::optional<Shown> lastShown();
    static void clearLastShown();

private:
    static QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
};

} // namespace pw
