#pragma once

#include "ui/MainWindow.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <variant>

namespace pw::batch {

struct BatchOptions {
    QString out;            // empty: the current directory
    QString title;
    bool titleGiven = false;
    QSize size = MainWindow::kDefaultSize;
    bool gif = true;
    bool alt = false;
    bool fresh = false;
    bool quiet = false;
    QStringList tabs;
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
