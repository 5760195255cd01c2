#pragma once
// Where the installed programs find what they bring: their own folder, and the game's data.

#include <filesystem>

namespace quadrake {

// The folder of the running program; empty when the system does not say.
std::filesystem::path ProgramDir();

// Where the menu font lies when it is not in the current directory: beside the program in the
// build tree, in the data directory once installed (share/quadrake beside bin/).
std::filesystem::path ProgramDataDir();

}  // namespace quadrake
