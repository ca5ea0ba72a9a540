#pragma once

#include "PageOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pw {

class TemplateWindow;

// Why a run did not complete.
struct GenerationFailure {
    // Refused: nothing was written. Stopped: the run ended where a file could not be written;
    // the files written before stay.
    enum class Kind { Refused, Stopped };
    Kind kind;
    QString message;
    // The file and the system's reason, where a file could not be written.
    QString detail;
};

// What a run did.
struct GenerationResult {
    QStringList written;  // the paths of the files written, in order
    QStringList warnings; // what the user should know of a page set that was written
    std::optional<GenerationFailure> failure;
};

// "Generate!": for every tab, select it, copy the window's top strip into a bitmap, save it as
// the tab's bitmap file (and GIF) and write its page; then select no tab and write the left-edge,
// right-edge and bottom pieces of the frame. A run without tabs, or with a tab whose files would
// take a frame piece's name, is refused before anything is written. The run reports to its
// caller and shows nothing.
GenerationResult runGeneration(TemplateWindow& window, const PageOptions& options = {});

} // namespace pw
