#pragma once
// The program's command line read as the program reads it, for the tests of its options.

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/command_line.h"

namespace quadrake::testing {

// The options read from the words, or the message they were refused with.
struct Outcome {
    std::optional<Options> options;
    std::string message;
};

inline Outcome Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "quadrake");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    try {
        return {ParseCommandLine(static_cast<int>(argv.size()), argv.data()), ""};
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, error.what()};
    } catch (const UsageError& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace quadrake::testing
