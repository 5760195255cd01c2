#pragma once
// Golden images: a screen compared pixel by pixel with a stored indexed PNG.

#include <string>

#include "machine/screen.h"

namespace quadrake::testing {

// Compares the screen with tests/golden/<name>.png: the same size and the same colour number in
// every pixel. On a mismatch the actual picture is written to <build dir>/golden-actual/<name>.png
// and the test fails naming both files. With QUADRAKE_UPDATE_GOLDEN=1 in the environment the
// golden file is (re)written from the screen instead and the check passes.
void ExpectScreenMatchesGolden(const Screen& screen, const std::string& name);

}  // namespace quadrake::testing
