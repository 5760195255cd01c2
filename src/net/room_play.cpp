#include "net/room_play.h"

#include <cctype>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "app/program.h"
#include "net/link_stream.h"
#include "net/protocol.h"
#include "net/script_hand.h"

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

// The room's stream through the link, closed early once the program is asked to end.
class StoppableStream final : public RoomStream {
public:
    StoppableStream(RoomLink& link, std::vector<std::string> stream, std::function<bool()> stopped)
        : link_(link, std::move(stream)), stopped_(std::move(stopped)) {}
    Came Await(std::vector<std::string>& lines, double patienceSeconds) override {
        if (stopped_ && stopped_()) return Came::Closed;
        return link_.Await(lines, patienceSeconds);
    }
    bool Send(const std::vector<std::string>& lines) override { return link_.Send(lines); }
    void Hashed(int turn, std::uint64_t hash) override { link_.Hashed(turn, hash); }
    void ShowSeatsOn(RoomBoard& board) override { link_.ShowSeatsOn(board); }

private:
    LinkStream link_;
    std::function<bool()> stopped_;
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
    StoppableStream stream(*link, seat.stream, player.stopped);
    try {
        PlaySeat(seat, stream, std::move(hand), player.dataDir);
    } catch (const StreamFault& fault) {
        throw std::runtime_error(where + fault.what());
    } catch (const ScriptError& fault) {
        // A line of the stream that the game cannot read: the room's fault, not the player's.
        throw std::runtime_error(where + fault.what());
    }
    if (const std::optional<std::string> ended = link->Ended()) throw std::runtime_error(where + *ended);
    return 0;
}

}  // namespace quadrake
