#pragma once

#include "BatchOptions.h"

#include <iosfwd>

namespace pw::batch {

// Makes the page set the options describe (the site that --site names with the options over it,
// or a new one) in its folder, against the window painted from the site (PaintedWindow), as the
// window's "Generate!" makes it against itself. Lists the files written on out and says the run's
// warnings, and what it renamed or removed, on err. Returns the exit status: 0 done; 1 the set
// could not be made (the reason on err; nothing in the folder has changed), or it was made but the
// list of files could not be written; 2 a --rename that the site does not allow (nothing written).
int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace pw::batch
