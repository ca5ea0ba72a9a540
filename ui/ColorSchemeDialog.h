#pragma once

#include "look/ColorScheme.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;

namespace pw {

// A scheme of one's own: the list of roles, each with its colour, changed with the desktop's colour
// dialog. OK takes the scheme only where it passes the contrast check; a refusal says which roles
// read too faintly, and the dialog stays open.
class ColorSchemeDialog : public QDialog {
    Q_OBJECT
public:
    ColorSchemeDialog(const ColorScheme& start, const ClassicPalette& colors, QWidget* parent = nullptr);

    const ColorScheme& scheme() const { return m_scheme; }
    // Asks for the colour of the role (an index into colorRoles()) and takes the answer.
    void changeRole(int role);
    void accept() override;

    // Where the colours come from: the desktop's colour dialog, or in tests a function that
    // answers at once (nullopt: cancelled). Null restores the dialog.
    using ColorPicker = std::function<std::optional<QColor>(const QColor& current, const QString& role)>;
    static void setColorPickerForTesting(ColorPicker picker);

private:
    void showRole(int role);

    ColorScheme m_scheme;
    QListWidget* m_roles;
};

} // namespace pw
