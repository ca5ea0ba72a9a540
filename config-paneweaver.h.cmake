#pragma once

// Written by CMake from the project's version; the one place the program learns it.
namespace pw::config {
inline constexpr char kVersion[] = "@PROJECT_VERSION@";
// The program's name with its version, as the window's title bar and the help window show it.
inline constexpr char kNameAndVersion[] = "Paneweaver v@PROJECT_VERSION@";
} // namespace pw::config
