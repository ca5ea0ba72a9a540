#pragma once

// Starts the tool: the application object, its title, the main window, then the event loop until
// the main window is closed. Returns the exit status.
int runPaneweaver(const char* programPath);

// What every program built on the main window sets up once its application object exists: the
// application title, the desktop's name for it, and the icon the title bar shows.
void prepareApplication();
