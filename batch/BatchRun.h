#pragma once

#include "BatchOptions.h"

#include <iosfwd>

namespace pw::batch {

// Builds the main window off-screen, drives it through its own handlers as a user would (names
// added as "Add" adds them, the title typed, the window sized, the destination chosen,
// "Generate!"), then writes the GIFs when asked. Returns the exit status: 0 done, 1 a failure
// (its message on err; files written before stay).
int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace pw::batch
