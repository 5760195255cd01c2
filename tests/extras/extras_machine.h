#pragma once
// Machines for the tests of extras mode: a headless game with extras mode on, driven by a script,
// whose host also notes every pause, every poll and every status the game gives; and a battle on
// a seeded battlefield with a computer player to move.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "extras/extras_variant.h"
#include "extras/player_kinds.h"
#include "game/battlefield.h"
#include "game/start_up.h"
#include "headless/headless_host.h"
#include "headless/script_files.h"
#include "replay/script.h"
#include "state/game.h"
#include "view3d/markers.h"
#include "view3d/terrain.h"

namespace quadrake::testing {

class NotingHost : public Host {
public:
    explicit NotingHost(ScriptPlayer player) : inner_(std::move(player)) {}

    void Poll() override {
        ++polls;
        inner_.Poll();
    }
    void Delay(double seconds) override {
        delays.push_back(seconds);
        if (atDelay) atDelay();
        inner_.Delay(seconds);
    }
    double ClockSeconds() override { return inner_.ClockSeconds(); }
    void SetStatus(const std::string& status) override {
        if (atStatus) atStatus(status);
        statuses.push_back(status);
        pollsAtStatus.push_back(polls);
    }
    void PlaySound(const SoundCue& cue) override { sounds.push_back(cue.effect); }
    void TakesText(bool takes) override { textTaken.push_back(takes); }

    int polls = 0;
    std::vector<double> delays;
    std::vector<std::string> statuses;
    std::vector<int> pollsAtStatus;  // the polls made before each status
    std::vector<SoundEffect> sounds;
    std::vector<bool> textTaken;  // what the game told, in turn
    std::function<void()> atDelay;
    std::function<void(const std::string&)> atStatus;

private:
    HeadlessHost inner_;
};

// A whole machine for extras mode, with its variant; the player types as --players would give them.
struct ExtrasMachine {
    explicit ExtrasMachine(const std::string& script, double pace = 0, std::vector<float> types = {})
        : machine(pace) {
        auto noting = std::make_unique<NotingHost>(
            ScriptPlayer(ParseScript(script, "extras-test"), machine.screen, machine.inputState,
                         PngAndJsonFiles(machine.screen, [] { return nlohmann::json{}; })));
        host = noting.get();
        machine.Attach(std::move(noting));
        game.extras.startingTypes = std::move(types);
    }

    Machine machine;
    Game game{machine};
    ExtrasVariant variant;
    NotingHost* host = nullptr;  // attached to the machine
};

inline constexpr int kBackground = 8;

// A battle of two on the battlefield of a seed, as PlayRound draws it over a dark grey
// background: player 1 of the given type, player 2 human, player 1 about to take its turn. The
// script's input comes in as the game polls; without one, the first poll but one ends the run.
struct ComputerBattle {
    ComputerBattle(float type, double seed, double pace = 0, const std::string& script = "")
        : extras(script, pace, {type, kHumanType}) {
        Game& game = extras.game;
        game.seed = seed;
        StartUp(game, extras.variant);
        game.screen.SetScreenMode(kBattleMode);
        PrepareBattlefield(game);
        game.viewWindow = {-17, -8, 39, 19};
        game.screen.SetWorldWindow(-17, -8, 39, 19, false);
        game.screen.FillBox(-17, -8, 39, 19, kBackground);
        DrawTerrain(game);
        SaveMarkerBlocks(game);
        DrawMarkers(game);
        game.round.currentPlayer = 1;
        game.round.missileLost = No;
    }

    Game& game() { return extras.game; }
    NotingHost& host() { return *extras.host; }

    ExtrasMachine extras;
};

}  // namespace quadrake::testing
