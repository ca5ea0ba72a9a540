#pragma once

#include "widgets/ErrorReport.h"

#include <QObject>

namespace pw {

// Connects a control's signal to a handler of a window. This is where the program's failures are
// caught: one that leaves a handler ends it and is shown as the default report (dispatch()), and
// the event loop goes on. Code that runs a handler by hand, and a widget's own event handler that
// can fail, go through dispatch() too.
template <class Sender, class Signal, class Receiver, class... Args>
void connectHandler(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)(Args...))
{
    QObject::connect(sender, signal, receiver,
                     [receiver, handler](Args... args) { dispatch([&] { (receiver->*handler)(args...); }); });
}

} // namespace pw
