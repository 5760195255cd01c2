/*
 * Builds the two callbacks that write a script's screenshots and state dumps; the screen is
 * captured by reference, so it must outlive them.
 */
#include "headless/script_files.h"

#include <utility>

#include "json/state_dump.h"
#include "output/png_writer.h"

namespace quadrake {

ScriptFiles PngAndJsonFiles(const Screen& screen, StateWriter state) {
    return {[&screen](const std::string& path) { return WriteScreenPng(screen, path); },
            [state = std::move(state)](const std::string& path) {
                return WriteWholeFile(path, StateText(state()), "state dump");
            },
            {}};
}

}  // namespace quadrake
