#include "window_loader.h"

#include <dlfcn.h>

#include <string>
#include <utility>

#include "window/window_module.h"

namespace quadrake {

namespace {

constexpr const char* kModuleFile = "quadrake_window.so";

// The opening function of the first module that loads; the module stays loaded until the program
// ends, as the window it opens may live as long.
OpenWindowFunction LoadModule(const std::vector<std::filesystem::path>& moduleDirs) {
    std::string why = "no folder to look in";
    for (const std::filesystem::path& dir : moduleDirs) {
        const std::filesystem::path file = dir / kModuleFile;
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            why = dlerror();
            continue;
        }
        if (void* open = dlsym(module, kOpenWindowSymbol)) return reinterpret_cast<OpenWindowFunction>(open);
        why = file.string() + " has no " + kOpenWindowSymbol;
    }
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
