#pragma once

#include "BatchOptions.h"

#include <iosfwd>

namespace pw::batch {

// Makes the page set the options describe: the site they name or give, run in their destination
// against the window painted from the site (PaintedWindow), as the window's "Generate!" runs it
// against itself. Lists the files written on out and says the run's warnings on err. Returns the
// exit status: 0 done, 1 a failure (its message on err; the folder is as it was).
int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace pw::batch
