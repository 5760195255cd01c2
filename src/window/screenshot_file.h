#pragma once
// Screenshots the player takes with a key: numbered files that never overwrite an earlier one.

#include <filesystem>

#include "machine/screen.h"
#include "files/file_write.h"

namespace quadrake {

// Writes the screen as an indexed PNG into directory, named quadrake-0001.png, quadrake-0002.png
// and so on: the first number whose file does not exist yet. The name is taken by creating the
// file exclusively, so that two copies of the game saving at once never write the same file; the
// picture then replaces the empty file whole (WriteWholeFile), or the name is given up again.
FileWrite SaveNumberedScreenshot(const Screen& screen, const std::filesystem::path& directory);

}  // namespace quadrake
