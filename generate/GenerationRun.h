#pragma once

#include "Site.h"
#include "core/Exceptions.h"

#include <QString>
#include <QStringList>

namespace pw {

class TemplateWindow;

// How a run treats what the folder holds.
struct RunOptions {
    // An existing page's own content, between its two marked comments, is carried into the new page.
    bool keepContent = true;
    // A page changed outside its cells since the last run wrote it is replaced, not refused.
    bool replaceEdits = false;
};

// Pages changed outside their content cells since the last run wrote them: the run would replace
// those changes, so it does not start unless told to (RunOptions::replaceEdits).
class PageEditedError : public Refusal {
public:
    struct Edit {
        QString path;
        int line;    // the first changed line, from 1
        bool inHead; // whether it lies in the page's head
    };
    explicit PageEditedError(const QList<Edit>& edits);
    const QList<Edit>& edits() const { return m_edits; }

private:
    QList<Edit> m_edits;
};

// What a run did.
struct GenerationResult {
    QStringList written;  // the paths of the files written, each once, in order
    QStringList warnings; // what the user should know of a page set that was written
    QStringList removed;  // the paths of the files removed: the last run wrote them, this one did not
    QStringList replaced; // the paths of the pages whose edits outside their cells were replaced
    Site site;            // the site as its site file now records it
};

struct RunPlan;

// The second half of a run: writes the planned files into the folder as one transaction, with
// each tab's content carried from the page it lives in, edits outside the cells refused unless
// told, and the last run's files that this one does not write removed where nobody changed them.
GenerationResult commitRun(const RunPlan& plan, const QString& folder, const RunOptions& options = {});

// "Generate!": for every tab of the site, select it in the window, copy the window's top strip
// into a picture, save it as the tab's picture file (and GIF) and write its page; then select no
// tab and write the left-edge, right-edge and bottom pieces of the frame, and the site file. The
// files are one transaction: they take their places only when every one of them is written and
// stored. A run that must not start or cannot finish changes nothing in the folder and throws the
// Exception that says why (a Refusal when nothing was tried). The window shows the site.
GenerationResult runGeneration(const Site& site, const QString& folder, TemplateWindow& window,
                               const RunOptions& options = {});

} // namespace pw
