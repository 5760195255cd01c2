/*
 * Locates the running executable through Linux's /proc, then looks for the menu font under a path
 * relative to its folder, falling back on the folder itself.
 */
#include "program_dir.h"

#include <system_error>

#include "ui/font.h"

namespace quadrake {

std::filesystem::path ProgramDir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
}

std::filesystem::path ProgramDataDir() {
    const std::filesystem::path program = ProgramDir();
    const std::filesystem::path installed = (program / QUADRAKE_DATA_FROM_PROGRAM).lexically_normal();
    std::error_code error;
    // Passing error keeps exists from throwing: a failed check counts as no font there.
    return std::filesystem::exists(installed / kMenuFontFile, error) ? installed : program;
}

}  // namespace quadrake
