#pragma once

#include "generate/Site.h"

#include <QString>
#include <QStringList>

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

} // namespace pw::batch
