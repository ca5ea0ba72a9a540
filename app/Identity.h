#pragma once

#include <QGuiApplication>
#include <QIcon>

#include <memory>

// The program as the desktop knows it, and the start of a program without widgets: QtGui alone.
namespace pw {

// The program's icon, which its window's title bar shows, from the pixels compiled in.
QIcon programIcon();

// What every program sets once its application object exists: the application's name, the
// desktop's name for it, and the program's icon as the application's.
void nameApplication();

// The application object of a program that paints the window without widgets and without a display
// (the batch program): QtGui's, on the off-screen platform, started as every program is
// (prepareProcess()) and named.
std::unique_ptr<QGuiApplication> startWithoutWidgets(const char* programPath);

} // namespace pw
