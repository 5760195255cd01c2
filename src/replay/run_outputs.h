#pragma once
// The files a run writes as it goes (the recording, its final state, the sound track): nothing
// else the run writes may take their place, and they never take the place of a file.

#include <stdexcept>
#include <string>
#include <vector>

#include "replay/script.h"

namespace quadrake {

// An output refused before the game starts; the message says which and why.
class OutputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file the run writes as it goes, and what it is for the messages ("the recording").
struct RunOutput {
    std::string path;
    std::string what;
};

// Whether the two names lead to one file: the same file, also through links or by another name
// of it, or, for files not there yet, the same place.
bool NamesSameFile(const std::string& a, const std::string& b);

// Throws ScriptError naming the first screenshot or state line of script that would write one
// of outputs.
void CheckScriptWrites(const Script& script, const std::vector<RunOutput>& outputs);

}  // namespace quadrake
