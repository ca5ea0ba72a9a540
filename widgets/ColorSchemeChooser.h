#pragma once

#include "look/ColorScheme.h"

#include <QComboBox>
#include <QIcon>
#include <QSize>

namespace pw {

// A small sample of a scheme: a raised face with a strip of its title bar and a line of its text.
QIcon colorSchemeSample(const ColorScheme& scheme, QSize size = QSize(24, 14));

// The compact chooser of the window's display area: each built-in scheme as its sample and its
// name, then "Custom..." for a scheme of one's own. It shows the site's scheme and says what the
// user chose; the scheme itself lives in the site.
class ColorSchemeChooser : public QComboBox {
    Q_OBJECT
public:
    explicit ColorSchemeChooser(QWidget* parent = nullptr);

    // Shows the scheme: its built-in entry, or "Custom..." for one of the author's own.
    void showScheme(const ColorScheme& scheme);

signals:
    void schemeChosen(const pw::ColorScheme& scheme);
    void customRequested();

private:
    void onActivated(int index);

    ColorScheme m_shown = ColorScheme::standard();
};

} // namespace pw
