#include "net/room_play.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "app/program.h"
#include "net/link_stream.h"
#include "net/protocol.h"
#include "net/room_copy.h"
#include "net/room_window.h"
#include "net/script_hand.h"
#include "replay/recording_file.h"

namespace quadrake {

namespace {

const char* OptionName(RoomRole role) {
    switch (role) {
    case RoomRole::Create: return "--create";
    case RoomRole::Join: return "--join";
    case RoomRole::Watch: return "--watch";
    }
    return "";
}

// The room's stream through the link as the copy plays it: closed early once the program is asked
// to end, and written as it goes into the recording when there is one.
class CopyStream final : public RoomStream {
public:
    CopyStream(RoomLink& link, std::vector<std::string> stream, std::function<bool()> stopped,
               RecordingFile* recording)
        : link_(link, std::move(stream)), stopped_(std::move(stopped)), recording_(recording) {}
    Came Await(std::vector<std::string>& lines, double patienceSeconds) override {
        if (stopped_ && stopped_()) return Came::Closed;
        const std::size_t before = lines.size();
        const Came came = link_.Await(lines, patienceSeconds);
        // The stream again from its start (a repair): it takes the place of what was recorded.
        if (came == Came::Again && recording_ && status == 0)
            status = Report(recording_->CutTo(headerLength_));
        Record({lines.begin() + static_cast<std::ptrdiff_t>(came == Came::Again ? 0 : before), lines.end()});
        return came;
    }
    // The copy has played its lead's lines already, whether the link still takes them or not.
    bool Send(const std::vector<std::string>& lines) override {
        Record(lines);
        return link_.Send(lines);
    }
    void Hashed(int turn, std::uint64_t hash, std::string_view state) override {
        link_.Hashed(turn, hash, state);
    }
    void ShowSeatsOn(RoomBoard& board) override { link_.ShowSeatsOn(board); }

    // Appends the lines to the recording; after a write that failed (told at once) it takes no more.
    void Record(const std::vector<std::string>& lines) {
        if (!recording_ || lines.empty() || status != 0) return;
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        status = Report(recording_->Append(text));
    }

    // The recording's first lines, before the stream.
    void RecordHeader(const std::vector<std::string>& lines) {
        Record(lines);
        headerLength_ = recording_->Length();
    }

    int status = 0;  // the recording's

private:
    LinkStream link_;
    std::function<bool()> stopped_;
    RecordingFile* recording_;
    off_t headerLength_ = 0;
};

}  // namespace

RoomTarget ReadRoomTarget(const RoomOption& option) {
    const std::string where = std::string(OptionName(option.role)) + " " + option.address + ": ";
    RoomTarget target;
    std::string server = option.address;
    if (option.role != RoomRole::Create) {
        const std::size_t at = option.address.find('@');
        if (at == std::string::npos) throw ProgramRefused(where + "not CODE@SERVER", kUsageStatus);
        for (const char c : option.address.substr(0, at))
            target.code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!IsRoomCode(target.code)) {
            throw ProgramRefused(
                where + "a room's code is five of the letters " + std::string(kRoomCodeLetters),
                kUsageStatus);
        }
        server = option.address.substr(at + 1);
    }
    const ServerAddressRead read = ReadServerAddress(server);
    if (!read.address) throw ProgramRefused(where + "not HOST:PORT (" + read.problem + ")", kUsageStatus);
    if (read.address->port == 0) throw ProgramRefused(where + "a server's port is 1 to 65535", kUsageStatus);
    target.server = *read.address;
    return target;
}

int PlayRoom(const Options& options, std::optional<Script> hand, const RoomPlayer& player,
             std::ostream& out) {
    const RoomRole role = options.room->role;
    const RoomTarget target = ReadRoomTarget(*options.room);
    KeptSettings settings = player.settings;
    if (hand) {
        if (role == RoomRole::Create && !hand->settings.empty()) {
            settings = ScriptSettings(*hand, options);
            hand->settings.clear();
        }
        CheckHand(*hand);
    }
    ClientMessage request = Create{settings};
    if (role == RoomRole::Join) {
        const std::optional<std::string> token =
            player.tokens ? player.tokens->Token(RoomKey(target.code, target.server)) : std::nullopt;
        request = Join{target.code, false, token};
    } else if (role == RoomRole::Watch) {
        request = Join{target.code, true, std::nullopt};
    }

    // Opened before anything runs, so that a refused name ends the program before it starts.
    std::optional<RecordingFile> recording;
    if (options.record) {
        recording.emplace(*options.record, options.script);
        if (recording->Opened().Failed()) return Report(recording->Opened());
    }

    const std::string where = std::string(OptionName(role)) + " " + options.room->address + ": ";
    const std::unique_ptr<RoomLink> link = player.connect(target.server, request);
    SeatInRoom seat;
    try {
        seat = AwaitSeat(*link, kSeatPatienceSeconds);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(where + error.what());
    }
    if (role == RoomRole::Create) {
        out << "room " << seat.room << ": others join with --join " << seat.room << "@"
            << AddressText(target.server) << std::endl;
    }
    if (seat.token && player.tokens) {
        const std::string reason = player.tokens->Keep(RoomKey(seat.room, target.server), *seat.token);
        if (!reason.empty()) {
            std::cerr << "quadrake: the seat's token cannot be kept in " << player.tokens->Name() << ": "
                      << reason << "; seat " << seat.seat << " cannot be taken back once the program ends\n";
        }
    }
    CopyStream stream(*link, seat.stream, player.stopped, recording ? &*recording : nullptr);
    if (recording) stream.RecordHeader(RoomLogHeader(seat.start, recording->Opened().path));
    std::string state;
    try {
        if (player.window) {
            state = PlaySeat(
                seat, stream,
                [&](Machine& machine, Game& game, const CopyOf& copy) {
                    return std::make_unique<RoomWindow>(player.window(machine, game, copy), game, seat.room,
                                                        copy);
                },
                player.dataDir);
        } else {
            state = PlaySeat(seat, stream, std::move(hand), player.dataDir);
        }
    } catch (const StreamFault& fault) {
        throw std::runtime_error(where + fault.what());
    } catch (const ScriptError& fault) {
        // A line of the stream that the game cannot read: the room's fault, not the player's.
        throw std::runtime_error(where + fault.what());
    }
    if (const std::optional<std::string> ended = link->Ended()) throw std::runtime_error(where + *ended);
    if (!recording) return 0;
    // A recording that stopped short replays to another state than the copy's last.
    const int status = std::max(stream.status, Report(recording->Close()));
    if (status != 0 || !recording->StatePath()) return status;
    return Report(WriteWholeFile(*recording->StatePath(), state, "final state", Replacing::NoFile));
}

}  // namespace quadrake
