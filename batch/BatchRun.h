#pragma once

#include "BatchOptions.h"

#include <iosfwd>

namespace pw::batch {

// Builds the main window off-screen and drives it as a user would (the destination chosen, names
// added as "Add" adds them, the title typed, the window sized, "Generate!"). Lists the files
// written on out and says the run's warnings on err. Returns the exit status: 0 done, 1 a
// failure (its message on err; files written before stay).
int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace pw::batch
