#pragma once

#include "widgets/Application.h"

#include <QStringList>

#include <memory>

namespace pw {

class MainWindow;

// Starts the tool: the application object, its title, the main window, then the event loop until
// the main window is closed. Returns the exit status.
// The arguments after the program's name: a site's folder or its site file to open.
int runPaneweaver(const char* programPath, const QStringList& arguments = {});

// What every program built on the main window sets up once its application object exists: the
// application's name, the desktop's name for it, and the icon the title bar shows.
void prepareApplication();

// The application object of a program that builds the main window with no display (the batch
// program, the tools, the benchmarks and the tests): on the off-screen platform, prepared.
std::unique_ptr<Application> startOffscreen(const char* programPath);

// Opens the site the program was started for: the folder or site file given as its argument, or
// else the start folder's own site file, when it has one. A site that cannot be opened is shown
// in a box, and the window stays as it was.
void openSiteAtStart(MainWindow& window, const QStringList& arguments);

} // namespace pw
