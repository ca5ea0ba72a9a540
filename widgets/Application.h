#pragma once

#include <QApplication>

namespace pw {

// The application object: the classic style, palette and font for every window, and what
// assistive technology reads of the widgets that draw themselves (Accessibility.h). It takes no
// command line; argv[0] alone is handed to Qt. Handlers catch their failures themselves
// (dispatch()); one that escapes into the event loop is written to stderr and ends the program.
class Application : public QApplication {
    Q_OBJECT
public:
    explicit Application(const char* programPath);
};

// Applies the classic style, palette and font to an application object.
void applyClassicLook(QApplication& app);

} // namespace pw
