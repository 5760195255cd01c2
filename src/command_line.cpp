/*
 * Turns the argument list into Options: CLI11 parses the words, a request for help or the version
 * returns at once, and the rest is checked for ranges and for options that need each other.
 * Failures leave as exceptions, CLI11's own from the parse and UsageError from the checks after
 * it.
 */
#include "command_line.h"

#include <cmath>

#include <CLI/CLI.hpp>

namespace quadrake {

namespace {

// CLI11 reads an empty word as 0 (--pace "" would mean no pauses), and an empty file name finds
// no file without saying so: an empty value is a missing one.
CLI::Validator NotEmpty() {
    // CLI11 takes an empty string from a check as success and other text as the error message.
    const auto check = [](const std::string& value) {
        return value.empty() ? std::string("a value is needed") : std::string();
    };
    return {check, ""};
}

}  // namespace

Options ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    std::string script;
    double seed = 0;
    std::string record;
    CLI::App app("quadrake");
    app.set_help_flag();  // the program prints its own usage text
    app.add_flag("--help", options.help);
    CLI::Option* headless = app.add_flag("--headless", options.headless);
    CLI::Option* scriptOption = app.add_option("--script", script)->check(NotEmpty());
    CLI::Option* seedOption = app.add_option("--seed", seed)->check(NotEmpty());
    CLI::Option* paceOption = app.add_option("--pace", options.pace)->check(NotEmpty());
    CLI::Option* fullscreen = app.add_flag("--fullscreen", options.fullscreen);
    // CLI11 refuses a command line with both options during the parse, so no later check is needed
    // for the pair.
    headless->excludes(fullscreen);
    app.add_flag("--version", options.version);
    CLI::Option* recordOption = app.add_option("--record", record)->check(NotEmpty());
    headless->excludes(app.add_flag("--integer-scale", options.integerScale));
    headless->excludes(app.add_flag("--square-pixels", options.squarePixels));
    app.parse(argc, argv);
    // Returning here lets --help --headless pass without a script, though errors found by the
    // parse itself have already been thrown.
    if (options.help || options.version) return options;

    // Copied only when the option was given, so that an unset value in options keeps meaning that
    // it was absent.
    if (scriptOption->count() > 0) options.script = script;
    if (recordOption->count() > 0) options.record = record;
    if (seedOption->count() > 0) {
        // A double can also hold an infinity or NaN, which a successful parse does not rule out.
        if (!std::isfinite(seed)) throw UsageError("--seed: SECONDS must be a finite number");
        options.seed = seed;
    }
    if (paceOption->count() > 0 && !(std::isfinite(options.pace) && options.pace >= 0)) {
        throw UsageError("--pace: FACTOR must be a finite number, 0 or more");
    }
    if (options.record && options.pace > kLongestRecordedPace) {
        throw UsageError("--pace: a recording takes a FACTOR of at most " +
                         std::to_string(static_cast<int>(kLongestRecordedPace)));
    }
    if (options.headless && !options.script) throw UsageError("--headless needs --script FILE");
    return options;
}

}  // namespace quadrake
