#pragma once
// The program's usage line, its help text and its version line, which every host prints alike.

#include <string>

namespace quadrake {

// The one line that says how the program is called, printed after an error of the command line.
std::string UsageText();
// The usage line and every option explained, for --help.
std::string HelpText();
// "quadrake VERSION", for --version.
std::string VersionText();
// The version alone, as a recording's first line names it.
std::string Version();

}  // namespace quadrake
