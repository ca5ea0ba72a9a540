#pragma once

// Starts the tool: the application object, its title, the main window, the hidden help window,
// then the event loop until the main window is closed. Returns the exit status.
int runPaneweaver(const char* programPath);

// The program's own resources (its icon), kept in a static library.
void loadResources();
