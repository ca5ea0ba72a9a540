#pragma once

#include "ui/MainWindow.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace pw::batch {

// What the command line asks for. An option not given is empty: the site file's value with
// --site, else the window's default.
struct BatchOptions {
    QString out;  // empty: the current directory
    QString site; // --site: the folder (or its site file) whose recorded site is made again
    std::optional<QString> title;
    std::optional<QSize> size;
    std::optional<bool> gif;
    std::optional<bool> alt;
    std::optional<PageForm> pages;
    std::optional<QString> lang;
    bool fresh = false;
    bool quiet = false;
    QStringList tabs; // empty with --site: the recorded tabs
};

struct UsageError {
    QString reason;
};
struct HelpRequest {};
struct VersionRequest {};

using ParsedArguments = std::variant<BatchOptions, UsageError, HelpRequest, VersionRequest>;

// The arguments after the program's name.
ParsedArguments parseArguments(const QStringList& args);

QString usageText();

} // namespace pw::batch
