#pragma once

#include <QString>
#include <QStringList>

namespace pw {

class DrawingSurface;

// What a generation reads from the window that serves as the template, and the one thing it
// sets: which tab is selected.
class TemplateWindow {
public:
    virtual ~TemplateWindow() = default;

    virtual QStringList tabs() const = 0;
    virtual void selectTab(int index) = 0;
    virtual QString title() const = 0;
    virtual int width() const = 0;  // outer width W
    virtual int height() const = 0; // outer height H
    virtual QString destination() const = 0;
    // The client-area surface: origin at the client area's top-left; the frame and title bar lie
    // at negative coordinates.
    virtual const DrawingSurface& screen() const = 0;
};

} // namespace pw
