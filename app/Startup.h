#pragma once

// Starts the tool: the application object, its title, the main window, then the event loop until
// the main window is closed. Returns the exit status.
int runPaneweaver(const char* programPath);

// What every program built on the main window sets up once its application object exists: the
// application title, the desktop's name for it, and the icon the title bar shows.
void prepareApplication();

#include <QStringList>

class MainWindow;

// Opens the site the program was started for: the folder or site file given as its argument, or
// else the start folder's own site file, when it has one. A site that cannot be opened is shown
// in a box, and the window stays as it was.
void openSiteAtStart(MainWindow& window, const QStringList& arguments);
