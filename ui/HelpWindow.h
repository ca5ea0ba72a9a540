#pragma once

#include "look/ClassicPalette.h"

#include <QStringList>
#include <QWidget>

namespace pw {

// The help window: a few lines on what the tool makes and how to use it, and "Ok". Closing it
// only hides it; the same window with the same text is shown every time. It paints with the palette
// it is handed, its owner's.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const ClassicPalette& colors, QWidget* owner = nullptr);

    static QStringList helpLines();
};

} // namespace pw
