#pragma once

#include "PageOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pw {

class TemplateWindow;

// Why a run did not complete.
struct GenerationFailure {
    // Either way the run changed nothing in the folder. Refused: the message is whole sentences
    // that say how to go on. Failed: a file could not be read or written; the message is the
    // failure's, to be reported as such.
    enum class Kind { Refused, Failed };
    Kind kind;
    QString message;
    // The file and the system's reason, where a file could not be read or written.
    QString detail;
    // The message as it is reported (failureText()).
    QString text;
};

// What a run did.
struct GenerationResult {
    QStringList written;  // the paths of the files written, each once, in order
    QStringList warnings; // what the user should know of a page set that was written
    std::optional<GenerationFailure> failure;
};

// "Generate!": for every tab, select it, copy the window's top strip into a bitmap, save it as
// the tab's bitmap file (and GIF) and write its page; then select no tab and write the left-edge,
// right-edge and bottom pieces of the frame. The files are one transaction: they take their places
// only when every one of them is written and stored, so a run that is refused or fails changes
// nothing. The run reports to its caller and shows nothing.
GenerationResult runGeneration(TemplateWindow& window, const PageOptions& options = {});

} // namespace pw
