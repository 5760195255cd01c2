#include "window_loader.h"

#include <dlfcn.h>

#include <string>
#include <system_error>
#include <utility>

#include "files/shown_text.h"
#include "window/window_module.h"

namespace quadrake {

namespace {

constexpr const char* kModuleFile = "quadrake_window.so";

// The opening function of the first module that loads; the module stays loaded until the program
// ends, as the window it opens may live as long.
// A module that is there but does not load is told by what the loader says of it; a missing one
// by the folders it was looked for in, the install's library folder first.
OpenWindowFunction LoadModule(const std::vector<std::filesystem::path>& moduleDirs) {
    std::string why;
    std::string folders;
    for (const std::filesystem::path& dir : moduleDirs) {
        const std::filesystem::path file = dir / kModuleFile;
        folders += (folders.empty() ? " in " : " nor in ") + ShownName(dir.string());
        std::error_code error;
        if (!std::filesystem::exists(file, error)) continue;
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            if (why.empty()) why = Printable(dlerror());
            continue;
        }
        if (void* open = dlsym(module, kOpenWindowSymbol)) return reinterpret_cast<OpenWindowFunction>(open);
        if (why.empty()) why = ShownName(file.string()) + " has no " + kOpenWindowSymbol;
    }
    if (why.empty())
        why = std::string(kModuleFile) + (moduleDirs.size() > 1 ? " is neither" : " is not") + folders;
    throw WindowModuleError("cannot load the window: " + why);
}

}  // namespace

std::unique_ptr<Host> OpenWindow(const std::vector<std::filesystem::path>& moduleDirs, Screen& screen,
                                 InputState& input, const WindowOptions& options,
                                 std::optional<ScriptPlayer> demo) {
    const OpenWindowFunction openWindow = LoadModule(moduleDirs);
    WindowRequest request{screen, input, options, std::move(demo), nullptr};
    openWindow(request);
    return std::move(request.host);
}

}  // namespace quadrake
