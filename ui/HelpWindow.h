#pragma once

#include "look/ClassicPalette.h"
#include "widgets/PaletteUser.h"

#include <QStringList>
#include <QWidget>

namespace pw {

// The help window: a few lines on what the tool makes and how to use it, and "Ok". Closing it
// only hides it; the same window with the same text is shown every time. It paints with the palette
// it is handed, its owner's, and is handed a new one when the owner's colours change.
class HelpWindow : public QWidget, public PaletteUser {
    Q_OBJECT
public:
    explicit HelpWindow(const ClassicPalette& colors, QWidget* owner = nullptr);

    void setColors(const ClassicPalette& colors) override;

    static QStringList helpLines();
};

} // namespace pw
