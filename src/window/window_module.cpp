/*
 * Builds the window host behind an unmangled name that can be looked up at run time.
 */
#include "window/window_module.h"

#include <utility>

extern "C" void quadrake_OpenWindow(quadrake::WindowRequest& request) {
    // The demo is moved out, so a request serves one opening.
    request.host = std::make_unique<quadrake::WindowHost>(request.screen, request.input, request.options,
                                                          std::move(request.demo));
}
