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
    QStringList written; // the paths of the files written, in order
    std::optional<GenerationFailure> failure;
};

// "Generate!": for every tab, select it, copy the window's top strip into a bitmap, save it as
// the tab's bitmap file and write its page; then select no tab and write the left-edge,
// right-edge and bottom pieces of the frame. The run reports to its caller and shows nothing.
GenerationResult runGeneration(TemplateWindow& window, const PageOptions& options = {});

} // namespace pw
