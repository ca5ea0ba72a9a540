#pragma once

// Written by CMake from the project's version; the one place the program learns it.
namespace pw::config {
inline constexpr char kVersion[] = "@PROJECT_VERSION@";
} // namespace pw::config
