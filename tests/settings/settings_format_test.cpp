// The kept settings as JSON: what reads back as it was written, what a file may hold that makes no
// sense (each such field told and left out, the others taken), and what a later version may add.

#include "settings/settings_format.h"
#include "extras/extras_variant.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extras/player_kinds.h"
#include "game/start_up.h"
#include "support/test_machine.h"

namespace quadrake {
namespace {

// Checks the path from KeptSettings to JSON text and back. KeptSettingsJson writes only the fields
// that are set, and ReadKeptSettings returns the settings it could take, a list of problems, the
// parsed object and a flag for text ignored as a whole. The tests go from round trips, through
// single fields at the edges of their ranges, to texts that mix good, bad and unknown fields. A
// bad field costs only itself, while broken or too deeply nested text costs everything.
KeptSettings EveryField() {
    KeptSettings settings;
    settings.numPlayers = 4;
    settings.missileColour = std::array<float, 5>{0, 8, 15, 9, 9};
    settings.playerType = std::array<float, 5>{0, kSharpType, kHumanType, kEasyType, kFairType};
    settings.gravity = 0.3f;  // a third of a tenth away from any decimal a float holds exactly
    settings.traceOn = true;
    settings.erosionFactor = 0.83f;
    settings.matchLength = 9;
    settings.damage = true;
    return settings;
}

TEST(KeptSettingsFormat, ReadsBackWhatItWrites) {
    KeptSettings onlyGravity;
    onlyGravity.gravity = 99.9f;
    KeptSettings traceOff;
    traceOff.traceOn = false;
    // An unset field and one set to false must stay apart: traceOff has to come back with trace
    // set, and the empty settings with nothing set.
    for (const KeptSettings& settings : {EveryField(), onlyGravity, traceOff, KeptSettings{}}) {
        const std::string text = KeptSettingsJson(settings).dump();
        const KeptSettingsRead read = ReadKeptSettings(text);
        // The message after << is built only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(read.problems.empty()) << text << ": " << read.problems.front();
        EXPECT_TRUE(read.settings == settings) << text;
    }
}

TEST(KeptSettingsFormat, PlayerTypesAreWrittenByName) {
    const nlohmann::json written = KeptSettingsJson(EveryField());
    EXPECT_EQ(written["playerType"], nlohmann::json::parse(R"(["sharp", "human", "easy", "fair"])"));
    // Slot 0 belongs to no player and is not written: 0, 8, 15, 9, 9 becomes four numbers, the
    // first being player 1's. Two players may share a colour.
    EXPECT_EQ(written["missileColour"], nlohmann::json::parse("[8, 15, 9, 9]"));
    EXPECT_EQ(written["trace"], true);
    EXPECT_EQ(written["damage"], true);
}

// What start-up gives extras mode, and any menu the player leaves untouched, reads back.
TEST(KeptSettingsFormat, TheGamesOwnSettingsReadBack) {
    testing::TestMachine machine("", 0);
    Game& game = *machine.game;
    ExtrasVariant extras;
    StartUp(game, extras);
    const KeptSettings settings = KeptSettingsOf(game);
    const KeptSettingsRead read = ReadKeptSettings(KeptSettingsJson(settings).dump());
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_TRUE(read.settings == settings);
    // Literal values are checked as well, since the round trip above would also hold if
    // KeptSettingsOf had returned nothing at all.
    EXPECT_EQ(read.settings.numPlayers, 2.0f);
    EXPECT_EQ(read.settings.traceOn, false);
    EXPECT_EQ(read.settings.matchLength, 1);
    EXPECT_EQ(read.settings.damage, false);
}

struct FieldCase {
    const char* text;
    const char* problem;  // the field named in the one problem, or nullptr for none
};

// Each text holds one field; the table says which make sense and which are told.
TEST(KeptSettingsFormat, EachFieldIsTakenOnlyWithinTheMenusRange) {
    // Ranges include both ends, so the numeric fields are tried at their limits and just beyond.
    // The huge player counts guard against narrowing: 4294967298 is 2 to the 32nd plus 2 and would
    // pass as 2 if cut to 32 bits, and 18446744073709551615 would turn into -1 as a signed 64-bit
    // number. A whole number must be written as one, so 3.0 is refused. Exponents beyond a double,
    // such as 1e400, count against gravity alone and do not spoil the text.
    const std::vector<FieldCase> cases{
        {R"({"numPlayers": 2})", nullptr},
        {R"({"numPlayers": 4})", nullptr},
        {R"({"numPlayers": 1})", "numPlayers"},
        {R"({"numPlayers": 5})", "numPlayers"},
        {R"({"numPlayers": -3})", "numPlayers"},
        {R"({"numPlayers": 18446744073709551615})", "numPlayers"},
        {R"({"numPlayers": 4294967298})", "numPlayers"},
        {R"({"numPlayers": 3.0})", "numPlayers"},
        {R"({"numPlayers": "3"})", "numPlayers"},
        {R"({"numPlayers": true})", "numPlayers"},
        {R"({"numPlayers": null})", "numPlayers"},
        {R"({"missileColour": [8, 15, 12, 13]})", nullptr},
        {R"({"missileColour": [7, 15, 12, 13]})", "missileColour"},
        {R"({"missileColour": [8, 16, 12, 13]})", "missileColour"},
        {R"({"missileColour": [8, 15, 12]})", "missileColour"},
        {R"({"missileColour": [8, 15, 12, 13, 14]})", "missileColour"},
        {R"({"missileColour": 15})", "missileColour"},
        {R"({"playerType": ["human", "easy", "fair", "sharp"]})", nullptr},
        {R"({"playerType": ["HUMAN", "Sharp", "easy", "fair"]})", nullptr},
        {R"({"playerType": ["human", "robot", "easy", "fair"]})", "playerType"},
        {R"({"playerType": [1, 4, 2, 3]})", "playerType"},
        {R"({"playerType": ["human", "sharp"]})", "playerType"},
        {R"({"gravity": 0.1})", nullptr},
        {R"({"gravity": 100})", nullptr},
        {R"({"gravity": 9.80000019})", nullptr},
        {R"({"gravity": 0.09})", "gravity"},
        {R"({"gravity": 100.01})", "gravity"},
        {R"({"gravity": -9.8})", "gravity"},
        {R"({"gravity": 1e300})", "gravity"},
        {R"({"gravity": -1e300})", "gravity"},
        {R"({"gravity": "9.8"})", "gravity"},
        {R"({"gravity": 1e400})", "gravity"},
        {R"({"gravity": -1E+400, "later": "1e400"})", "gravity"},
        {R"({"gravity": 1e-400})", "gravity"},
        {R"({"trace": false})", nullptr},
        {R"({"trace": 1})", "trace"},
        {R"({"trace": "on"})", "trace"},
        {R"({"erosionFactor": 0.8})", nullptr},
        {R"({"erosionFactor": 1})", nullptr},
        {R"({"erosionFactor": 0.79})", "erosionFactor"},
        {R"({"erosionFactor": 1.01})", "erosionFactor"},
        {R"({"matchLength": 1})", nullptr},
        {R"({"matchLength": 9})", nullptr},
        {R"({"matchLength": 0})", "matchLength"},
        {R"({"matchLength": 10})", "matchLength"},
        {R"({"matchLength": 2.5})", "matchLength"},
        {R"({"damage": true})", nullptr},
        {R"({"damage": 1})", "damage"},
        {R"({"damage": "DAMAGE"})", "damage"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.text);
        const KeptSettingsRead read = ReadKeptSettings(c.text);
        if (c.problem == nullptr) {
            EXPECT_TRUE(read.problems.empty()) << read.problems.front();
            // An empty problem list would also fit a field that was silently dropped; one written
            // key shows that it was taken.
            EXPECT_EQ(KeptSettingsJson(read.settings).size(), 1U);
            continue;
        }
        ASSERT_EQ(read.problems.size(), 1U);
        EXPECT_FALSE(read.wholeIgnored);
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the field's name, as in "gravity is not ".
        EXPECT_EQ(read.problems[0].rfind(std::string(c.problem) + " is not ", 0), 0U) << read.problems[0];
        EXPECT_TRUE(read.settings == KeptSettings{});
    }
}

TEST(KeptSettingsFormat, AFieldThatMakesNoSenseLeavesTheOthers) {
    // 9 is above the limit of 4 and "yes" is a string, so both are told and left unset, while the
    // valid gravity between them is still taken.
    const KeptSettingsRead read = ReadKeptSettings(R"({"numPlayers": 9, "gravity": 5, "trace": "yes"})");
    ASSERT_EQ(read.problems.size(), 2U);
    EXPECT_EQ(read.problems[0], "numPlayers is not a whole number from 2 to 4");
    EXPECT_EQ(read.problems[1], "trace is not true or false");
    KeptSettings expected;
    expected.gravity = 5;
    EXPECT_TRUE(read.settings == expected);
}

TEST(KeptSettingsFormat, ALaterVersionsFieldsAreNoProblem) {
    // With the enclosing object, 30 arrays make 31 levels, within the limit of 32.
    const std::string nested31 = std::string(30, '[') + std::string(30, ']');
    const KeptSettingsRead read =
        ReadKeptSettings(R"({"version": 7, "numPlayers": 3, "wind": {"shown": true},)"
                         R"( "colours": "bright", "far": 1e999, "deep": )" +
                         nested31 + R"(, "brackets": "[[[{{{"})");
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_EQ(read.settings.numPlayers, 3.0f);
    EXPECT_EQ(read.object["wind"]["shown"], true);
    // A number too large for a double reads as null here instead of making the whole text invalid.
    EXPECT_EQ(read.object["far"], nullptr);
    EXPECT_EQ(read.object["deep"].dump(), nested31);
    // Brackets inside a string are plain text, so these unclosed ones do not unbalance the object.
    EXPECT_EQ(read.object["brackets"], "[[[{{{");
}

TEST(KeptSettingsFormat, TextThatIsNoSettingsTextGivesNothing) {
    // 32 arrays inside the object make 33 levels, one too many, so even the valid numPlayers
    // before them is dropped.
    const std::string deep =
        "{\"numPlayers\": 3, \"x\": " + std::string(32, '[') + std::string(32, ']') + "}";
    const std::string deepest = std::string(60000, '[') + std::string(60000, ']');
    // The two gravity texts pair an oversized number with broken syntax: tolerating 1e400 as a
    // value must not let "1e400 5" or "1.2.3e400" pass as JSON. Valid JSON that is not an object,
    // such as 3 or null, is refused with the same words as broken text.
    const struct {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "not a JSON object"},
        {"{\"numPlayers\": 3", "not a JSON object"},
        {"numPlayers=3", "not a JSON object"},
        {"[3]", "not a JSON object"},
        {"3", "not a JSON object"},
        {"null", "not a JSON object"},
        {"\"{}\"", "not a JSON object"},
        {"{\"numPlayers\": 3} {}", "not a JSON object"},
        {"{\"gravity\": 1e400 5}", "not a JSON object"},
        {"{\"gravity\": 1.2.3e400}", "not a JSON object"},
        {"\xff\xfe{}", "not a JSON object"},
        {deep, "nested deeper than 32 levels"},
        {deepest, "nested deeper than 32 levels"},
    };
    for (const auto& c : cases) {
        // Shortened because the longest text runs to 120000 characters.
        SCOPED_TRACE(c.text.substr(0, 40));
        const KeptSettingsRead read = ReadKeptSettings(c.text);
        EXPECT_EQ(read.problems, std::vector<std::string>{c.problem});
        EXPECT_TRUE(read.wholeIgnored);
        EXPECT_TRUE(read.settings == KeptSettings{});
        // After a refusal the object is an empty one, not null and not a part of what was parsed.
        EXPECT_EQ(read.object, nlohmann::json::object());
    }
}

}  // namespace
}  // namespace quadrake
