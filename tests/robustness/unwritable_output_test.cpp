// Screenshots and state dumps that cannot be written: a missing folder, a folder in the file's
// place, a file in a folder's place, a name too long. Each ends the run with status 1 and one
// line naming the file and the reason.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "headless/headless_host.h"
#include "headless/script_files.h"
#include "machine/services.h"
#include "replay/script.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::ScratchDir;

struct RunEnd {
    int status = -1;
    std::string errors;
};

// Plays the script's first moment on a fresh screen.
RunEnd PlayFirstPoll(const std::string& scriptText) {
    Screen screen;
    InputState input;
    HeadlessHost host(
        ScriptPlayer(ParseScript(scriptText, "s.txt"), screen, input, PngAndJsonFiles(screen, [] {
                         return nlohmann::json{{"mode", 13}};
                     })));
    RunEnd end;
    ::testing::internal::CaptureStderr();
    try {
        host.Poll();
    } catch (const ProgramEnd& programEnd) {
        end.status = programEnd.status;
    }
    end.errors = ::testing::internal::GetCapturedStderr();
    return end;
}

TEST(UnwritableOutput, EndsWithStatusOneAndOneLineNamingFileAndReason) {
    ScratchDir dir("unwritable");
    std::filesystem::create_directory(dir.Path() / "folder");
    dir.Write("file", "not a folder");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {(dir.Path() / "missing" / "out").string(), "No such file or directory"},
        {(dir.Path() / "folder").string(), "Is a directory"},
        {(dir.Path() / "file" / "out").string(), "Not a directory"},
        {(dir.Path() / std::string(300, 'n')).string(), "File name too long"},
    };
    for (const char* action : {"screenshot", "state"}) {
        const std::string what = action == std::string("screenshot") ? "screenshot" : "state dump";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(action) + " " + c.reason);
            const RunEnd end = PlayFirstPoll(std::string(action) + " " + c.path + "\n");
            EXPECT_EQ(end.status, 1);
            EXPECT_EQ(end.errors,
                      "quadrake: " + c.path + ": cannot write the " + what + ": " + c.reason + "\n");
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder"));
}

}  // namespace
}  // namespace quadrake
