/*
 * Refuses a script whose screenshot or state lines name a file that the run itself is writing. The
 * check walks the parsed actions, compares their file names with the outputs by which file they
 * lead to, not by spelling, and throws at the first match.
 */
#include "replay/run_outputs.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "files/shown_text.h"

namespace quadrake {

bool NamesSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // Device and inode together identify a file, so two links to it match. When either stat fails,
    // as for a file not there yet, the resolved paths are compared instead.
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    std::error_code firstError;
    std::error_code secondError;
    const std::filesystem::path firstPlace = std::filesystem::weakly_canonical(a, firstError);
    const std::filesystem::path secondPlace = std::filesystem::weakly_canonical(b, secondError);
    return !firstError && !secondError && firstPlace == secondPlace;
}

void CheckScriptWrites(const Script& script, const std::vector<RunOutput>& outputs) {
    for (const ScriptAction& action : script.actions) {
        if (action.kind != ScriptAction::Kind::Screenshot && action.kind != ScriptAction::Kind::State)
            continue;
        for (const RunOutput& output : outputs) {
            if (!NamesSameFile(action.text, output.path)) continue;
            throw ScriptError(ShownName(script.fileName) + ":" + std::to_string(action.line) + ": " +
                              (action.kind == ScriptAction::Kind::State ? "state: " : "screenshot: ") +
                              ShownName(action.text) + " is " + output.what +
                              " of this run, which no line of the script writes over");
        }
    }
}

}  // namespace quadrake
