#pragma once

#include "ErrorReport.h"

#include <QObject>

namespace pw {

// Connects a control's event to a handler of a window. A failure that leaves the handler ends
// it and reaches the default report; the event loop goes on.
template <class Sender, class Signal, class Receiver, class... Args>
void connectHandler(Sender* sender, Signal signal, Receiver* receiver,
                    void (Receiver::*handler)(Args...))
{
    QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        dispatch([&] { (receiver->*handler)(args...); });
    });
}

} // namespace pw
