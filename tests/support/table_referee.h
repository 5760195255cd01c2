#pragma once
// A referee for the server's tests and benchmark, in place of the room's game: who leads comes
// from a table, turn after turn, each turn the same number of lines; its own lines are its mark
// where the lead passes and, in a turn the server leads, one wait each time it is asked. It
// counts what it played, and a referee made from a room's log plays the log again to the same
// point.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/room_server.h"

namespace quadrake::testing {

class TableReferee : public Referee {
public:
    TableReferee(std::vector<int> leads, std::size_t linesPerTurn, const std::vector<std::string>& log)
        : leads_(std::move(leads)), linesPerTurn_(linesPerTurn) {
        for (const std::string& line : log) {
            if (line.starts_with("#") || line.starts_with("settings ")) continue;
            if (line.starts_with("lead ")) {
                marked_ = true;
            } else {
                Take(line);
            }
        }
    }

    int Lead() const override { return marked_ ? TurnLead() : 0; }
    TakenLines Play(const std::vector<std::string>& lines) override {
        TakenLines taken;
        for (const std::string& line : lines) {
            if (!marked_) {
                taken.refused = "turn " + std::to_string(turn_) + " ended";
                break;
            }
            Take(line);
            ++taken.count;
        }
        return taken;
    }
    std::vector<std::string> OwnLines(double, const Presence&) override {
        ++ownCalls_;
        std::vector<std::string> lines;
        if (!marked_) {
            marked_ = true;
            lines.push_back("lead " + std::to_string(TurnLead()));
        }
        if (TurnLead() == 0) {
            lines.emplace_back("wait 10");
            Take(lines.back());
        }
        return lines;
    }
    std::optional<std::uint64_t> TurnHash(int turn) const override {
        if (turn < 1 || static_cast<std::size_t>(turn) > hashes_.size()) return std::nullopt;
        return hashes_[static_cast<std::size_t>(turn) - 1];
    }
    std::string StateText() const override { return "{\"played\":" + std::to_string(played_.size()) + "}\n"; }
    bool ComputerPlays(int seat) const override { return computers.count(seat) != 0; }

    // The seats its game plays by a computer, as the test sets them.
    std::set<int> computers;

    const std::vector<std::string>& Played() const { return played_; }
    int OwnCalls() const { return ownCalls_; }

    // What a copy's hash of a turn would be had it played the same lines: FNV-1a of them.
    static std::uint64_t HashOf(const std::vector<std::string>& lines) {
        std::uint64_t hash = 14695981039346656037ull;
        for (const std::string& line : lines) {
            for (const char c : line + "\n") hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return hash;
    }

private:
    int TurnLead() const { return leads_[static_cast<std::size_t>(turn_) % leads_.size()]; }
    void Take(const std::string& line) {
        played_.push_back(line);
        if (++inTurn_ < linesPerTurn_) return;
        hashes_.push_back(HashOf(played_));
        ++turn_;
        inTurn_ = 0;
        marked_ = false;
    }

    std::vector<int> leads_;
    std::size_t linesPerTurn_;
    int turn_ = 0;
    std::size_t inTurn_ = 0;
    bool marked_ = false;
    std::vector<std::string> played_;
    std::vector<std::uint64_t> hashes_;
    int ownCalls_ = 0;
};

// Makes table referees, and keeps the last one made for the test to look at.
struct TableReferees {
    std::vector<int> leads = {1, 2};
    std::size_t linesPerTurn = 3;
    TableReferee* last = nullptr;

    RefereeFactory Factory() {
        return [this](const std::vector<std::string>& log) {
            auto referee = std::make_unique<TableReferee>(leads, linesPerTurn, log);
            last = referee.get();
            return referee;
        };
    }
};

}  // namespace quadrake::testing
