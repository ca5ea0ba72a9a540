#pragma once

#include "generate/Site.h"

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <optional>
#include <variant>

namespace pw::batch {

// The program's name, as its messages and its usage text begin.
inline constexpr char kProgram[] = "paneweaver-batch";

// What the command line asks for. The site options given (`fields`) hold their values in `given`;
// they go over the site that --site names, or over a new site.
struct BatchOptions {
    QString out;  // empty: the current directory
    QString site; // --site: the folder (or its site file) whose recorded site is made again
    Site given;
    Site::Fields fields;
    // --rename OLD=NEW, each as given and in order: renames of the tabs of the site that --site
    // names, made before the tab names given take its place. Split where OLD is one of its tabs
    // (see renameTabs()), so that a tab whose caption holds "=" can be renamed too.
    QStringList renames;
    bool fresh = false;
    bool replaceEdits = false;
    bool quiet = false;
};

struct UsageError {
    QString reason;
};
struct HelpRequest {};
struct VersionRequest {};
struct ListColorsRequest {};

using ParsedArguments = std::variant<BatchOptions, UsageError, HelpRequest, VersionRequest, ListColorsRequest>;

// The arguments after the program's name.
ParsedArguments parseArguments(const QStringList& args);

QString usageText();

// Says the usage error on err as the program does: its reason, then where to find the usage text.
void reportUsageError(std::ostream& err, const QString& reason);

// A --rename that the site does not allow: its old name is no tab of the site, or its new name
// already is one. The program ends as for a usage error, having written nothing.
struct RenameError {
    QString reason;
};

// Renames the site's tabs as the options' --rename say, in order, as F2 in the window renames a
// tab: each keeps its page. Returns the first rename the site does not allow.
std::optional<RenameError> renameTabs(Site& site, const QStringList& renames);

} // namespace pw::batch
