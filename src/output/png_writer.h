#pragma once

#include <string>

#include "machine/screen.h"
#include "files/file_write.h"

namespace quadrake {

// Writes the screen as an indexed PNG (bit depth 8, the mode's palette, each pixel its colour
// number), whole or not at all (WriteWholeFile).
FileWrite WriteScreenPng(const Screen& screen, const std::string& path);

}  // namespace quadrake
