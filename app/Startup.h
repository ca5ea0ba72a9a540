#pragma once

#include <QStringList>

// Starts the tool: the application object, its title, the main window, then the event loop until
// the main window is closed. Returns the exit status.
// The arguments after the program's name: a site's folder or its site file to open.
int runPaneweaver(const char* programPath, const QStringList& arguments = {});

// What every program built on the main window sets up once its application object exists: the
// application title, the desktop's name for it, and the icon the title bar shows.
void prepareApplication();


class MainWindow;

// Opens the site the program was started for: the folder or site file given as its argument, or
// else the start folder's own site file, when it has one. A site that cannot be opened is shown
// in a box, and the window stays as it was.
void openSiteAtStart(MainWindow& window, const QStringList& arguments);
