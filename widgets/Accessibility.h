#pragma once

#include <functional>

class QAccessibleEvent;

// What assistive technology (a screen reader on the desktop's accessibility bus) reads of the
// classic widgets that draw themselves: the tab control's row of page tabs, the status bar's
// message, the window's title bar with its system menu and caption buttons. Qt asks for these
// interfaces itself once they are installed; nothing here draws.
namespace pw::accessibility {

// Installs the interfaces, once; the application object does it.
void install();

// Sends an event to assistive technology when one listens, and to the observer.
void notify(QAccessibleEvent& event);
// True when an event sent now would reach anyone; an event that costs something to make is made
// only then.
bool listened();

// For tests: every event that the classic widgets send, whether or not any assistive technology
// listens (on the off-screen platform none ever does). An empty function removes the observer.
using Observer = std::function<void(QAccessibleEvent&)>;
void setObserver(Observer observer);

} // namespace pw::accessibility
