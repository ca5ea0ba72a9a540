#pragma once

#include <exception>
#include <utility>

namespace pw {

// The report of a failure that left an event handler: the box that describeFailure() describes.
void reportFailure(const std::exception& failure);

// Runs an event handler of the program; a failure that leaves it ends it and is reported, and
// the event loop goes on.
template <class Handler>
void dispatch(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
}

} // namespace pw
