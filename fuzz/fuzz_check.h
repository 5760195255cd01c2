#pragma once
// What a fuzzer does when the code under test breaks a promise: say which, and stop with a
// signal so that libFuzzer keeps the input that did it.

#include <cstdio>
#include <cstdlib>

namespace quadrake::fuzzing {

inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

}  // namespace quadrake::fuzzing
